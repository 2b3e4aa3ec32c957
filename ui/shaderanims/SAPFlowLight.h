#pragma once
// Flowing light: after all frame updates, copies its two fields (animated by clips) into the material of
// the image on its object. Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/uikit/Material.h"
#include "ui/shaderanims/ShaderAnimSupport.h"

namespace UIShaderFuncExtend::ShaderAnims {

class SAPFlowLight : public Platform::Behaviour {
 public:
  SAPFlowLight();

  Platform::Vector4 _UVFlowTex_ST{1, 1, 0, 0};
  int m_ShaderPropID_UVFlowTex_ST;
  Platform::Vector4 _UVFlowCtrl{0.1f, 0.1f, 1, 0};
  int m_ShaderPropID_UVFlowCtrl;
  std::shared_ptr<Platform::Material> m_Mat;

  // The creation step: caches the image's material.
  void Awake() override;

 protected:
  void LateUpdate() override;

 private:
  PropertyGuard m_guard;
};

}  // namespace UIShaderFuncExtend::ShaderAnims
