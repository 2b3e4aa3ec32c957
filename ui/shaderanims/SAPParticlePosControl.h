#pragma once
// Pulls the particles of the particle system on its object toward a target, every frame. Main thread only.
//
// First frame: takes the system, makes a buffer of its maximum particle count (read once) and switches
// the system to world simulation space. Every frame, with a target and a system: reads the live particles
// (up to the buffer's length) and, for each in order, follows the target (Lerp: covers FollowSpeed,
// limited to 0..1, of the remaining way and stops; Immediately: lands on it; None: stays), then on the
// position after that applies the attraction (velocity) and the lifetime cut, and writes them back. The
// distance for both is taken in x and y only; only the attraction is scaled by the frame time.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/uikit/ParticleSystem.h"

namespace UIShaderFuncExtend::ShaderAnims {

class SAPParticlePosControl : public Platform::Behaviour {
 public:
  enum class FollowType : int32_t { Lerp = 0, Immediately = 1, None = 2 };
  enum class FreeGravitationParam : int32_t { NoEffect = 0, DistanceFade = 1 };
  enum class LifeTimeParam : int32_t { NoEffect = 0, DistanceFade = 1, CloseToZero = 2 };
  struct UseFreeGravitation {
    FreeGravitationParam ParamType = FreeGravitationParam::NoEffect;
    float GRadius = 0;
    float ForceValue = 0;
  };
  struct UseLifeTime {
    LifeTimeParam ParamType = LifeTimeParam::NoEffect;
    float LifeTimeFadeDistace = 0;
  };

  Platform::Handle<Platform::Transform> TargetTransform;
  FollowType MoveFollowType = FollowType::Lerp;
  float FollowSpeed = 0.1f;
  UseFreeGravitation UseFreeGravitationParam;
  UseLifeTime UseLifeTimeParam;
  Platform::Handle<Platform::ParticleSystem> m_ParticleSys;
  std::vector<Platform::Particle> m_Particles;

  // The first-frame step: sets up the buffer.
  void Start() override;
  // The per-frame step: moves the particles.
  void Update() override;
};

}  // namespace UIShaderFuncExtend::ShaderAnims
