#pragma once
// An emitter of short-lived particles, simulated in world space with the frame time. Each cycle
// of `duration` seconds emits `burstCount` particles at its start and `rateOverTime` a second
// through it; a looping system starts the next cycle, another stops emitting. Particles fly
// from the object's position in random directions at startSpeed and die after startLifetime.
#include "platform/core/Field.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

namespace vanta {

struct Particle {
    Vector3 Position;
    Vector3 Velocity;
    Color StartColor;
    float Size = 1;
    float Age = 0;
    float Lifetime = 1;
};

class ParticleSystem final : public Component {
public:
    // withChildren: the systems on descendant objects too, inactive ones included.
    void Play(bool withChildren = true);
    // Stops emitting; the particles already out live on.
    void Stop(bool withChildren = true);
    // Removes the particles out now.
    void Clear(bool withChildren = true);
    // From Play until stopped, or until a system that does not loop has finished its cycle and
    // its last particle has died.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _playing && _emitting; }
    const std::vector<Particle>& Particles() const { return _particles; }
    std::size_t ParticleCount() const { return _particles.size(); }
    // Reseeds the direction source; with 0 a seed is drawn from vanta::Random at the next Play.
    void SetRandomSeed(std::uint32_t seed);

    // Advances by the given seconds; the engine calls it every frame with the frame time.
    void Simulate(float seconds);

    void Start() override;
    void Update() override;

    float Duration() const { return _duration; }
    bool Looping() const { return _looping; }
    float StartLifetime() const { return _startLifetime; }
    float StartSpeed() const { return _startSpeed; }
    float StartSize() const { return _startSize; }
    Color StartColor() const { return _startColor; }
    float RateOverTime() const { return _rateOverTime; }
    int BurstCount() const { return _burstCount; }

private:
    void PlayOwn();
    void Emit(int count);
    std::vector<ParticleSystem*> Targets(bool withChildren);

    float _duration = 5;
    bool _looping = true;
    bool _playOnAwake = true;
    float _startLifetime = 5;
    float _startSpeed = 5;
    float _startSize = 1;
    Color _startColor = Color::White();
    float _rateOverTime = 10;
    int _burstCount = 0;
    int _maxParticles = 1000;
    std::uint32_t _randomSeed = 0;

    bool _playing = false;
    bool _emitting = false;
    bool _seeded = false;
    float _cycleTime = 0;
    float _emitCarry = 0;
    std::mt19937 _random;
    std::vector<Particle> _particles;

public:
    static constexpr auto Fields = std::tuple{Field("duration", &ParticleSystem::_duration),
                                              Field("looping", &ParticleSystem::_looping),
                                              Field("playOnAwake", &ParticleSystem::_playOnAwake),
                                              Field("startLifetime", &ParticleSystem::_startLifetime),
                                              Field("startSpeed", &ParticleSystem::_startSpeed),
                                              Field("startSize", &ParticleSystem::_startSize),
                                              Field("startColor", &ParticleSystem::_startColor),
                                              Field("rateOverTime", &ParticleSystem::_rateOverTime),
                                              Field("burstCount", &ParticleSystem::_burstCount),
                                              Field("maxParticles", &ParticleSystem::_maxParticles),
                                              Field("randomSeed", &ParticleSystem::_randomSeed)};
};

} // namespace vanta
