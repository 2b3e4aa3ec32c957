#pragma once
// Script bindings of the UI toolkit's materials and masks, easing curves, animation clips and the
// animator, particle systems and the web view, under host.Platform. Main thread only.
#include "platform/script/Binder.h"

namespace Platform {

// Called by RegisterUikitBindings once the graphics are registered.
void BindUikitEffects(Binder& binder);

}  // namespace Platform
