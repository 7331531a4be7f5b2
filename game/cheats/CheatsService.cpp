#include "game/cheats/CheatsService.h"

#include "game/helpers/ScenesEnum.h"
#include "game/materials/MaterialReplacement.h"
#include "game/services/FPSCounterService.h"
#include "platform/console/DevConsole.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/core/LogQuote.h"
#include "platform/core/WorkQueue.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>

// These are suggestions only: RunLevel never consults the list, so a number missing here can still
// be typed.
const std::vector<std::string> CheatsService::LevelNames = {"1", "2", "3"};
const std::vector<std::string> CheatsService::CrashKinds = {"error", "terminate", "segv", "abort"};
const std::vector<std::string> CheatsService::MaterialSets = {"1", "2", "3", "4"};

CheatsService::CheatsService(const std::shared_ptr<vanta::DiContainer>& injectionScope)
    : _injectionScope(injectionScope) {
    _diService = injectionScope->Resolve<IDIService>();
    _fpsCounterService = injectionScope->Resolve<FPSCounterService>().get();
    _levelModel = injectionScope->Resolve<LevelModel>();
    if (vanta::DevConsole* console = vanta::Installed<vanta::DevConsole>::Get()) {
        RegisterCommands(*console);
    }
}

CheatsService::~CheatsService() {
    // The console may outlive this service; its commands must not.
    if (_console && vanta::Installed<vanta::DevConsole>::Get() == _console) {
        for (const std::string& name : _registered) {
            _console->Unregister(name);
        }
    }
}

void CheatsService::RegisterCommands(vanta::DevConsole& console) {
    _console = &console;
    console.Register("fps", "Shows or hides the frame rate.", [this](bool on) { SwitchShowFPS(on); },
                     {{"on"}});
    console.Register("HideUI", "Hides the user interface until the next scene loads.", [this] { HideUI(); });
    console.Register("MtlSet", "Switches the level to material set 1 to 4.",
                     [this](int number) { ChangeMaterialSet(number); },
                     {{"number", &CheatsService::MaterialSetAutocomplete}});
    console.Register("level", "Loads the level with this number.",
                     [this](const std::string& levelIdStr) { RunLevel(levelIdStr); },
                     {{"levelIdStr", &CheatsService::LevelAutocomplete}});
    console.Register("crash", "Crashes the game on purpose: error, terminate, segv or abort.",
                     &CheatsService::RaiseCrash, {{"kind", &CheatsService::CrashKindAutocomplete}});
    // The destructor unregisters exactly these names. A command added above but left out here
    // would stay in the console with a callback to a destroyed service.
    _registered = {"fps", "HideUI", "MtlSet", "level", "crash"};
}

void CheatsService::SwitchShowFPS(bool on) {
    _fpsCounterService->ShowFPS = on;
}

void CheatsService::HideUI() {
    auto& engine = vanta::Engine::Current();
    // Images only turn transparent and their objects stay active, whereas texts have their whole
    // object switched off. No earlier state is kept, so the command cannot undo itself.
    for (vanta::ui::Image* image : engine.FindObjectsOfType<vanta::ui::Image>(true)) {
        image->SetColor(vanta::Color::Clear());
    }
    for (vanta::ui::Text* text : engine.FindObjectsOfType<vanta::ui::Text>(true)) {
        text->GetSceneObject().SetActive(false);
    }
}

void CheatsService::ChangeMaterialSet(int number) {
    // Looked up on every call, because the component found last time may have gone with its scene.
    _materialReplacement = vanta::Engine::Current().FindObjectOfType<MaterialReplacement>();
    // The lower bound is needed for 0, which is not greater than 4 and would otherwise reach
    // ChangeSet as -1. Accepted numbers 1 to 4 become indexes 0 to 3.
    if (number < 1 || static_cast<std::size_t>(number) > MaterialSets.size()) {
        vanta::ConsoleLog::Log("MtlSet: there is no material set " + std::to_string(number) +
                               "; the sets are 1 to " + std::to_string(MaterialSets.size()) + ".");
        return;
    }
    if (!_materialReplacement) {
        vanta::ConsoleLog::Log("MtlSet: this scene has no material sets.");
        return;
    }
    _materialReplacement->ChangeSet(number - 1);
}

void CheatsService::RunLevel(const std::string& levelIdStr) {
    std::int32_t number = 0;
    const char* begin = levelIdStr.data();
    const char* end = begin + levelIdStr.size();
    // std::from_chars does not accept a leading plus, so one is skipped: "+3" reads as 3. A lone
    // "+" and "+-3" keep theirs and fail to parse.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') {
        ++begin;
    }
    // The parse neither throws nor skips spaces. Overflow is reported through error, and trailing
    // text such as in "3a" leaves at short of end.
    auto [at, error] = std::from_chars(begin, end, number);
    // The first level is 1, so the lowest number has no index below it.
    if (error != std::errc() || at != end || number == std::numeric_limits<std::int32_t>::min()) {
        vanta::ConsoleLog::Log("level: '" + levelIdStr + "' is not a level number.");
        return;
    }
    // The index counts from 0, so level 3 is stored as 2. It is set before the scene name is
    // worked out, since LevelSceneName reads it back from the model.
    _levelModel->LevelIndex = number - 1;
    _levelModel->Save();
    // The null module means the new scene's container gets no configuration of its own.
    _diService->ChangeContext("Game", nullptr,
                              LevelSceneName(_levelModel->LevelIndex, _levelModel->LevelsCount()));
}

// Only "error" and an unknown kind return to the caller; the other three end the process inside
// this call.
void CheatsService::RaiseCrash(const std::string& kind) {
    if (kind == "error") {
        // Thrown from a continuation, so that it escapes the frame like any error nobody caught.
        vanta::MainThread::Queue().Post([] { throw vanta::FatalError("A crash raised from the console."); });
    } else if (kind == "terminate") {
        std::terminate();
    } else if (kind == "segv") {
        // An address no process maps; volatile, so the store really happens.
        volatile std::uintptr_t address = 16;
        *reinterpret_cast<volatile int*>(address) = 0;
    } else if (kind == "abort") {
        // Ends the process at once, without unwinding the stack or running destructors.
        std::abort();
    } else {
        vanta::ConsoleLog::Log("crash: '" + vanta::QuoteForLog(kind) +
                               "' is not a kind of crash; the kinds are error, terminate, segv and abort.");
    }
}
