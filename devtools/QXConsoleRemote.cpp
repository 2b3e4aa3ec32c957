#include "devtools/QXConsoleRemote.h"

#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace QX::Game::Tool {

QXConsoleRemote::~QXConsoleRemote() {
  if (m_TcpListener) m_TcpListener->Stop();
}

void QXConsoleRemote::Awake() { ShowRawImage(false); }

void QXConsoleRemote::ShowRawImage(bool shown) {
  if (Platform::RawImage* image = m_RawImage.Get()) image->GetGameObject()->SetActive(shown);
}

void QXConsoleRemote::SetStart(int32_t port) {
  auto shared = std::make_shared<Shared>(static_cast<size_t>(std::max(m_MaxQueuedShots, 1)));
  auto listener = std::make_shared<MirrorTcpServer>();
  MirrorTcpServer::Options options;
  options.bindAddress = m_BindAddress;
  options.port = port;
  options.readChunk = static_cast<size_t>(std::max(m_MaxRead, 1));
  // Opens the port first: when that fails, the viewer already running stays as it is.
  listener->Start(
      options,
      [shared](const std::string& local, const std::string&) {
        {
          std::lock_guard<std::mutex> lock(shared->mutex);
          shared->localAddress = local;
        }
        shared->events.Add("成功连接：" + local);
      },
      [shared](std::vector<uint8_t>&& message) { shared->inbox.Push(std::move(message)); },
      [shared](const std::string& reason) {
        if (!reason.empty()) shared->warnings.Add("[QXConsoleRemote] the sender's stream ended: " + reason);
      });
  if (m_TcpListener) m_TcpListener->Stop();
  m_TcpListener = std::move(listener);
  m_Shared = std::move(shared);
}

void QXConsoleRemote::Update() {
  if (!m_Shared) return;
  std::shared_ptr<Shared> shared = m_Shared;  // a handler may call Clear
  for (const std::vector<uint8_t>& message : shared->inbox.TakeAll()) HandleMessage(message);
  for (const std::string& text : shared->events.TakeAll())
    if (EventCallback) EventCallback(text);
  for (const std::string& warning : shared->warnings.TakeAll()) Platform::Log::Warning(warning);
}

void QXConsoleRemote::HandleMessage(const std::vector<uint8_t>& message) {
  if (message.size() < 4) return;
  const int32_t id = static_cast<int32_t>(message[0] | message[1] << 8 | message[2] << 16 |
                                          static_cast<uint32_t>(message[3]) << 24);
  const std::vector<uint8_t> payload(message.begin() + 4, message.end());
  if (id == MirrorFrame::kScreenSize)
    HandleScreenRect(payload);
  else if (id == MirrorFrame::kScreenShot)
    HandleScreenShot(payload);
}

void QXConsoleRemote::HandleScreenRect(const std::vector<uint8_t>& payload) {
  int width = 0, height = 0;
  if (!MirrorFrame::ParseScreenSize(payload, width, height)) return;
  if (!MirrorFrame::AcceptableSize(width, height)) {
    m_ScreenShot.reset();
    Platform::Log::Warning("[QXConsoleRemote] refused a frame size of " + std::to_string(width) + "x" +
                           std::to_string(height) + " (each side 1 to " + std::to_string(MirrorFrame::kMaxSide) +
                           ")");
    return;
  }
  m_ScreenRect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  m_ScreenShot = std::make_shared<Platform::Texture2D>(width, height, Platform::TextureFormat::RGB24, false);
  m_ScreenShotBytes.assign(static_cast<size_t>(width) * height * 3, 0);
  m_Inflated.assign(m_ScreenShotBytes.size(), 0);
  m_GZipStream = std::make_unique<MirrorGzipDecoder>();
  if (Platform::RawImage* image = m_RawImage.Get()) image->SetTexture(m_ScreenShot);
  if (Platform::Text* text = m_Text.Get(); text && ClientConnected() && m_Shared) {
    std::lock_guard<std::mutex> lock(m_Shared->mutex);
    text->SetText(m_Shared->localAddress);
  }
  ShowRawImage(true);
}

void QXConsoleRemote::HandleScreenShot(const std::vector<uint8_t>& payload) {
  if (!m_ScreenShot || !m_GZipStream) return;  // no size announced (or refused)
  std::string error;
  const int64_t n = m_GZipStream->Inflate(payload, m_Inflated.data(), m_Inflated.size(), error);
  if (n < 0) {
    Platform::Log::Warning("[QXConsoleRemote] skipped a damaged screenshot frame: " + error);
    return;
  }
  std::memcpy(m_ScreenShotBytes.data(), m_Inflated.data(), static_cast<size_t>(n));
  m_ScreenShot->LoadRawTextureData(m_ScreenShotBytes);
  m_ScreenShot->Apply(false);
}

void QXConsoleRemote::Clear() {
  if (m_TcpListener) {
    m_TcpListener->Stop();
    m_TcpListener.reset();
  }
  m_GZipStream.reset();
  m_Inflated.clear();
  ShowRawImage(false);
}

void QXConsoleRemote::OnDestroy() { Clear(); }

}  // namespace QX::Game::Tool
