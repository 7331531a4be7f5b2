#pragma once
// The JSON API the page reads: GET /api/summary, /api/filters, /api/days, /api/session-lengths,
// /api/levels, /api/logs, /api/crashes and /api/fps, each taking "build" and "platform" in its
// query (empty or absent: all), and /api/crashes/ID/recording, the recording of a stored crash
// report as a file for --replay.
#include "tools/collector/HttpRequest.h"
#include "tools/collector/Store.h"

namespace collector {

class Api {
public:
    explicit Api(Store& store) : _store(store) {}

    // The answer to a request whose path starts with "/api/".
    HttpResponse Answer(const HttpRequest& request);

private:
    Store& _store;
};

} // namespace collector
