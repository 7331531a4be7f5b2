// 1 000 POSTs of 1 KiB to a loopback server, one at a time and 32 at a time, through
// VantaHttpConnection and through raw libcurl multi with the same polling: the connection's own
// cost on top of the transfers. Also the longest single poll while a 32 MiB body downloads, to
// show the frame loop keeps its pace.
#include "tests/support/LocalHttpServer.h"

#include "platform/net/WebRequestDriver.h"
#include "sdk/http/VantaHttpConnection.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace korvane::tessel::network;
using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTaskStatus;

namespace {

// Times HTTP work against a server in the same process, through VantaHttpConnection and through
// plain libcurl multi, so that the difference is the connection's own cost. A POST round fills its
// window of requests, starts a new one as each finishes, and returns how many failed; one untimed
// round comes before the timed ones. The download benchmarks fetch one body per iteration and keep
// the longest single poll. Both clients are driven by polling in a loop on the benchmark's thread.
constexpr int RequestCount = 1000;
constexpr std::size_t PayloadSize = 1024;
constexpr std::size_t LargeBodySize = 32u * 1024u * 1024u;

// The static pointer is set once, by the first caller, and never deleted, so all benchmarks share
// one server that lives until the process ends. Options and handlers are in place before Start, so
// the first connection already gets them.
vanta::testing::LocalHttpServer& Server() {
    static vanta::testing::LocalHttpServer* server = [] {
        auto* created = new vanta::testing::LocalHttpServer();
        // Idle keep-alive connections hold a handler thread each; enough threads that a new connection never
        // waits for one.
        created->Server().new_task_queue = [] { return new httplib::ThreadPool(128); };
        created->Server().set_logger(nullptr);
        // Without it the server's split writes wait on delayed acknowledgements and every request takes tens
        // of ms.
        created->Server().set_tcp_nodelay(true);
        // Keep connections open for the whole run, as a real server would for such a client.
        created->Server().set_keep_alive_max_count(1000000);
        created->Server().Post("/post", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::to_string(request.body.size()), "text/plain");
        });
        created->Server().Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(LargeBodySize, 'z'), "application/octet-stream");
        });
        created->Start();
        return created;
    }();
    return *server;
}

// Static because libcurl keeps only the pointer given as CURLOPT_POSTFIELDS: the bytes must stay
// where they are until the transfer ends.
const std::vector<std::uint8_t>& Payload() {
    static const std::vector<std::uint8_t> payload(PayloadSize, 'p');
    return payload;
}

HttpRequestPtr PostRequest(const std::string& url) {
    auto request = std::make_shared<HttpRequest>("POST", vanta::Uri(url));
    request->Body = HttpBody::FromBytes(Payload());
    request->Body->Headers.TryAddWithoutValidation("Content-Type", "application/octet-stream");
    return request;
}

// Sends RequestCount POSTs with `parallel` in flight; returns how many did not get a 200.
int ConnectionRound(VantaHttpConnection& connection, vanta::WebRequestDriver& driver, const std::string& url,
                    int parallel) {
    int started = 0, finished = 0, failed = 0;
    // The completion callback calls startOne again, so it needs a named std::function to capture.
    // Capturing by reference holds because the function does not return until the last of the
    // requests has finished.
    std::function<void()> startOne = [&] {
        ++started;
        connection.RegisterRequest(PostRequest(url), {})->ThenResult([&](const HttpResponsePtr& response) {
            ++finished;
            failed += response->StatusCode == 200 ? 0 : 1;
            // Keeps the window full and the total exact. With 32 in flight, 32 requests start up
            // front, each of the first 968 completions starts one more, and the last 32 start
            // none: 1000 in all. RequestCount must be at least `parallel`, since the opening loop
            // does not check it.
            if (started < RequestCount) {
                startOne();
            }
        });
    };
    for (int i = 0; i < parallel; ++i) {
        startOne();
    }
    while (finished < RequestCount) {
        driver.Poll();
    }
    return failed;
}

void ThroughConnection(benchmark::State& state) {
    const int parallel = static_cast<int>(state.range(0));
    const std::string url = Server().Url("/post");
    vanta::WebRequestDriver driver;
    vanta::ScopedInstall<vanta::WebRequestDriver> installed(driver);
    VantaHttpConnection connection;
    // An untimed round opens the connections, so a connect that the server's short listen
    // backlog drops (and the client retries a second later) never lands in a measurement.
    ConnectionRound(connection, driver, url, parallel);
    for (auto _ : state) {
        // One failure is enough to end the benchmark, as the round's time would no longer be that
        // of 1000 good requests.
        if (ConnectionRound(connection, driver, url, parallel) != 0) {
            state.SkipWithError("a request failed");
            return;
        }
    }
    // Adds requests per second to the report: at 250 ms an iteration, 4000 items per second.
    state.SetItemsProcessed(state.iterations() * RequestCount);
}

// One transfer of the baseline, set up as the engine's web request sets up a POST.
struct RawTransfer {
    CURL* Handle = nullptr;
    curl_slist* Headers = nullptr;
    std::string Body;
};

