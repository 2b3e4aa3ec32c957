/*
 * Resolves three shader property ids at construction, caches the image's material in Awake, and in
 * LateUpdate writes the fields into it once the guard finds all three properties present.
 */
#include "ui/shaderanims/SAPUVNoise.h"

namespace UIShaderFuncExtend::ShaderAnims {

using Platform::Shader;

SAPUVNoise::SAPUVNoise()
    : m_ShaderPropID_UVnoiseCtrl(Shader::PropertyToID("_UVnoiseCtrl")),
      m_ShaderPropID_UVnoiseMaskTex_ST(Shader::PropertyToID("_UVnoiseMaskTex_ST")),
      m_ShaderPropID_WSOffsetValue(Shader::PropertyToID("_WSOffsetValue")) {}

void SAPUVNoise::Awake() { m_Mat = ImageMaterial(*this); }

void SAPUVNoise::LateUpdate() {
  if (!m_Mat) return;
  static const char* const kNames[] = {"_UVnoiseCtrl", "_UVnoiseMaskTex_ST", "_WSOffsetValue"};
  // ids and kNames must keep the same order, since the guard pairs ids[i] with kNames[i] when it
  // logs a missing property.
  const int ids[] = {m_ShaderPropID_UVnoiseCtrl, m_ShaderPropID_UVnoiseMaskTex_ST, m_ShaderPropID_WSOffsetValue};
  if (!m_guard.Allows(*this, *m_Mat, ids, kNames, 3)) return;
  m_Mat->SetVector(m_ShaderPropID_UVnoiseCtrl, _UVnoiseCtrl);
  m_Mat->SetVector(m_ShaderPropID_UVnoiseMaskTex_ST, _UVnoiseMaskTex_ST);
  m_Mat->SetVector(m_ShaderPropID_WSOffsetValue, _WSOffsetValue);
}

}  // namespace UIShaderFuncExtend::ShaderAnims
