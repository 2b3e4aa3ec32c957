// The particle system: emission on the frame clock, ageing and motion, live particles read and written.
#include "platform/uikit/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/uikit/testing/UiTestSupport.h"

namespace Platform {
namespace {

using testing::UiTest;

class ParticleSystemTest : public UiTest {
 protected:
  // Awake reads playOnAwake when the object is activated, so the flag has to be set before
  // SetActive(true). Radius 0 puts every particle exactly at the origin, which makes the positions
  // in the tests predictable.
  ParticleSystem* MakeSystem(bool playOnAwake = true) {
    GameObject* go = GameObject::Create("Particles");
    go->SetActive(false);  // settings first, as a scene builder sets them
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = playOnAwake;
    ps->main.startLifetime = 1;
    ps->main.startSpeed = 2;
    ps->emission.rateOverTime = 10;
    ps->shape.radius = 0;
    go->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, EmitsByRateOnTheFrameClockAndAgesParticlesOut) {
  ParticleSystem* ps = MakeSystem();
  EXPECT_TRUE(ps->IsPlaying());
  // 10 per second: frames of 0.25 s emit 2, 3, 2, 3 (fractions carry).
  std::vector<int> counts;
  for (int i = 0; i < 4; ++i) {
    Step(0.25);
    counts.push_back(ps->GetParticleCount());
  }
  // A frame adds 2.5 to the carry: 2 are emitted and 0.5 stays, then 3.0 emits 3 and leaves 0. The
  // running totals are therefore 2, 5, 7 and 10.
  EXPECT_EQ(counts, (std::vector<int>{2, 5, 7, 10}));
  // Lifetime 1 s: the first ones die in the fifth frame, as many are born.
  Step(0.25);
  EXPECT_EQ(ps->GetParticleCount(), 10);
  for (const Particle& p : ps->Particles()) {
    EXPECT_NEAR(p.velocity.Magnitude(), 2, 1e-4f) << "outward at the start speed";
    // Holds for newborns as well, since they are emitted after the move and have age 0 at distance
    // 0.
    EXPECT_NEAR(p.position.Magnitude(), 2 * (p.startLifetime - p.remainingLifetime), 1e-4f) << "moved for its age";
  }
  ps->Stop();
  // The youngest particles were born in the fifth frame with 1 s to live, so four frames of 0.25 s
  // use up exactly their lifetime.
  for (int i = 0; i < 4; ++i) Step(0.25);
  EXPECT_EQ(ps->GetParticleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, LiveParticlesAreReadAndWrittenThroughABuffer) {
  ParticleSystem* ps = MakeSystem(false);
  ps->main.maxParticles = 3;
  // Emit works without Play; only the particle limit cuts the 5 down to 3.
  ps->Emit(5);
  EXPECT_EQ(ps->GetParticleCount(), 3) << "never more than maxParticles";
  std::vector<Particle> buffer(2);
  EXPECT_EQ(ps->GetParticles(buffer), 2) << "at most the buffer's length";
  buffer[0].position = {1, 2, 3};
  buffer[0].velocity = {0, 1, 0};
  buffer[0].remainingLifetime = 0.5f;
  buffer[1].remainingLifetime = 0;  // expires at the next step
  ps->SetParticles(buffer, 2);
  EXPECT_EQ(ps->GetParticleCount(), 2);
  // The system was never played, yet live particles still age and move: y goes from 2 to 2 + 1 ×
  // 0.25, and the lifetime from 0.5 to 0.25.
  Step(0.25);
  ASSERT_EQ(ps->GetParticleCount(), 1);
  EXPECT_EQ(ps->Particles()[0].position, (Vector3{1, 2.25f, 3}));
  EXPECT_FLOAT_EQ(ps->Particles()[0].remainingLifetime, 0.25f);
  EXPECT_EQ(ps->GetParticles(nullptr, 4), 0);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStartAtTheSystemsWorldPosition) {
  ParticleSystem* ps = MakeSystem(false);
  ps->GetTransform()->SetPosition({100, 50, 0});
  ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
  ps->Emit(1);
  EXPECT_EQ(ps->Particles()[0].position, (Vector3{100, 50, 0}));
  // Changing the space affects only particles emitted from now on; the first keeps its stored
  // world position.
  ps->main.simulationSpace = ParticleSystemSimulationSpace::Local;
  ps->Emit(1);
  EXPECT_EQ(ps->Particles()[1].position, (Vector3{0, 0, 0}));
}

TEST_F(ParticleSystemTest, ANonLoopingSystemEmitsOnlyWithinItsDuration) {
  ParticleSystem* ps = MakeSystem(false);
  ps->main.loop = false;
  ps->main.duration = 0.5f;
  ps->main.startLifetime = 10;
  ps->Play();
  for (int i = 0; i < 4; ++i) Step(0.25);
  // Frame one emits 2 and frame two 3, which brings the clock to 0.5 and ends emission; the last
  // two frames add none. The 10 s lifetime keeps all five alive for the count.
  EXPECT_EQ(ps->GetParticleCount(), 5);
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_TRUE(ps->IsPlaying()) << "live particles keep it playing";
}

}  // namespace
}  // namespace Platform
