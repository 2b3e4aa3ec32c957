#pragma once
// Fog: after all frame updates, copies its four fields into the material of the image on its object.
// Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/uikit/Material.h"
#include "ui/shaderanims/ShaderAnimSupport.h"

namespace UIShaderFuncExtend::ShaderAnims {

class SAPUIWithFog : public Platform::Behaviour {
 public:
  SAPUIWithFog();

  Platform::Vector4 _FogTex_ST{1, 1, 0, 0};
  int m_ShaderPropID_FogTex_ST;
  float _FogDensityScale = 0;
  int m_ShaderPropID_FogDensityScale;
  Platform::Color _FogColor{0, 0, 0, 0};
  int m_ShaderPropID_FogColor;
  Platform::Vector4 _FogMaskTex_ST{1, 1, 0, 0};
  int m_ShaderPropID_FogMaskTex_ST;
  std::shared_ptr<Platform::Material> m_Mat;

  // The creation step: caches the image's material.
  void Awake() override;
  // Writes the four properties into `mat` (nothing for a missing material).
  void UpdateSingleMaterialProperties(const std::shared_ptr<Platform::Material>& mat);

 protected:
  void LateUpdate() override;

 private:
  PropertyGuard m_guard;
};

}  // namespace UIShaderFuncExtend::ShaderAnims
