#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

ParticleSystem* AddSmoke(Scene& s, bool looping) {
    GameObject* g = s.CreateObject("smoke");
    g->transform()->SetPosition({5, 1, 0});
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->looping = looping;
    ps->duration = 1;
    ps->rateOverTime = 20;
    ps->startLifetime = {0.5f, 1.0f};
    ps->startSpeed = {1, 3};
    return ps;
}

}  // namespace

// Game logic waits on isAlive, so particles live and die in runs without a window too.
TEST(ParticleSystem, OneShotLivesUntilItsLastParticleDiesHeadless) {
    TestApp app;
    ParticleSystem* ps = AddSmoke(app.scene(), false);
    ps->bursts = {{0, 10}};
    app.Frames(1);
    EXPECT_TRUE(ps->isAlive());
    EXPECT_GE(ps->particleCount(), 10);
    // Emission ends after the one-second cycle; particles last up to another second.
    app.Seconds(1.05);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isAlive());
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_TRUE(app.RunUntil([&] { return !ps->isAlive(); }, 1.1));
    EXPECT_EQ(ps->particleCount(), 0);
    // Play starts it again.
    ps->Play();
    app.Frames(2);
    EXPECT_TRUE(ps->isAlive());
    EXPECT_GT(ps->particleCount(), 0);
}

TEST(ParticleSystem, StopEndsEmissionAndClearEndsEverything) {
    TestApp app;
    ParticleSystem* ps = AddSmoke(app.scene(), true);
    app.Seconds(2);
    const int n = ps->particleCount();
    EXPECT_NEAR(n, 20 * 0.75, 8);  // rate times mean life
    ps->Stop();
    EXPECT_TRUE(ps->isAlive());
    app.Seconds(1.05);
    EXPECT_FALSE(ps->isAlive());
    ps->Play();
    app.Seconds(0.5);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Stop(true);
    EXPECT_FALSE(ps->isAlive());
}

TEST(ParticleSystem, LifetimeSpeedAndBurstsPerCycle) {
    TestApp app;
    GameObject* g = app.scene().CreateObject("sparks");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->duration = 0.5f;
    ps->bursts = {{0, 3}, {0.25f, 2}};
    ps->startLifetime = {10};
    ps->startSpeed = {4};
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->radius = 0;
    app.Frames(1);
    EXPECT_FALSE(ps->isAlive());
    ps->Play();
    ps->Simulate(0);
    EXPECT_EQ(ps->particleCount(), 3);  // the time-0 burst goes off with the first step
    // Two cycles: 3 + 2 in each.
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Simulate(0.3f);
    EXPECT_EQ(ps->particleCount(), 10);
    // Every particle left the centre at the start speed and kept it (no gravity or drag).
    for (const auto& p : ps->particles())
        EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-4f);
}

TEST(ParticleSystem, ConeEmitsWithinItsAngleAroundTheShapeAxis) {
    TestApp app;
    GameObject* g = app.scene().CreateObject("steam");
    g->transform()->SetEulerAngles({0, 90, 0});  // turns nothing: the default cone points up
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->angle = 20;
    ps->playOnAwake = false;
    app.Frames(1);
    ps->Emit(200);
    for (const auto& p : ps->particles()) {
        const Vector3 d = glm::normalize(p.velocity);
        EXPECT_GE(d.y, std::cos(20.5f * kDeg2Rad));
    }
}

TEST(ParticleSystem, SameSeedSameParticles) {
    auto run = [](uint64_t seed) {
        TestApp app({}, 1280, 720, seed);
        ParticleSystem* ps = AddSmoke(app.scene(), true);
        app.Seconds(1.5);
        std::vector<Vector3> out;
        for (const auto& p : ps->particles())
            out.push_back(p.position);
        return out;
    };
    auto a = run(7), b = run(7), c = run(8);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}
