#pragma once
// What a canvas draws for one UI object: the materials and the mesh its graphic pushed, a colour and a
// cull flag. Every graphic's object has one (added with the graphic). No GPU: what was pushed is kept
// and can be read back. Main thread only.
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/uikit/UiMath.h"
#include "platform/uikit/VertexHelper.h"

namespace Platform {

class Material;
class Texture2D;

class CanvasRenderer : public Component {
 public:
  int GetMaterialCount() const { return static_cast<int>(m_materials.size()); }
  // Grows with null entries or shrinks.
  void SetMaterialCount(int count);
  // Index beyond the count grows the list. A negative index is ignored.
  void SetMaterial(std::shared_ptr<Material> material, int index = 0);
  // Null for an index out of range.
  std::shared_ptr<Material> GetMaterial(int index = 0) const;
  void SetTexture(std::shared_ptr<Texture2D> texture) { m_texture = std::move(texture); }
  const std::shared_ptr<Texture2D>& GetTexture() const { return m_texture; }

  void SetMesh(const Mesh& mesh) { m_mesh = mesh; }
  const Mesh& GetMesh() const { return m_mesh; }
  // Drops the mesh and the materials.
  void Clear();

  Color GetColor() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  float GetAlpha() const { return m_color.a; }
  void SetAlpha(float a) { m_color.a = a; }
  bool GetCull() const { return m_cull; }
  void SetCull(bool cull) { m_cull = cull; }

 private:
  std::vector<std::shared_ptr<Material>> m_materials;
  std::shared_ptr<Texture2D> m_texture;
  Mesh m_mesh;
  Color m_color = Color::White();
  bool m_cull = false;
};

}  // namespace Platform
