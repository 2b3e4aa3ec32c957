#pragma once
// Script bindings of the lists and grids, the pointer widgets, page snap and banner, screen adaptation
// and circle layout, all in the global namespace. Main thread only.
#include "platform/script/Binder.h"

// One call from RegisterUiBindings.
void RegisterWidgetBindings(Platform::Binder& binder);

void RegisterListBindings(Platform::Binder& binder);
void RegisterPointerWidgetBindings(Platform::Binder& binder);
void RegisterPageBindings(Platform::Binder& binder);
void RegisterAdaptBindings(Platform::Binder& binder);
