#pragma once
// Graphics: what a canvas draws and what pointer raycasts hit. Main thread only.
//
// A graphic takes part while it is enabled on an active object under a canvas. Changing what it shows
// marks it dirty; the UI rebuild phase rebuilds dirty graphics (Rebuild), at most once a frame, and a
// rebuild can be forced at any time. A raycast hits a graphic whose raycastTarget is set, whose canvas
// groups let raycasts through and whose rect contains the screen point.
//
// Materials: a graphic renders with its material (the one assigned, else its default material), passed
// through the material modifiers of its object (GraphicModifiers.h): the material for rendering. A
// material change marks the material dirty; the rebuild then pushes the material for rendering to the
// object's canvas renderer, which every graphic adds to its object when it is created.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/GraphicModifiers.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

class Canvas;
class CanvasRenderer;
class Material;
class VertexHelper;

class Graphic : public Behaviour, public RectTransformListener {
 public:
  bool raycastTarget = true;

  Color GetColor() const { return m_color; }
  void SetColor(Color c);

  RectTransform* GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }
  // The nearest enabled canvas at or above this object; null when there is none.
  Canvas* GetCanvas() const;

  // Whether `screenPoint` hits this graphic (its rect, by default).
  virtual bool Raycast(Vector2 screenPoint) const;

  // The assigned material, or the default material when none is assigned (or it was destroyed).
  std::shared_ptr<Material> GetMaterial() const;
  void SetMaterial(std::shared_ptr<Material> material);
  // The material used when none is assigned: the toolkit's default UI material.
  virtual std::shared_ptr<Material> GetDefaultMaterial() const;
  static const std::shared_ptr<Material>& DefaultGraphicMaterial();
  // GetMaterial() passed through the object's material modifiers in component order.
  std::shared_ptr<Material> GetMaterialForRendering() const;
  // The texture the material's _MainTex is drawn with (none by default).
  virtual std::shared_ptr<Texture2D> GetMainTexture() const { return nullptr; }
  CanvasRenderer* GetCanvasRenderer() const;

  void SetVerticesDirty();
  void SetLayoutDirty();
  void SetMaterialDirty();
  void SetAllDirty();
  bool IsVerticesDirty() const { return m_dirty; }
  bool IsMaterialDirty() const { return m_materialDirty; }
  // Rebuilds now what is dirty (geometry, then material); the UI rebuild phase calls it.
  void RebuildIfDirty();

  void OnRectTransformDimensionsChange() override;

 protected:
  Graphic();
  void OnEnable() override;
  void OnDisable() override;
  // Regenerates what the graphic shows; called with the dirty flag already cleared.
  virtual void Rebuild() {}
  // Pushes the material for rendering (and the main texture) to the canvas renderer.
  virtual void UpdateMaterial();
  void ClearVerticesDirty() { m_dirty = false; }

 private:
  friend class UiRuntime;
  void Queue();
  Color m_color = Color::White();
  std::shared_ptr<Material> m_material;
  bool m_dirty = true;
  bool m_materialDirty = true;
  bool m_queued = false;  // in the runtime's dirty list
};

// A graphic that masks clip (Mask.h) and that builds its geometry through a vertex helper: the quad of
// its rect by default (OnPopulateMesh), edited by the object's mesh modifiers. Under an active mask its
// material modifier step gives the masked (stencil-testing) variant of the material it is handed.
class MaskableGraphic : public Graphic, public IMaterialModifier {
 public:
  bool GetMaskable() const { return m_maskable; }
  void SetMaskable(bool maskable);
  // Under a mask (and maskable): the stencil variant of baseMaterial for the number of masks above;
  // otherwise baseMaterial. The variant stays the same object while the base and the depth do.
  std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> baseMaterial) override;
  // Masks above that clip this graphic (active masks on its ancestors).
  int GetStencilDepth() const;
  // A mask above was added, removed, enabled or disabled: the material is computed again.
  void RecalculateMasking() { SetMaterialDirty(); }

 protected:
  MaskableGraphic() = default;
  void OnDisable() override;
  void Rebuild() override;
  // Fills vh with the graphic's own geometry: one quad over its rect in its colour.
  virtual void OnPopulateMesh(VertexHelper& vh);

 private:
  bool m_maskable = true;
  std::shared_ptr<Material> m_maskMaterial;  // the variant handed out, with what it was made from
  std::weak_ptr<Material> m_maskBase;
  int m_maskDepth = 0;
};

// An image source: a name and a size in pixels, and the texture whose pixels it shows (none: the image
// draws its colour alone).
class Sprite {
 public:
  Sprite(std::string name, float width, float height) : m_name(std::move(name)), m_width(width), m_height(height) {}
  // A sprite showing the whole texture, sized to it.
  Sprite(std::string name, std::shared_ptr<Texture2D> texture);
  const std::string& GetName() const { return m_name; }
  float GetWidth() const { return m_width; }
  float GetHeight() const { return m_height; }
  const std::shared_ptr<Texture2D>& GetTexture() const { return m_texture; }

 private:
  std::string m_name;
  float m_width, m_height;
  std::shared_ptr<Texture2D> m_texture;
};

class Image : public MaskableGraphic {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  // A sprite shown instead of the sprite while set (the sprite itself is kept).
  const std::shared_ptr<Sprite>& GetOverrideSprite() const { return m_overrideSprite; }
  void SetOverrideSprite(std::shared_ptr<Sprite> sprite);
  // The override sprite when set, else the sprite.
  const std::shared_ptr<Sprite>& GetActiveSprite() const { return m_overrideSprite ? m_overrideSprite : m_sprite; }
  // Sizes the rect to the active sprite's pixel size (no sprite: nothing).
  void SetNativeSize();
  // The active sprite's texture.
  std::shared_ptr<Texture2D> GetMainTexture() const override;

 private:
  std::shared_ptr<Sprite> m_sprite;
  std::shared_ptr<Sprite> m_overrideSprite;
};

}  // namespace Platform
