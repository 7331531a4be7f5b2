/*
 * Play starts a cycle with its burst, and each Update passes the frame time to Simulate. Simulate
 * first ages, moves and removes the particles already out, then walks through the emission cycle,
 * so new particles start at age 0 at the object's position. Stop clears both state flags, which
 * lets the next Play begin a fresh cycle.
 */
#include "ParticleSystem.h"

#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace vanta {

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) {
        return {this};
    }
    return GetSceneObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->PlayOwn();
    }
}

void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->_emitting = false;
        system->_playing = false;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->_particles.clear();
    }
}

void ParticleSystem::SetRandomSeed(std::uint32_t seed) {
    _randomSeed = seed;
    // Takes effect at the next PlayOwn; until then the generator continues its present sequence.
    _seeded = false;
}

void ParticleSystem::PlayOwn() {
    if (!_seeded) {
        std::uint32_t seed = _randomSeed;
        if (seed == 0) {
            seed = static_cast<std::uint32_t>(Random::Range(1, 0x7fffffff));
        }
        _random.seed(seed);
        _seeded = true;
    }
    // Playing a system that is already emitting carries on its cycle, as a repeated call should.
    if (_playing && _emitting) {
        return;
    }
    _playing = true;
    _emitting = true;
    _cycleTime = 0;
    _emitCarry = 0;
    Emit(_burstCount);
}

void ParticleSystem::Start() {
    if (_playOnAwake) {
        PlayOwn();
    }
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

void ParticleSystem::Emit(int count) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Vector3 origin = GetTransform().Position();
    // Particles beyond the maximum are dropped, not postponed, as the caller has already taken
    // them off its carry.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < _maxParticles; ++i) {
        Vector3 direction;
        // A uniform direction: pick points in the unit ball until one is usable.
        do {
            // Points outside the ball are rejected because the cube's corners would favour
            // diagonals, and tiny ones because they are too short to normalise well.
            direction = {unit(_random), unit(_random), unit(_random)};
        } while (direction.SqrMagnitude() > 1 || direction.SqrMagnitude() < 1e-6f);
        direction = direction.Normalized();
        _particles.push_back({origin, direction * _startSpeed, _startColor, _startSize, 0, _startLifetime});
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    for (Particle& particle : _particles) {
        particle.Age += seconds;
        particle.Position += particle.Velocity * seconds;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.Age >= p.Lifetime; }),
                     _particles.end());
    // Comes after the ageing above, so particles left by Stop still fly and die.
    if (!_playing) {
        return;
    }
    if (_emitting) {
        float left = seconds;
        while (left > 0 && _emitting) {
            // Cuts the step at the end of the cycle: with duration 5 and cycle time 4.9, a frame
            // of 0.3 runs 0.1, restarts with a burst, then runs 0.2.
            float step = std::min(left, std::max(_duration - _cycleTime, 0.0f));
            // The carry keeps fractions between frames: 10 a second over 0.25 seconds makes 2.5,
            // so 2 are emitted now and 0.5 waits.
            _emitCarry += _rateOverTime * step;
            int due = static_cast<int>(std::floor(_emitCarry));
            _emitCarry -= static_cast<float>(due);
            Emit(due);
            _cycleTime += step;
            left -= step;
            if (_cycleTime >= _duration) {
                // A duration of 0 must not loop, since each step would be 0 and the time left
                // would never shrink.
                if (_looping && _duration > 0) {
                    _cycleTime = 0;
                    Emit(_burstCount);
                } else {
                    _emitting = false;
                }
            }
        }
    }
    if (!_emitting && _particles.empty()) {
        _playing = false;
    }
}

} // namespace vanta
