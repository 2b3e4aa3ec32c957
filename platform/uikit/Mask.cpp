/*
 * Works out how deeply a mask is nested and turns that depth into stencil settings, one bit per
 * level. Mask asks StencilMaterial for a variant and keeps the strong reference, while the shared
 * table holds weak ones, so a variant goes away with its last user. Changes that affect masking
 * mark the graphics dirty or have them recalculate; the material itself is made when
 * GetModifiedMaterial is next called.
 */
#include "platform/uikit/Mask.h"

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Graphic.h"

namespace Platform {
namespace {

// One row of the shared table. Both pointers are weak, so the table keeps neither the base nor the
// variant alive; the numbers are the rest of the key.
struct Variant {
  std::weak_ptr<Material> base;
  int stencilId, op, compare, colorMask, readMask, writeMask;
  std::weak_ptr<Material> material;
};
std::vector<Variant>& Variants() {
  static std::vector<Variant> variants;  // main thread only
  return variants;
}

// The order must match `values` in StencilMaterial::Add, which pairs the two by index. Looking ids
// up during static initialisation works because the name table is created on first use.
const int kStencilIds[] = {Shader::PropertyToID("_Stencil"),          Shader::PropertyToID("_StencilOp"),
                           Shader::PropertyToID("_StencilComp"),      Shader::PropertyToID("_StencilReadMask"),
                           Shader::PropertyToID("_StencilWriteMask"), Shader::PropertyToID("_ColorMask")};

}  // namespace

std::shared_ptr<Material> StencilMaterial::Add(const std::shared_ptr<Material>& base, int stencilId, StencilOp op,
                                               CompareFunction compare, ColorWriteMask colorWriteMask, int readMask,
                                               int writeMask) {
  if (!base) return nullptr;
  for (int id : kStencilIds) {
    if (!base->HasProperty(id)) {
      Log::Warning("[StencilMaterial] material '" + base->GetName() + "' has no " + Shader::PropertyName(id) +
                   " property; it is used without masking");
      return base;
    }
  }
  auto& variants = Variants();
  // A row is useless once either side is gone: without its base no request can match it. Clearing
  // first also keeps the search short.
  std::erase_if(variants, [](const Variant& v) { return v.material.expired() || v.base.expired(); });
  const int o = static_cast<int>(op), c = static_cast<int>(compare), m = static_cast<int>(colorWriteMask);
  for (const Variant& v : variants) {
    if (v.base.lock() == base && v.stencilId == stencilId && v.op == o && v.compare == c && v.colorMask == m &&
        v.readMask == readMask && v.writeMask == writeMask)
      return v.material.lock();
  }
  auto variant = std::make_shared<Material>(*base);
  variant->SetName("Stencil Id:" + std::to_string(stencilId) + ", Op:" + std::to_string(o) + ", Comp:" +
                   std::to_string(c) + ", WriteMask:" + std::to_string(writeMask) + ", ReadMask:" +
                   std::to_string(readMask) + ", ColorMask:" + std::to_string(m) + " (" + base->GetName() + ")");
  const float values[] = {static_cast<float>(stencilId), static_cast<float>(o), static_cast<float>(c),
                          static_cast<float>(readMask),  static_cast<float>(writeMask), static_cast<float>(m)};
  // Written to the copy only, so the base keeps its own stencil settings.
  for (size_t i = 0; i < std::size(kStencilIds); ++i) variant->SetFloat(kStencilIds[i], values[i]);
  // Only a weak reference is stored; the returned pointer is what keeps the variant alive.
  variants.push_back({base, stencilId, o, c, m, readMask, writeMask, variant});
  return variant;
}

int StencilMaterial::LiveCount() {
  int n = 0;
  for (const Variant& v : Variants()) n += v.material.expired() ? 0 : 1;
  return n;
}

int MaskDepthAbove(const Transform* t) {
  if (!t) return 0;
  int depth = 0;
  // The mask is counted before the canvas check, so one on the root canvas's own object still
  // counts. A nested canvas does not end the walk.
  for (const Transform* p = t->GetParent(); p; p = p->GetParent()) {
    if (Mask* mask = p->GetComponent<Mask>(); mask && mask->MaskEnabled()) ++depth;
    if (Canvas* canvas = p->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) break;
  }
  return depth;
}

void Mask::SetShowMaskGraphic(bool show) {
  if (show == m_showMaskGraphic) return;
  m_showMaskGraphic = show;
  if (Graphic* g = GetGraphic()) g->SetMaterialDirty();
}

Graphic* Mask::GetGraphic() const { return GetComponent<Graphic>(); }

bool Mask::MaskEnabled() const {
  if (!IsActiveAndEnabled()) return false;
  Graphic* g = GetGraphic();
  return g && g->IsActiveAndEnabled();
}

std::shared_ptr<Material> Mask::GetModifiedMaterial(std::shared_ptr<Material> base) {
  if (!MaskEnabled() || !base) return base;
  const int depth = MaskDepthAbove(GetTransform());
  // Depths 0 to 7 use bits 1 to 128, which fill the 8 bits of the stencil; depth 8 would need 256.
  if (depth >= 8) {
    Log::Warning("[Mask] " + Describe() + ": more than 8 nested masks; this one does not clip");
    return base;
  }
  // Depth and visibility in one number: depth 2 gives 5 when the graphic shows and 4 when it is
  // hidden.
  const int key = depth * 2 + (m_showMaskGraphic ? 1 : 0);
  // If Add handed the base back, that is cached too, so its warning is not logged again for an
  // unchanged base and key.
  if (m_maskMaterial && m_maskKey == key && m_maskBase.lock() == base) return m_maskMaterial;
  const int bit = 1 << depth;
  const ColorWriteMask colour = m_showMaskGraphic ? ColorWriteMask::All : ColorWriteMask::None;
  // At depth 0 there is nothing to test, so 1 is written unconditionally. Deeper, the bits of the
  // masks above must be set first: at depth 2 the bit is 4, the read mask 3 and the value written
  // 7, so pixels holding 3 become 7 and others stay as they are.
  if (depth == 0)
    m_maskMaterial = StencilMaterial::Add(base, 1, StencilOp::Replace, CompareFunction::Always, colour);
  else
    m_maskMaterial = StencilMaterial::Add(base, bit | (bit - 1), StencilOp::Replace, CompareFunction::Equal, colour,
                                          bit - 1, bit | (bit - 1));
  m_maskBase = base;
  m_maskKey = key;
  return m_maskMaterial;
}

void Mask::OnEnable() { NotifyMaskables(); }

// The variant is let go before the graphics are told, so this mask no longer holds it when they
// ask for materials again. The key can stay, since it counts only together with a material.
void Mask::OnDisable() {
  m_maskMaterial.reset();
  m_maskBase.reset();
  NotifyMaskables();
}

void Mask::NotifyMaskables() {
  if (Graphic* g = GetGraphic()) g->SetMaterialDirty();
  for (MaskableGraphic* child : GetGameObject()->GetComponentsInChildren<MaskableGraphic>(true)) child->RecalculateMasking();
}

}  // namespace Platform
