/*
 * Checks who may reach the collector over HTTP and what its answers give away: the token on the
 * page and the API, the addresses it accepts without one, the recordings it hands out and the
 * page's own files. Three of the tests start a real collector on a loopback port, send it requests
 * and read the answers back through an HTTP client. The address test only constructs collectors,
 * since the refusal comes from the constructor. Each test has its own scratch folder, so none
 * depends on what another one stored.
 */
#include "tools/collector/Collector.h"

#include "tests/support/ScratchDirectory.h"
#include "tests/tools/collector/GameRequests.h"
#include "tools/collector/Page.h"

#include <httplib.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace {

using collector::Collector;
using collector::CollectorOptions;
using ::testing::HasSubstr;

// The rows below that put a token in the query, and the wrong bearer value, spell out variants of
// this text by hand, so changing it means changing them too. Its characters need no escaping in a
// query, a header or a cookie.
constexpr const char* Token = "s3cret-Token_1";

// A collector on loopback, its store in a scratch folder.
class RunningCollector {
public:
    // Members are initialised in the order they are declared: the folder first, because the
    // options lambda reads its path, then the collector, then the client, which needs the port
    // that Bind returns. Destruction runs the other way, so the folder is removed only after the
    // collector is gone.
    explicit RunningCollector(std::optional<std::string> token = std::nullopt)
        : _collector([&] {
              CollectorOptions options;
              options.ConfigDocument = _dir.Path() / "config.json";
              options.Database = _dir.Path() / "collector.sqlite";
              options.Token = std::move(token);
              return options;
          }()),
          Client("127.0.0.1", _collector.Bind(0)) {
        // The temporary stream closes at the end of the statement, so the document is complete on
        // disk before Start.
        std::ofstream(_dir.Path() / "config.json") << "{}";
        _collector.Start();
    }
    const std::filesystem::path& Dir() const { return _dir.Path(); }

private:
    testsupport::ScratchDirectory _dir{"collector_access"};
    Collector _collector;

public:
    httplib::Client Client;
};

// Sends only the target and the body. The request's own method and headers are not read; the
// content type given here is the one the request builders set.
httplib::Result Post(httplib::Client& client, const collector::HttpRequest& request) {
    return client.Post(request.Target, request.Body, "text/plain");
}

TEST(CollectorAccessTest, WithATokenThePageAndTheApiAskForItAndTheGamesEndpointsDoNot) {
    RunningCollector running(Token);
    auto& client = running.Client;
    const httplib::Headers bearer = {{"Authorization", std::string("Bearer ") + Token}};
    // As long as the real token and different only in its last character, so a comparison that
    // stopped early would let it in.
    const httplib::Headers wrong = {{"Authorization", "Bearer s3cret-Token_2"}};
    // The token is the second cookie, so the collector has to look past the first one to find it.
    const httplib::Headers cookie = {{"Cookie", std::string("theme=dark; collector_token=") + Token}};
    // Refusals come first, then the same kinds of path with a valid header or cookie. The page row
    // with a query token lacks the last character, so a mere prefix is not enough.
    const struct {
        const char* Path;
        httplib::Headers Headers;
        int Status;
    } cases[] = {
        {"/", {}, 401},
        {"/app.js", {}, 401},
        {"/api/summary", {}, 401},
        {"/api/crashes/1/recording", {}, 401},
        {"/api/summary", wrong, 401},
        {"/?token=s3cret-Token_", {}, 401},
        {"/api/summary?token=s3cret-Token_1", {}, 401}, // only the page takes it from the address
        {"/api/summary", bearer, 200},
        {"/style.css", bearer, 200},
        {"/api/summary", cookie, 200},
        {"/", cookie, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Path) + " " + (c.Headers.empty() ? "" : c.Headers.begin()->second));
        const auto answer = client.Get(c.Path, c.Headers);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.Status);
        // Holds for the refusals as well as for the pages served to a caller who knows the token.
        EXPECT_EQ(answer->body.find(Token), std::string::npos) << "the token is never shown";
    }

    // The client does not follow redirects by default, so the 303 itself is seen. Redirecting to
    // the bare path takes the token out of the address, and the cookie carries it from then on.
    const auto opened = client.Get((std::string("/?token=") + Token).c_str());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 303);
    EXPECT_EQ(opened->get_header_value("Location"), "/");
    EXPECT_EQ(opened->get_header_value("Set-Cookie"),
              std::string("collector_token=") + Token + "; Path=/; HttpOnly; SameSite=Strict");

    const auto posted = Post(client, collectortest::Log("u", "1.0.0", "Linux", "Error", "It broke", ""));
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 200) << "the game sends no token";
    // Reading the count back needs the token even though posting did not; 1 shows that the post
    // was stored, not just answered.
    EXPECT_EQ(nlohmann::json::parse(client.Get("/api/summary", bearer)->body).at("logs"), 1);
}

