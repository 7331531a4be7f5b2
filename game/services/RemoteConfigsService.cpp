/*
 * Keeps the game's four configurations filled from JSON collection documents. Construction picks
 * one document, the stored copy when there is one and otherwise the built-in one, and applies it
 * record by record. A download takes a stricter path: UpdateConfigs sends the request and parks it
 * with its completion in _pendingUpdates, then OnUpdateReceived reads the answer into a separate
 * collection, checks it, moves it into the public fields and stores the raw text for the next
 * start. A download's task is settled by a failure to send, by the answer or by the destructor.
 */
#include "game/services/RemoteConfigsService.h"

#include "game/services/ConfigCollection.h"
#include "game/services/ServerConfigsAnswer.h"
#include "game/services/StaticConfigs.h"
#include "platform/core/CompositeFormat.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/core/LogQuote.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "platform/net/Endpoints.h"
#include "platform/net/WebRequest.h"
#include "platform/store/Prefs.h"
#include "sdk/serialization/TesselJsonSerializer.h"

#include <algorithm>

using korvane::tessel::serialization::TesselJsonSerializer;
using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTaskCompletionSource;

namespace {

// A configuration document is a few kilobytes; anything far larger is not one.
constexpr std::size_t MaxConfigDownloadSize = 1024 * 1024;

// The serializer wraps the cause; a log line should say what was wrong, not only what failed.
std::string Describe(const std::exception& error) {
    std::string text = error.what();
    // The recursion goes on while the cause is itself a SerializationException, joining messages
    // from the outside in: an error "A" wrapping "B" gives "A: B".
    const auto* wrapped = dynamic_cast<const korvane::tessel::serialization::SerializationException*>(&error);
    if (wrapped && wrapped->InnerException()) {
        try {
            // An exception_ptr cannot be inspected directly, so it is rethrown to reach its
            // message. A cause not derived from std::exception has none, and the text so far
            // stands.
            std::rethrow_exception(wrapped->InnerException());
        } catch (const std::exception& inner) {
            text += ": " + Describe(inner);
        } catch (...) {
        }
    }
    return text;
}

} // namespace

RemoteConfigsService::RemoteConfigsService(
    const std::shared_ptr<ApplicationUpdatedService>& applicationUpdatedService) {
    if (!applicationUpdatedService) {
        throw vanta::ArgumentNullError("applicationUpdatedService");
    }
    auto builtIn = vanta::Resources::LoadText(CONFIG_FROM_RESOURCES_PATH);
    // A missing resource becomes empty text, which the check below treats as having no document.
    std::string text = builtIn ? builtIn->Text() : std::string();

    // A copy downloaded under an older version may not suit this one.
    if (applicationUpdatedService->VersionUpdated()) {
        // Must come before the HasKey test, which would otherwise still pick the old copy.
        vanta::Prefs::DeleteKey(CONFIG_FROM_PREFS_KEY);
        vanta::Prefs::Save();
    }
    if (vanta::Prefs::HasKey(CONFIG_FROM_PREFS_KEY)) {
        // The stored text replaces the built-in one as a whole; the two are not merged.
        text = vanta::Prefs::GetString(CONFIG_FROM_PREFS_KEY);
    }
    if (text.empty()) {
        // Without a document the four fields simply keep their default values.
        return;
    }
    try {
        ParceConfigCollection(text);
    } catch (const std::exception& error) {
        vanta::ConsoleLog::LogError("Config parcing failed source:" + vanta::QuoteForLog(text) +
                                    " error:" + Describe(error));
    }
}

// The completion handlers hold a bare pointer to this service, so none of them may run once it is
// gone.
RemoteConfigsService::~RemoteConfigsService() {
    for (auto& pending : _pendingUpdates) {
        // Disposing first guarantees the completion handler can no longer run.
        pending.Request->Dispose();
        pending.Completion.SetError(
            std::make_exception_ptr(vanta::ObjectDisposedError("RemoteConfigsService")));
    }
}

// Both addresses name the project, but only the development one names the configuration too. The
// identifiers go in unescaped, so they must consist of characters a URL query allows.
std::string RemoteConfigsService::ServerURL() const {
    const std::string project = StaticConfigs::SERVER_CONFIG_PROJECT_IDENT;
    if (vanta::Application::IsDevelopmentBuild()) {
        return vanta::Endpoints::Origin(ConfigServerDevKey) + "/getconfig?projectname=" + project +
               "&configName=" + StaticConfigs::SERVER_MAIN_CONFIG_IDENT;
    }
    return vanta::Endpoints::Origin(ConfigServerProdKey) + "/prodconfig/download/?projectIdent=" + project;
}

