/*
 * Looks up two shader property ids on construction; each LateUpdate then writes both vectors to
 * the material cached by Awake, provided there is one and the guard agrees.
 */
#include "ui/shaderanims/SAPFlowLight.h"

namespace UIShaderFuncExtend::ShaderAnims {

SAPFlowLight::SAPFlowLight()
    : m_ShaderPropID_UVFlowTex_ST(Platform::Shader::PropertyToID("_UVFlowTex_ST")),
      m_ShaderPropID_UVFlowCtrl(Platform::Shader::PropertyToID("_UVFlowCtrl")) {}

void SAPFlowLight::Awake() { m_Mat = ImageMaterial(*this); }

void SAPFlowLight::LateUpdate() {
  if (!m_Mat) return;
  static const char* const kNames[] = {"_UVFlowTex_ST", "_UVFlowCtrl"};
  // Same order as kNames, with the count 2 covering both arrays.
  const int ids[] = {m_ShaderPropID_UVFlowTex_ST, m_ShaderPropID_UVFlowCtrl};
  if (!m_guard.Allows(*this, *m_Mat, ids, kNames, 2)) return;
  m_Mat->SetVector(m_ShaderPropID_UVFlowTex_ST, _UVFlowTex_ST);
  m_Mat->SetVector(m_ShaderPropID_UVFlowCtrl, _UVFlowCtrl);
}

}  // namespace UIShaderFuncExtend::ShaderAnims
