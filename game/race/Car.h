#pragma once
// The car: its parts, its effects and its wheels, which spin in step with its forward speed.
#include "game/race/CarPart.h"
#include "platform/animation/TweenAnimation.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/ParticleSystem.h"

#include <tuple>
#include <vector>

namespace vanta {
class SceneObject;
}

class Car : public vanta::Component {
public:
    static constexpr const char* WheelsBrokenTweenId = "WheelsBroken";
    static constexpr const char* CrashTweenId = "Crash";
    // World units travelled per wheel turn.
    static constexpr float DistancePerWheelTurn = 1.4474511f;

    // The part for PartType value p stands at index p.
    const std::vector<vanta::Handle<CarPart>>& Parts() const { return _parts; }
    // IndexOutOfRangeError for an index without an effect.
    void PlayColorEffect(int index);
    void PlayTuneEffect();
    void PlayDirtEffect();
    void SetWheelsSpeedByMoveSpeed(float moveSpeed);
    float WheelSpeed() const { return _wheelSpeed; }
    void BreakWheels();
    // Leaves the wheel-break tweens standing at their start, paused.
    void RepairWheels();
    void Crash();

    void Start() override;
    void Update() override;

private:
    std::vector<vanta::Handle<CarPart>> _parts;
    std::vector<vanta::Handle<vanta::ParticleSystem>> _colorEffects;
    vanta::Handle<vanta::ParticleSystem> _tuneEffects;
    vanta::Handle<vanta::ParticleSystem> _dirtEffects;
    vanta::Handle<vanta::SceneObject> _crashEffects;
    std::vector<vanta::Handle<CarPart>> _wheels;
    vanta::Handle<vanta::TweenAnimation> _breakWheelAnimation;
    // Degrees per second.
    float _wheelSpeed = 0;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_parts", &Car::_parts),
                   vanta::Field("_colorEffects", &Car::_colorEffects),
                   vanta::Field("_tuneEffects", &Car::_tuneEffects),
                   vanta::Field("_dirtEffects", &Car::_dirtEffects),
                   vanta::Field("_crashEffects", &Car::_crashEffects),
                   vanta::Field("_wheels", &Car::_wheels),
                   vanta::Field("_breakWheelAnimation", &Car::_breakWheelAnimation)};
};
