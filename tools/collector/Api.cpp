/*
 * Answers the API's GET requests from the store. A path is first looked up in a fixed table of
 * reports that take a filter, then tried as the address of a crash recording, and is otherwise a
 * 404. Reports run inside Store::Read and come back as JSON; a recording goes out as a file to
 * download, and errors are JSON with one "error" field.
 */
#include "tools/collector/Api.h"

#include "tools/collector/Reports.h"

#include <charconv>
#include <functional>
#include <map>

namespace collector {

namespace {

using Report = std::function<nlohmann::ordered_json(Database&, const reports::Filter&)>;

// Built once, on the first call, and shared afterwards. A new filtered report needs only an entry
// here. Filters takes no filter, so its lambda drops the argument to fit Report.
const std::map<std::string, Report, std::less<>>& FilteredReports() {
    static const std::map<std::string, Report, std::less<>> routes = {
        {"/api/summary", reports::Summary},
        {"/api/filters",
         [](Database& database, const reports::Filter&) { return reports::Filters(database); }},
        {"/api/days", reports::Days},
        {"/api/session-lengths", reports::SessionLengths},
        {"/api/levels", reports::Levels},
        {"/api/logs",
         [](Database& database, const reports::Filter& filter) { return reports::Logs(database, filter); }},
        {"/api/crashes", [](Database& database,
                            const reports::Filter& filter) { return reports::Crashes(database, filter); }},
        {"/api/fps",
         [](Database& database, const reports::Filter& filter) {
             return reports::FramesPerSecond(database, filter);
         }},
    };
    return routes;
}

HttpResponse Json(int status, const nlohmann::ordered_json& document) {
    HttpResponse response;
    response.Status = status;
    response.ContentType = "application/json; charset=utf-8";
    // Stored text that is not UTF-8 shows with U+FFFD rather than failing the answer.
    response.Body = document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return response;
}

HttpResponse Error(int status, const std::string& message) {
    return Json(status, {{"error", message}});
}

// An empty value counts as absent, so "?build=" selects all builds rather than those with an empty
// name.
std::optional<std::string> Choice(const HttpRequest& request, std::string_view name) {
    auto value = request.Query(name);
    return value && !value->empty() ? value : std::nullopt;
}

// The ID of "/api/crashes/ID/recording": digits only.
std::optional<std::int64_t> RecordingId(std::string_view path) {
    constexpr std::string_view prefix = "/api/crashes/", suffix = "/recording";
    // The length check also keeps digits from being empty, which front() below relies on. It turns
    // away "/api/crashes//recording", and "/api/crashes/recording", where prefix and suffix would
    // share a slash.
    if (!path.starts_with(prefix) || !path.ends_with(suffix) ||
        path.size() <= prefix.size() + suffix.size()) {
        return std::nullopt;
    }
    const std::string_view digits = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // from_chars stops at the first character that does not fit, so "3x" is caught by end, and a
    // number too large by error. It would accept "-3", hence the test for a sign.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '-' ||
        digits.front() == '+') {
        return std::nullopt;
    }
    return id;
}

} // namespace

HttpResponse Api::Answer(const HttpRequest& request) {
    if (request.Method != "GET") {
        return Error(405, "The API answers GET only.");
    }
    const std::string path = request.Path();
    if (const auto route = FilteredReports().find(path); route != FilteredReports().end()) {
        const reports::Filter filter{Choice(request, "build"), Choice(request, "platform")};
        return Json(200, _store.Read([&](Database& database) { return route->second(database, filter); }));
    }
    if (const auto id = RecordingId(path)) {
        const auto recording =
            _store.Read([&](Database& database) { return reports::CrashRecording(database, *id); });
        // An unknown ID, a log entry and a crash without a recording all end here.
        if (!recording) {
            return Error(404,
                         "The store holds no crash report " + std::to_string(*id) + " with a recording.");
        }
        HttpResponse file;
        file.Body = *recording;
        // The name uses the parsed number, so a request for "007" yields crash-7.txt.
        file.Headers = {
            {"Content-Disposition", "attachment; filename=\"crash-" + std::to_string(*id) + ".txt\""}};
        return file;
    }
    return Error(404, "No such report.");
}

} // namespace collector
