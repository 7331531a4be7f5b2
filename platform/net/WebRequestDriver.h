#pragma once
// Runs every web request of the process on one libcurl multi handle, so connections to a host
// are reused. The frame loop calls Poll() once per frame; it never blocks, and every
// completion is reported from inside it, on the main thread.
#include "WebRequestAnswer.h"

#include "platform/core/Installed.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace vanta {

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

    // Sees every answer of the network as it is reported, just before its completion runs: a
    // recording keeps them. Aborted requests are seen too, with their abort.
    using AnswerObserver = std::function<void(std::uint64_t number, const WebRequest& request)>;
    void SetAnswerObserver(AnswerObserver observer) { _observer = std::move(observer); }
    // Answers requests in place of the network, so that nothing goes out: asked in each poll for
    // the answers due now. An answer for a request that is not waiting (aborted, or never sent in
    // this run) is passed over.
    using AnswerSource = std::function<std::vector<WebRequestAnswer>()>;
    void SetAnswerSource(AnswerSource source) { _source = std::move(source); }
    // Requests sent to the network (or to the answer source) so far; the next one gets this number.
    std::uint64_t NetworkRequests() const { return _networkRequests; }

    // The installed driver; a process-wide default driver when none is installed. A driver that
    // goes while installed uninstalls itself.
    static WebRequestDriver& Current();

private:
    friend class WebRequest;
    void Start(WebRequest& request);
    void Stop(WebRequest& request);
    void QueueCompletion(WebRequest& request);
    void Forget(WebRequest& request);

    // CURLM, which libcurl declares as void; made when the first transfer starts, so that a
    // process that sends nothing never loads libcurl.
    void* _multi = nullptr;
    std::unordered_set<WebRequest*> _running;
    struct Completion {
        std::uint64_t Sequence;
        WebRequest* Request;
    };
    std::deque<Completion> _completions;
    std::uint64_t _nextSequence = 0;
    AnswerObserver _observer;
    AnswerSource _source;
    std::uint64_t _networkRequests = 0;
    // The requests waiting for the answer source, by number.
    std::map<std::uint64_t, WebRequest*> _waiting;
    std::optional<std::string> _trustedAuthorities;
};

template <> inline constexpr bool IsInstalledService<WebRequestDriver> = true;

} // namespace vanta
