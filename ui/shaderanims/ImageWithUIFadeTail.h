#pragma once
// An image with the fading-tail effect: everything the toolkit's image does, and after all frame updates
// it copies _FadeTailCtrl into the material it is rendered with. Its material modifier step keeps that
// material (the private copy or, under a mask, the copy's masked variant) in m_Mat. With IsCreateMatInst
// (the default) it gives itself a private copy of its material on its first frame; the copy is destroyed
// with the component. Main thread only.
#include <memory>

#include "platform/uikit/Graphic.h"
#include "platform/uikit/Material.h"
#include "ui/shaderanims/ShaderAnimSupport.h"

namespace UIShaderFuncExtend::ShaderAnims {

class ImageWithUIFadeTail : public Platform::Image {
 public:
  ImageWithUIFadeTail();

  bool IsCreateMatInst = true;
  Platform::Vector4 _FadeTailCtrl{1, 1, 0, 0};
  int m_ShaderPropID_FadeTailCtrl;
  std::shared_ptr<Platform::Material> m_Mat;

  // The image's own result, kept in m_Mat.
  std::shared_ptr<Platform::Material> GetModifiedMaterial(std::shared_ptr<Platform::Material> baseMaterial) override;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  PropertyGuard m_guard;
  std::shared_ptr<Platform::Material> m_copy;
};

}  // namespace UIShaderFuncExtend::ShaderAnims
