#pragma once
// Writes the tiling and offset of the main texture of its image's material every frame, and puts back
// the values it found when it is destroyed, so the shared material is left as it was. Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/uikit/Material.h"
#include "ui/shaderanims/ShaderAnimSupport.h"

class UIUVAnimation : public Platform::Behaviour {
 public:
  Platform::Vector2 tiling{1, 1};
  Platform::Vector2 offset{0, 0};
  std::shared_ptr<Platform::Material> m_Material;
  Platform::Vector2 m_Inittiling;
  Platform::Vector2 m_InitOffset;

  // The creation step: caches the material and its initial tiling and offset.
  void Awake() override;
  // The per-frame step: writes tiling and offset.
  void Update() override;
  // The destroy step: restores the initial tiling and offset.
  void OnDestroy() override;

 private:
  bool Usable();
  UIShaderFuncExtend::ShaderAnims::PropertyGuard m_guard;
};
