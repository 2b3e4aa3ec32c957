/*
 * Stores what a graphic pushed for drawing, with material slots that grow on demand and tolerate
 * indexes out of range.
 */
#include "platform/uikit/CanvasRenderer.h"

#include "platform/uikit/Material.h"

namespace Platform {

void CanvasRenderer::SetMaterialCount(int count) { m_materials.resize(count > 0 ? count : 0); }

void CanvasRenderer::SetMaterial(std::shared_ptr<Material> material, int index) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= m_materials.size()) m_materials.resize(index + 1);
  m_materials[index] = std::move(material);
}

std::shared_ptr<Material> CanvasRenderer::GetMaterial(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_materials.size()) return nullptr;
  return m_materials[index];
}

// The texture goes as well, while the colour and the cull flag keep their values.
void CanvasRenderer::Clear() {
  m_materials.clear();
  m_texture.reset();
  m_mesh.Clear();
}

}  // namespace Platform
