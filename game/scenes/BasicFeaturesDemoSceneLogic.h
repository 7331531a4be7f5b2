/*
 * Declares a scene component that holds ten button handles and a table naming them, with no
 * behaviour of its own.
 */
#pragma once
// The demo scene's button references; the scene wires nothing through it.
#include "game/scenes/BaseSceneLogic.h"
#include "platform/core/Field.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"

#include <tuple>

class BasicFeaturesDemoSceneLogic : public BaseSceneLogic {
private:
    // These start out empty and nothing in this class assigns or presses them; the table below is
    // the way to them from outside.
    vanta::Handle<vanta::ui::Button> _replayButton, _backButton, _addKeyButton, _removeKeyButton,
        _openChestsUIButton, _settingsUIButton, _skinsShopUIButton, _addCoinButton, _removeCoinButton,
        _showRewardMultiplyer;

public:
    // The table is public although the handles are private: the member pointers are formed inside
    // the class, where access is allowed, and code outside can then use them. A new handle needs
    // its own entry to be reachable this way.
    static constexpr auto Fields = std::tuple{
        vanta::Field("_replayButton", &BasicFeaturesDemoSceneLogic::_replayButton),
        vanta::Field("_backButton", &BasicFeaturesDemoSceneLogic::_backButton),
        vanta::Field("_addKeyButton", &BasicFeaturesDemoSceneLogic::_addKeyButton),
        vanta::Field("_removeKeyButton", &BasicFeaturesDemoSceneLogic::_removeKeyButton),
        vanta::Field("_openChestsUIButton", &BasicFeaturesDemoSceneLogic::_openChestsUIButton),
        vanta::Field("_settingsUIButton", &BasicFeaturesDemoSceneLogic::_settingsUIButton),
        vanta::Field("_skinsShopUIButton", &BasicFeaturesDemoSceneLogic::_skinsShopUIButton),
        vanta::Field("_addCoinButton", &BasicFeaturesDemoSceneLogic::_addCoinButton),
        vanta::Field("_removeCoinButton", &BasicFeaturesDemoSceneLogic::_removeCoinButton),
        vanta::Field("_showRewardMultiplyer", &BasicFeaturesDemoSceneLogic::_showRewardMultiplyer)};
};
