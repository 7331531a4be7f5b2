/*
 * Spawns bursts of small image objects, then moves, fades and destroys them frame by frame. Play
 * creates the objects and appends a record of handle, velocity and age for each; Update advances
 * the records and drops those that have expired or lost their picture. The system counts as
 * playing until the last record is gone.
 */
#include "platform/ui/UiParticleSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace vanta::ui {

void UiParticleSystem::OnEnable() {
    if (_playOnEnable) {
        Play();
    }
}

void UiParticleSystem::Play() {
    Engine& engine = GetSceneObject().GetEngine();
    for (int i = 0; i < _burstCount; ++i) {
        SceneObject& object = engine.CreateObject("Particle", &GetSceneObject().GetTransform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchorMin({0.5f, 0.5f});
        rect.SetAnchorMax({0.5f, 0.5f});
        rect.SetSizeDelta({_size, _size});
        auto& picture = object.AddComponent<Image>();
        picture.SetSprite(_sprite);
        // Keeps a burst flying over a button from catching the pointer in its place.
        picture.SetRaycastTarget(false);
        const std::size_t colorCount = _colors.empty() ? 1 : _colors.size();
        picture.SetColor(
            _colors.empty()
                ? Color(1, 1, 1)
                : _colors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(colorCount)))]);
        const float angle = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
        // The spread only adds speed: with the defaults it runs from 500 up to 500 * 1.6 = 800.
        const float speed = _startSpeed * (1 + Random::Range(0.0f, _speedSpread));
        _particles.push_back({picture, Vector2(std::cos(angle), std::sin(angle)) * speed, 0});
    }
}

void UiParticleSystem::Update() {
    const float dt = Time::DeltaTime();
    Engine& engine = GetSceneObject().GetEngine();
    std::erase_if(_particles, [&](Flying& particle) {
        Image* picture = particle.Picture.Get();
        particle.Age += dt;
        // A picture destroyed elsewhere just loses its record. A lifetime of zero also ends here,
        // before the division by it below.
        if (!picture || particle.Age >= _lifetime) {
            if (picture) {
                engine.Destroy(picture->GetSceneObject());
            }
            return true;
        }
        // Y points up, so positive gravity pulls down: with the defaults a particle loses 900 *
        // 0.7 = 630 units per second over its life.
        particle.Velocity.y -= _gravity * dt;
        auto* rect = picture->GetSceneObject().GetComponent<RectTransform>();
        rect->SetAnchoredPosition(rect->AnchoredPosition() + particle.Velocity * dt);
        Color color = picture->GetColor();
        // Alpha follows age alone: at 0.35 of 0.7 seconds it is 0.5.
        color.a = 1 - particle.Age / _lifetime;
        picture->SetColor(color);
        return false;
    });
}

} // namespace vanta::ui
