/*
 * Looks up four fog property ids on construction and writes the four matching fields to a
 * material. LateUpdate passes the material cached by Awake to UpdateSingleMaterialProperties,
 * which does the writing for whatever material it is given.
 */
#include "ui/shaderanims/SAPUIWithFog.h"

namespace UIShaderFuncExtend::ShaderAnims {

using Platform::Shader;

SAPUIWithFog::SAPUIWithFog()
    : m_ShaderPropID_FogTex_ST(Shader::PropertyToID("_FogTex_ST")),
      m_ShaderPropID_FogDensityScale(Shader::PropertyToID("_FogDensityScale")),
      m_ShaderPropID_FogColor(Shader::PropertyToID("_FogColor")),
      m_ShaderPropID_FogMaskTex_ST(Shader::PropertyToID("_FogMaskTex_ST")) {}

void SAPUIWithFog::Awake() { m_Mat = ImageMaterial(*this); }

void SAPUIWithFog::LateUpdate() { UpdateSingleMaterialProperties(m_Mat); }

// A null material is ignored, which covers an image material that Awake could not get.
void SAPUIWithFog::UpdateSingleMaterialProperties(const std::shared_ptr<Platform::Material>& mat) {
  if (!mat) return;
  static const char* const kNames[] = {"_FogTex_ST", "_FogDensityScale", "_FogColor", "_FogMaskTex_ST"};
  // Entry i must belong to the name at i in kNames; a new property needs an entry in both, a
  // higher count and its own setter call.
  const int ids[] = {m_ShaderPropID_FogTex_ST, m_ShaderPropID_FogDensityScale, m_ShaderPropID_FogColor,
                     m_ShaderPropID_FogMaskTex_ST};
  if (!m_guard.Allows(*this, *mat, ids, kNames, 4)) return;
  mat->SetVector(m_ShaderPropID_FogTex_ST, _FogTex_ST);
  mat->SetFloat(m_ShaderPropID_FogDensityScale, _FogDensityScale);
  mat->SetColor(m_ShaderPropID_FogColor, _FogColor);
  mat->SetVector(m_ShaderPropID_FogMaskTex_ST, _FogMaskTex_ST);
}

}  // namespace UIShaderFuncExtend::ShaderAnims
