/*
 * Writes up to five dissolve properties, each behind its own use flag, to the image's material.
 * Awake caches that material, but in mask mode LateUpdate replaces the cached one before writing.
 * The flags are also packed into a bit mask for the guard.
 */
#include "ui/shaderanims/SAPSoftDissolve.h"

#include "platform/uikit/Graphic.h"

namespace UIShaderFuncExtend::ShaderAnims {

using Platform::Shader;

SAPSoftDissolve::SAPSoftDissolve()
    : m_ShaderPropID_DissolveFactor(Shader::PropertyToID("_DissolveFactor")),
      m_ShaderPropID_NoiseSpeed(Shader::PropertyToID("_NoiseSpeed")),
      m_ShaderPropID_Width(Shader::PropertyToID("_Width")),
      m_ShaderPropID_softness(Shader::PropertyToID("_softness")),
      m_ShaderPropID_EageColor(Shader::PropertyToID("_EageColor")) {}

void SAPSoftDissolve::Awake() { m_Mat = ImageMaterial(*this); }

void SAPSoftDissolve::LateUpdate() {
  if (m_IsUse_Mask) {
    Platform::Image* image = GetComponent<Platform::Image>();
    // Without an image the cached material is dropped too, and the null check below ends the
    // frame's work.
    m_Mat = image ? image->GetModifiedMaterial(image->GetMaterial()) : nullptr;
  }
  if (!m_Mat) return;
  static const char* const kNames[] = {"_DissolveFactor", "_NoiseSpeed", "_Width", "_softness", "_EageColor"};
  const int ids[] = {m_ShaderPropID_DissolveFactor, m_ShaderPropID_NoiseSpeed, m_ShaderPropID_Width,
                     m_ShaderPropID_softness, m_ShaderPropID_EageColor};
  // Bit i stands for entry i of ids and kNames, so all three must keep the same order; width and
  // softness alone give 4 | 8 = 12.
  const uint32_t mask = (m_IsUse_DissolveFactor ? 1u : 0u) | (m_IsUse_NoiseSpeed ? 2u : 0u) | (m_IsUse_Width ? 4u : 0u) |
                        (m_IsUse_softness ? 8u : 0u) | (m_IsUse_EageColor ? 16u : 0u);
  // With no flag set the guard is not even asked.
  if (mask == 0 || !m_guard.Allows(*this, *m_Mat, ids, kNames, 5, mask)) return;
  if (m_IsUse_DissolveFactor) m_Mat->SetFloat(m_ShaderPropID_DissolveFactor, _DissolveFactor);
  if (m_IsUse_NoiseSpeed) m_Mat->SetVector(m_ShaderPropID_NoiseSpeed, _NoiseSpeed);
  if (m_IsUse_Width) m_Mat->SetFloat(m_ShaderPropID_Width, _Width);
  if (m_IsUse_softness) m_Mat->SetFloat(m_ShaderPropID_softness, _softness);
  if (m_IsUse_EageColor) m_Mat->SetColor(m_ShaderPropID_EageColor, _EageColor);
}

}  // namespace UIShaderFuncExtend::ShaderAnims
