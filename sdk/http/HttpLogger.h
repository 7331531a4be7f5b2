#pragma once
// One log line per request and per resolved response, through the SDK's log manager.
#include "sdk/http/HttpLoggerSettings.h"
#include "sdk/http/HttpRequest.h"
#include "sdk/http/HttpResponse.h"
#include "sdk/tasks/IZeloTask.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvane::tessel::network {

class HttpLogger {
public:
    static constexpr std::int32_t MAX_MESSAGE_LENGTH = 2147483647;
    static constexpr const char* LOG_TAG = "www\u25BA";

    static void LogRequest(const HttpRequestPtr& request);
    // The task forms write the response line when the task resolves; a rejected task writes none.
    static void LogResponse(const zelotasks::IZeloTaskPtr<HttpResponsePtr>& responseTask,
                            bool shouldSuppressBody, std::int32_t maxResponseLength,
                            const std::optional<std::string>& overrideRequestUri);
    static void LogResponse(const zelotasks::IZeloTaskPtr<HttpResponsePtr>& responseTask,
                            const ResponsePredicate& shouldSuppressBody, std::int32_t maxResponseLength,
                            const std::optional<std::string>& overrideRequestUri);
    static void LogResponse(const HttpResponsePtr& response, bool shouldSuppressBody,
                            std::int32_t maxResponseLength,
                            const std::optional<std::string>& overrideRequestUri);

    // The text without line feeds and without runs of two or more white-space characters.
    static std::string RemoveLineBreaksAndSpaceRuns(std::string_view text);
};

} // namespace korvane::tessel::network
