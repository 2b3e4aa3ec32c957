/*
 * Writes _FadeTailCtrl into m_Mat late in each frame, while other steps decide which material that
 * is. Awake takes the image's material, Start may swap in a private copy, and GetModifiedMaterial
 * then moves m_Mat to whatever the image is rendered with. Only the copy is owned and destroyed
 * here.
 */
#include "ui/shaderanims/ImageWithUIFadeTail.h"

namespace UIShaderFuncExtend::ShaderAnims {

namespace {
const char* const kNames[] = {"_FadeTailCtrl"};
}

ImageWithUIFadeTail::ImageWithUIFadeTail()
    : m_ShaderPropID_FadeTailCtrl(Platform::Shader::PropertyToID("_FadeTailCtrl")) {}

void ImageWithUIFadeTail::Awake() {
  Image::Awake();
  m_Mat = GetMaterial();
}

void ImageWithUIFadeTail::Start() {
  Image::Start();
  // A copy that already exists is kept, so a second call cannot replace it and leave the first
  // undestroyed.
  if (!IsCreateMatInst || !m_Mat || m_copy) return;
  m_copy = std::make_shared<Platform::Material>(*m_Mat);
  SetMaterial(m_copy);
  m_Mat = m_copy;
}

std::shared_ptr<Platform::Material> ImageWithUIFadeTail::GetModifiedMaterial(
    std::shared_ptr<Platform::Material> baseMaterial) {
  std::shared_ptr<Platform::Material> result = Image::GetModifiedMaterial(std::move(baseMaterial));
  m_Mat = result;
  return result;
}

void ImageWithUIFadeTail::LateUpdate() {
  if (!m_Mat) return;
  // The guard decides whether this material may be written; a refusal skips the frame.
  if (!m_guard.Allows(*this, *m_Mat, &m_ShaderPropID_FadeTailCtrl, kNames, 1)) return;
  m_Mat->SetVector(m_ShaderPropID_FadeTailCtrl, _FadeTailCtrl);
}

void ImageWithUIFadeTail::OnDestroy() {
  Image::OnDestroy();
  if (m_copy) Platform::Material::Destroy(m_copy.get());
  m_copy.reset();
  m_Mat.reset();
}

}  // namespace UIShaderFuncExtend::ShaderAnims
