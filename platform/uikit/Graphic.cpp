#include "platform/uikit/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Layout.h"
#include "platform/uikit/UiRuntime.h"

namespace Platform {

void Graphic::SetColor(Color c) {
  if (c == m_color) return;
  m_color = c;
  SetVerticesDirty();
}

Canvas* Graphic::GetCanvas() const {
  for (GameObject* go = GetGameObject(); go; go = go->ParentObject()) {
    if (Canvas* c = go->GetComponent<Canvas>(); c && c->GetEnabled()) return c;
  }
  return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(GetRectTransform(), screenPoint);
}

void Graphic::SetVerticesDirty() {
  m_dirty = true;
  if (!m_queued && IsActiveAndEnabled()) {
    if (UiRuntime* ui = UiRuntime::Find()) ui->MarkGraphicDirty(this);
  }
}

void Graphic::SetLayoutDirty() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }

void Graphic::SetAllDirty() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Graphic::RebuildIfDirty() {
  if (!m_dirty) return;
  m_dirty = false;
  Rebuild();
}

void Graphic::OnRectTransformDimensionsChange() { SetVerticesDirty(); }

void Graphic::OnEnable() {
  if (UiRuntime* ui = UiRuntime::Get()) ui->RegisterGraphic(this);
  SetAllDirty();
}

void Graphic::OnDisable() {
  if (UiRuntime* ui = UiRuntime::Find()) ui->UnregisterGraphic(this);
  SetLayoutDirty();
}

Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture)
    : m_name(std::move(name)),
      m_width(texture ? static_cast<float>(texture->GetWidth()) : 0),
      m_height(texture ? static_cast<float>(texture->GetHeight()) : 0),
      m_texture(std::move(texture)) {}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == m_sprite) return;
  m_sprite = std::move(sprite);
  SetAllDirty();
}

void Image::SetNativeSize() {
  if (!m_sprite) return;
  if (RectTransform* rt = GetRectTransform()) rt->SetSizeDelta({m_sprite->GetWidth(), m_sprite->GetHeight()});
}

}  // namespace Platform
