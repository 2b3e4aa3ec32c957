#pragma once
// On/off switches: a graphic's colour, an image's override sprite, a rich text's shared font material
// between an on and an off value. Each does nothing while its graphic is unset. Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Material.h"
#include "platform/uikit/RichText.h"

class GraphicExtendBehaviour : public Platform::Behaviour {
 public:
  Platform::Handle<Platform::Graphic> graphic;
  Platform::Color onColor = Platform::Color::White();
  Platform::Color offColor = Platform::Color::White();
  // Sets the graphic's colour to onColor or offColor (nothing without a graphic).
  void GraphicOnOffColorChange(bool isOn);
};

namespace Utils {

class ImageExtendBehaviour : public Platform::Behaviour {
 public:
  Platform::Handle<Platform::Image> graphic;
  std::shared_ptr<Platform::Sprite> onSprite;
  std::shared_ptr<Platform::Sprite> offSprite;
  // Sets the image's override sprite to onSprite or offSprite (nothing without an image).
  void graphicOnOffSpriteChange(bool isOn);
};

class TextExtendBehaviour : public Platform::Behaviour {
 public:
  Platform::Handle<Platform::RichText> graphic;
  std::shared_ptr<Platform::Material> onMaterial;
  std::shared_ptr<Platform::Material> offMaterial;
  // Sets the rich text's shared font material to onMaterial or offMaterial (nothing without a text).
  void graphicOnOffMaterialChange(bool isOn);
};

}  // namespace Utils
