#include "app/drivers/Autopilot.h"

#include "game/race/CollectableItem.h"
#include "game/race/PlayerController.h"
#include "game/race/UpgradeType.h"
#include "game/scenes/GameSceneLogic.h"
#include "game/screens/GameOverUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace {
// Frames left alone after a tap, so a screen or a race can react before the next decision.
constexpr int TapPause = 30;
// Longer than the intro after the double tap, so a start that did not take is tried again.
constexpr int StartPause = 90;
constexpr int DoubleTapGap = 6;
constexpr float MinSensitivity = 0.3f;
constexpr float MaxSensitivity = 5;

// How close sideways an item must be to touch the car (its collector half-width plus the
// item's radius), with a margin for the car lagging its target.
constexpr float HitReach = 1.15f;
constexpr float CollectReach = 0.6f;
// Closer than this, a crash must be avoided at any price; the car needs about this far to
// change lanes at race speed.
constexpr float MustAvoidDistance = 12;
constexpr float LookAhead = 40;
// Items stay touchable until the car's body has passed them.
constexpr float BehindReach = 1.6f;

bool IsCrash(const CollectableItem& item) {
    return item.UpgradeType() == UpgradeType::Crash;
}

vanta::Vector2 StartTapPoint() {
    // Mid-screen, away from the corner buttons.
    return {vanta::Screen::Width() * 0.5f, vanta::Screen::Height() * 0.45f};
}
} // namespace

void Autopilot::Update() {
    if (!_front.FeedEmpty()) {
        return;
    }
    // The engine keeps these lists as components come and go, so no frame walks the scene.
    vanta::Engine& engine = vanta::Engine::Current();
    const auto& controllers = engine.EnabledComponents<PlayerController>();
    PlayerController* controller = controllers.empty() ? nullptr : controllers.front();
    if (controller && controller->IsControlActive()) {
        Steer(*controller);
        return;
    }
    if (_pressed) {
        Release();
        return;
    }
    if (_idleFrames > 0) {
        --_idleFrames;
        return;
    }
    for (GameOverUI* screen : engine.EnabledComponents<GameOverUI>()) {
        if (vanta::ui::Button* playAgain = screen->PlayAgainButton();
            playAgain && playAgain->IsActiveAndEnabled()) {
            const vanta::Rect rect = vanta::ui::PlacementOf(playAgain->GetSceneObject()).ScreenRect();
            _front.Tap({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
            _idleFrames = TapPause;
            return;
        }
    }
    const auto& logics = engine.EnabledComponents<GameSceneLogic>();
    if (!logics.empty() && logics.front()->WaitingForStart()) {
        _front.Tap(StartTapPoint());
        _front.Wait(DoubleTapGap);
        _front.Tap(StartTapPoint());
        _idleFrames = StartPause;
    }
}

void Autopilot::Steer(const PlayerController& controller) {
    const float halfWidth = vanta::Screen::Width() * 0.5f;
    if (!_pressed) {
        _pointer = StartTapPoint();
        _front.Down(_pointer);
        _pressed = true;
        _lastMove = 0;
        return;
    }
    const float target = controller.TargetX();
    const bool clamped = std::abs(target) >= PlayerController::MaxTargetX - 0.001f;
    if (std::abs(_lastMove) > 0.01f && !clamped) {
        const float observed = (target - _targetBeforeMove) / _lastMove;
        // A move cut short (the target reached its limit, a frame without the press) tells nothing.
        if (observed > MinSensitivity && observed < MaxSensitivity) {
            _sensitivity = observed;
        }
    }
    _lastMove = 0;

    const float error = ChooseTarget(controller) - target;
    if (std::abs(error) < 0.01f) {
        return;
    }
    const float x =
        std::clamp(_pointer.x + error / _sensitivity * halfWidth, halfWidth * 0.1f, halfWidth * 1.9f);
    if (std::abs(x - _pointer.x) < 1) {
        // Out of room on the screen: lift the finger and put it down again in the middle.
        Release();
        return;
    }
    _lastMove = (x - _pointer.x) / halfWidth;
    _targetBeforeMove = target;
    _pointer.x = x;
    _front.Move(_pointer);
}

float Autopilot::ChooseTarget(const PlayerController& controller) const {
    const float carZ = controller.GetTransform().Position().z;
    const float current = controller.TargetX();
    float best = current;
    float bestScore = -1e9f;
    // Found once: every candidate x weighs the same items.
    const std::vector<CollectableItem*>& items =
        vanta::Engine::Current().EnabledComponents<CollectableItem>();
    for (float x = -PlayerController::MaxTargetX; x <= PlayerController::MaxTargetX + 0.001f; x += 0.05f) {
        float score = -0.05f * std::abs(x - current);
        for (const CollectableItem* item : items) {
            const vanta::Vector3 at = item->GetTransform().Position();
            const float ahead = at.z - carZ;
            if (ahead < -BehindReach || ahead > LookAhead) {
                continue;
            }
            // Near things count fully, far ones fade, so the next few items decide.
            const float weight = 1.0f / (1.0f + std::max(0.0f, ahead - 4.0f) / 6.0f);
            const float side = std::abs(x - at.x);
            if (IsCrash(*item)) {
                if (side < HitReach) {
                    score -= ahead < MustAvoidDistance ? 1000.0f : 10.0f * weight;
                }
            } else if (item->Points() < 0) {
                if (side < HitReach) {
                    score -= 2.0f * static_cast<float>(-item->Points()) * weight;
                }
            } else if (item->Points() > 0 && side < CollectReach) {
                score += static_cast<float>(item->Points()) * weight * (1.0f - side / CollectReach * 0.5f);
            }
        }
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

void Autopilot::Release() {
    if (_pressed) {
        _front.Up();
        _pressed = false;
    }
    _lastMove = 0;
}
