/*
 * Runs the car through one race: steering, engine sound and ending. StartMovement sets the speed,
 * opens the steering and waits on _raceState, which the finish trigger, a pure crash item or
 * FailRace changes; the caller then reads the outcome from RaceState. Update runs beside that wait
 * and moves the car sideways only while _isControlActive is set. Inject has to come first, as it
 * supplies the sounds, finish and configs that StartMovement and PlayFinal use.
 */
#include "game/race/PlayerController.h"

#include "game/race/DaxTaskUtils.h"
#include "game/race/ItemSound.h"
#include "game/race/SmoothDamp.h"
#include "game/services/RemoteConfigsService.h"
#include "game/services/SoundService.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Errors.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "sdk/tasks/ZeloTasksUtilities.h"

#include <algorithm>

using korvane::tessel::zelotasks::IZeloTaskPtr;
using korvane::tessel::zelotasks::ZeloTasksUtilities;

void PlayerController::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                              const IExtraDataPtr&) {
    _sounds = injectionScope->Resolve<SoundService>();
    _finish = injectionScope->Resolve<Finish>().get();
    _configs = injectionScope->Resolve<RemoteConfigsService>();
    _itemCollectedSubscription = _itemsCollector->ItemCollected +=
        [this](CollectableItem& item) { ItemsCollectorOnItemCollected(item); };
}

void PlayerController::OnDestroy() {
    // The tests cover a controller destroyed before Inject ran, and a collector or finish collider
    // that is already gone.
    if (_sounds) {
        _sounds->StopEngine();
    }
    if (ItemsCollector* collector = _itemsCollector.Get(); collector && _itemCollectedSubscription) {
        collector->ItemCollected -= *_itemCollectedSubscription;
    }
    _itemCollectedSubscription.reset();
    if (ColliderHelper* finish = _finishCollider.Get()) {
        for (vanta::SubscriptionId id : _finishSubscriptions) {
            finish->OnTriggerEnterEvent -= id;
        }
    }
    _finishSubscriptions.clear();
}

void PlayerController::ThrowIfNotInjected() const {
    // _sounds needs no test of its own: Inject assigns it first and _configs last, so a set
    // _configs means all three were resolved.
    if (!_configs || !_finish) {
        throw vanta::InvalidOperationError("PlayerController on '" + GetSceneObject().Name() +
                                           "' has not been injected.");
    }
}

IZeloTaskPtr<> PlayerController::StartMovement(vanta::CancellationToken token) {
    ThrowIfNotInjected();
    // Set before the wait begins, because a Win or Fail left in place would end it at once. A
    // FailRace made before this call is overwritten.
    _raceState = ::RaceState::Running;
    _carMovement->SetSpeed(_configs->GameConfigs.PlayerSpeed);
    _isControlActive = true;
    _sounds->StartEngine();
    _finishSubscriptions.push_back(_finishCollider->OnTriggerEnterEvent +=
                                   [this](vanta::Collider&) { _raceState = ::RaceState::Win; });
    // The condition runs from the frame loop, so it must not outlive this controller. A local:
    // g++ 12 destroys the captures of a lambda written inside a co_await operand twice.
    auto running = [self = vanta::Handle<PlayerController>(this)] {
        return self && self->_raceState == ::RaceState::Running;
    };
    co_await ZeloTasksUtilities::WaitWhile(running, token);
    // With the speed at 0, FollowSpeedWithEngine lets the engine sound wind down.
    _carMovement->SetSpeed(0);
    _isControlActive = false;
}

void PlayerController::FailRace() {
    _raceState = ::RaceState::Fail;
}

void PlayerController::ItemsCollectorOnItemCollected(CollectableItem& item) {
    if (const auto sound = ItemSound(item.UpgradeType(), item.BoolValue(), item.Points())) {
        _sounds->Play(*sound);
    }
    if (HasFlag(item.UpgradeType(), UpgradeType::Crash)) {
        _sounds->StopEngine();
        _sounds->Vibrate(GameRumble::Crash);
    }
    // Only a pure crash item ends the race; crash combined with other flags is just the effect.
    if (item.UpgradeType() == UpgradeType::Crash) {
        // Only records the result; the wait in StartMovement notices it when it next tests its
        // condition, and then stops the car.
        _raceState = ::RaceState::Fail;
    }
}

// Makes a drag count by its share of the screen instead of by pixels. On a screen 1000 wide, 750
// gives (750 - 500) / 500 = 0.5.
float PlayerController::ConvertToNormalized(float screenX) {
    const float half = static_cast<float>(vanta::Screen::Width()) * 0.5f;
    return (screenX - half) / half;
}

