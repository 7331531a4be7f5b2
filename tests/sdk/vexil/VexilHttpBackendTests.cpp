/*
 * Sends log texts through a VexilHttpBackend over a real HTTP connection to a loopback collector
 * and checks what arrives or how the task fails. Each test builds its backend from the fixture's
 * Collector, calls Send, and then either pumps the connection until the task completes or looks at
 * a task that has failed by itself. The collector's list of seen requests is shared by all sends
 * of one test. Bad arguments raise from the call, while text over the limit, failure statuses,
 * cancellation and an unset endpoint reject the task.
 */
#include "sdk/vexil/VexilHttpBackend.h"

#include "tests/support/CollectorServer.h"
#include "tests/support/RejectedWith.h"

#include "platform/core/Settings.h"
#include "sdk/vexil/VexilConsts.h"
#include "sdk/vexil/VexilException.h"

#include <gtest/gtest.h>

using namespace korvane::tessel;
using namespace korvane::tessel::vexil;
using korvane::tessel::testing::RejectedWith;
using zelotasks::IZeloTaskPtr;
using zelotasks::ZeloTaskStatus;

namespace {

std::string ErrorText(const IZeloTaskPtr<>& task) {
    return vanta::ErrorMessage(task->Error());
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    // The iterators do not convert to bytes, so the braces pick the range constructor and copy the
    // text byte by byte.
    return {text.begin(), text.end()};
}

class VexilHttpBackendTest : public ::testing::Test {
protected:
    // throwWhenTooLong chooses between rejecting a text over maxLogSize bytes and cutting it; the
    // tests of the limit set both.
    VexilHttpBackend Backend(int maxLogSize = 2048000, bool throwWhenTooLong = true) {
        return VexilHttpBackend(std::make_shared<VexilConfig>(Collector.Url("/addlog"), "p", maxLogSize,
                                                              false, throwWhenTooLong, std::nullopt),
                                Collector.Connection);
    }
    // Sends, waits, and gives back what the server saw of the one request.
    vanta::testing::SeenRequest SendAndSee(const IZeloTaskPtr<>& task) {
        EXPECT_TRUE(Collector.Await(task));
        EXPECT_EQ(task->Status(), ZeloTaskStatus::Resolved) << ErrorText(task);
        auto seen = Collector.Seen();
        // The collector keeps what it has seen, so this helper works once per test, as that test's
        // first request to arrive.
        EXPECT_EQ(seen.size(), 1u);
        // EXPECT does not stop the function, so an empty list must not reach back().
        return seen.empty() ? vanta::testing::SeenRequest{} : seen.back();
    }

