// A remote log entry built from outside keys and values, sent through the manager and the HTTP
// transport: one POST whose query gives back the type and user id, and whose body is within the
// size limit, free of control characters, and opens with a header block that reads as JSON.
#include "sdk/vexil/VexilHttpBackend.h"
#include "sdk/vexil/VexilManager.h"

#include "platform/core/Errors.h"
#include "platform/core/Uri.h"
#include "platform/core/Utf.h"
#include "sdk/http/HttpUtils.h"
#include "sdk/tasks/ZeloTaskCompletionSource.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace korvane::tessel;
using namespace korvane::tessel::network;

namespace {

constexpr std::int32_t MaxLogSize = 4096;

// Keeps the request and answers it with 200 at once.
class KeepingManager : public IRequestResponseManager<HttpRequestPtr, HttpResponsePtr> {
public:
    std::vector<HttpRequestPtr> Requests;

    zelotasks::IZeloTaskPtr<HttpResponsePtr> RegisterRequest(HttpRequestPtr request,
                                                             const vanta::CancellationToken&) override {
        Requests.push_back(request);
        auto response = std::make_shared<HttpResponse>();
        response->StatusCode = 200;
        response->Request = request;
        zelotasks::ZeloTaskCompletionSource<HttpResponsePtr> source;
        source.SetValue(response);
        return source.ResultTask();
    }
    void CancelAllRequests() override {}
};

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::optional<std::string> type;
    if (input.ConsumeBool()) {
        type = vanta::SanitizeUtf8(input.ConsumeRandomLengthString(40));
    }
    std::vector<std::pair<std::string, std::string>> parameters;
    for (int count = input.ConsumeIntegralInRange(0, 8); count > 0; --count) {
        std::string key =
            input.ConsumeBool() ? "uid" : vanta::SanitizeUtf8(input.ConsumeRandomLengthString(24));
        parameters.emplace_back(std::move(key), vanta::SanitizeUtf8(input.ConsumeRandomLengthString(80)));
    }
    const std::string body = input.ConsumeRemainingBytesAsString();

    auto http = std::make_shared<KeepingManager>();
    auto config = std::make_shared<vexil::VexilConfig>("http://127.0.0.1:9000/addlog", "Daxcarvella",
                                                       MaxLogSize, false, false, std::string("1.2.3"));
    vexil::VexilManager manager(config, std::make_shared<vexil::VexilHttpBackend>(config, http));
    const vexil::LogEntry entry(type, body, std::make_shared<vexil::LogParameters>(parameters));
    try {
        manager.Send(entry);
    } catch (const vanta::ArgumentError&) {
        // A body that comes out empty is refused before anything is sent.
        if (!http->Requests.empty()) {
            std::abort();
        }
        return 0;
    }
    if (http->Requests.size() != 1 || http->Requests[0]->Method != "POST") {
        std::abort();
    }
    const HttpRequest& request = *http->Requests[0];

    // The query: every value escaped, so each comes back as it went in.
    std::map<std::string, std::string> query;
    for (const auto& [key, value] : httpsystem::HttpUtils::ParseQueryString(request.Uri.Query())) {
        query[vanta::UnescapeDataString(key)] = vanta::UnescapeDataString(value);
    }
    std::optional<std::string> uid;
    for (const auto& [key, value] : parameters) {
        if (Lower(key) == "uid") {
            uid = value;
        }
    }
    if ((type && !type->empty() && query["type"] != *type) ||
        (uid && !uid->empty() && query["uid"] != *uid)) {
        std::abort();
    }

    const auto& bytes = request.Body->Bytes;
    if (bytes.size() > static_cast<std::size_t>(MaxLogSize)) {
        std::abort();
    }
    const std::string sent(bytes.begin(), bytes.end());
    for (unsigned char c : sent) {
        if ((c < 0x20 && c != '\n' && c != '\r') || c == 0x7F) {
            std::abort();
        }
    }
    // Written out whole, the header block is JSON; a trimmed one may stop inside it, within a
    // character's four bytes of the limit.
    const auto end = sent.find("}\n\n");
    if (end != std::string::npos) {
        const auto header = nlohmann::json::parse(sent.substr(0, end + 1), nullptr, false);
        if (!header.is_object()) {
            std::abort();
        }
    } else if (bytes.size() + 4 <= static_cast<std::size_t>(MaxLogSize)) {
        std::fprintf(stderr, "no header end in %zu bytes: %s\n", bytes.size(), sent.c_str());
        std::abort();
    }
    return 0;
}
