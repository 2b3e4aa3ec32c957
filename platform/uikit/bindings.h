#pragma once
// Script bindings of the UI toolkit layer under host.Platform: rect transforms, canvases, graphics and
// texts (rich text with its text info), pointer events and injection, controls, layout elements, tweens.
// A separate library (gh_uikit_bindings) so that gh_uikit itself links no V8. Main thread only.
#include "platform/script/Binder.h"

namespace Platform {

// Registers every UI toolkit class. Run after RegisterPlatformBindings (the components derive from
// Platform.Behaviour and Platform.Transform) and before the registrations of UI components.
void RegisterUikitBindings(Binder& binder);

}  // namespace Platform
