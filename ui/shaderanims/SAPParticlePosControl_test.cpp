// Pulling particles toward a target: follow modes, attraction and the lifetime cut, per frame.
#include "ui/shaderanims/SAPParticlePosControl.h"

#include <gtest/gtest.h>

#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using UIShaderFuncExtend::ShaderAnims::SAPParticlePosControl;
using Platform::testing::UiTest;
using Follow = SAPParticlePosControl::FollowType;

class ParticlePullTest : public UiTest {
 protected:
  // A system at the origin holding `particles` (lifetime 10 each), pulled toward (0, 0, 0).
  SAPParticlePosControl* Make(std::vector<Vector3> positions) {
    GameObject* go = GameObject::Create("Sparks");
    go->SetActive(false);
    system = go->AddComponent<ParticleSystem>();
    system->main.playOnAwake = false;
    system->main.maxParticles = 8;
    system->emission.rateOverTime = 0;
    control = go->AddComponent<SAPParticlePosControl>();
    target = GameObject::Create("Target")->GetTransform();
    control->TargetTransform = target;
    go->SetActive(true);
    std::vector<Particle> list;
    for (Vector3 p : positions) {
      Particle particle;
      particle.position = p;
      particle.velocity = {0, 0, 3};
      particle.startLifetime = particle.remainingLifetime = 10;
      list.push_back(particle);
    }
    system->SetParticles(list, static_cast<int>(list.size()));
    return control;
  }
  const Particle& At(int i) const { return system->Particles()[i]; }
  ParticleSystem* system = nullptr;
  SAPParticlePosControl* control = nullptr;
  Transform* target = nullptr;
};

TEST_F(ParticlePullTest, FirstFrameSetsUpTheBufferAndWorldSpace) {
  Make({});
  EXPECT_EQ(control->m_Particles.size(), 0u);
  Step();
  EXPECT_EQ(control->m_Particles.size(), 8u) << "the system's maximum particle count";
  EXPECT_EQ(system->main.simulationSpace, ParticleSystemSimulationSpace::World);
  EXPECT_EQ(control->m_ParticleSys.Get(), system);
}

TEST_F(ParticlePullTest, FollowModesMoveEachParticleOncePerFrame) {
  struct Row {
    Follow mode;
    float speed;
    Vector3 position;  // after one frame of 0.1 s (the system then moves it by its velocity)
  };
  const Row rows[] = {
      {Follow::Lerp, 0.1f, {90, 0, 0}},      // 10% of the way, velocity zeroed
      {Follow::Lerp, 2, {0, 0, 0}},          // limited to 1: lands on the target
      {Follow::Lerp, -1, {100, 0, 0}},       // limited to 0: stays, still stopped
      {Follow::Immediately, 0.1f, {0, 0, 0.3f}},  // on the target, keeps its velocity
      {Follow::None, 0.1f, {100, 0, 0.3f}},
  };
  for (const Row& r : rows) {
    Make({{100, 0, 0}});
    control->MoveFollowType = r.mode;
    control->FollowSpeed = r.speed;
    Step(0.1);
    SCOPED_TRACE(static_cast<int>(r.mode));
    EXPECT_NEAR(At(0).position.x, r.position.x, 1e-4f);
    EXPECT_NEAR(At(0).position.z, r.position.z, 1e-4f);
    EXPECT_FLOAT_EQ(At(0).remainingLifetime, 9.9f) << "only the system's ageing";
  }
  // A moving target is followed frame by frame: 100 -> 90 -> 81.
  Make({{100, 0, 0}});
  Step(0.1);
  Step(0.1);
  EXPECT_NEAR(At(0).position.x, 81, 1e-3f);
}

TEST_F(ParticlePullTest, AttractionFadesWithDistanceAndIsScaledByTheFrameTime) {
  Make({{5, 0, 0}, {11, 0, 0}, {0, 0, 0}});
  control->MoveFollowType = Follow::None;
  control->UseFreeGravitationParam = {SAPParticlePosControl::FreeGravitationParam::DistanceFade, 10, 5};
  Step(0.1);
  const float expected = 5 * (1 - std::pow(25 / 100.001f, 3.0f)) * 0.1f;  // ≈ 4.92 × dt toward the target
  EXPECT_NEAR(At(0).velocity.x, -expected, 1e-5f);
  EXPECT_NEAR(At(0).velocity.z, 3, 1e-6f);
  EXPECT_FLOAT_EQ(At(1).velocity.x, 0) << "past the radius nothing is gained";
  EXPECT_FLOAT_EQ(At(2).velocity.x, 0) << "a zero direction adds nothing";
}

TEST_F(ParticlePullTest, LifetimeIsCutByTheDistanceInXAndYOnly) {
  using L = SAPParticlePosControl::LifeTimeParam;
  // CloseToZero with 10: 9 away expires, 11 away keeps its lifetime, straight above counts as 0.
  Make({{9, 0, 0}, {11, 0, 0}, {0, 0, 50}});
  control->MoveFollowType = Follow::None;
  control->UseLifeTimeParam = {L::CloseToZero, 10};
  Step(0.1);
  ASSERT_EQ(system->GetParticleCount(), 1);
  EXPECT_FLOAT_EQ(At(0).position.x, 11);
  EXPECT_FLOAT_EQ(At(0).remainingLifetime, 9.9f);

  // DistanceFade: 5 away loses (1 - (25 / 100.001)²) of its start lifetime.
  Make({{5, 0, 0}, {20, 0, 0}});
  control->MoveFollowType = Follow::None;
  control->UseLifeTimeParam = {L::DistanceFade, 10};
  Step(0.1);
  const float k = 25 / 100.001f;
  EXPECT_NEAR(At(0).remainingLifetime, 10 - (1 - k * k) * 10 - 0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(At(1).remainingLifetime, 9.9f);
}

TEST_F(ParticlePullTest, NothingHappensWithoutATargetOrASystem) {
  Make({{100, 0, 0}});
  control->TargetTransform = nullptr;
  Step(0.1);
  EXPECT_FLOAT_EQ(At(0).position.x, 100);
  GameObject* lone = GameObject::Create("Lone");
  auto* c = lone->AddComponent<SAPParticlePosControl>();
  c->TargetTransform = target;
  Step(0.1);
  EXPECT_EQ(c->m_ParticleSys.Get(), nullptr);
  EXPECT_TRUE(c->m_Particles.empty());
}

}  // namespace