    httptest::CollectorServer Collector{"/addlog"};
};

TEST_F(VexilHttpBackendTest, PostsTheBodyAsPlainTextWithTheQueryInItsOrder) {
    auto backend = Backend();
    auto seen = SendAndSee(backend.Send("p", "hello\nworld", "Error", "u1", std::nullopt));
    EXPECT_EQ(seen.Method, "POST");
    // The whole target is compared, so a change in the order of the parameters fails here; the
    // missing version leaves no trace.
    EXPECT_EQ(seen.Target, "/addlog?v=2&project=p&type=Error&uid=u1");
    EXPECT_EQ(seen.Body, "hello\nworld");
    ASSERT_EQ(seen.Headers.count("Content-Type"), 1u);
    EXPECT_EQ(seen.Headers.find("Content-Type")->second, "text/plain");
}

TEST_F(VexilHttpBackendTest, QueryValuesAreEscapedAndEmptyOnesLeftOut) {
    auto backend = Backend();
    // An empty uid is dropped just like an absent one. The space, colon and ampersand are
    // percent-encoded, so the ampersand in the version cannot start a new parameter.
    auto seen = SendAndSee(backend.Send("p", "x", "Net Error:5", "", "1.2 b&c"));
    EXPECT_EQ(seen.Target, "/addlog?v=2&project=p&type=Net%20Error%3A5&version=1.2%20b%26c");
}

TEST_F(VexilHttpBackendTest, ControlCharactersOtherThanLineBreaksAreRemoved) {
    auto backend = Backend();
    // The length of 10 is given because the text holds a zero byte, where a plain literal would
    // end. Tab, zero, 0x7F and 0x1B go, CR and LF stay, and the two bytes of the UTF-8 character
    // pass untouched.
    auto seen = SendAndSee(backend.Send("p", std::string("a\tb\0c\r\nd\x7f\x1b", 10) + "\xC3\xA9",
                                        std::nullopt, std::nullopt, std::nullopt));
    EXPECT_EQ(seen.Body, "abc\r\nd\xC3\xA9");
    // 31 is the 33 ASCII control codes (0 to 31, and 127) less CR and LF.
    EXPECT_EQ(backend.GetFrobiddenSymbols().size(), 31u);
}

TEST_F(VexilHttpBackendTest, TextAtTheLimitIsSentWholeAndOneByteOverFails) {
    auto backend = Backend(10, true);
    EXPECT_EQ(SendAndSee(backend.Send("p", "0123456789", std::nullopt, std::nullopt, std::nullopt)).Body,
              "0123456789");

    // Eleven bytes against a limit of ten. No pumping follows, as the length is checked before a
    // request is made.
    auto tooLong = backend.Send("p", "0123456789A", std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(RejectedWith<LogTooLongException>(tooLong));
    EXPECT_EQ(ErrorText(tooLong), "Log message exceeds maximum length of 10 bytes");
    // A two-byte character across the limit is over it too.
    EXPECT_TRUE(RejectedWith<LogTooLongException>(
        backend.Send("p", "abcdefghi\xC3\xA9", std::nullopt, std::nullopt, std::nullopt)));
    // Gives a request sent by mistake time to arrive; the one counted below is the ten-byte text.
    Collector.PumpFor(std::chrono::milliseconds(20));
    EXPECT_EQ(Collector.Seen().size(), 1u) << "nothing over the limit is sent";
}

TEST_F(VexilHttpBackendTest, WithoutFailingTextIsCutBeforeTheCharacterThatCrossesTheLimit) {
    // Nine letters and a two-byte character make 11 bytes, so the cut falls back to 9 and the
    // letters after the character go as well.
    auto backend = Backend(10, false);
    EXPECT_EQ(
        SendAndSee(backend.Send("p", "abcdefghi\xC3\xA9xyz", std::nullopt, std::nullopt, std::nullopt)).Body,
        "abcdefghi");
}

TEST_F(VexilHttpBackendTest, BytesAreSentAsTheyAreAndCutAtTheLimitEvenInsideACharacter) {
    auto backend = Backend(10, false);
    // The byte overload does not look at characters: nine letters and the first byte of the pair
    // fill the ten bytes.
    EXPECT_EQ(
        SendAndSee(backend.Send("p", Bytes("abcdefghi\xC3\xA9\t"), std::nullopt, std::nullopt, std::nullopt))
            .Body,
        "abcdefghi\xC3");
    // The byte overload obeys the same flag: four bytes against a limit of three are refused, not
    // cut.
    auto strict = Backend(3, true);
    EXPECT_TRUE(RejectedWith<LogTooLongException>(
        strict.Send("p", Bytes("abcd"), std::nullopt, std::nullopt, std::nullopt)));
}

TEST_F(VexilHttpBackendTest, AFailureStatusRejectsWithItsNameAndReason) {
    // Scripts one answer; it has to be queued before the request reaches the server.
    Collector.Answer(404, "gone");
    auto backend = Backend();
    auto task = backend.Send("p", "x", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(Collector.Await(task));
    EXPECT_TRUE(RejectedWith<VexilSendException>(task));
    // Only the start is compared exactly, with the status given as a name and not a number. The
    // reason phrase after it is looked for separately.
    EXPECT_EQ(ErrorText(task).rfind(
                  "Got unexpected status from server: response.statusCode == NotFound reason=", 0),
              0u)
        << ErrorText(task);
    EXPECT_NE(ErrorText(task).find("Not Found"), std::string::npos) << ErrorText(task);
}

TEST_F(VexilHttpBackendTest, ARequestCancelledByTheConnectionRejectsWithTheCancellation) {
    auto backend = Backend();
    auto task = backend.Send("p", "x", std::nullopt, std::nullopt, std::nullopt);
    // Nothing has pumped the connection since Send, so the request is still open when it is
    // cancelled, and the task is checked without waiting.
    Collector.Connection->CancelAllRequests();
    EXPECT_TRUE(RejectedWith<vanta::OperationCanceledError>(task));
}

TEST_F(VexilHttpBackendTest, EmptyProjectOrBodyRaiseAtOnce) {
    auto backend = Backend();
    const std::optional<std::string> none;
    struct Case {
        std::function<void()> Call;
        std::string Message, Param;
    };
    // Both overloads of Send, for text and for bytes, must give the same message and parameter
    // name.
    for (const auto& c :
         std::vector<Case>{{[&] { backend.Send("", "x", none, none, none); },
                            "Project name cannot be null or empty", "project"},
                           {[&] { backend.Send("p", "", none, none, none); },
                            "Log body cannot be null or empty", "logBody"},
                           {[&] { backend.Send("", Bytes("x"), none, none, none); },
                            "Project name cannot be null or empty", "project"},
                           {[&] { backend.Send("p", std::vector<std::uint8_t>{}, none, none, none); },
                            "Log body cannot be null or empty", "logBody"}}) {
        try {
            // The error has to leave the call itself; a task that is merely rejected would reach
            // the failure below.
            c.Call();
            ADD_FAILURE() << c.Message;
        } catch (const vanta::ArgumentError& error) {
            EXPECT_EQ(error.Message(), c.Message);
            EXPECT_EQ(error.ParamName(), c.Param);
        }
    }
    EXPECT_THROW(VexilHttpBackend(nullptr, Collector.Connection), vanta::ArgumentNullError);
}

TEST_F(VexilHttpBackendTest, AnUnsetEndpointFailsWithoutTouchingTheNetwork) {
    const vanta::Settings none;
    vanta::ScopedInstall<const vanta::Settings> installed(none);
    // Built by hand because Backend() would use the collector's address. The empty settings are
    // installed first, since the endpoint is read from them here.
    VexilHttpBackend backend(
        std::make_shared<VexilConfig>(VexilConsts::ProductionEndpoint(), "p", 100, false, true, std::nullopt),
        Collector.Connection);
    auto task = backend.Send("p", "x", std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(Collector.Await(task));
    EXPECT_TRUE(RejectedWith<VexilSendException>(task));
    // The message names the setting to fill in.
    EXPECT_NE(ErrorText(task).find("vexil_endpoint"), std::string::npos) << ErrorText(task);
    EXPECT_TRUE(Collector.Seen().empty());
}

} // namespace
