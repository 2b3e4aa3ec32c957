// The screen mirror's two components over loopback, on a stepped clock: the sender's resolution,
// size message, pacing and frames (inflating to the screen's pixels, bottom row first); the viewer's
// textures, refusals and skips; stopping and restarting both.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "devtools/QXConsoleConnect.h"
#include "devtools/QXConsoleRemote.h"
#include "platform/engine/Device.h"
#include "platform/engine/FrameBuffer.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace QX::Game::Tool {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;
using Platform::Color;

// A viewer stand-in that records every message.
struct TestViewer {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Bytes> messages;
  MirrorTcpServer server;
  TestViewer() {
    MirrorTcpServer::Options o;
    o.bindAddress = "127.0.0.1";
    server.Start(o, nullptr,
                 [this](Bytes&& m) {
                   std::lock_guard<std::mutex> lock(mutex);
                   messages.push_back(std::move(m));
                   changed.notify_all();
                 },
                 nullptr);
  }
  bool WaitCount(size_t n) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, 20s, [&] { return messages.size() >= n; });
  }
  std::vector<Bytes> Messages() {
    std::lock_guard<std::mutex> lock(mutex);
    return messages;
  }
};

int32_t IdOf(const Bytes& m) { return m[0] | m[1] << 8 | m[2] << 16 | m[3] << 24; }
Bytes PayloadOf(const Bytes& m) { return Bytes(m.begin() + 4, m.end()); }

class ScreenMirrorTest : public Platform::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Platform::Screen::SetResolution(1080, 2340);
    canvas = MakeCanvas();
    root = Platform::GameObject::Create("Console");
  }
  // A full-width band of the canvas, `height` pixels high, at its bottom (or top).
  void Band(bool bottom, float height, Color c) {
    Platform::RectTransform* rt = MakeRect("Band", canvas, {0, height});
    rt->SetAnchorMin({0, bottom ? 0.0f : 1.0f});
    rt->SetAnchorMax({1, bottom ? 0.0f : 1.0f});
    rt->SetPivot({0.5f, bottom ? 0.0f : 1.0f});
    rt->SetAnchoredPosition({0, 0});
    rt->GetGameObject()->AddComponent<Platform::Image>()->SetColor(c);
  }
  // Steps 60 fps frames until `done` holds (real-time deadline).
  template <class Pred>
  bool StepUntil(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step(1.0 / 60);
    }
    return true;
  }

  Platform::RectTransform* canvas = nullptr;
  Platform::GameObject* root = nullptr;
};

TEST(ScreenMirrorFrameHeight, IsTheCeilingOfTheScaledHeightInFloats) {
  struct Case {
    int32_t width, height, expected;
  } cases[] = {{1080, 2340, 780}, {1080, 2341, 781}, {1170, 2532, 780}, {360, 640, 640}, {0, 100, 360}};
  for (const Case& c : cases) EXPECT_EQ(QXConsoleConnect::FrameHeight(360, c.width, c.height), c.expected) << c.width;
}

TEST_F(ScreenMirrorTest, SenderAnnouncesTheSizeAndSendsTheScreenBottomRowFirstEverySixthFrameAt60Fps) {
  Band(true, 2, {1, 0, 0, 1});   // red bottom rows
  Band(false, 3, {0, 0, 1, 1});  // blue top rows
  TestViewer viewer;
  auto* sender = root->AddComponent<QXConsoleConnect>();
  sender->m_MaxQueuedShots = 1000;  // every frame arrives, however the link is paced
  std::vector<std::string> events;
  sender->EventCallback = [&](std::string t) { events.push_back(std::move(t)); };
  sender->SetStart("127.0.0.1", viewer.server.Port());
  EXPECT_EQ(Platform::Screen::Width(), 360);
  EXPECT_EQ(Platform::Screen::Height(), 780);
  ASSERT_TRUE(StepUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"成功连接：127.0.0.1"});
  ASSERT_TRUE(viewer.WaitCount(1));
  EXPECT_EQ(viewer.Messages()[0], (Bytes{0x01, 0, 0, 0, 0x68, 0x01, 0x0C, 0x03}));

  // The frame that delivered the event was the first counted one: captures on its 6th, 12th, ...
  // frame, 10 a second.
  const size_t before = viewer.Messages().size();
  EXPECT_EQ(before, 1u);
  for (int i = 1; i < 60; ++i) Step(1.0 / 60);
  ASSERT_TRUE(viewer.WaitCount(1 + 10));
  Step(1.0 / 60);  // frame 61: none
  for (int i = 0; i < 4; ++i) Step(1.0 / 60);
  EXPECT_TRUE(viewer.WaitCount(1 + 10));
  const std::vector<Bytes> messages = viewer.Messages();
  ASSERT_EQ(messages.size(), 11u);

  const Platform::FrameBuffer& fb = m_engine->GetFrameBuffer();
  ASSERT_EQ(fb.Width(), 360);
  for (size_t i = 1; i < messages.size(); ++i) {
    ASSERT_EQ(IdOf(messages[i]), 2);
    Bytes pixels(360 * 780 * 3);
    MirrorGzipDecoder decoder;
    std::string error;
    ASSERT_EQ(decoder.Inflate(PayloadOf(messages[i]), pixels.data(), pixels.size(), error),
              static_cast<int64_t>(pixels.size()))
        << error;
    EXPECT_EQ(pixels, fb.Pixels()) << "frame " << i;  // the screen did not change
    EXPECT_EQ((Bytes(pixels.begin(), pixels.begin() + 3)), (Bytes{255, 0, 0}));     // bottom row first
    EXPECT_EQ((Bytes(pixels.end() - 3, pixels.end())), (Bytes{0, 0, 255}));         // top row last
    EXPECT_EQ((Bytes(pixels.begin() + 360 * 3 * 2, pixels.begin() + 360 * 3 * 2 + 3)), (Bytes{0, 0, 0}));
  }
  sender->Clear();
  EXPECT_EQ(Platform::Screen::Width(), 1080);
  EXPECT_EQ(Platform::Screen::Height(), 2340);
  EXPECT_FALSE(sender->GetIsStart());
}

