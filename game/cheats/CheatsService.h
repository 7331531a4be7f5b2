#pragma once
// The developer commands of development builds: show or hide the frame rate, hide the UI for
// clean screenshots, switch the level's material set, jump to a level and crash on purpose. Every command is
// registered with the developer console in RegisterCommands, the one place to add another.
#include "game/context/IDIService.h"
#include "game/models/LevelModel.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace vanta {
class DevConsole;
}
class FPSCounterService;
class MaterialReplacement;

class CheatsService {
public:
    // Completion list of the level command.
    static const std::vector<std::string> LevelNames;
    // Completion list of the crash command.
    static const std::vector<std::string> CrashKinds;
    // Completion list of the material-set command; its length is the highest set number.
    static const std::vector<std::string> MaterialSets;

    // Registers the commands with the installed developer console, if there is one.
    explicit CheatsService(const std::shared_ptr<vanta::DiContainer>& injectionScope);
    ~CheatsService();
    CheatsService(const CheatsService&) = delete;
    CheatsService& operator=(const CheatsService&) = delete;

    void SwitchShowFPS(bool on);
    void HideUI();
    // number counts sets from 1.
    void ChangeMaterialSet(int number);
    // levelIdStr counts levels from 1.
    void RunLevel(const std::string& levelIdStr);
    // Crashes the game on purpose, to try the crash reports: "error" (a fatal error escaping a
    // continuation), "terminate", "segv" or "abort". Another kind is said in the log.
    static void RaiseCrash(const std::string& kind);

    static std::vector<std::string> LevelAutocomplete() { return LevelNames; }
    static std::vector<std::string> MaterialSetAutocomplete() { return MaterialSets; }
    static std::vector<std::string> CrashKindAutocomplete() { return CrashKinds; }

private:
    void RegisterCommands(vanta::DevConsole& console);

    // Weak: the container owns this service.
    std::weak_ptr<vanta::DiContainer> _injectionScope;
    std::shared_ptr<IDIService> _diService;
    // The counter's object owns it.
    vanta::Handle<FPSCounterService> _fpsCounterService;
    std::shared_ptr<LevelModel> _levelModel;
    vanta::Handle<MaterialReplacement> _materialReplacement;
    // Where the commands went, to take them back from the same console.
    vanta::DevConsole* _console = nullptr;
    std::vector<std::string> _registered;
};
