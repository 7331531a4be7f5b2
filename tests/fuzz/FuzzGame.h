#pragma once
// What the fuzz targets that reach the game need once per process: an engine on the null front
// reading the game's assets with the console log silenced, and an installed store in memory.
#include "platform/backends/null/NullFront.h"
#include "platform/core/ConsoleLog.h"
#include "platform/engine/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/Prefs.h"

#include <memory>

namespace fuzzgame {

inline vanta::Engine& QuietEngine() {
    static vanta::NullFront front;
    static const auto engine = [] {
        vanta::ConsoleLog::SetOutput(nullptr);
        vanta::EngineOptions options;
        options.AssetsDirectory = CARVELLA_ASSETS;
        options.Front = &front;
        return std::make_unique<vanta::Engine>(options);
    }();
    return *engine;
}

inline void InstallStoreInMemory() {
    static const auto store = vanta::KeyValueStore::OpenInMemory();
    static const vanta::ScopedInstall<vanta::KeyValueStore> installed(*store);
}

} // namespace fuzzgame
