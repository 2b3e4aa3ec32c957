/*
 * Steps a set of particles once per frame through an engine hook that is registered while the
 * component is enabled. A step ages and removes particles, moves the survivors, then emits new
 * ones, so a newborn is first moved in the next step. Stopping ends emission only; live particles
 * go on moving until they expire, while a pause freezes the whole step.
 */
#include "platform/uikit/ParticleSystem.h"

#include <cmath>
#include <random>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace Platform {

void ParticleSystem::Awake() {
  if (main.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  Handle<ParticleSystem> self(this);
  // The hook holds a handle instead of the raw pointer and looks the component up on every call,
  // so a call after its destruction does nothing.
  m_hook = GetGameObject()->GetWorld().GetEngine().AddPhaseHook(FramePhase::Tweens, [self] {
    if (ParticleSystem* ps = self.Get(); ps && ps->IsActiveAndEnabled()) ps->Simulate(Time::DeltaTime());
  });
}

void ParticleSystem::OnDisable() {
  if (m_hook) GetGameObject()->GetWorld().GetEngine().RemovePhaseHook(m_hook);
  m_hook = 0;
}

void ParticleSystem::Play() {
  // Resuming keeps the clock and the carried fraction; only a start from the non-emitting state
  // resets them.
  if (m_paused) {
    m_paused = false;
    return;
  }
  if (!m_emitting) {
    m_time = 0;
    m_emitCarry = 0;
  }
  m_emitting = true;
  m_played = true;
}

void ParticleSystem::Stop(bool clear) {
  m_emitting = false;
  m_paused = false;
  if (clear) m_particles.clear();
}

bool ParticleSystem::IsPlaying() const { return m_played && !m_paused && (m_emitting || !m_particles.empty()); }

int ParticleSystem::GetParticles(Particle* buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  const int n = std::min(size, GetParticleCount());
  std::copy_n(m_particles.begin(), n, buffer);
  return n;
}

void ParticleSystem::SetParticles(const Particle* particles, int size) {
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
  const int n = particles ? std::clamp(size, 0, std::max(0, main.maxParticles)) : 0;
  m_particles.assign(particles, particles + n);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count && GetParticleCount() < main.maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  std::mt19937& random = GetGameObject()->GetWorld().GetEngine().GetRandom();
  std::normal_distribution<float> normal(0, 1);
  std::uniform_real_distribution<float> unit(0, 1);
  // Three normal draws give a direction with no preferred axis; a zero vector cannot be normalised
  // and falls back to +z.
  Vector3 dir{normal(random), normal(random), normal(random)};
  const float len = dir.Magnitude();
  dir = len > 0 ? dir / len : Vector3{0, 0, 1};
  // The cube root offsets volume growing with the cube of the radius: a draw of 0.125 lands at
  // half the radius, which encloses an eighth of the ball.
  const float distance = std::max(0.0f, shape.radius) * std::cbrt(unit(random));  // uniform in the ball
  Particle p;
  p.position = dir * distance;
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) p.position = GetTransform()->TransformPoint(p.position);
  p.velocity = dir * main.startSpeed;
  p.startLifetime = main.startLifetime;
  p.remainingLifetime = main.startLifetime;
  p.startSize = main.startSize;
  p.startColor = ToColor32(main.startColor);
  p.randomSeed = static_cast<uint32_t>(random());
  m_particles.push_back(p);
}

void ParticleSystem::Simulate(float deltaSeconds) {
  if (m_paused) return;
  const float dt = std::isfinite(deltaSeconds * main.simulationSpeed) ? std::max(0.0f, deltaSeconds * main.simulationSpeed)
                                                                     : 0.0f;
  const Vector3 gravity{0, -9.81f * main.gravityModifier, 0};
  std::erase_if(m_particles, [dt](Particle& p) {
    p.remainingLifetime -= dt;
    // Written as a negation so that a NaN lifetime also removes the particle.
    return !(p.remainingLifetime > 0);
  });
  for (Particle& p : m_particles) {
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  if (!m_emitting) return;
  const float before = m_time;
  m_time += dt;
  if (!main.loop && before >= main.duration) {
    m_emitting = false;
    return;
  }
  if (emission.enabled && emission.rateOverTime > 0) {
    // Only the part of the step inside the duration emits: with 0.1 s left, a 0.25 s step counts
    // 0.1 s.
    const float active = main.loop ? dt : std::min(dt, main.duration - before);
    m_emitCarry += static_cast<double>(emission.rateOverTime) * active;
    const int n = static_cast<int>(std::floor(m_emitCarry));
    // The whole count is deducted even if Emit stops at maxParticles, so blocked particles are not
    // made up later.
    m_emitCarry -= n;
    Emit(n);
  }
  if (!main.loop && m_time >= main.duration) m_emitting = false;
}

}  // namespace Platform
