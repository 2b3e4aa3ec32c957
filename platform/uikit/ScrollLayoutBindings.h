#pragma once
// Script bindings of the scroll rect, the layout groups and the content size fitter, the screen, object
// templates and the recorded debug lines, under host.Platform. Main thread only.
#include "platform/script/Binder.h"

namespace Platform {

// Called by RegisterUikitBindings (after the geometry, pointer and layout element classes).
void RegisterScrollAndLayoutBindings(Binder& binder);

}  // namespace Platform