TEST_F(ScreenMirrorTest, StopRestoresOnlyASavedResolutionAndASecondStartKeepsTheFirst) {
  auto* sender = root->AddComponent<QXConsoleConnect>();
  sender->Clear();  // no start: nothing to restore
  EXPECT_EQ(Platform::Screen::Width(), 1080);
  Platform::Screen::SetResolution(720, 1280);
  sender->Clear();
  EXPECT_EQ(Platform::Screen::Width(), 720);

  TestViewer viewer;
  sender->SetStart("127.0.0.1", viewer.server.Port());
  EXPECT_EQ(Platform::Screen::Height(), 640);
  sender->SetStart("127.0.0.1", viewer.server.Port());  // again, while started
  EXPECT_EQ(Platform::Screen::Width(), 360);
  sender->Clear();
  EXPECT_EQ(Platform::Screen::Width(), 720);
  EXPECT_EQ(Platform::Screen::Height(), 1280);
}

TEST_F(ScreenMirrorTest, FailedConnectSendsNothingAndIsLoggedOnce) {
  int port;
  {
    TestViewer gone;
    port = gone.server.Port();
  }
  auto* sender = root->AddComponent<QXConsoleConnect>();
  std::vector<std::string> events;
  sender->EventCallback = [&](std::string t) { events.push_back(std::move(t)); };
  sender->SetStart("127.0.0.1", port);
  ASSERT_TRUE(StepUntil([&] { return !m_logLines.empty(); }));
  for (int i = 0; i < 10; ++i) Step(1.0 / 60);
  ASSERT_EQ(m_logLines.size(), 1u);
  EXPECT_NE(m_logLines[0].find("[QXConsoleConnect] cannot connect to the viewer 127.0.0.1:" + std::to_string(port)),
            std::string::npos)
      << m_logLines[0];
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(sender->GetIsStart());
  EXPECT_EQ(Platform::Screen::Width(), 360);  // lowered until the sender is stopped
}

class ScreenViewerTest : public ScreenMirrorTest {
 protected:
  void SetUp() override {
    ScreenMirrorTest::SetUp();
    Platform::RectTransform* imageRect = MakeRect("Mirror", canvas, {0, 0});
    imageRect->SetAnchorMin({0, 0});
    imageRect->SetAnchorMax({1, 1});
    image = imageRect->GetGameObject()->AddComponent<Platform::RawImage>();
    text = MakeRect("Address", canvas, {200, 40})->GetGameObject()->AddComponent<Platform::Text>();
    // Fields set before its creation step runs, as the console's template does.
    root->SetActive(false);
    viewer = root->AddComponent<QXConsoleRemote>();
    viewer->m_RawImage = image;
    viewer->m_Text = text;
    viewer->m_BindAddress = "127.0.0.1";
    viewer->EventCallback = [this](std::string t) { events.push_back(std::move(t)); };
    root->SetActive(true);
  }
  void Connect() {
    viewer->SetStart(0);
    ASSERT_GT(viewer->Port(), 0);
    bool done = false;
    std::mutex m;
    std::condition_variable cv;
    sender.BeginConnect("127.0.0.1", viewer->Port(), [&](bool ok, const std::string&) {
      std::lock_guard<std::mutex> lock(m);
      done = ok;
      cv.notify_all();
    });
    std::unique_lock<std::mutex> lock(m);
    ASSERT_TRUE(cv.wait_for(lock, 20s, [&] { return done; }));
  }
  void SendShot(const Bytes& pixels) {
    Bytes gz;
    MirrorGzipEncoder().Compress(pixels, gz);
    sender.Send(MirrorFrame::Build(2, gz), false);
  }
  // Steps frames until the texture has had `n` uploads.
  bool Uploads(int64_t n) {
    return StepUntil([&] { return viewer->m_ScreenShot && viewer->m_ScreenShot->UploadCount() >= n; });
  }

