#pragma once
// Drives the car forward along the direction it faced when it started.
#include "game/race/Car.h"
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

#include <tuple>

class CarMovement : public vanta::Component {
public:
    // World units per second; the car's wheels follow.
    void SetSpeed(float speed);
    float Speed() const { return _speed; }

    void Start() override;
    void Update() override;

private:
    vanta::Handle<Car> _car;
    vanta::Vector3 _moveDir;
    float _speed = 0;

public:
    static constexpr auto Fields = std::tuple{vanta::Field("_car", &CarMovement::_car)};
};
