/*
 * Picks one of two stored values by the flag and writes it to the graphic. Each call resolves the
 * handle once, so the null test and the write use the same pointer.
 */
#include "ui/GraphicExtendBehaviour.h"

void GraphicExtendBehaviour::GraphicOnOffColorChange(bool isOn) {
  if (Platform::Graphic* g = graphic.Get()) g->SetColor(isOn ? onColor : offColor);
}

namespace Utils {

void ImageExtendBehaviour::graphicOnOffSpriteChange(bool isOn) {
  if (Platform::Image* image = graphic.Get()) image->SetOverrideSprite(isOn ? onSprite : offSprite);
}

void TextExtendBehaviour::graphicOnOffMaterialChange(bool isOn) {
  if (Platform::RichText* text = graphic.Get()) text->SetFontSharedMaterial(isOn ? onMaterial : offMaterial);
}

}  // namespace Utils
