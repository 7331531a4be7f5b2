/*
 * Runs the car's visible behaviour: parts get their default look at start, wheels turn every frame
 * at the last speed set, and the other methods start particles or named tweens.
 */
#include "game/race/Car.h"

#include "platform/core/Errors.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <string>

void Car::Start() {
    for (const auto& part : _parts) {
        part->SetDefaultState();
    }
}

void Car::Update() {
    // Scaling by frame time keeps the spin independent of the frame rate: 360 degrees per second
    // over 0.02 s gives -7.2 degrees.
    const float angle = -(_wheelSpeed * vanta::Time::DeltaTime());
    for (const auto& wheel : _wheels) {
        wheel->GetTransform().Rotate(vanta::Vector3{0, 0, angle}, vanta::Space::Self);
    }
}

void Car::PlayColorEffect(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _colorEffects.size()) {
        throw vanta::IndexOutOfRangeError("Colour effect " + std::to_string(index) +
                                          " does not exist; the car has " +
                                          std::to_string(_colorEffects.size()) + ".");
    }
    _colorEffects[index]->Play(true);
}

void Car::PlayTuneEffect() {
    _tuneEffects->Play(true);
}

void Car::PlayDirtEffect() {
    _dirtEffects->Play(true);
}

void Car::SetWheelsSpeedByMoveSpeed(float moveSpeed) {
    // Turns per second times 360 degrees: 2.8949022 units per second make two turns, so 720.
    _wheelSpeed = moveSpeed / DistancePerWheelTurn * 360;
}

void Car::BreakWheels() {
    for (const auto& wheel : _wheels) {
        wheel->SetBrokenActive(true);
    }
    _breakWheelAnimation->Play(WheelsBrokenTweenId);
}

void Car::RepairWheels() {
    for (const auto& wheel : _wheels) {
        wheel->SetBrokenActive(false);
    }
    // Restart rewinds the tweens but also sets them playing, so Pause has to follow it.
    _breakWheelAnimation->Restart(WheelsBrokenTweenId);
    _breakWheelAnimation->Pause(WheelsBrokenTweenId);
}

void Car::Crash() {
    _crashEffects->SetActive(true);
    _breakWheelAnimation->Play(CrashTweenId);
}
