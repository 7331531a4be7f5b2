/*
 * Takes web requests from being sent to having their completion raised. Start hands a request to
 * libcurl's multi handle, or parks it by number when an answer source is set. Poll gathers what
 * has ended on either path into one queue and then reports from its front. The containers hold
 * plain pointers to requests the driver does not own, so a request has to leave them through
 * Forget before it is destroyed.
 */
#include "WebRequestDriver.h"

#include "CurlLibrary.h"
#include "WebRequest.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <vector>

namespace vanta {

WebRequestDriver::WebRequestDriver() = default;

WebRequestDriver::~WebRequestDriver() {
    for (WebRequest* request : _running) {
        // The handle leaves the multi handle before the request releases it; libcurl wants that
        // order, and multi_cleanup last of all.
        Curl().multi_remove_handle(_multi, request->_handle);
        request->ReleaseHandle();
        request->Fail(WebRequestResult::ConnectionError, "The web request driver was shut down");
        request->_state = WebRequest::State::Done;
        request->_driver = nullptr;
    }
    for (const auto& [number, request] : _waiting) {
        request->Fail(WebRequestResult::ConnectionError, "The web request driver was shut down");
        request->_state = WebRequest::State::Done;
        request->_driver = nullptr;
    }
    // These already carry their result, so it is kept; only their report is dropped.
    for (const Completion& completion : _completions) {
        completion.Request->_state = WebRequest::State::Done;
        completion.Request->_driver = nullptr;
    }
    if (_multi) {
        Curl().multi_cleanup(_multi);
    }
    if (Installed<WebRequestDriver>::Get() == this) {
        Installed<WebRequestDriver>::Set(nullptr);
    }
}

void WebRequestDriver::Poll() {
    if (!_running.empty()) {
        int stillRunning = 0;
        Curl().multi_perform(_multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = Curl().multi_info_read(_multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            WebRequest* request = nullptr;
            Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
            CURLcode code = message->data.result;
            // message points into the handle's state, which removing the handle invalidates.
            Curl().multi_remove_handle(_multi, message->easy_handle);
            _running.erase(request);
            request->FinishTransfer(code);
            QueueCompletion(*request);
        }
    }

    if (_source) {
        for (WebRequestAnswer& answer : _source()) {
            const auto waiting = _waiting.find(answer.Number);
            if (waiting == _waiting.end()) {
                continue;
            }
            WebRequest& request = *waiting->second;
            // The reference is taken first because erasing invalidates the iterator.
            _waiting.erase(waiting);
            request._result = answer.Result;
            request._responseCode = answer.Status;
            request._error = std::move(answer.Error);
            request._responseHeaders = std::move(answer.Headers);
            request._data.assign(answer.Body.begin(), answer.Body.end());
            request._downloadNow = request._downloadTotal = static_cast<std::int64_t>(answer.Body.size());
            QueueCompletion(request);
        }
    }

    // Completions queued from here on (by callbacks below) wait for the next poll.
    const std::uint64_t end = _nextSequence;
    // Sequences rise from front to back, so checking the front is enough. With 5 and 6 queued, end
    // is 7; a request queued by the callback of 5 gets 7 and stays for the next poll.
    while (!_completions.empty() && _completions.front().Sequence < end) {
        WebRequest* request = _completions.front().Request;
        // Popped before the callbacks run, since these may change the queue or destroy the
        // request.
        _completions.pop_front();
        if (_observer && request->_networkNumber) {
            _observer(*request->_networkNumber, *request);
        }
        request->Deliver();
    }
}

void WebRequestDriver::Start(WebRequest& request) {
    // Counted on both paths, so the same order of sends gives the same numbers with the network
    // and with an answer source, which finds its request by this number.
    request._networkNumber = _networkRequests++;
    if (_source) {
        request.ReleaseHandle();
        _waiting.emplace(*request._networkNumber, &request);
        return;
    }
    if (!_multi) {
        _multi = Curl().multi_init();
        if (!_multi) {
            throw InvalidOperationError("libcurl could not create a multi handle");
        }
    }
    CURLMcode code = Curl().multi_add_handle(_multi, request._handle);
    if (code != CURLM_OK) {
        // The handle never joined the multi handle, so it is not removed from it. The sender
        // learns of the failure through a completion in Poll, not from this call.
        request.ReleaseHandle();
        request.Fail(WebRequestResult::ConnectionError, Curl().multi_strerror(code));
        QueueCompletion(request);
        return;
    }
    _running.insert(&request);
}

void WebRequestDriver::Stop(WebRequest& request) {
    if (request._networkNumber) {
        _waiting.erase(*request._networkNumber);
    }
    // Erasing tells whether the transfer was running; only then is its handle in the multi handle.
    // A completion already queued is left alone.
    if (_running.erase(&request) != 0) {
        Curl().multi_remove_handle(_multi, request._handle);
    }
}

void WebRequestDriver::QueueCompletion(WebRequest& request) {
    request._state = WebRequest::State::Finishing;
    _completions.push_back({_nextSequence++, &request});
}

void WebRequestDriver::Forget(WebRequest& request) {
    Stop(request);
    // Without this, Poll would later follow a pointer to a request that is gone.
    _completions.erase(
        std::remove_if(_completions.begin(), _completions.end(),
                       [&](const Completion& completion) { return completion.Request == &request; }),
        _completions.end());
}

WebRequestDriver& WebRequestDriver::Current() {
    if (WebRequestDriver* installed = Installed<WebRequestDriver>::Get()) {
        return *installed;
    }
    static WebRequestDriver processDefault;
    return processDefault;
}

} // namespace vanta
