#pragma once
// Script bindings of the platform SDK bridge: the Java interop's handles (host.Platform.JavaObject,
// JavaClass, JavaProxy), the interop helpers and the SDK event queue (QXGame.Union.AndroidBridge,
// AndroidInstanceCaller, AndriodBriddgeExtends, AndroidJavaEvent, SDKBridge; global Tools), the login
// and payment bridge (QXGame.Union.IDravoSDK ...), the account SDK listeners (QXGame.Union.VLMHelper
// ...) and the analytics bridge (global PJDataManager, PJDataTempData, JoinQQ; QXGame.Union.IPJDataSDK
// ...). Main thread only.
namespace Platform {
class Binder;
}

void RegisterSdkBindings(Platform::Binder& binder);
