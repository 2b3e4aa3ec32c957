/*
 * Start sizes the particle buffer; Update reads the live particles into it, changes them one by
 * one and writes the same count back. Each particle goes through follow, attraction and lifetime
 * cut in that order, so the later steps measure from the position the follow step left.
 */
#include "ui/shaderanims/SAPParticlePosControl.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace UIShaderFuncExtend::ShaderAnims {

using Platform::Vector3;

void SAPParticlePosControl::Start() {
  Platform::ParticleSystem* ps = GetComponent<Platform::ParticleSystem>();
  m_ParticleSys = ps;
  if (!ps) return;
  // A negative maximum becomes 0, as the cast to size_t would otherwise turn it into a huge size.
  m_Particles.assign(static_cast<size_t>(std::max(0, ps->main.maxParticles)), Platform::Particle{});
  ps->main.simulationSpace = Platform::ParticleSystemSimulationSpace::World;
}

void SAPParticlePosControl::Update() {
  Platform::Transform* target = TargetTransform.Get();
  Platform::ParticleSystem* ps = m_ParticleSys.Get();
  if (!target || !ps) return;
  const int n = ps->GetParticles(m_Particles);
  const Vector3 t = target->GetPosition();
  const float dt = Platform::Time::DeltaTime();
  const float f = std::clamp(FollowSpeed, 0.0f, 1.0f);
  for (int i = 0; i < n; ++i) {
    Platform::Particle& p = m_Particles[i];
    switch (MoveFollowType) {
      // Leaves the distance at 0, so attraction adds nothing and an enabled lifetime cut takes the
      // full start lifetime.
      case FollowType::Immediately: p.position = t; break;
      case FollowType::Lerp:
        p.position = p.position + (t - p.position) * f;
        p.velocity = {0, 0, 0};
        break;
      case FollowType::None: break;
    }
    const float dx = t.x - p.position.x, dy = t.y - p.position.y;
    const float d2 = dx * dx + dy * dy;
    if (UseFreeGravitationParam.ParamType == FreeGravitationParam::DistanceFade) {
      // The small term keeps the division below defined for a radius of 0.
      const float r = UseFreeGravitationParam.GRadius * UseFreeGravitationParam.GRadius + 0.001f;
      const float q = d2 / r;
      // q is already a squared ratio, so the fade stays strong until near the edge: 5 away with
      // radius 10 gives q ≈ 0.25 and fade ≈ 0.98.
      const float fade = 1 - std::min(q * q * q, 1.0f);
      const Vector3 to = t - p.position;
      const float len = to.Magnitude();
      if (len > 0) p.velocity += to / len * (UseFreeGravitationParam.ForceValue * fade * dt);
    }
    const float limit = UseLifeTimeParam.LifeTimeFadeDistace * UseLifeTimeParam.LifeTimeFadeDistace + 0.001f;
    if (d2 < limit) {
      if (UseLifeTimeParam.ParamType == LifeTimeParam::DistanceFade) {
        const float k = d2 / limit;
        // Taken anew each frame without frame time: at half the fade distance k ≈ 0.25, so about
        // 94% of the start lifetime goes at once.
        p.remainingLifetime -= (1 - std::min(k * k, 1.0f)) * p.startLifetime;
      } else if (UseLifeTimeParam.ParamType == LifeTimeParam::CloseToZero) {
        p.remainingLifetime -= p.startLifetime;
      }
    }
  }
  ps->SetParticles(m_Particles, n);
}

}  // namespace UIShaderFuncExtend::ShaderAnims
