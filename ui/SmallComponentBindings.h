#pragma once
// Script bindings of the UI resource-event component, the small glue components (EmptyImage, the on/off
// switches, AnimatorListener, QDRUI.SceneObjEventDispatcher) and the web page presenter. Main thread
// only; called by RegisterUiBindings.
#include "platform/script/Binder.h"

void RegisterSmallComponentBindings(Platform::Binder& binder);
