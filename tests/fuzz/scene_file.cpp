// A scene file as a level designer may write it, read with every component the game registers:
// it either builds or fails with a load error naming the file at fault (it or a template).
#include "app/drivers/EveryComponent.h"

#include "tests/fuzz/FuzzGame.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoadError.h"
#include "platform/engine/SceneLoader.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vanta::Engine& engine = []() -> vanta::Engine& {
        vanta::Engine& made = fuzzgame::QuietEngine();
        RegisterEveryComponent(made.Components());
        return made;
    }();
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("fuzz_scene_" + std::to_string(::getpid()) + ".json");

    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        vanta::SceneLoader(engine).LoadScene("Fuzzed", file);
    } catch (const vanta::SceneLoadError& error) {
        if (error.File().empty()) {
            std::abort();
        }
    }
    return 0;
}
