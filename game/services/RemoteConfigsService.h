#pragma once
#include "game/models/GameConfigs.h"
#include "game/services/ApplicationUpdatedService.h"
#include "game/services/ChestsConfig.h"
#include "game/services/PeriodicGiftConfig.h"
#include "game/services/SkinCollectionConfig.h"
#include "sdk/tasks/IZeloTask.h"
#include "sdk/tasks/ZeloTaskCompletionSource.h"

#include <memory>
#include <string>
#include <vector>

namespace vanta {
class WebRequest;
}

// The four balance configurations. They come from the copy stored by the last download or,
// without one, from the built-in document, and UpdateConfigs downloads them again. Readers
// take the public fields whenever they need a value, so a new configuration is seen at once.
class RemoteConfigsService {
public:
    static constexpr const char* CONFIG_FROM_RESOURCES_PATH = "config";
    static constexpr const char* CONFIG_FROM_PREFS_KEY = "savedconfigs";
    // The settings holding the configuration servers' origins (development and release builds).
    static constexpr const char* ConfigServerDevKey = "config_server_dev";
    static constexpr const char* ConfigServerProdKey = "config_server_prod";

    // Never fails on a bad document: it is logged, and what was applied before the fault stays.
    explicit RemoteConfigsService(
        const std::shared_ptr<ApplicationUpdatedService>& applicationUpdatedService);
    // Downloads still running are dropped; their tasks fail with a disposed-object error.
    ~RemoteConfigsService();
    RemoteConfigsService(const RemoteConfigsService&) = delete;
    RemoteConfigsService& operator=(const RemoteConfigsService&) = delete;

    ::GameConfigs GameConfigs;
    SkinCollectionConfig SkinCollection;
    ::ChestsConfig ChestsConfig;
    ::PeriodicGiftConfig PeriodicGiftConfig;

    // The download address of this build kind's configuration server.
    std::string ServerURL() const;

    // Resolves once the downloaded configurations are applied and stored; rejected with the reason
    // otherwise. A download is applied and stored only when it parsed whole, holds all four
    // configurations and the game can run with their values; a refused one changes nothing.
    korvane::tessel::zelotasks::IZeloTaskPtr<> UpdateConfigs();

    // Applies every configuration of a collection document in document order; throws on a
    // malformed document or record, keeping what was applied before.
    void ParceConfigCollection(const std::string& rawJson);
    // Replaces the record that belongs to configIdent; other idents are ignored.
    void ParceConfigFromCollection(const std::string& configIdent, const std::string& jsonData);

private:
    struct PendingUpdate {
        std::unique_ptr<vanta::WebRequest> Request;
        korvane::tessel::zelotasks::ZeloTaskCompletionSource<> Completion;
    };

    void OnUpdateReceived(vanta::WebRequest* request);

    std::vector<PendingUpdate> _pendingUpdates;
};
