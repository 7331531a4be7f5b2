/*
 * Drives particle systems through their life: starting, emitting, ageing, stopping and seeding.
 * Effect makes a system with a fixed burst setup, loaded from JSON fields, and most tests then
 * step it by hand with Simulate so that particle counts can be worked out exactly. The last test
 * keeps the default settings instead and lets engine frames advance the system.
 */
#include "RenderFixture.h"

#include "platform/engine/Random.h"
#include "platform/render/ParticleSystem.h"

#include <gmock/gmock.h>

namespace vanta::testing {
namespace {

class ParticleTest : public RenderTest {
protected:
    ParticleSystem& Effect(const std::string& name, Transform* parent = nullptr) {
        SceneObject& object = engine->CreateObject(name, parent);
        auto& system = object.AddComponent<ParticleSystem>();
        ConfigureBurst(system);
        return system;
    }
    // One second of emission, five at once plus ten a second, each living half a second.
    static void ConfigureBurst(ParticleSystem& system) {
        nlohmann::json fields = {{"playOnAwake", false}, {"looping", false},     {"duration", 1.0},
                                 {"burstCount", 5},      {"rateOverTime", 10.0}, {"startLifetime", 0.5},
                                 {"startSpeed", 2.0},    {"randomSeed", 42}};
        // The fields above hold no object references or templates, so these two hooks have nothing
        // to do. The registry comes from the current engine, which must exist before a system is
        // configured.
        struct NoReferences : FieldContext {
            void ResolveLater(const std::string&, std::function<void(SceneObject&, Component*)>) override {}
            TemplateRef LoadTemplate(const std::string&) override { return nullptr; }
            const ComponentRegistry& Registry() const override { return Engine::Current().Components(); }
        } context;
        ReadFieldTable(fields, system, context);
    }
};

TEST_F(ParticleTest, PlayWithChildrenStartsTheWholeEffect) {
    // Smoke hangs under Sparks, not under the root, so the later checks show that Play reaches
    // grandchildren as well as direct children.
    ParticleSystem& root = Effect("Paint");
    ParticleSystem& sparks = Effect("Sparks", &root.GetTransform());
    ParticleSystem& smoke = Effect("Smoke", &sparks.GetTransform());
    engine->Frame();
    EXPECT_FALSE(root.IsPlaying());

    root.Play(false);
    EXPECT_TRUE(root.IsPlaying());
    EXPECT_FALSE(sparks.IsPlaying());

    root.Stop();
    // Stop leaves live particles in place, so the first burst has to be cleared before the count
    // of exactly 5 below can hold.
    root.Clear();
    root.Play();
    for (ParticleSystem* system : {&root, &sparks, &smoke}) {
        EXPECT_TRUE(system->IsPlaying()) << system->Name();
        EXPECT_EQ(system->ParticleCount(), 5u) << system->Name();
    }
}

TEST_F(ParticleTest, EmitsBurstAndRateThenDiesOutAfterItsCycle) {
    ParticleSystem& system = Effect("Dirt");
    system.GetTransform().SetPosition({0, 1, 0});
    engine->Frame();
    system.Play();
    // The burst appears within Play itself, before any time has been simulated.
    EXPECT_EQ(system.ParticleCount(), 5u);
    for (const Particle& p : system.Particles()) {
        EXPECT_EQ(p.Position, Vector3(0, 1, 0));
        EXPECT_NEAR(p.Velocity.Magnitude(), 2.0f, 1e-5f);
    }

    system.Simulate(0.25f); // 2.5 more are due: 2 now, the half carries over
    EXPECT_EQ(system.ParticleCount(), 7u);
    for (std::size_t i = 0; i < 5; ++i) {
        // Speed 2 for 0.25 s moves a particle 0.5 from where it was born. The burst still holds
        // the first five slots because newer particles come after it.
        EXPECT_NEAR(Vector3::Distance(system.Particles()[i].Position, {0, 1, 0}), 0.5f, 1e-5f);
    }
    system.Simulate(0.25f); // the burst dies at 0.5 s; 3 more are born (with the carried half)
    EXPECT_EQ(system.ParticleCount(), 5u);
    EXPECT_TRUE(system.IsEmitting());

    system.Simulate(0.5f); // the cycle ends at 1 s: no more emission
    EXPECT_FALSE(system.IsEmitting());
    // Playing outlasts emitting: the system counts as playing until its last particle is gone.
    // Nothing is born after 1 s and each particle lives 0.5 s, so by 1.5 s it is empty.
    EXPECT_TRUE(system.IsPlaying());
    system.Simulate(0.5f);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleTest, StopKeepsParticlesAndClearRemovesThem) {
    ParticleSystem& system = Effect("Tune");
    engine->Frame();
    system.Play();
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    // A system that was still emitting would add two particles in this time. The count stays at 5
    // because emission has stopped and the burst is younger than its 0.5 s lifetime.
    system.Simulate(0.25f);
    EXPECT_EQ(system.ParticleCount(), 5u);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticleTest, SeedFixesTheDirections) {
    // Makes a new system on each call, so equal results come from the seed and not from state left
    // in a system.
    auto directions = [this](std::uint32_t seed) {
        ParticleSystem& system = Effect("Seeded");
        system.SetRandomSeed(seed);
        system.Play();
        std::vector<float> xs;
        for (const Particle& p : system.Particles()) {
            xs.push_back(p.Velocity.x);
        }
        return xs;
    };
    EXPECT_EQ(directions(7), directions(7));
    EXPECT_NE(directions(7), directions(8));
    // Without a seed of its own a system draws one from the shared generator.
    Random::InitState(3);
    auto first = directions(0);
    // Puts the shared generator back to the same state, so the second system draws the same seed
    // as the first.
    Random::InitState(3);
    EXPECT_EQ(directions(0), first);
}

TEST_F(ParticleTest, PlayOnAwakeRunsWithTheFrameTime) {
    SceneObject& object = engine->CreateObject("Ambient");
    auto& system = object.AddComponent<ParticleSystem>();
    engine->Frame();
    EXPECT_TRUE(system.IsPlaying());
    // Defaults: ten a second, so one second of frames gives ten particles.
    engine->RunFrames(60);
    // The margin of one allows for frame steps that do not add up to exactly one second.
    EXPECT_NEAR(static_cast<double>(system.ParticleCount()), 10.0, 1.0);
}

} // namespace
} // namespace vanta::testing
