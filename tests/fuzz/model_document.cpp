// A player model read from whatever its stored document holds: loading never fails, what it saves
// then reads back to the same document, and what the screens ask of a loaded model fails, if at
// all, with one of our error kinds.
#include "game/meta/ChestsModel.h"
#include "game/meta/PeriodicGiftModel.h"
#include "game/meta/SkinsModel.h"
#include "game/models/CoinsModel.h"
#include "game/models/GameSettingsModel.h"
#include "game/models/LevelModel.h"
#include "game/services/ApplicationUpdatedService.h"
#include "game/services/RemoteConfigsService.h"

#include "tests/fuzz/FuzzGame.h"

#include "platform/core/Errors.h"
#include "platform/store/Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// Loads a model from the document, saves it, and loads and saves a second one from that: the two
// saves must agree. Returns the first model for the queries.
template <typename TModel>
std::shared_ptr<TModel> LoadAndReload(const std::string& document,
                                      const std::function<std::shared_ptr<TModel>()>& make) {
    auto model = make();
    const std::string key = model->GetPrefsKey();
    vanta::Prefs::SetString(key, document);
    model->Load();
    model->Save();
    const std::string saved = vanta::Prefs::GetString(key);

    auto again = make();
    again->Load();
    again->Save();
    if (vanta::Prefs::GetString(key) != saved) {
        std::abort();
    }
    return model;
}

template <typename TModel> std::shared_ptr<TModel> LoadAndReload(const std::string& document) {
    return LoadAndReload<TModel>(document, [] { return std::make_shared<TModel>(); });
}

// What the start screen, the shop, the chests and the gift window read from a loaded model.
void Ask(const std::function<void()>& query) {
    try {
        query();
    } catch (const vanta::Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzgame::QuietEngine();
    fuzzgame::InstallStoreInMemory();
    static const auto configs =
        std::make_shared<RemoteConfigsService>(std::make_shared<ApplicationUpdatedService>());

    // Each input starts from an empty store: the copies kept of damaged documents would pile up.
    vanta::Prefs::DeleteAll();
    vanta::Prefs::Save();
    const std::string document(reinterpret_cast<const char*>(data), size);
    LoadAndReload<LevelModel>(document);
    LoadAndReload<GameSettingsModel>(document);
    const auto coins = LoadAndReload<CoinsModel>(document);
    const auto skins =
        LoadAndReload<SkinsModel>(document, [&] { return std::make_shared<SkinsModel>(coins, configs); });
    const auto chests = LoadAndReload<ChestsModel>(
        document, [&] { return std::make_shared<ChestsModel>(configs, skins, coins); });
    const auto gift = LoadAndReload<PeriodicGiftModel>(
        document, [&] { return std::make_shared<PeriodicGiftModel>(configs, coins, skins); });

    Ask([&] { skins->AllSkinsOpened(); });
    Ask([&] { skins->AllRandomSkinsOpened(); });
    Ask([&] { skins->GetNextRandomSkinId(); });
    Ask([&] { chests->GenerateChests(); });
    Ask([&] { gift->GiftReady(); });
    Ask([&] { gift->TimeLeftPretty(); });
    return 0;
}
