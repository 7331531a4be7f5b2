// A player model read from whatever its stored document holds: loading never fails, and what it
// saves then reads back to the same document.
#include "game/models/CoinsModel.h"
#include "game/models/GameSettingsModel.h"
#include "game/models/LevelModel.h"

#include "platform/core/ConsoleLog.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

template <typename TModel> void LoadAndReload(const std::string& document) {
    TModel model;
    const std::string key = model.GetPrefsKey();
    vanta::Prefs::SetString(key, document);
    model.Load();
    model.Save();
    const std::string saved = vanta::Prefs::GetString(key);

    TModel again;
    again.Load();
    again.Save();
    if (vanta::Prefs::GetString(key) != saved) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto store = [] {
        vanta::ConsoleLog::SetOutput(nullptr);
        auto opened = vanta::KeyValueStore::OpenInMemory();
        vanta::Prefs::Install(opened.get());
        return opened;
    }();
    const std::string document(reinterpret_cast<const char*>(data), size);
    LoadAndReload<LevelModel>(document);
    LoadAndReload<CoinsModel>(document);
    LoadAndReload<GameSettingsModel>(document);
    return 0;
}
