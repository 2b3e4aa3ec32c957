/*
 * Sends the game's picture to a viewer. SetStart shrinks the screen, prepares texture and encoder
 * and opens the link, whose thread answers through HandleConnected. That thread passes texts back
 * in shared lists and raises a shared flag; Update, on the main thread, drains the lists and, once
 * the flag is up, times the captures. Each capture runs from a coroutine at the end of the frame
 * through pixel read, compression and Send. Clear undoes all this and gives the screen its saved
 * size back.
 */
#include "devtools/QXConsoleConnect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace QX::Game::Tool {

// After Clear the pointer is null and nothing is left to close here; this covers a component that
// goes while its link is still held.
QXConsoleConnect::~QXConsoleConnect() {
  if (m_TcpClient) m_TcpClient->Close();
}

// For a 1280 x 720 screen and a width of 360 the factor is 0.28125, the product 202.5 and the
// result 203.
int32_t QXConsoleConnect::FrameHeight(int32_t frameWidth, int32_t width, int32_t height) {
  // A screen without a size has no aspect ratio, so the frame becomes a square of at least one
  // pixel.
  if (width <= 0 || height <= 0) return std::max(frameWidth, 1);
  const float h = std::ceil(static_cast<float>(frameWidth) / static_cast<float>(width) * static_cast<float>(height));
  // Past the size message's 16 bits the frame could not be described.
  return static_cast<int32_t>(std::clamp(h, 1.0f, 65535.0f));
}

