/*
 * Empties one shared property block into materials. Both update methods create the block on first
 * use, let Copy write its non-zero values, and clear it once Copy reports success, so a set of
 * values is delivered in one pass.
 */
#include "ui/shaderanims/SAPMixAnim.h"

namespace UIShaderFuncExtend::ShaderAnims {

using Platform::ShaderPropertyType;

// The id is read from the member, since name_ has already been moved from; this relies on name
// being declared before id.
SAPMixAnim::AnimatableProperty::AnimatableProperty(std::string name_, ShaderPropertyType type_)
    : name(std::move(name_)), type(type_), id(Platform::Shader::PropertyToID(name)) {}

void SAPMixAnim::Awake() { m_SelfcanvasRenderer = GetComponent<Platform::CanvasRenderer>(); }

void SAPMixAnim::LateUpdate() { UpdateAllMaterialProperties(); }

bool SAPMixAnim::Copy(Platform::Material& mat) const {
  if (!m_Mpb || m_Mpb->IsEmpty()) return false;
  for (const AnimatableProperty& p : m_AnimatableProperties) {
    if (!mat.HasProperty(p.id)) continue;
    switch (p.type) {
      case ShaderPropertyType::Color:
        // Zero counts as "not set" for every kind, so a material last given 0.5 keeps 0.5 when the
        // block holds 0.
        if (Platform::Color c = m_Mpb->GetColor(p.id); !(c == Platform::Color{})) mat.SetColor(p.id, c);
        break;
      case ShaderPropertyType::Vector:
        if (Platform::Vector4 v = m_Mpb->GetVector(p.id); !(v == Platform::Vector4{})) mat.SetVector(p.id, v);
        break;
      case ShaderPropertyType::Float:
      case ShaderPropertyType::Range:
        if (float f = m_Mpb->GetFloat(p.id); f != 0) mat.SetFloat(p.id, f);
        break;
      case ShaderPropertyType::Texture:
        if (auto t = m_Mpb->GetTexture(p.id)) mat.SetTexture(p.id, std::move(t));
        break;
    }
  }
  // True for any non-empty block, even if this material has none of the listed properties; the
  // caller then clears the block.
  return true;
}

void SAPMixAnim::UpdateAllMaterialProperties() {
  if (m_AnimatableProperties.empty() || !m_SelfcanvasRenderer) return;
  if (!m_Mpb) m_Mpb = std::make_shared<Platform::MaterialPropertyBlock>();
  bool copied = false;
  for (const auto& mat : m_Materials)
    if (mat) copied |= Copy(*mat);
  // Cleared once every material had its turn, so each listed material gets the values.
  if (copied) m_Mpb->Clear();
}

void SAPMixAnim::UpdateSingleMaterialProperties(Platform::CanvasRenderer* r,
                                                const std::shared_ptr<Platform::Material>& mat) {
  (void)r;
  if (m_AnimatableProperties.empty() || !m_SelfcanvasRenderer || !mat) return;
  if (!m_Mpb) m_Mpb = std::make_shared<Platform::MaterialPropertyBlock>();
  // The values reach this material alone: a later full pass finds the block empty unless it was
  // refilled.
  if (Copy(*mat)) m_Mpb->Clear();
}

}  // namespace UIShaderFuncExtend::ShaderAnims
