// Screen adaptation and the circle layout.
#include "platform/script/PlatformBindings.h"
#include "platform/uikit/LayoutGroup.h"
#include "ui/CanvasAdapt.h"
#include "ui/CircleLayoutGroup.h"
#include "ui/WidgetBindings.h"

// Makes both components available to scripts. The strings are the names scripts use, so changing
// one breaks the scripts that rely on it, while a C++ member can be renamed freely as long as its
// string stays.
void RegisterAdaptBindings(Platform::Binder& b) {
  // The callback is bound as a field, so a script assigns a function to it, and a later assignment
  // replaces the earlier one.
  Platform::BindComponent<CanvasAdapt>(b, "CanvasAdapt").Field("AdaptCallback", &CanvasAdapt::AdaptCallback);
  b.Enum<CircleLayoutGroup::LayoutMode>("CircleLayoutGroup.LayoutMode")
      .Value("Hypodispersion", CircleLayoutGroup::LayoutMode::Hypodispersion)
      .Value("Sector", CircleLayoutGroup::LayoutMode::Sector);
  // LayoutGroup is named as the base type. The four layout methods are bound too, so a script can
  // run a layout pass itself after changing fields.
  Platform::BindComponent<CircleLayoutGroup, Platform::LayoutGroup>(b, "CircleLayoutGroup")
      .Field("mode", &CircleLayoutGroup::mode)
      .Field("radius", &CircleLayoutGroup::radius)
      .Field("initAngle", &CircleLayoutGroup::initAngle)
      .Field("keepRadLen", &CircleLayoutGroup::keepRadLen)
      .Field("keepRadLenVal", &CircleLayoutGroup::keepRadLenVal)
      .Field("sectorAngle", &CircleLayoutGroup::sectorAngle)
      .Field("sectorAlignCenter", &CircleLayoutGroup::sectorAlignCenter)
      .Field("sectorClockwise", &CircleLayoutGroup::sectorClockwise)
      .Method("CalculateLayoutInputHorizontal", &CircleLayoutGroup::CalculateLayoutInputHorizontal)
      .Method("CalculateLayoutInputVertical", &CircleLayoutGroup::CalculateLayoutInputVertical)
      .Method("SetLayoutHorizontal", &CircleLayoutGroup::SetLayoutHorizontal)
      .Method("SetLayoutVertical", &CircleLayoutGroup::SetLayoutVertical);
}
