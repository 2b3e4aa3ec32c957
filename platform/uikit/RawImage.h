#pragma once
// A graphic that shows a texture as it is, without a sprite: its rect is drawn with the texture's
// uploaded pixels stretched over it (nearest pixel), tinted by its colour; without a texture, its
// colour alone. Main thread only.
#include <memory>

#include "platform/engine/Texture2D.h"
#include "platform/uikit/Graphic.h"

namespace Platform {

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture2D>& GetTexture() const { return m_texture; }
  void SetTexture(std::shared_ptr<Texture2D> texture);
  // Sizes the rect to the texture's pixel size (no texture: nothing).
  void SetNativeSize();

 private:
  std::shared_ptr<Texture2D> m_texture;
};

}  // namespace Platform
