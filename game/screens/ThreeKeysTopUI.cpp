/*
 * Draws the key count as a row of slots and animates its changes. Show sets every slot straight
 * from the model's KeysCount, without animation, and then subscribes to KeysChangedEvent; from
 * there on an event touches only the slots between the old count and the new one. A lost key is
 * switched off at once, while a gained key is flown in by a tween whose completion plays the
 * burst. Inject has to come before Show, which reads the model it resolves.
 */
#include "game/screens/ThreeKeysTopUI.h"

#include "game/meta/ChestsModel.h"
#include "game/services/SoundService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiTweens.h"

namespace {

constexpr float FlyDuration = 0.7f;
constexpr float ParticlesLifetime = 2.0f;

// Ends its object after a time; it goes with the object, so nothing waits on after a scene change.
class DestroyAfter final : public vanta::Component {
public:
    explicit DestroyAfter(float seconds) : _left(seconds) {}
    void Update() override {
        _left -= vanta::Time::DeltaTime();
        // The request check keeps this from asking for destruction twice if Update runs again
        // before the object is gone.
        if (_left <= 0 && !GetSceneObject().IsDestroyRequested()) {
            vanta::Destroy(GetSceneObject());
        }
    }

private:
    float _left;
};

} // namespace

void ThreeKeysTopUI::Inject(const std::shared_ptr<vanta::DiContainer>& injectionScope, const IExtraDataPtr&) {
    _sounds = injectionScope->Resolve<SoundService>();
    _chestsModel = injectionScope->Resolve<ChestsModel>();
}

void ThreeKeysTopUI::Show() {
    BaseUI::Show();
    for (std::size_t slot = 0; slot < _keys.size(); ++slot) {
        SetLit(slot, static_cast<int>(slot) < _chestsModel->KeysCount);
    }
    // A second Show without a Hide between keeps the one subscription; with two, each gained key
    // would be flown in twice.
    if (!_subscription) {
        _subscription = _chestsModel->KeysChangedEvent +=
            [this](int actualCount, int diff) { OnKeysChanged(actualCount, diff); };
    }
}

void ThreeKeysTopUI::Hide() {
    if (_subscription && _chestsModel) {
        _chestsModel->KeysChangedEvent -= *_subscription;
    }
    _subscription.reset();
    BaseUI::Hide();
}

void ThreeKeysTopUI::OnKeysChanged(int actualCount, int diff) {
    // The event carries the new count and the change: actualCount 3 with diff 2 gives previous 1,
    // so slots 1 and 2 are filled. A diff of 0 takes the else branch and its loop does nothing.
    const int previous = actualCount - diff;
    const int slots = static_cast<int>(_keys.size());
    if (diff < 0) {
        for (int slot = previous - 1; slot >= actualCount; --slot) {
            // The model's count may exceed the number of slots; indexes outside _keys are skipped,
            // not clamped.
            if (slot >= 0 && slot < slots) {
                SetLit(static_cast<std::size_t>(slot), false);
            }
        }
    } else {
        for (int slot = previous; slot < actualCount; ++slot) {
            if (slot >= 0 && slot < slots) {
                GiveKey(static_cast<std::size_t>(slot));
            }
        }
    }
}

void ThreeKeysTopUI::SetLit(std::size_t slot, bool lit) {
    if (vanta::ui::Image* key = _keys[slot]._enebledKey.Get()) {
        key->GetSceneObject().SetActive(lit);
    }
}

void ThreeKeysTopUI::GiveKey(std::size_t slot) {
    KeyUI& key = _keys[slot];
    vanta::ui::Image* image = key._enebledKey.Get();
    if (!image) {
        return;
    }
    auto* rect = image->GetSceneObject().GetComponent<vanta::ui::RectTransform>();
    // Without a start point the flight begins wherever the image now stands.
    if (vanta::ui::RectTransform* start = key._giveKeyStartPoint.Get()) {
        rect->SetAnchoredPosition(start->AnchoredPosition());
    }
    image->GetSceneObject().SetActive(true);
    vanta::Handle<vanta::ui::RectTransform> burstParent = key._enablingParticlesPosition;
    vanta::TemplateRef burst = key._enablingParticlesPrefab;
    _sounds->Play(GameSound::KeyFly);
    // Handles and the service are captured by value, not this or the slot reference, so the
    // completion does not depend on the screen or on _keys staying put. The parent is looked up
    // again because it may have gone during the flight.
    vanta::ui::AnchorPosTo(*rect, {0, 0}, FlyDuration)->OnComplete([burstParent, burst, sounds = _sounds] {
        sounds->Play(GameSound::KeyBurst);
        vanta::ui::RectTransform* parent = burstParent.Get();
        if (!parent || !burst) {
            return;
        }
        vanta::Engine& engine = parent->GetSceneObject().GetEngine();
        vanta::SceneObject& particles = engine.Instantiate(*burst, &parent->GetSceneObject().GetTransform());
        particles.GetTransform().SetLocalPosition({0, 0, 0});
        if (auto* placed = particles.GetComponent<vanta::ui::RectTransform>()) {
            placed->SetAnchoredPosition({0, 0});
        }
        particles.SetActive(true);
        particles.AddComponent<DestroyAfter>(ParticlesLifetime);
    });
}
