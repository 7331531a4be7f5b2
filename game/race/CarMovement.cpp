/*
 * Moves the car every frame along a direction fixed in Start, so turning the transform later does
 * not change its course.
 */
#include "game/race/CarMovement.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void CarMovement::Start() {
    _moveDir = GetTransform().Forward();
}

void CarMovement::Update() {
    vanta::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + _moveDir * (_speed * vanta::Time::DeltaTime()));
}

void CarMovement::SetSpeed(float speed) {
    _speed = speed;
    _car->SetWheelsSpeedByMoveSpeed(speed);
}
