#pragma once
// A particle system: particles emitted on the frame clock, moved by their velocity and aged until their
// lifetime runs out; the live particles can be read and written. No rendering. Main thread only.
//
// The system steps in the engine's tweens phase (after the per-frame steps), by the frame's scaled delta
// × simulationSpeed: first every live particle ages (remaining lifetime − dt; one at 0 or below dies,
// the others keep their order), gains gravity and moves by velocity × dt; then, while playing and within
// its duration (always when looping), emission adds rateOverTime × dt particles (fractions carry over),
// never more than maxParticles live. A new particle starts at the shape's origin plus a random point of a
// sphere of the shape's radius, moving outward from the centre at startSpeed, with startLifetime to live.
// Positions are in the simulation space: relative to the system's transform (Local) or world positions
// (World). Random numbers come from the engine's seeded generator.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float remainingLifetime = 0;
  float startLifetime = 0;
  float startSize = 1;
  Color32 startColor{255, 255, 255, 255};
  uint32_t randomSeed = 0;
};

class ParticleSystem : public Behaviour {
 public:
  struct MainModule {
    float duration = 5;
    bool loop = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    float gravityModifier = 0;  // × 9.81 units/s² downward
    float simulationSpeed = 1;
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    bool playOnAwake = true;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
  };
  struct ShapeModule {
    float radius = 1;
  };
  MainModule main;
  EmissionModule emission;
  ShapeModule shape;

  void Play();
  // Ends emission; with clear, the live particles go too.
  void Stop(bool clear = false);
  void Pause() { m_paused = true; }
  void Clear() { m_particles.clear(); }
  // Emits `count` particles at once (within maxParticles).
  void Emit(int count);
  // Playing: emitting, or particles still alive after a Play.
  bool IsPlaying() const;
  bool IsPaused() const { return m_paused; }
  bool IsEmitting() const { return m_emitting && !m_paused; }
  // Seconds since Play.
  float GetTime() const { return m_time; }

  int GetParticleCount() const { return static_cast<int>(m_particles.size()); }
  // Copies up to `size` live particles into `buffer`; returns how many it copied.
  int GetParticles(Particle* buffer, int size) const;
  int GetParticles(std::vector<Particle>& buffer) const {
    return GetParticles(buffer.data(), static_cast<int>(buffer.size()));
  }
  // Makes the first `size` of `particles` the live particles (at most maxParticles); ones with no
  // lifetime left die at the next step.
  void SetParticles(const Particle* particles, int size);
  void SetParticles(const std::vector<Particle>& particles, int size) {
    SetParticles(particles.data(), std::min(size, static_cast<int>(particles.size())));
  }
  const std::vector<Particle>& Particles() const { return m_particles; }

  // One step of `deltaSeconds` (what the tweens phase does each frame with the frame's delta).
  void Simulate(float deltaSeconds);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void EmitOne();
  std::vector<Particle> m_particles;
  float m_time = 0;
  double m_emitCarry = 0;
  bool m_emitting = false;
  bool m_played = false;
  bool m_paused = false;
  int64_t m_hook = 0;
};

}  // namespace Platform