void PlayerController::Update() {
    // Comes before the early return so that the engine sound keeps following the speed after
    // steering is closed.
    FollowSpeedWithEngine();
    if (!_isControlActive) {
        return;
    }
    if (vanta::Input::GetMouseButtonDown(0)) {
        _isMousePressed = true;
        // Steering uses the change since the last sample, so a new press needs a new starting
        // point; otherwise the target would jump by the distance between two touches.
        _prevMdX = ConvertToNormalized(vanta::Input::MousePosition().x);
    }
    // A button already held when control opens has no starting point yet, so it does nothing until
    // it is pressed again.
    if (vanta::Input::GetMouseButton(0) && _isMousePressed) {
        const float x = ConvertToNormalized(vanta::Input::MousePosition().x);
        const float sensitivity = _configs->GameConfigs.ControlSensitivity;
        // With a sensitivity of 2, a drag from -0.2 to 0.3 adds 1.0; a target at 0.5 would reach
        // 1.5 and is held at 1.2. The stored target itself is clamped, so dragging back takes
        // effect at once.
        _targetX = vanta::Mathf::Clamp(_targetX + (x - _prevMdX) * sensitivity, -MaxTargetX, MaxTargetX);
        _prevMdX = x;
    }
    if (vanta::Input::GetMouseButtonUp(0)) {
        _isMousePressed = false;
    }
    vanta::Transform& transform = GetTransform();
    const vanta::Vector3 position = transform.Position();
    // Also runs with no button down, so the car keeps easing to the target after release.
    // _xVelocity is updated in place, carries over to the next frame and sets the body's turn
    // below.
    const float x = SmoothDamp(position.x, _targetX, _xVelocity, _xSmoothTime, vanta::Time::DeltaTime());
    transform.SetPosition({x, position.y, position.z});
    // -90 and 90 are the body model's resting orientation.
    _carBody->SetRotation(vanta::Quaternion::Euler(-90, _xVelocity * BodyTurnPerSideSpeed, 90));
}

void PlayerController::FollowSpeedWithEngine() {
    const float full = _configs ? _configs->GameConfigs.PlayerSpeed : 0.0f;
    const CarMovement* movement = _carMovement.Get();
    // The share of full speed, 0 before Inject or without a positive configured speed, which also
    // avoids dividing by zero. From rest towards 1, frames of 0.1 s give revs of 0.3, then 0.51.
    // The cap of 1 below keeps a frame longer than a third of a second from overshooting.
    const float target = movement && full > 0 ? movement->Speed() / full : 0.0f;
    // The engine revs up and down over a fraction of a second rather than jumping with the speed.
    _engineRevs += (target - _engineRevs) * std::min(1.0f, vanta::Time::DeltaTime() * EngineResponse);
    if (_sounds) {
        _sounds->SetEngineSpeed(_engineRevs);
    }
}

IZeloTaskPtr<> PlayerController::PlayFinal(int possiblePoints, vanta::CancellationToken token) {
    ThrowIfNotInjected();
    const int collected = _itemsCollector->CollectedPoints();
    const int pointsToFail = _configs->GameConfigs.PointsToFail;
    vanta::ConsoleLog::Log("Possible: " + std::to_string(possiblePoints) + ", Collected: " +
                           std::to_string(collected) + ", PointsToFail: " + std::to_string(pointsToFail));
    // Judged by points missed, not points collected. With 20 possible and PointsToFail at 5,
    // collecting 16 misses 4 and wins; collecting 15 misses 5 and loses.
    const bool isWin = possiblePoints - collected < pointsToFail;
    _finish->PlayFinaleAnimation(isWin);
    _sounds->Play(isWin ? GameSound::FinishWin : GameSound::FinishLose);

    vanta::Transform* finalPose = _finish->CarFinalTransform();
    if (!finalPose) {
        throw vanta::NullReferenceError("The finish has no final pose for the car.");
    }
    vanta::Transform& body = *_carBody;
    vanta::Handle<vanta::Transform> bodyHandle(body);
    // The tween callbacks hold a handle instead of the reference, so if the body goes away during
    // the glide they read a default and write nothing.
    auto getRotation = [bodyHandle] {
        return bodyHandle ? bodyHandle->Rotation() : vanta::Quaternion::Identity();
    };
    auto setRotation = [bodyHandle](vanta::Quaternion rotation) {
        if (bodyHandle) {
            bodyHandle->SetRotation(rotation);
        }
    };
    auto getPosition = [bodyHandle] { return bodyHandle ? bodyHandle->Position() : vanta::Vector3{}; };
    auto setPosition = [bodyHandle](vanta::Vector3 position) {
        if (bodyHandle) {
            bodyHandle->SetPosition(position);
        }
    };
    auto sequence = vanta::Sequence::Create();
    sequence->Append(
        vanta::Tween::To<vanta::Quaternion>(getRotation, setRotation, finalPose->Rotation(), 1.0f));
    sequence->Join(vanta::Tween::To<vanta::Vector3>(getPosition, setPosition, finalPose->Position(), 1.0f));
    sequence->SetTarget(&body);
    co_await DaxTaskUtils::WaitCompleteAsync(sequence, token);
}
