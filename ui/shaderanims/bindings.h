#pragma once
// Script bindings of the shader-property animation family (UIShaderFuncExtend, UIShaderFuncExtend.
// ShaderAnims, UIUVAnimation) and the fog tween (FogPlayerNodeAni, FogPlayerNodeAniSetting). Main thread
// only; called by RegisterUiBindings.
#include "platform/script/Binder.h"

void RegisterShaderAnimBindings(Platform::Binder& binder);
