#pragma once
// Script bindings of the toolkit pieces the developer console brought: 2D textures, the raw image and
// the text input field (host.Platform). Called from RegisterUikitBindings. Main thread only.
#include "platform/script/Binder.h"

namespace Platform {

void BindConsoleWidgets(Binder& binder);

}  // namespace Platform
