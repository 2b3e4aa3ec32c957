#pragma once
// Soft dissolve: after all frame updates, copies the fields whose use flag is set into the material of
// the image on its object; with m_IsUse_Mask, into the material the toolkit renders the image with under
// a mask (the image's material itself when there is none), taken again every frame. Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/uikit/Material.h"
#include "ui/shaderanims/ShaderAnimSupport.h"

namespace UIShaderFuncExtend::ShaderAnims {

class SAPSoftDissolve : public Platform::Behaviour {
 public:
  SAPSoftDissolve();

  bool m_IsUse_DissolveFactor = false;
  float _DissolveFactor = 0;
  int m_ShaderPropID_DissolveFactor;
  bool m_IsUse_NoiseSpeed = false;
  Platform::Vector4 _NoiseSpeed{0, 0, 0, 0};
  int m_ShaderPropID_NoiseSpeed;
  bool m_IsUse_Width = false;
  float _Width = 0;
  int m_ShaderPropID_Width;
  bool m_IsUse_softness = false;
  float _softness = 0;
  int m_ShaderPropID_softness;
  bool m_IsUse_EageColor = false;
  Platform::Color _EageColor{0, 0, 0, 0};
  int m_ShaderPropID_EageColor;
  bool m_IsUse_Mask = false;
  std::shared_ptr<Platform::Material> m_Mat;

  // The creation step: caches the image's material.
  void Awake() override;

 protected:
  void LateUpdate() override;

 private:
  PropertyGuard m_guard;
};

}  // namespace UIShaderFuncExtend::ShaderAnims
