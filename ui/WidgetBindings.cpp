/*
 * Registers the four groups of widget bindings through one call.
 */
#include "ui/WidgetBindings.h"

void RegisterWidgetBindings(Platform::Binder& binder) {
  RegisterListBindings(binder);
  RegisterPointerWidgetBindings(binder);
  RegisterPageBindings(binder);
  RegisterAdaptBindings(binder);
}
