#pragma once
// Fading tail: after all frame updates, copies FadeTailCtrl into the material of the image on its object.
// With IsCreateMatInst (the default) it first gives the image a private copy of its material on its
// first frame, so other images sharing that material do not see the value; the copy goes with the
// component (destroyed, and the image given back the material it had). Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/uikit/Material.h"
#include "ui/shaderanims/ShaderAnimSupport.h"

namespace UIShaderFuncExtend::ShaderAnims {

class SAPUIFadeTail : public Platform::Behaviour {
 public:
  SAPUIFadeTail();

  bool IsCreateMatInst = true;
  Platform::Vector4 FadeTailCtrl{1, 1, 0, 0};
  int m_ShaderPropID_FadeTailCtrl;
  std::shared_ptr<Platform::Material> m_Mat;

  // The creation step: caches the image's material.
  void Awake() override;
  // The first-frame step: makes the private copy when asked.
  void Start() override;

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  PropertyGuard m_guard;
  std::shared_ptr<Platform::Material> m_copy;      // the copy this component made
  std::shared_ptr<Platform::Material> m_original;  // the image's material before it
};

}  // namespace UIShaderFuncExtend::ShaderAnims
