#pragma once
// An invisible graphic that still catches pointer events: its geometry is always empty, but it is a
// raycast target over its rect. Main thread only.
#include "platform/uikit/Graphic.h"

class EmptyImage : public Platform::MaskableGraphic {
 protected:
  void OnPopulateMesh(Platform::VertexHelper& vh) override;
};
