#pragma once
// The screen mirror's viewing end in the game, a component of the console's object template.
// `SetStart(port)` listens (backlog 1) on m_BindAddress, accepts one sender, reassembles its frames on
// a background thread (MirrorTcpServer) and, every frame on the main thread, shows the newest frame in
// m_RawImage through a texture of the announced size. Wire format: MirrorFrame.h.
//
// Main thread only; the listener's thread only fills the locked message and event lists.
//
// Sounder than the plain flow:
// - the bind address is a setting (all IPv4 addresses by default, for the developers' LAN);
// - a start on a port that cannot be opened throws and leaves a running viewer as it was;
// - a frame length below 4 or above MirrorFrame::kMaxLength drops the connection with a warning;
// - a frame size outside 1..4096 per side is refused with a warning (no texture; its screenshots are
//   ignored), and a damaged gzip frame is skipped with a warning, leaving the shown frame as it was;
// - at most m_MaxQueuedShots screenshots wait for the main thread (the newest are kept).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/MirrorFrame.h"
#include "devtools/MirrorSocket.h"
#include "platform/engine/Component.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/RawImage.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UiMath.h"

namespace QX::Game::Tool {

class QXConsoleRemote : public Platform::Behaviour {
 public:
  Platform::Handle<Platform::RawImage> m_RawImage;
  Platform::Handle<Platform::Text> m_Text;
  std::function<void(std::string)> EventCallback;
  std::shared_ptr<MirrorTcpServer> m_TcpListener;
  Platform::Rect m_ScreenRect;
  std::shared_ptr<Platform::Texture2D> m_ScreenShot;
  int32_t m_MaxRead = 65500;
  std::vector<uint8_t> m_ScreenShotBytes;
  // The IPv4 address the listener binds; "0.0.0.0" is every address of the machine.
  std::string m_BindAddress = "0.0.0.0";
  int32_t m_MaxQueuedShots = 2;

  ~QXConsoleRemote() override;

  // Throws std::system_error when the port cannot be opened (std::invalid_argument for a port outside
  // 0..65535 or a bad bind address); a running viewer then goes on untouched.
  void SetStart(int32_t port);
  void HandleMessage(const std::vector<uint8_t>& message);
  void HandleScreenRect(const std::vector<uint8_t>& payload);
  void HandleScreenShot(const std::vector<uint8_t>& payload);
  void Clear();

  // The bound port while listening (0 otherwise): the one asked for, or the free one port 0 took.
  int32_t Port() const { return m_TcpListener ? m_TcpListener->Port() : 0; }
  bool ClientConnected() const { return m_TcpListener && m_TcpListener->ClientConnected(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Shared {
    MirrorEventList events;
    MirrorEventList warnings;  // written to the log on the main thread
    MirrorInbox inbox;
    std::mutex mutex;
    std::string localAddress;
    explicit Shared(size_t maxShots) : inbox(maxShots) {}
  };
  void ShowRawImage(bool shown);

  std::shared_ptr<Shared> m_Shared;
  std::unique_ptr<MirrorGzipDecoder> m_GZipStream;
  std::vector<uint8_t> m_Inflated;  // a frame is inflated here first, so a damaged one changes nothing
};

}  // namespace QX::Game::Tool
