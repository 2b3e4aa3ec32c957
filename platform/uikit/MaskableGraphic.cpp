/*
 * Supplies the material and the mesh of graphics that masks can clip. The number of enabled masks
 * above selects a stencil test, whose variant is cached until the base or the depth changes.
 * Rebuild collects vertices from OnPopulateMesh, passes them through the mesh modifiers and hands
 * the result to the canvas renderer.
 */
#include "platform/engine/GameObject.h"
#include "platform/uikit/CanvasRenderer.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/VertexHelper.h"

namespace Platform {

void MaskableGraphic::SetMaskable(bool maskable) {
  if (maskable == m_maskable) return;
  m_maskable = maskable;
  SetMaterialDirty();
}

int MaskableGraphic::GetStencilDepth() const { return m_maskable ? MaskDepthAbove(GetTransform()) : 0; }

std::shared_ptr<Material> MaskableGraphic::GetModifiedMaterial(std::shared_ptr<Material> base) {
  const int depth = GetStencilDepth();
  // A mask on this object makes the stencil-writing variant itself, later in the modifier chain.
  Mask* own = GetComponent<Mask>();
  if (depth > 0 && base && !(own && own->MaskEnabled())) {
    if (m_maskMaterial && m_maskDepth == depth && m_maskBase.lock() == base) return m_maskMaterial;
    // One bit per mask above: depth 2 gives 3, the value that a mask at depth 1 leaves in the
    // stencil. Keep and a write mask of 0 mean the graphic only tests and never changes it.
    const int bits = (1 << depth) - 1;
    m_maskMaterial =
        StencilMaterial::Add(base, bits, StencilOp::Keep, CompareFunction::Equal, ColorWriteMask::All, bits, 0);
    m_maskBase = base;
    m_maskDepth = depth;
    return m_maskMaterial;
  }
  // Not masked any more: dropping the reference lets the shared variant expire.
  m_maskMaterial.reset();
  m_maskBase.reset();
  return base;
}

void MaskableGraphic::OnDisable() {
  Graphic::OnDisable();
  m_maskMaterial.reset();
  m_maskBase.reset();
}

// A single quad over the rect, with corners from bottom left round to bottom right and two
// triangles sharing the diagonal 0 to 2. Without a rect the mesh stays empty.
void MaskableGraphic::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  const Rect r = rt->GetRect();
  const Color32 c = ToColor32(GetColor());
  vh.AddVert({r.xMin(), r.yMin(), 0}, c, {0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, c, {0, 1});
  vh.AddVert({r.xMax(), r.yMax(), 0}, c, {1, 1});
  vh.AddVert({r.xMax(), r.yMin(), 0}, c, {1, 0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

void MaskableGraphic::Rebuild() {
  // Scratch geometry shared by every rebuild (main thread only), so a steady rebuild allocates nothing.
  static VertexHelper vh;
  static Mesh mesh;
  // The helper still holds the last graphic's vertices, and an override of OnPopulateMesh might
  // not clear it.
  vh.Clear();
  OnPopulateMesh(vh);
  const auto& components = GetGameObject()->Components();
  // Modifiers run in component order, each working on what the one before left.
  for (size_t i = 0; i < components.size(); ++i) {
    if (auto* modifier = dynamic_cast<IMeshModifier*>(components[i].get())) modifier->ModifyMesh(vh);
  }
  vh.FillMesh(mesh);
  if (CanvasRenderer* cr = GetCanvasRenderer()) cr->SetMesh(mesh);
}

}  // namespace Platform
