/*
 * Turns a response body into a task holding a JSON object; the failures detected here become
 * failed tasks instead of exceptions.
 */
#include "sdk/http/JsonContentExtensions.h"

#include "platform/core/Errors.h"

namespace korvane::tessel::network {

using zelotasks::IZeloTaskPtr;
using zelotasks::ZeloTasksUtilities;

IZeloTaskPtr<nlohmann::json> JsonTokenExtensions::AsyncContentAsJson(const HttpResponsePtr& response) {
    if (!response || !response->Body) {
        return ZeloTasksUtilities::GetTaskWithError<nlohmann::json>(
            std::make_exception_ptr(vanta::NullReferenceError("The response has no content.")));
    }
    // The false argument turns parse exceptions off, so bad text yields a discarded value. Text
    // such as [1] parses but is refused below, as it is an array.
    nlohmann::json parsed = nlohmann::json::parse(response->Body->ReadAsText(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return ZeloTasksUtilities::GetTaskWithError<nlohmann::json>(
            std::make_exception_ptr(vanta::FormatError("The response content is not a JSON object.")));
    }
    return ZeloTasksUtilities::GetCompletedTask(std::move(parsed));
}

} // namespace korvane::tessel::network
