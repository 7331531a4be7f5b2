#pragma once
// Runs every web request of the process on one libcurl multi handle, so connections to a host
// are reused. The frame loop calls Poll() once per frame; it never blocks, and every
// completion is reported from inside it, on the main thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_set>

namespace vanta {

class WebRequest;

class WebRequestDriver {
public:
    WebRequestDriver();
    // Requests still running end as connection errors without a completion report.
    ~WebRequestDriver();
    WebRequestDriver(const WebRequestDriver&) = delete;
    WebRequestDriver& operator=(const WebRequestDriver&) = delete;

    // Moves the transfers on as far as they can go without waiting, then reports the requests
    // that finished before this call began. A request that finishes while completions are being
    // reported (an abort from a callback, say) is reported by the next poll.
    void Poll();
    std::size_t RunningTransfers() const { return _running.size(); }

    // The certificate authorities (PEM) that requests started from now on trust instead of the
    // system's, to pin a server of one's own; nullopt goes back to the system's.
    void SetTrustedAuthorities(std::optional<std::string> pem) { _trustedAuthorities = std::move(pem); }
    const std::optional<std::string>& TrustedAuthorities() const { return _trustedAuthorities; }

    // The installed driver; a process-wide default driver when none is installed.
    static WebRequestDriver& Current();
    // Installs a driver (not owned); nullptr restores the default one.
    static void SetCurrent(WebRequestDriver* driver);

private:
    friend class WebRequest;
    void Start(WebRequest& request);
    void Stop(WebRequest& request);
    void QueueCompletion(WebRequest& request);
    void Forget(WebRequest& request);

    void* _multi; // CURLM, which libcurl declares as void
    std::unordered_set<WebRequest*> _running;
    struct Completion {
        std::uint64_t Sequence;
        WebRequest* Request;
    };
    std::deque<Completion> _completions;
    std::uint64_t _nextSequence = 0;
    std::optional<std::string> _trustedAuthorities;
};

// Installs a driver for the lifetime of this object, restoring the previous one after.
class ScopedWebRequestDriver {
public:
    explicit ScopedWebRequestDriver(WebRequestDriver& driver);
    ~ScopedWebRequestDriver();
    ScopedWebRequestDriver(const ScopedWebRequestDriver&) = delete;
    ScopedWebRequestDriver& operator=(const ScopedWebRequestDriver&) = delete;

private:
    WebRequestDriver* _previous;
};

} // namespace vanta
