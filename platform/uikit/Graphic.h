#pragma once
// Graphics: what a canvas draws and what pointer raycasts hit. Main thread only.
//
// A graphic takes part while it is enabled on an active object under a canvas. Changing what it shows
// marks it dirty; the UI rebuild phase rebuilds dirty graphics (Rebuild), at most once a frame, and a
// rebuild can be forced at any time. A raycast hits a graphic whose raycastTarget is set, whose canvas
// groups let raycasts through and whose rect contains the screen point.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

class Canvas;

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

  void SetVerticesDirty();
  void SetLayoutDirty();
  void SetAllDirty();
  bool IsVerticesDirty() const { return m_dirty; }
  // Rebuilds now if dirty; the UI rebuild phase calls it.
  void RebuildIfDirty();

  void OnRectTransformDimensionsChange() override;

 protected:
  Graphic() = default;
  void OnEnable() override;
  void OnDisable() override;
  // Regenerates what the graphic shows; called with the dirty flag already cleared.
  virtual void Rebuild() {}
  void ClearVerticesDirty() { m_dirty = false; }

 private:
  friend class UiRuntime;
  Color m_color = Color::White();
  bool m_dirty = true;
  bool m_queued = false;  // in the runtime's dirty list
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

class Image : public Graphic {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  // Sizes the rect to the sprite's pixel size (no sprite: nothing).
  void SetNativeSize();

 private:
  std::shared_ptr<Sprite> m_sprite;
};

}  // namespace Platform
