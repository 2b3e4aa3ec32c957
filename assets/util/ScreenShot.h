#pragma once
// Screen capture component. Main thread only.
//
// ScreenShotAndSave runs the capture at the end of the current frame: a 24-bit RGB texture of the
// screen's size, without mipmaps, takes the screen's pixels from (0, 0) and applies them. The capture
// is then written as a PNG file at `fileName` inside the persistent data folder (a relative path
// without ".." segments; folders are created), through a temp file renamed into place, and `callback`
// runs with whether the file was written. A name that would leave the data folder is refused (false,
// with an error in the log). The texture is dropped afterwards.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class ScreenShot : public Platform::Behaviour {
 public:
  void ScreenShotAndSave(const std::string& fileName, std::function<void(bool)> callback);

  // The PNG encoding of RGB rows given bottom row first (as screen reads give them).
  static std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgbBottomUp, int width, int height);

 private:
  Platform::Routine Capture(std::string fileName, std::function<void(bool)> callback);
};
