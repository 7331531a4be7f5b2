/*
 * Keeps the services that Inject resolves together with the handles to the scene's buttons, input
 * blocker and indicator. PlayLastLevel and RefreshConfigs are what the two buttons call, and both
 * need Inject to have run. RefreshConfigs returns at once to the click, leaving the work to the
 * private coroutine.
 */
#pragma once
// The lobby passes straight on to the player's level; it can also download the remote
// configuration again, with an indicator while that runs.
#include "game/context/AddToDIContainerAttribute.h"
#include "game/context/IInjected.h"
#include "game/scenes/BaseSceneLogic.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "sdk/tasks/IZeloTask.h"

#include <memory>
#include <tuple>

namespace vanta {
class SceneObject;
}

class IDIService;
class LevelModel;
class RemoteConfigsService;

class LobbySceneLogic : public BaseSceneLogic, public IInjected, public AddToDIContainerAttribute<false> {
public:
    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    void PlayLastLevel();
    void RefreshConfigs();

private:
    // The coroutine uses members after each of its waits, so this object must still exist whenever
    // it resumes.
    korvane::tessel::zelotasks::IZeloTaskPtr<> RefreshConfigsAsync();

    vanta::Handle<vanta::ui::Button> _playButton;
    vanta::Handle<vanta::ui::Button> _refreshConfigsButton;
    vanta::Handle<vanta::SceneObject> _inputBloker;
    vanta::Handle<vanta::ui::Image> _strobber;

    std::shared_ptr<RemoteConfigsService> _remoteConfigsService;
    std::shared_ptr<IDIService> _diService;
    std::shared_ptr<LevelModel> _levelModel;

public:
    // Lists the handles, which this class reads but does not assign; the services are left out
    // because Inject sets them.
    static constexpr auto Fields =
        std::tuple{vanta::Field("_playButton", &LobbySceneLogic::_playButton),
                   vanta::Field("_refreshConfigsButton", &LobbySceneLogic::_refreshConfigsButton),
                   vanta::Field("_inputBloker", &LobbySceneLogic::_inputBloker),
                   vanta::Field("_strobber", &LobbySceneLogic::_strobber)};
};
