#pragma once
// UV noise: after all frame updates, copies its three fields into the material of the image on its
// object. Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/uikit/Material.h"
#include "ui/shaderanims/ShaderAnimSupport.h"

namespace UIShaderFuncExtend::ShaderAnims {

class SAPUVNoise : public Platform::Behaviour {
 public:
  SAPUVNoise();

  Platform::Vector4 _UVnoiseCtrl{0, 0, 0, 0};
  int m_ShaderPropID_UVnoiseCtrl;
  Platform::Vector4 _UVnoiseMaskTex_ST{1, 1, 0, 0};
  int m_ShaderPropID_UVnoiseMaskTex_ST;
  Platform::Vector4 _WSOffsetValue{0, 0, 0, 0};
  int m_ShaderPropID_WSOffsetValue;
  std::shared_ptr<Platform::Material> m_Mat;

  // The creation step: caches the image's material.
  void Awake() override;

 protected:
  void LateUpdate() override;

 private:
  PropertyGuard m_guard;
};

}  // namespace UIShaderFuncExtend::ShaderAnims
