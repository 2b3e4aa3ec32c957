/*
 * Swaps the shown texture, marking the vertices dirty only when the pointer differs, and copies
 * the texture's pixel size into the rect's size delta.
 */
#include "platform/uikit/RawImage.h"

#include "platform/uikit/RectTransform.h"

namespace Platform {

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
  if (texture == m_texture) return;
  m_texture = std::move(texture);
  SetVerticesDirty();
}

void RawImage::SetNativeSize() {
  if (!m_texture) return;
  if (RectTransform* rt = GetRectTransform())
    rt->SetSizeDelta({static_cast<float>(m_texture->GetWidth()), static_cast<float>(m_texture->GetHeight())});
}

}  // namespace Platform
