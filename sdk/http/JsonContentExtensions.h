#pragma once
// Reading a response's content as a JSON object, for callers that work in tasks.
#include "sdk/http/HttpResponse.h"
#include "sdk/tasks/ZeloTasks.h"

#include <nlohmann/json.hpp>

namespace korvane::tessel::network {

struct JsonTokenExtensions {
    // Resolves with the content parsed as a JSON object. A missing response or content, text that
    // is not JSON, or JSON that is not an object rejects the task.
    static zelotasks::IZeloTaskPtr<nlohmann::json> AsyncContentAsJson(const HttpResponsePtr& response);
};

} // namespace korvane::tessel::network
