#pragma once
// A request manager the test answers itself: every request is kept, and answered at once with
// the current status, or held until the test answers it.
#include "sdk/http/HttpRequest.h"
#include "sdk/http/HttpResponse.h"
#include "sdk/http/IRequestResponseManager.h"
#include "sdk/tasks/ZeloTaskCompletionSource.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <vector>

class ScriptedConnection
    : public korvane::tessel::network::IRequestResponseManager<korvane::tessel::network::HttpRequestPtr,
                                                               korvane::tessel::network::HttpResponsePtr> {
public:
    struct Sent {
        std::string Method;
        std::string Uri;
        std::string ContentType;
        std::string Body;
    };

    // The status given to requests as they come; 0 is a transport failure.
    int Status = 200;
    bool Hold = false;
    std::vector<Sent> Requests;

    korvane::tessel::zelotasks::IZeloTaskPtr<korvane::tessel::network::HttpResponsePtr>
    RegisterRequest(korvane::tessel::network::HttpRequestPtr request,
                    const vanta::CancellationToken&) override {
        Sent sent{request->Method, request->Uri.ToString(), "", ""};
        if (request->Body) {
            sent.Body.assign(request->Body->Bytes.begin(), request->Body->Bytes.end());
            if (const auto* type = request->Body->Headers.GetValues("Content-Type"); type && !type->empty()) {
                sent.ContentType = type->front();
            }
        }
        Requests.push_back(std::move(sent));
        _pending.push_back({request, {}});
        auto task = _pending.back().Completion.ResultTask();
        if (!Hold) {
            AnswerAll(Status);
        }
        return task;
    }
    void CancelAllRequests() override {
        auto pending = std::move(_pending);
        _pending.clear();
        for (auto& request : pending) {
            request.Completion.CancelTask();
        }
    }

    // Answers the held requests, oldest first, and those they lead to.
    void AnswerAll(int status) {
        while (!_pending.empty()) {
            AnswerOldest(status);
        }
    }
    // Answers only the oldest held request.
    void AnswerOldest(int status) {
        Pending request = std::move(_pending.front());
        _pending.pop_front();
        auto response = std::make_shared<korvane::tessel::network::HttpResponse>();
        response->StatusCode = status;
        response->Request = request.Request;
        request.Completion.SetValue(response);
    }
    std::size_t PendingCount() const { return _pending.size(); }

    // The single event object of each statistics post, in send order.
    std::vector<nlohmann::ordered_json> Events() const {
        std::vector<nlohmann::ordered_json> events;
        for (const auto& request : Requests) {
            for (const auto& event : nlohmann::ordered_json::parse(request.Body)) {
                events.push_back(event);
            }
        }
        return events;
    }
    std::vector<std::string> EventTypes() const {
        std::vector<std::string> types;
        for (const auto& event : Events()) {
            types.push_back(event.at("type").get<std::string>());
        }
        return types;
    }

private:
    struct Pending {
        korvane::tessel::network::HttpRequestPtr Request;
        korvane::tessel::zelotasks::ZeloTaskCompletionSource<korvane::tessel::network::HttpResponsePtr>
            Completion;
    };
    std::deque<Pending> _pending;
};