// A failure to start the request is reported through the returned task, like a later one, so
// callers have one place to handle errors.
IZeloTaskPtr<> RemoteConfigsService::UpdateConfigs() {
    ZeloTaskCompletionSource<> completion;
    try {
        auto request = std::make_unique<vanta::WebRequest>(ServerURL());
        request->SetMaxBodySize(MaxConfigDownloadSize);
        // This pointer is the key by which the handler finds its entry. It stays valid when the
        // vector grows, because only the unique_ptr moves, not the request.
        vanta::WebRequest* sent = request.get();
        auto operation = request->Send();
        // Stored before the handler is attached, since OnUpdateReceived relies on finding the
        // entry.
        _pendingUpdates.push_back({std::move(request), completion});
        operation->Completed += [this, sent](vanta::AsyncOperation&) { OnUpdateReceived(sent); };
    } catch (...) {
        completion.SetError(std::current_exception());
    }
    return completion.Task();
}

void RemoteConfigsService::OnUpdateReceived(vanta::WebRequest* request) {
    auto found = std::find_if(_pendingUpdates.begin(), _pendingUpdates.end(),
                              [&](const PendingUpdate& pending) { return pending.Request.get() == request; });
    // Taken out first: completing the task runs its continuations, which must find this
    // service in a consistent state (and may even end it).
    PendingUpdate update = std::move(*found);
    // The local update now owns the request, so the pointer parameter stays usable until this
    // method returns.
    _pendingUpdates.erase(found);

    if (request->Result() != vanta::WebRequestResult::Success) {
        const std::string error = request->Error().value_or("");
        vanta::ConsoleLog::LogWarning(vanta::Format("Update configs failed reason:{0} error:{1}",
                                                    vanta::WebRequestResultName(request->Result()),
                                                    vanta::QuoteForLog(error)));
        update.Completion.SetError(std::make_exception_ptr(vanta::IOError(error)));
        return;
    }

    const std::string text = request->Text();
    vanta::ConsoleLog::Log("Recieved configs:" + vanta::QuoteForLog(text));
    // Judged whole before any of it is applied: a refused download changes nothing.
    ConfigCollection collection;
    try {
        collection = ConfigCollection::Read(text);
        collection.ThrowIfNotPlayable();
    } catch (const std::exception& error) {
        const std::string message =
            vanta::QuoteForLog(std::string("Config parcing from request failed error:") + Describe(error));
        vanta::ConsoleLog::LogError(message);
        update.Completion.SetError(std::make_exception_ptr(vanta::FormatError(message)));
        return;
    }
    // No callback runs between these four moves, so a reader on this thread sees the old set or
    // the new one, not a mixture.
    GameConfigs = std::move(collection.GameConfigs);
    SkinCollection = std::move(collection.SkinCollection);
    ChestsConfig = std::move(collection.ChestsConfig);
    PeriodicGiftConfig = std::move(collection.PeriodicGiftConfig);

    try {
        // The raw text is stored because the constructor parses that same form. If storing throws,
        // the new values stay in use for this run, yet the task is rejected.
        vanta::Prefs::SetString(CONFIG_FROM_PREFS_KEY, text);
        vanta::Prefs::Save();
    } catch (...) {
        update.Completion.SetError(std::current_exception());
        return;
    }
    // Kept last: a continuation may destroy this service, so no member may be touched afterwards.
    update.Completion.Resolve();
}

void RemoteConfigsService::ParceConfigCollection(const std::string& rawJson) {
    // The outer document is parsed in full before the first record is applied, so a fault in it
    // changes nothing. A bad record stops the loop with the earlier ones already in place.
    const auto answer = TesselJsonSerializer(false).Deserialize<ServerConfigsAnswer>(rawJson);
    for (const auto& [name, config] : answer.data) {
        // The entry's own ident decides which configuration it fills; the name it is filed under
        // plays no part.
        ParceConfigFromCollection(config.ident, config.data);
    }
}

void RemoteConfigsService::ParceConfigFromCollection(const std::string& configIdent,
                                                     const std::string& jsonData) {
    // The service itself is the target, so the record lands directly in the public fields, without
    // the separate collection a download goes through.
    ReadConfigRecord(*this, configIdent, jsonData);
}
