#pragma once
// The screen mirror's sending end, a component of the console's object template. `SetStart(address,
// port)` lowers the screen to m_ScreenWidth (360) pixels wide, connects to a viewer over TCP (no send
// delay), announces the frame size (message 1) once the link is up, and from then on captures the
// finished frame at most every m_ShotDiffTime seconds of frame time and sends its RGB pixels, bottom
// row first, as one gzip member at zlib's fastest level (message 2). Wire format: MirrorFrame.h.
//
// Main thread only, except HandleConnected and the link, which run on the link's own thread
// (MirrorTcpClient) and touch only the locked event list, the atomic start flag and the link's queue.
//
// Sounder than the plain flow:
// - a second start closes the first link and keeps the resolution saved by the first start, so a
//   stop restores the screen the game had;
// - at most m_MaxQueuedShots screenshots wait on a slow link (the newest are kept);
// - a failed connect or a link the viewer dropped is written to the log once (as a warning), and no
//   frames are compressed while the link is down.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/MirrorFrame.h"
#include "devtools/MirrorSocket.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/UiMath.h"

namespace QX::Game::Tool {

class QXConsoleConnect : public Platform::Behaviour {
 public:
  std::function<void(std::string)> EventCallback;
  float m_ShotDiffTime = 0.1f;
  float m_ShotTime = 0;
  Platform::Rect m_ScreenRect;
  std::shared_ptr<Platform::Texture2D> m_ScreenShot;
  std::vector<uint8_t> m_ScreenWidthHeightBytes;
  std::vector<uint8_t> m_ScreenShotBytes;
  std::shared_ptr<MirrorTcpClient> m_TcpClient;
  std::vector<uint8_t> m_GZipMemoryStream;
  int32_t m_ScreenWidth = 360;
  Platform::Vector2 m_DefaultScreenResolution;
  // Screenshots that may wait for the link; older waiting ones are dropped.
  int32_t m_MaxQueuedShots = 2;

  ~QXConsoleConnect() override;

  // Connected and sending (set by the link's thread once the size message is queued).
  bool GetIsStart() const { return m_IsStart->load(); }

  void SetStart(const std::string& address, int32_t port);
  void Send(int32_t msgId, const std::vector<uint8_t>& bytes);
  void UpdateScreenShot();
  // One capture at the end of the current frame.
  Platform::Routine ScreenShot();
  void Clear();

  // The mirrored frame's height for a screen of width x height: ceiling(frameWidth / width * height)
  // in single-precision floats, as the engine computes it.
  static int32_t FrameHeight(int32_t frameWidth, int32_t width, int32_t height);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  // On the link's thread.
  static void HandleConnected(const std::shared_ptr<MirrorEventList>& events,
                              const std::shared_ptr<std::atomic<bool>>& isStart, MirrorTcpClient* client,
                              std::vector<uint8_t> sizeFrame, const std::shared_ptr<MirrorEventList>& failures,
                              bool ok, const std::string& detail);
  void CaptureNow();

  std::shared_ptr<std::atomic<bool>> m_IsStart = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<MirrorEventList> m_EventList;
  std::shared_ptr<MirrorEventList> m_Failures;  // connect failures, logged on the main thread
  std::unique_ptr<MirrorGzipEncoder> m_GZipStream;
  bool m_HasDefaultResolution = false;
  bool m_WasStart = false;
  bool m_LinkLostLogged = false;
};

}  // namespace QX::Game::Tool
