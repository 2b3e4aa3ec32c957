#pragma once
// Script bindings of the game's UI components: AdvancedText, AdvanceTextPreprocessor, ClickRichText,
// QDRUI.JumpingNumberText, ResourceConfigManager and ResourceEventType. A separate library
// (gh_ui_bindings), so that gh_ui links no V8. Main thread only.
#include "platform/script/Binder.h"

// Run after RegisterPlatformBindings and Platform::RegisterUikitBindings (the components derive from
// their classes).
void RegisterUiBindings(Platform::Binder& binder);
