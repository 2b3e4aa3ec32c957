/*
 * Records changes to a graphic as dirty flags and turns them into canvas renderer state later.
 * Setters store the new value, raise a flag and call Queue, which hands an active graphic to the
 * UI runtime; RebuildIfDirty then clears the flags and regenerates the geometry before it pushes
 * the material. The material is worked out afresh at that push: the assigned or default one goes
 * through the object's modifiers. Enabling registers the graphic and marks everything dirty, which
 * picks up changes made while it was inactive.
 */
#include "platform/uikit/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasRenderer.h"
#include "platform/uikit/Layout.h"
#include "platform/uikit/Material.h"
#include "platform/uikit/UiRuntime.h"

namespace Platform {

// Every graphic draws through a canvas renderer on its object, as the toolkit requires.
Graphic::Graphic() {
  if (GameObject* go = GetGameObject(); go && !go->GetComponent<CanvasRenderer>()) go->AddComponent<CanvasRenderer>();
}

CanvasRenderer* Graphic::GetCanvasRenderer() const { return GetComponent<CanvasRenderer>(); }

// One material, built on the first call and shared by the graphics that fall back to it, so a
// property changed on it shows in all of them.
const std::shared_ptr<Material>& Graphic::DefaultGraphicMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>(Shader::Find("UI/Default"));
    m->SetName("Default UI Material");
    return m;
  }();
  return material;
}

std::shared_ptr<Material> Graphic::GetDefaultMaterial() const { return DefaultGraphicMaterial(); }

std::shared_ptr<Material> Graphic::GetMaterial() const {
  if (m_material && !m_material->IsDestroyed()) return m_material;
  return GetDefaultMaterial();
}

// Null is accepted and brings the default material back.
void Graphic::SetMaterial(std::shared_ptr<Material> material) {
  if (material == m_material) return;
  m_material = std::move(material);
  SetMaterialDirty();
}

std::shared_ptr<Material> Graphic::GetMaterialForRendering() const {
  // Every modifier is asked, enabled or not (each one decides; a disabled mask hands the base back).
  std::shared_ptr<Material> current = GetMaterial();
  const auto& components = GetGameObject()->Components();
  for (size_t i = 0; i < components.size(); ++i) {
    if (auto* modifier = dynamic_cast<IMaterialModifier*>(components[i].get()))
      current = modifier->GetModifiedMaterial(std::move(current));
  }
  return current;
}

void Graphic::UpdateMaterial() {
  // An inactive graphic pushes nothing although RebuildIfDirty has already cleared its flag;
  // OnEnable raises the flag again.
  if (!IsActiveAndEnabled()) return;
  if (CanvasRenderer* cr = GetCanvasRenderer()) {
    cr->SetMaterialCount(1);
    cr->SetMaterial(GetMaterialForRendering(), 0);
    cr->SetTexture(GetMainTexture());
  }
}

void Graphic::SetMaterialDirty() {
  m_materialDirty = true;
  Queue();
}

void Graphic::Queue() {
  // While the graphic is inactive, just the dirty flag stays set. m_queued keeps a graphic that is
  // already in the dirty list from being added twice.
  if (!m_queued && IsActiveAndEnabled()) {
    if (UiRuntime* ui = UiRuntime::Find()) ui->MarkGraphicDirty(this);
  }
}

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
  Queue();
}

void Graphic::SetLayoutDirty() { LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform()); }

void Graphic::SetAllDirty() {
  SetVerticesDirty();
  SetLayoutDirty();
  SetMaterialDirty();
}

void Graphic::RebuildIfDirty() {
  if (m_dirty) {
    // Cleared before the call, so a change made during Rebuild marks the graphic again instead of
    // being lost. A material change made there is still handled below, in the same pass.
    m_dirty = false;
    Rebuild();
  }
  if (m_materialDirty) {
    m_materialDirty = false;
    UpdateMaterial();
  }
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

// Members are initialised in declaration order, so both sizes are read before the texture is moved
// from. A null texture gives a 0 by 0 sprite.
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

void Image::SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite == m_overrideSprite) return;
  m_overrideSprite = std::move(sprite);
  SetAllDirty();
}

std::shared_ptr<Texture2D> Image::GetMainTexture() const {
  const std::shared_ptr<Sprite>& sprite = GetActiveSprite();
  return sprite ? sprite->GetTexture() : nullptr;
}

void Image::SetNativeSize() {
  const std::shared_ptr<Sprite>& sprite = GetActiveSprite();
  if (!sprite) return;
  if (RectTransform* rt = GetRectTransform()) rt->SetSizeDelta({sprite->GetWidth(), sprite->GetHeight()});
}

}  // namespace Platform
