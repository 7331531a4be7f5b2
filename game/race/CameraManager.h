/*
 * Holds handles to three scene cameras and offers switches that only go forward: the level flow
 * calls SwitchToMain once the starting double tap is accepted and SwitchToFinal only after a win,
 * so a lost race ends on the main camera.
 */
#pragma once
// Switches between the intro, race and final virtual cameras; the camera brain shows the active one.
#include "game/context/AddToDIContainerAttribute.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/VirtualCamera.h"

#include <tuple>

class CameraManager : public vanta::Component, public AddToDIContainerAttribute<false> {
public:
    void SwitchToMain();
    void SwitchToFinal();

private:
    vanta::Handle<vanta::VirtualCamera> _intro;
    vanta::Handle<vanta::VirtualCamera> _main;
    vanta::Handle<vanta::VirtualCamera> _final;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_intro", &CameraManager::_intro),
                                              vanta::Field("_main", &CameraManager::_main),
                                              vanta::Field("_final", &CameraManager::_final)};
};
