#pragma once
// The end of the track: the pose the car body glides into and the closing scene's animator.
#include "game/context/AddToDIContainerAttribute.h"
#include "platform/animation/Animator.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <tuple>

class Finish : public vanta::Component, public AddToDIContainerAttribute<false> {
public:
    static constexpr const char* WinTrigger = "Win";
    static constexpr const char* FailTrigger = "Fail";

    vanta::Transform* CarFinalTransform() const { return _carFinalTransform.Get(); }
    void PlayFinaleAnimation(bool isWin);

    // The final pose is a hidden marker.
    void Start() override;

private:
    vanta::Handle<vanta::Transform> _carFinalTransform;
    vanta::Handle<vanta::Animator> _animator;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_carFinalTransform", &Finish::_carFinalTransform),
                                              vanta::Field("_animator", &Finish::_animator)};
};
