#pragma once
// The race: sets the car moving, lets the player steer it sideways by dragging, ends on the
// finish trigger (a win) or a crash item (a failure), and plays the closing glide at the finish.
#include "game/context/IInjected.h"
#include "game/race/CarMovement.h"
#include "game/race/CollectableItem.h"
#include "game/race/Finish.h"
#include "game/race/ItemsCollector.h"
#include "game/race/RaceState.h"
#include "game/ui/ColliderHelper.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "sdk/tasks/IZeloTask.h"

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class SoundService;
class RemoteConfigsService;

class PlayerController : public vanta::Component, public IInjected {
public:
    // How far the steering target may go either side of the track's middle.
    static constexpr float MaxTargetX = 1.2f;
    // Degrees of body turn per world unit per second of sideways speed.
    static constexpr float BodyTurnPerSideSpeed = 2.5f;

    void Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope,
                const IExtraDataPtr& extraData) override;

    ::RaceState RaceState() const { return _raceState; }
    // Completes when the race has ended; a cancelled token ends it with the cancellation.
    korvane::tessel::zelotasks::IZeloTaskPtr<> StartMovement(vanta::CancellationToken token);
    // Plays the winning or the losing ending by the points missed, then glides the body into
    // the final pose; completes when it is there.
    korvane::tessel::zelotasks::IZeloTaskPtr<> PlayFinal(int possiblePoints, vanta::CancellationToken token);
    void FailRace();
    void ItemsCollectorOnItemCollected(CollectableItem& item);
    // -1 at the left edge of the screen, 0 in the middle, +1 at the right edge.
    static float ConvertToNormalized(float screenX);

    float TargetX() const { return _targetX; }
    bool IsControlActive() const { return _isControlActive; }

    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<SoundService> _sounds;
    void ThrowIfNotInjected() const;
    void FollowSpeedWithEngine();

    vanta::Handle<CarMovement> _carMovement;
    vanta::Handle<ItemsCollector> _itemsCollector;
    vanta::Handle<vanta::Transform> _carBody;
    vanta::Handle<ColliderHelper> _finishCollider;
    vanta::Handle<Finish> _finish;
    std::shared_ptr<RemoteConfigsService> _configs;

    ::RaceState _raceState = ::RaceState::Running;
    bool _isControlActive = false;
    bool _isMousePressed = false;
    float _prevMdX = 0;
    float _targetX = 0;
    float _xVelocity = 0;
    float _xSmoothTime = 0.2f;
    // How quickly the engine's sound follows the speed, per second.
    static constexpr float EngineResponse = 3.0f;
    float _engineRevs = 0;

    // Dropped when the controller goes, so neither event calls into a destroyed controller.
    std::optional<vanta::SubscriptionId> _itemCollectedSubscription;
    std::vector<vanta::SubscriptionId> _finishSubscriptions;

public:
    static constexpr auto Fields =
        std::tuple{vanta::Field("_carMovement", &PlayerController::_carMovement),
                   vanta::Field("_itemsCollector", &PlayerController::_itemsCollector),
                   vanta::Field("_carBody", &PlayerController::_carBody),
                   vanta::Field("_finishCollider", &PlayerController::_finishCollider),
                   vanta::Field("_xSmoothTime", &PlayerController::_xSmoothTime)};
};
