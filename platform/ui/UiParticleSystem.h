#pragma once
// A burst of particles on a canvas: each particle is a small image under this object that
// flies out from its centre, falls and fades. World particle systems are drawn with the scene
// behind the canvases; this one is drawn with the screen it belongs to.
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteField.h"

#include <memory>
#include <tuple>
#include <vector>

namespace vanta::ui {

class Image;

class UiParticleSystem final : public Component {
public:
    // Emits a new burst; the particles of an earlier one fly on.
    void Play();
    bool IsPlaying() const { return !_particles.empty(); }

    void OnEnable() override;
    void Update() override;

private:
    struct Flying {
        Handle<Image> Picture;
        Vector2 Velocity;
        float Age = 0;
    };

    int _burstCount = 16;
    // Canvas units per second, and how much faster the fastest particle flies.
    float _startSpeed = 500;
    float _speedSpread = 0.6f;
    float _lifetime = 0.7f;
    float _size = 28;
    float _gravity = 900;
    std::vector<Color> _colors{Color(1, 1, 1)};
    std::shared_ptr<const Sprite> _sprite;
    bool _playOnEnable = false;
    std::vector<Flying> _particles;

public:
    static constexpr auto Fields = std::tuple{Field("burstCount", &UiParticleSystem::_burstCount),
                                              Field("startSpeed", &UiParticleSystem::_startSpeed),
                                              Field("speedSpread", &UiParticleSystem::_speedSpread),
                                              Field("lifetime", &UiParticleSystem::_lifetime),
                                              Field("size", &UiParticleSystem::_size),
                                              Field("gravity", &UiParticleSystem::_gravity),
                                              Field("colors", &UiParticleSystem::_colors),
                                              Field("sprite", &UiParticleSystem::_sprite),
                                              Field("playOnEnable", &UiParticleSystem::_playOnEnable)};
};

} // namespace vanta::ui
