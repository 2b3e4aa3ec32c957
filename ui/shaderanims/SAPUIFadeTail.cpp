/*
 * Writes one vector to the image's material each frame, by default through a private copy. Awake
 * caches the material, Start swaps in the copy, and OnDestroy undoes the swap.
 */
#include "ui/shaderanims/SAPUIFadeTail.h"

#include "platform/uikit/Graphic.h"

namespace UIShaderFuncExtend::ShaderAnims {

namespace {
const char* const kNames[] = {"_FadeTailCtrl"};
}

SAPUIFadeTail::SAPUIFadeTail() : m_ShaderPropID_FadeTailCtrl(Platform::Shader::PropertyToID("_FadeTailCtrl")) {}

void SAPUIFadeTail::Awake() { m_Mat = ImageMaterial(*this); }

void SAPUIFadeTail::Start() {
  // An existing copy ends the step, so a repeated call cannot copy the copy and lose the original.
  if (!IsCreateMatInst || !m_Mat || m_copy) return;
  Platform::Image* image = GetComponent<Platform::Image>();
  if (!image) return;
  m_original = m_Mat;
  m_copy = std::make_shared<Platform::Material>(*m_Mat);
  image->SetMaterial(m_copy);
  m_Mat = m_copy;
}

void SAPUIFadeTail::LateUpdate() {
  if (!m_Mat) return;
  if (!m_guard.Allows(*this, *m_Mat, &m_ShaderPropID_FadeTailCtrl, kNames, 1)) return;
  m_Mat->SetVector(m_ShaderPropID_FadeTailCtrl, FadeTailCtrl);
}

void SAPUIFadeTail::OnDestroy() {
  if (!m_copy) return;
  Platform::Image* image = GetComponent<Platform::Image>();
  // Decided before the copy is destroyed; an image that was given another material in the meantime
  // keeps it.
  const bool imageHoldsCopy = image && !image->IsBeingDestroyed() && image->GetMaterial() == m_copy;
  Platform::Material::Destroy(m_copy.get());
  // An image that stays gets back the material it had before the copy.
  if (imageHoldsCopy) image->SetMaterial(m_original == image->GetDefaultMaterial() ? nullptr : m_original);
  m_copy.reset();
  m_original.reset();
  m_Mat.reset();
}

}  // namespace UIShaderFuncExtend::ShaderAnims