void QXConsoleConnect::SetStart(const std::string& address, int32_t port) {
  if (m_TcpClient) {  // a second start: the first link goes; the resolution it saved stays saved
    m_TcpClient->Close();
    m_TcpClient.reset();
  }
  // Lowered after the old link is closed: its thread has been joined by then and cannot raise the
  // flag again.
  m_IsStart->store(false);
  m_WasStart = false;
  m_LinkLostLogged = false;
  // Fresh lists keep texts of an earlier link from being reported for the new one.
  m_EventList = std::make_shared<MirrorEventList>();
  m_Failures = std::make_shared<MirrorEventList>();

  Platform::DeviceState& device = Platform::CurrentEngine().GetDevice();
  // Only the first start may save the size; a later one would read the already lowered resolution
  // and Clear would restore that.
  if (!m_HasDefaultResolution) {
    m_DefaultScreenResolution = {static_cast<float>(device.ScreenWidth()), static_cast<float>(device.ScreenHeight())};
    m_HasDefaultResolution = true;
  }
  // The size message holds each side in 16 bits, so the width is limited before the height is
  // derived from it.
  const int32_t width = std::clamp<int32_t>(m_ScreenWidth, 1, 65535);
  const int32_t height = FrameHeight(width, static_cast<int32_t>(m_DefaultScreenResolution.x),
                                     static_cast<int32_t>(m_DefaultScreenResolution.y));
  device.SetResolution(width, height, device.FullScreen());

  m_ScreenRect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  m_ScreenWidthHeightBytes =
      MirrorFrame::ScreenSizePayload(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
  m_ScreenShot = std::make_shared<Platform::Texture2D>(width, height, Platform::TextureFormat::RGB24, false);
  m_GZipMemoryStream.clear();
  m_GZipStream = std::make_unique<MirrorGzipEncoder>();

  // The limit is raised to 1 before the cast, since a negative setting would turn into a huge
  // size_t.
  m_TcpClient = std::make_shared<MirrorTcpClient>(static_cast<size_t>(std::max(m_MaxQueuedShots, 1)));
  MirrorTcpClient* client = m_TcpClient.get();
  // Built here on the main thread and moved into the callback, so the link's thread has no need to
  // read the component's byte buffer.
  std::vector<uint8_t> sizeFrame = MirrorFrame::Build(MirrorFrame::kScreenSize, m_ScreenWidthHeightBytes);
  // The link's thread never touches this component: only the shared list, flag and the link itself,
  // which Clear and the destructor close (joining that thread) before they go.
  client->BeginConnect(address, port,
                       [events = m_EventList, isStart = m_IsStart, client, sizeFrame = std::move(sizeFrame),
                        failures = m_Failures, where = address + ":" + std::to_string(port)](
                           bool ok, const std::string& detail) mutable {
                         HandleConnected(events, isStart, client, std::move(sizeFrame), failures, ok,
                                         ok ? detail : where + ": " + detail);
                       });
}

void QXConsoleConnect::HandleConnected(const std::shared_ptr<MirrorEventList>& events,
                                       const std::shared_ptr<std::atomic<bool>>& isStart, MirrorTcpClient* client,
                                       std::vector<uint8_t> sizeFrame, const std::shared_ptr<MirrorEventList>& failures,
                                       bool ok, const std::string& detail) {
  // The start flag stays down on failure, so no captures begin; the text waits for the next
  // Update.
  if (!ok) {
    failures->Add(detail);
    return;
  }
  events->Add("成功连接：" + detail);
  // The false says this is no screenshot, unlike the frames of which older waiting ones may be
  // dropped.
  client->Send(std::move(sizeFrame), false);
  isStart->store(true);  // after the link and its first frame are in place
}

void QXConsoleConnect::Update() {
  // Drained ahead of the flag check, because after a failed connect the flag is down and Update
  // returns there.
  if (m_Failures)
    for (const std::string& failure : m_Failures->TakeAll())
      Platform::Log::Warning("[QXConsoleConnect] cannot connect to the viewer " + failure);
  if (!m_IsStart->load()) return;
  // The first frame after a start begins a full interval, whatever time an earlier run had
  // gathered.
  if (!m_WasStart) {
    m_WasStart = true;
    m_ShotTime = 0;
  }
  // Texts are taken from the list even when no callback is set, and are then dropped.
  if (m_EventList)
    for (const std::string& text : m_EventList->TakeAll())
      if (EventCallback) EventCallback(text);
  UpdateScreenShot();
}

void QXConsoleConnect::UpdateScreenShot() {
  m_ShotTime += Platform::Time::DeltaTime();
  // The timer restarts at zero and drops the excess: with 0.04 s frames and a 0.1 s interval a
  // shot is taken every third frame, 0.12 s apart.
  if (m_ShotTime >= m_ShotDiffTime) {
    StartCoroutine(ScreenShot());
    m_ShotTime = 0;
  }
}

Platform::Routine QXConsoleConnect::ScreenShot() {
  co_await Platform::WaitForEndOfFrame();
  CaptureNow();
}

void QXConsoleConnect::CaptureNow() {
  // Clear can run between the start of the coroutine and the end of the frame, and it releases
  // both objects.
  if (!m_ScreenShot || !m_GZipStream) return;
  if (!m_TcpClient || !m_TcpClient->Connected()) {
    // The flag tells a link that was up from one still connecting, which gets no warning; SetStart
    // rearms the one-time message.
    if (m_TcpClient && m_IsStart->load() && !m_LinkLostLogged) {
      m_LinkLostLogged = true;
      Platform::Log::Warning("[QXConsoleConnect] the viewer's connection is gone; no more frames are sent");
    }
    return;
  }
  m_ScreenShot->ReadPixels(m_ScreenRect.x, m_ScreenRect.y, m_ScreenRect.width, m_ScreenRect.height, 0, 0, false);
  m_ScreenShotBytes = m_ScreenShot->GetRawTextureData();
  m_GZipStream->Compress(m_ScreenShotBytes, m_GZipMemoryStream);
  Send(MirrorFrame::kScreenShot, m_GZipMemoryStream);
}

void QXConsoleConnect::Send(int32_t msgId, const std::vector<uint8_t>& bytes) {
  if (!m_TcpClient || !m_TcpClient->Connected()) return;
  m_TcpClient->Send(MirrorFrame::Build(msgId, bytes), msgId == MirrorFrame::kScreenShot);
}

// m_Failures is kept, so a failure not yet logged still reaches the log in a later Update.
void QXConsoleConnect::Clear() {
  m_IsStart->store(false);
  m_WasStart = false;
  if (m_TcpClient) {
    m_TcpClient->Close();
    m_TcpClient.reset();
  }
  m_GZipMemoryStream.clear();
  m_GZipStream.reset();
  m_ScreenShot.reset();
  m_EventList.reset();
  if (m_HasDefaultResolution) {
    Platform::DeviceState& device = Platform::CurrentEngine().GetDevice();
    device.SetResolution(static_cast<int>(m_DefaultScreenResolution.x), static_cast<int>(m_DefaultScreenResolution.y),
                         device.FullScreen());
    // Makes a repeated Clear leave the screen alone and lets the next start save the size the game
    // has then.
    m_HasDefaultResolution = false;
  }
}

void QXConsoleConnect::OnDestroy() { Clear(); }

}  // namespace QX::Game::Tool
