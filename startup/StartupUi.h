#pragma once
// The screens of the start-up scenes, built in code as a scene file would describe them: the consent
// panels of "Logo" and the loading view of "Main", each under its own "RootCanvas". Main thread only.
#include <string>

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform
class LoadingView;
class LogoStart;

namespace Startup {

// A full-screen root canvas named "RootCanvas".
Platform::RectTransform* BuildRootCanvas();

// Scene "Logo": the canvas with the agreement panel (rich text with links 1 to 4, accept and decline
// buttons), the decline panel ("BtnThink", "BtnQuit") and the last confirmation ("BtnCancelQuit",
// "BtnConfirmQuit"), each button wired to its LogoStart operation. Returns the LogoStart, on its own
// object "LogoStart".
LogoStart* BuildLogoScene();

// The loading view "LoginLoadingView" under `canvas`, its references set.
LoadingView* BuildLoadingView(Platform::RectTransform* canvas);

// The centre of an object's rect in screen pixels (where a click lands on it).
bool ScreenCentre(const Platform::GameObject* object, float& x, float& y);

}  // namespace Startup
