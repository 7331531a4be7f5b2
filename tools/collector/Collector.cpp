/*
 * Serves the configuration and accepts posts over HTTP, writing each handled request to the record
 * file before answering it. The constructor opens that file and sets up all routes; the owner then
 * calls Bind, runs Listen on a thread of its own and ends it with Stop from another. Handlers can
 * run on several server threads at once, so the record stream and the counter of saved recordings
 * share one mutex.
 */
#include "tools/collector/Collector.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <iostream>
#include <sstream>

namespace collector {

namespace {

// cpp-httplib adds these to the request's headers itself; they were never sent.
bool IsAddedByServer(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

} // namespace

Collector::Collector(CollectorOptions options) : _options(std::move(options)) {
    // Appends, so the lines of earlier runs stay.
    _record.open(_options.RecordFile, std::ios::app);
    if (!_record) {
        throw std::runtime_error("cannot write " + _options.RecordFile.string());
    }
    _server.set_payload_max_length(MaxBodyBytes);
    // Every request is recorded in its handler, before it is answered: a client that has its
    // answer finds its request in the file, and the lines keep the order of arrival.
    auto serveConfig = [this](const httplib::Request& request, httplib::Response& response) {
        Record(request);
        // Read on every request, so an edit shows at the game's next download.
        std::ifstream in(_options.ConfigDocument, std::ios::binary);
        // An unreadable document fails this one download; the request is already recorded and the
        // server goes on.
        if (!in) {
            response.status = 500;
            response.set_content("cannot read " + _options.ConfigDocument.string(), "text/plain");
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        response.set_content(text.str(), "application/json; charset=utf-8");
    };
    _server.Get("/getconfig", serveConfig);
    _server.Get("/prodconfig/download/", serveConfig);
    auto accept = [this](const httplib::Request& request, httplib::Response& response) {
        Record(request);
        response.set_content("OK", "text/plain");
    };
    _server.Post("/event", accept);
    _server.Post("/addlog", [this](const httplib::Request& request, httplib::Response& response) {
        Record(request);
        // Saved before the answer, so a client that has its OK can already find the file.
        SaveCrashRecording(request);
        response.set_content("OK", "text/plain");
    });
    auto unknown = [this](const httplib::Request& request, httplib::Response& response) {
        Record(request);
        response.status = 404;
    };
    // Routes are tried in the order they were added, so these catch-alls must stay below the
    // specific paths, or they would answer /getconfig with 404.
    _server.Get(".*", unknown);
    _server.Post(".*", unknown);
    _server.Put(".*", unknown);
    _server.Patch(".*", unknown);
    _server.Delete(".*", unknown);
    _server.Options(".*", unknown);
}

// The library returns a port number for "any port" but a bool for a fixed one; the second branch
// turns that into the port or -1.
int Collector::Bind(int port) {
    return port == 0 ? _server.bind_to_any_port("127.0.0.1")
                     : (_server.bind_to_port("127.0.0.1", port) ? port : -1);
}

// Blocks the calling thread until the server stops, and needs a successful Bind before it.
void Collector::Listen() {
    _server.listen_after_bind();
}

bool Collector::IsRunning() const {
    return _server.is_running();
}

void Collector::Stop() {
    _server.stop();
}

std::string Collector::RecordLine(const httplib::Request& request) {
    nlohmann::ordered_json headers = nlohmann::ordered_json::object();
    for (const auto& [name, value] : request.headers) {
        if (IsAddedByServer(name)) {
            continue;
        }
        // A header may occur more than once. The first value finds a null slot and fills it; later
        // ones are joined on, so "a" and "b" become "a, b".
        auto& slot = headers[name];
        slot = slot.is_null() ? value : slot.get<std::string>() + ", " + value;
    }
    const nlohmann::ordered_json line = {
        {"method", request.method}, {"path", request.target}, {"headers", headers}, {"body", request.body}};
    // A body that is not UTF-8 is recorded with U+FFFD rather than dropped.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<std::string> Collector::CrashRecording(const std::string& body) {
    // The leading newline makes the heading match only at the start of a line.
    const std::string heading = "\nRecording of the level:\n";
    const std::size_t start = body.find(heading);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    std::string recording = body.substr(start + heading.size());
    for (std::size_t at = 0; at < recording.size();) {
        const std::size_t end = recording.find('\n', at);
        // Compares the whole line, so "ending" does not stop the search.
        if (recording.compare(at, end == std::string::npos ? std::string::npos : end - at, "end") == 0) {
            // Keeps "end" and one newline. For "a\nend\nmore" at is 2 and the size becomes 6; for
            // "a\nend" the string grows from 5 to 6 and the next line fills the added character.
            recording.resize(at + 4);
            recording[at + 3] = '\n';
            break;
        }
        at = end == std::string::npos ? recording.size() : end + 1;
    }
    return recording;
}

void Collector::SaveCrashRecording(const httplib::Request& request) {
    if (request.get_param_value("type") != "crash") {
        return;
    }
    const auto recording = CrashRecording(request.body);
    if (!recording) {
        return;
    }
    // Guards the counter, so two crashes reported at once get different file names.
    std::lock_guard lock(_recordMutex);
    const auto file =
        std::filesystem::absolute(_options.RecordFile).parent_path() /
        ("crash-replay-" + std::to_string(::getpid()) + "-" + std::to_string(++_savedRecordings) + ".txt");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << *recording;
    // Closed before the check, so an error while flushing counts as a failed write.
    out.close();
    if (out) {
        std::cerr << "collector: saved the recording of a crash as " << file.string() << std::endl;
    } else {
        std::cerr << "collector: cannot write " << file.string() << std::endl;
    }
}

void Collector::Record(const httplib::Request& request) {
    // Built outside the lock, which then covers just the write and keeps lines from mixing.
    const std::string line = RecordLine(request);
    std::lock_guard lock(_recordMutex);
    // Flushed per line, so a reader sees each request as soon as it was answered.
    _record << line << '\n' << std::flush;
}

} // namespace collector
