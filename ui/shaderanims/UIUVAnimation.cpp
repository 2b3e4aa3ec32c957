/*
 * Overrides the main texture scale and offset of a material each frame and, on destruction, puts
 * back the values captured in Awake; both writes pass the same guard, so a material without the
 * property is left alone.
 */
#include "ui/shaderanims/UIUVAnimation.h"

using Platform::Material;

void UIUVAnimation::Awake() {
  m_Material = UIShaderFuncExtend::ShaderAnims::ImageMaterial(*this);
  if (!m_Material) return;
  m_Inittiling = m_Material->GetMainTextureScale();
  m_InitOffset = m_Material->GetMainTextureOffset();
}

bool UIUVAnimation::Usable() {
  if (!m_Material) return false;
  static const char* const kNames[] = {"_MainTex"};
  const int id = Material::MainTexId();
  // The address of the single id serves as a one-entry array.
  return m_guard.Allows(*this, *m_Material, &id, kNames, 1);
}

void UIUVAnimation::Update() {
  if (!Usable()) return;
  m_Material->SetMainTextureScale(tiling);
  m_Material->SetMainTextureOffset(offset);
}

void UIUVAnimation::OnDestroy() {
  if (!Usable()) return;
  m_Material->SetMainTextureScale(m_Inittiling);
  m_Material->SetMainTextureOffset(m_InitOffset);
}