  Platform::RawImage* image = nullptr;
  Platform::Text* text = nullptr;
  QXConsoleRemote* viewer = nullptr;
  MirrorTcpClient sender{1000};
  std::vector<std::string> events;
};

TEST_F(ScreenViewerTest, ShowsAnnouncedFramesAndSkipsWhatItCannotShow) {
  EXPECT_FALSE(image->GetGameObject()->ActiveSelf());  // hidden at creation
  Connect();
  SendShot(Bytes(12, 9));  // before any size: ignored
  sender.Send(MirrorFrame::Build(1, MirrorFrame::ScreenSizePayload(2, 2)), false);
  const Bytes first = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  SendShot(first);
  ASSERT_TRUE(Uploads(1));
  EXPECT_EQ(events, std::vector<std::string>{"成功连接：127.0.0.1"});
  EXPECT_TRUE(image->GetGameObject()->ActiveSelf());
  EXPECT_EQ(image->GetTexture(), viewer->m_ScreenShot);
  EXPECT_EQ(text->GetText(), "127.0.0.1");
  EXPECT_EQ(viewer->m_ScreenShot->UploadedData(), first);

  // A damaged frame is skipped with a warning; a shorter one changes only its bytes.
  Bytes gz;
  MirrorGzipEncoder().Compress(Bytes(12, 0xAA), gz);
  gz.resize(12);  // the header and two bytes of the deflate data
  sender.Send(MirrorFrame::Build(2, gz), false);
  SendShot({0xF0, 0xF1, 0xF2});
  const int64_t uploads = viewer->m_ScreenShot->UploadCount();
  ASSERT_TRUE(Uploads(uploads + 1));
  EXPECT_EQ(viewer->m_ScreenShot->UploadedData(), (Bytes{0xF0, 0xF1, 0xF2, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  ASSERT_EQ(m_logLines.size(), 1u);
  EXPECT_NE(m_logLines[0].find("[QXConsoleRemote] skipped a damaged screenshot frame"), std::string::npos);

  // An oversized frame size is refused: no texture, and its screenshots are ignored.
  sender.Send(MirrorFrame::Build(1, MirrorFrame::ScreenSizePayload(5000, 10)), false);
  ASSERT_TRUE(StepUntil([&] { return !viewer->m_ScreenShot; }));
  EXPECT_NE(m_logLines.back().find("refused a frame size of 5000x10"), std::string::npos);
  SendShot(Bytes(12, 1));
  sender.Send(MirrorFrame::Build(1, MirrorFrame::ScreenSizePayload(1, 1)), false);
  ASSERT_TRUE(StepUntil([&] { return viewer->m_ScreenShot != nullptr; }));
  EXPECT_EQ(viewer->m_ScreenShot->UploadCount(), 0);

  // The sender goes: the viewer keeps its last frame shown.
  SendShot({7, 7, 7});
  ASSERT_TRUE(Uploads(1));
  sender.Close();
  ASSERT_TRUE(StepUntil([&] { return !viewer->ClientConnected(); }));
  EXPECT_TRUE(image->GetGameObject()->ActiveSelf());
  EXPECT_EQ(viewer->m_ScreenShot->UploadedData(), (Bytes{7, 7, 7}));
  viewer->Clear();
  EXPECT_FALSE(image->GetGameObject()->ActiveSelf());
  EXPECT_EQ(viewer->Port(), 0);
}

TEST_F(ScreenViewerTest, StartOnABusyPortThrowsAndLeavesTheRunningViewer) {
  Connect();
  QXConsoleRemote* other = Platform::GameObject::Create("Other")->AddComponent<QXConsoleRemote>();
  other->m_BindAddress = "127.0.0.1";
  EXPECT_THROW(other->SetStart(viewer->Port()), std::system_error);
  const int port = viewer->Port();
  EXPECT_THROW(viewer->SetStart(port), std::system_error);  // its own port, while listening
  EXPECT_EQ(viewer->Port(), port);
  EXPECT_THROW(viewer->SetStart(70000), std::invalid_argument);
  sender.Send(MirrorFrame::Build(1, MirrorFrame::ScreenSizePayload(1, 1)), false);
  SendShot({1, 2, 3});
  ASSERT_TRUE(Uploads(1));
  EXPECT_EQ(viewer->m_ScreenShot->UploadedData(), (Bytes{1, 2, 3}));
}

TEST_F(ScreenViewerTest, BadFrameLengthDropsTheSenderWithAWarning) {
  Connect();
  const Bytes bad = {2, 0, 0, 0, 1, 0, 0, 0};  // L = 2: no room for the id
  sender.Send(bad, false);
  ASSERT_TRUE(StepUntil([&] { return !m_logLines.empty(); }));
  EXPECT_NE(m_logLines[0].find("frame length 2 outside 4.."), std::string::npos) << m_logLines[0];
  EXPECT_FALSE(viewer->ClientConnected());
}

}  // namespace
}  // namespace QX::Game::Tool
