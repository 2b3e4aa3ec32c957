#pragma once
// Masks: a Mask on a graphic's object clips the maskable graphics below it to that graphic, through the
// stencil: the mask's graphic renders with a variant of its material that writes its stencil bit, and
// every maskable graphic below renders with a variant that tests the bits of all the masks above it.
// No GPU: the variants are real materials with the stencil properties set, so what a component writes
// into "the material rendered under a mask" can be read back. Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/uikit/GraphicModifiers.h"
#include "platform/uikit/Material.h"

namespace Platform {

class Graphic;

class Mask : public Behaviour, public IMaterialModifier {
 public:
  // Off: the mask's own graphic writes the stencil but draws no colour.
  bool GetShowMaskGraphic() const { return m_showMaskGraphic; }
  void SetShowMaskGraphic(bool show);
  // The graphic on the mask's object, or null.
  Graphic* GetGraphic() const;
  // Enabled on an active object with an active graphic.
  bool MaskEnabled() const;
  // The stencil-writing variant for the mask's own graphic (the base when the mask is not enabled).
  std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> baseMaterial) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The mask's graphic and every maskable graphic below compute their materials again.
  void NotifyMaskables();
  bool m_showMaskGraphic = true;
  std::shared_ptr<Material> m_maskMaterial;
  std::weak_ptr<Material> m_maskBase;
  int m_maskKey = -1;
};

// The stencil variants of materials, shared while in use: asking again for the same base and settings
// gives the same material as long as someone still holds it. A variant is a copy of the base made when
// first asked for, with _Stencil, _StencilOp, _StencilComp, _StencilReadMask, _StencilWriteMask and
// _ColorMask set.
class StencilMaterial {
 public:
  // A base without those properties is handed back as it is (with a warning in the log); null gives null.
  static std::shared_ptr<Material> Add(const std::shared_ptr<Material>& baseMaterial, int stencilId, StencilOp op,
                                       CompareFunction compare, ColorWriteMask colorWriteMask, int readMask = 255,
                                       int writeMask = 255);
  // Variants still held by someone.
  static int LiveCount();
};

// Masks on the ancestors of `t` (not on t itself) that are enabled, up to and including the root canvas.
int MaskDepthAbove(const Transform* t);

}  // namespace Platform
