#pragma once
// An engine on the null front and the virtual clock, over the test scenes, with the console
// log captured instead of printed.
#include "platform/backends/null/NullFront.h"
#include "platform/engine/Engine.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vanta::testing {

// Every callback a Recorder receives, as "Name.Callback".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void Note(const std::string& what) { Journal().push_back(Name() + "." + what); }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        Journal().clear();
        EngineOptions options;
        options.AssetsDirectory = ENGINE_TEST_DATA;
        options.Front = &Front;
        engine = std::make_unique<Engine>(options);
        engine->Components().Register<Recorder>("Recorder");
    }
    ~EngineTest() override { engine.reset(); }
    // Loads a scene and runs the frame that completes the load.
    void Load(const std::string& name) {
        engine->LoadScene(name);
        engine->Frame();
    }
    // Journal entries from index `from` on, that is, what happened since then.
    static std::vector<std::string> Since(std::size_t from) {
        auto& journal = Journal();
        return {journal.begin() + static_cast<std::ptrdiff_t>(std::min(from, journal.size())), journal.end()};
    }

    std::vector<std::string> Logged;
    LogCapture Log{LogCapture::WithKindInto(Logged)};
    NullFront Front;
    std::unique_ptr<Engine> engine;
};

} // namespace vanta::testing
