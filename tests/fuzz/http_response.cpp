// A response as a server may send it (status, headers, body) through the logging decorator: one
// request line and one response line, and a written-out body never keeps a line feed.
#include "sdk/http/HttpLogger.h"
#include "sdk/http/VantaHttpConnectionWithLogging.h"
#include "sdk/logging/ILogHandler.h"
#include "sdk/logging/LogManager.h"
#include "sdk/tasks/ZeloTaskCompletionSource.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace korvane::tessel;
using namespace korvane::tessel::network;

namespace {

// Answers every request at once with the response it was given.
class AnsweringManager : public IRequestResponseManager<HttpRequestPtr, HttpResponsePtr> {
public:
    // Must be set before a request is registered, since it is dereferenced there without a check.
    HttpResponsePtr Answer;

    // The source is completed before its task is handed out, so the decorator receives a finished
    // task and the test need not wait. The response is shared, not copied, and is linked to its
    // request first.
    zelotasks::IZeloTaskPtr<HttpResponsePtr> RegisterRequest(HttpRequestPtr request,
                                                             const vanta::CancellationToken&) override {
        Answer->Request = request;
        zelotasks::ZeloTaskCompletionSource<HttpResponsePtr> source;
        source.SetValue(Answer);
        return source.ResultTask();
    }
    void CancelAllRequests() override {}
};

// Keeps message texts in order of arrival and drops the other two arguments, so the test can judge
// lines by position.
class KeepingHandler : public logging::ILogHandler {
public:
    void Init() override {}
    void Uninit() override {}
    void Log(const std::string&, logging::LogLevel, const std::string& message) override {
        Messages.push_back(message);
    }
    std::vector<std::string> Messages;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so one handler is registered for the whole process instead of one more on every run.
    static const auto handler = [] {
        auto kept = std::make_shared<KeepingHandler>();
        logging::LogManager::Instance().RegisterLogHandler(kept);
        return kept;
    }();
    // The handler outlives a run, and the check at the end expects exactly two messages from this
    // one.
    handler->Messages.clear();

    FuzzedDataProvider input(data, size);
    auto response = std::make_shared<HttpResponse>();
    response->StatusCode = input.ConsumeIntegral<std::int32_t>();
    if (input.ConsumeBool()) {
        response->ReasonPhrase = input.ConsumeRandomLengthString(64);
    }
    const bool hasBody = input.ConsumeBool();
    // The body exists before the header loop, which adds to its headers, but gets its bytes only
    // afterwards, because that draw takes all the input left.
    if (hasBody) {
        response->Body = HttpBody::FromBytes({});
    }
    // Offered to both collections, as the connection does with what the transport reports.
    for (int count = input.ConsumeIntegralInRange(0, 8); count > 0; --count) {
        const std::string name = input.ConsumeRandomLengthString(32);
        const std::string value = input.ConsumeRandomLengthString(128);
        response->Headers.TryAddWithoutValidation(name, value);
        if (hasBody) {
            response->Body->Headers.TryAddWithoutValidation(name, value);
        }
    }
    if (hasBody) {
        response->Body->Bytes = input.ConsumeRemainingBytes<std::uint8_t>();
    }

    auto answering = std::make_shared<AnsweringManager>();
    answering->Answer = response;
    auto settings = std::make_shared<HttpLoggerSettings>();
    VantaHttpConnectionWithLogging logging(settings, answering);
    // Also used below as the expected start of the response line, so it must be spelled as the
    // logger prints it.
    const std::string uri = "http://127.0.0.1:8080/getconfig?projectname=a";
    logging.RegisterRequest(std::make_shared<HttpRequest>("GET", vanta::Uri(uri)), {});

    // The size is tested first so that index 1 exists. Searching backwards from position 0 matches
    // only at the start, which makes it a prefix test.
    if (handler->Messages.size() != 2 || handler->Messages[1].rfind(uri + " ", 0) != 0) {
        std::abort();
    }
    const std::string& line = handler->Messages[1];
    // Only a line that writes the body out as data is held to the line feed rule; other forms pass
    // unchecked.
    if (line.rfind(uri + " DATA : ", 0) == 0 && line.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