// libcurl calls this once for each piece of a body as it arrives, so it must append. Returning any
// count other than the bytes given would abort the transfer.
std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Each request gets a new easy handle; connections are pooled in the multi handle, so they are
// still reused. libcurl holds pointers into `transfer`, which must not move or be reused until the
// handle is removed.
void StartRaw(CURLM* multi, RawTransfer& transfer, const std::string& url) {
    transfer.Handle = curl_easy_init();
    transfer.Body.clear();
    curl_easy_setopt(transfer.Handle, CURLOPT_URL, url.c_str());
    // A finished message carries only the easy handle; this pointer leads RawRound back to the
    // slot and its header list.
    curl_easy_setopt(transfer.Handle, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(transfer.Handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Payload().size()));
    curl_easy_setopt(transfer.Handle, CURLOPT_POSTFIELDS, Payload().data());
    curl_easy_setopt(transfer.Handle, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(transfer.Handle, CURLOPT_WRITEDATA, &transfer.Body);
    transfer.Headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    // A name with nothing after the colon makes libcurl leave that header out, so no POST waits
    // for a 100 Continue reply.
    transfer.Headers = curl_slist_append(transfer.Headers, "Expect:");
    curl_easy_setopt(transfer.Handle, CURLOPT_HTTPHEADER, transfer.Headers);
    curl_multi_add_handle(multi, transfer.Handle);
}

// The size of `transfers` is the number in flight. The vector is not resized here, so the
// addresses given to libcurl stay valid, and on return every handle has been removed and freed.
int RawRound(CURLM* multi, std::vector<RawTransfer>& transfers, const std::string& url) {
    int started = 0, finished = 0, failed = 0;
    for (auto& transfer : transfers) {
        StartRaw(multi, transfer, url);
        ++started;
    }
    while (finished < RequestCount) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* handle = message->easy_handle;
            RawTransfer* transfer = nullptr;
            curl_easy_getinfo(handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
            long status = 0;
            curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
            // The result is read before the handle is removed, which invalidates the message. Both
            // tests are needed: a completed transfer can carry a 500, and one cut off after its
            // headers can carry a 200.
            failed += (message->data.result == CURLE_OK && status == 200) ? 0 : 1;
            curl_multi_remove_handle(multi, handle);
            curl_easy_cleanup(handle);
            // libcurl does not copy the header list, so it is freed only once the handle using it
            // is gone.
            curl_slist_free_all(transfer->Headers);
            ++finished;
            if (started < RequestCount) {
                StartRaw(multi, *transfer, url);
                ++started;
            }
        }
    }
    return failed;
}

void ThroughRawCurlMulti(benchmark::State& state) {
    const std::string url = Server().Url("/post");
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    std::vector<RawTransfer> transfers(static_cast<std::size_t>(state.range(0)));
    RawRound(multi, transfers, url); // opens the connections, as for the connection
    for (auto _ : state) {
        if (RawRound(multi, transfers, url) != 0) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    curl_multi_cleanup(multi);
    state.SetItemsProcessed(state.iterations() * RequestCount);
}

void LargeBodyThroughConnection(benchmark::State& state) {
    const std::string url = Server().Url("/big");
    vanta::WebRequestDriver driver;
    vanta::ScopedInstall<vanta::WebRequestDriver> installed(driver);
    VantaHttpConnection connection;
    // Kept across iterations, so the counter shows the worst poll of the run and not an average.
    std::chrono::steady_clock::duration longest{};
    for (auto _ : state) {
        auto task = connection.RegisterRequest(std::make_shared<HttpRequest>("GET", vanta::Uri(url)), {});
        while (task->Status() == ZeloTaskStatus::Pending) {
            auto start = std::chrono::steady_clock::now();
            driver.Poll();
            longest = std::max(longest, std::chrono::steady_clock::now() - start);
        }
        if (task->Result()->Body->Bytes.size() != LargeBodySize) {
            state.SkipWithError("the body arrived short");
            return;
        }
    }
    state.counters["longest_poll_ms"] = std::chrono::duration<double, std::milli>(longest).count();
}

void LargeBodyThroughRawCurlMulti(benchmark::State& state) {
    const std::string url = Server().Url("/big");
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURLM* multi = curl_multi_init();
    std::chrono::steady_clock::duration longest{};
    for (auto _ : state) {
        std::string body;
        CURL* handle = curl_easy_init();
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
        curl_multi_add_handle(multi, handle);
        bool done = false;
        while (!done) {
            auto start = std::chrono::steady_clock::now();
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                // The `done ||` keeps a true value while the rest of the queue is drained, which
                // is part of the timed poll.
                done = done || message->msg == CURLMSG_DONE;
            }
            longest = std::max(longest, std::chrono::steady_clock::now() - start);
        }
        curl_multi_remove_handle(multi, handle);
        curl_easy_cleanup(handle);
        // The transfer's result code is not read; a download that breaks off is caught by its
        // length.
        if (body.size() != LargeBodySize) {
            state.SkipWithError("the body arrived short");
            break;
        }
    }
    curl_multi_cleanup(multi);
    state.counters["longest_poll_ms"] = std::chrono::duration<double, std::milli>(longest).count();
}

} // namespace

// Real time is used because the server works on other threads, whose share the client thread's CPU
// time would miss.
BENCHMARK(ThroughRawCurlMulti)
    ->ArgName("parallel")
    ->Arg(1)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ThroughConnection)
    ->ArgName("parallel")
    ->Arg(1)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(LargeBodyThroughRawCurlMulti)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LargeBodyThroughConnection)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