TEST(CollectorAccessTest, AnAddressBeyondLoopbackNeedsAToken) {
    testsupport::ScratchDirectory dir("collector_listen");
    const auto options = [&](const char* address, std::optional<std::string> token) {
        CollectorOptions chosen;
        chosen.Database = dir.Path() / "collector.sqlite";
        chosen.ListenAddress = address;
        chosen.Token = std::move(token);
        return chosen;
    };
    // The first two are the wildcard addresses. The last is the IPv4-mapped form of a loopback
    // address, which still counts as beyond loopback.
    for (const char* address : {"0.0.0.0", "::", "192.168.1.20", "::ffff:127.0.0.1"}) {
        SCOPED_TRACE(address);
        try {
            // Construction alone has to throw, as Bind is not called. Each collector here is gone
            // before the next one is made, so they can share one database path.
            Collector collector(options(address, std::nullopt));
            ADD_FAILURE() << "made";
        } catch (const std::invalid_argument& refused) {
            EXPECT_THAT(refused.what(), HasSubstr("needs --token TOKEN"));
        }
        EXPECT_NO_THROW(Collector(options(address, Token)));
    }
    for (const char* address : {"127.0.0.1", "127.0.0.2", "::1"}) {
        EXPECT_NO_THROW(Collector(options(address, std::nullopt))) << address;
    }
}

TEST(CollectorAccessTest, ARecordingIsServedOnlyFromAStoredCrashReportAndNoFileIsWrittenForIt) {
    RunningCollector running;
    auto& client = running.Client;
    // Where crash recordings used to be written, links planted towards a file of someone else's.
    const auto victim = running.Dir() / "victim.txt";
    std::ofstream(victim) << "keep me";
    for (int n = 1; n <= 3; ++n) {
        // The collector runs inside this test process, so getpid() gives the number its own file
        // names would carry. A write to any of these names would follow the link and change the
        // victim's text, which is checked below.
        std::filesystem::create_symlink(
            victim, running.Dir() /
                        ("crash-replay-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".txt"));
    }
    // Of the three reports posted, only this one carries a recording, by the default argument of
    // Crash. As the first one stored it is number 1.
    ASSERT_EQ(Post(client, collectortest::Crash("u", "1.0.0", "Linux", 0, "SIGSEGV (invalid memory access)"))
                  ->status,
              200);
    ASSERT_EQ(Post(client, collectortest::Log("u", "1.0.0", "Linux", "Error", "It broke", ""))->status, 200);
    ASSERT_EQ(Post(client, collectortest::Crash("u", "1.0.0", "Linux", 0, "terminate without an error", ""))
                  ->status,
              200);

    const auto recording = client.Get("/api/crashes/1/recording");
    ASSERT_TRUE(recording);
    EXPECT_EQ(recording->status, 200);
    EXPECT_EQ(recording->body, collectortest::Recording);
    EXPECT_EQ(recording->get_header_value("Content-Disposition"), "attachment; filename=\"crash-1.txt\"");
    // The first three are a report without a recording, or no crash report at all. The others are
    // not plain numbers: a trailing letter, a sign, nothing, a path climbing towards the victim,
    // and 1 written as a percent escape.
    for (const char* path :
         {"/api/crashes/2/recording", "/api/crashes/3/recording", "/api/crashes/4/recording",
          "/api/crashes/01x/recording", "/api/crashes/-1/recording", "/api/crashes//recording",
          "/api/crashes/1/recording/../../../victim.txt", "/api/crashes/%31/recording"}) {
        const auto refused = client.Get(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, 404) << path;
    }
    EXPECT_EQ(collectortest::Recording.size(), recording->body.size());
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    // The prefix collector.sqlite also takes in the journal and WAL files that SQLite keeps beside
    // a database.
    for (const auto& entry : std::filesystem::directory_iterator(running.Dir())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.starts_with("collector.sqlite") || name.starts_with("crash-replay-") ||
                    name == "victim.txt" || name == "config.json")
            << name;
    }
}

TEST(CollectorAccessTest, ThePageKeepsToItsOwnOriginAndSaysSoInItsPolicy) {
    RunningCollector running;
    const auto page = running.Client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_THAT(page->get_header_value("Content-Type"), HasSubstr("text/html"));
    EXPECT_THAT(page->get_header_value("Content-Security-Policy"), HasSubstr("default-src 'none'"));
    EXPECT_THAT(page->get_header_value("Content-Security-Policy"), HasSubstr("script-src 'self'"));
    // The only absolute address in its files names the SVG namespace, which is never fetched.
    const std::string svgNamespace = "http://www.w3.org/2000/svg";
    // Stops the test if a page file is added or removed, so this number has to change along with
    // the set.
    ASSERT_EQ(collector::PageFiles().size(), 3u);
    for (const auto& file : collector::PageFiles()) {
        SCOPED_TRACE(file.Path);
        const auto served = running.Client.Get(std::string(file.Path).c_str());
        ASSERT_TRUE(served);
        EXPECT_EQ(served->body, file.Bytes);
        std::size_t absolute = 0, named = 0;
        // Counts each double slash that does not open a comment, then those that belong to the
        // namespace. The totals match only if no other absolute address is present.
        for (std::size_t at = file.Bytes.find("//"); at != std::string_view::npos;
             at = file.Bytes.find("//", at + 2)) {
            // A double slash counts as a comment at the start of the file, of a line or after a
            // space. In an address the character before it is a colon, or a quote if the scheme is
            // left out, so it counts as absolute.
            const bool comment = at == 0 || file.Bytes[at - 1] == '\n' || file.Bytes[at - 1] == ' ';
            absolute += comment ? 0 : 1;
            // Steps back over the five characters of "http:" to compare from the start of the
            // address. With the slashes at offset 40 the comparison starts at 35; below offset 5
            // it starts at 0.
            named += file.Bytes.substr(at >= 5 ? at - 5 : 0).starts_with(svgNamespace) ? 1 : 0;
        }
        EXPECT_EQ(absolute, named);
    }
}

} // namespace
