// The mirror sender's work per frame: read the finished 360 x 780 screen into the capture texture,
// take its bytes, compress them as one gzip member at zlib's fastest level and frame them. Anchor:
// plain zlib at level 1 (a fresh gzip deflate stream) on the same pixels, measured in the same run
// (x_zlib = anchor time / time per frame; goal >= 0.9).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <memory>
#include <random>

#include "devtools/MirrorFrame.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameBuffer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Texture2D.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"

namespace {

using namespace Platform;
using QX::Game::Tool::MirrorFrame;
using QX::Game::Tool::MirrorGzipEncoder;

constexpr int kWidth = 360, kHeight = 780;

// A game-like screen: panels, buttons, a picture with noise, lines of text.
void BuildScreen() {
  GameObject* canvas = CreateUIObject("Canvas");
  canvas->AddComponent<Canvas>();
  std::mt19937 rng(5);
  auto rect = [&](float x, float y, float w, float h) {
    GameObject* go = CreateUIObject("R", canvas->GetTransform());
    auto* rt = dynamic_cast<RectTransform*>(go->GetTransform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta({w, h});
    return go;
  };
  rect(0, 0, kWidth, kHeight)->AddComponent<Image>()->SetColor({0.1f, 0.12f, 0.2f, 1});
  auto picture = std::make_shared<Texture2D>(96, 96, TextureFormat::RGB24, false);
  std::vector<uint8_t> noise(96 * 96 * 3);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  picture->LoadRawTextureData(noise);
  picture->Apply();
  rect(20, 500, 320, 240)->AddComponent<Image>()->SetSprite(std::make_shared<Sprite>("picture", picture));
  for (int i = 0; i < 6; ++i) {
    rect(30, 60 + i * 70.0f, 300, 56)->AddComponent<Image>()->SetColor({0.9f, 0.6f - i * 0.08f, 0.2f, 1});
    auto* text = rect(40, 70 + i * 70.0f, 280, 36)->AddComponent<Text>();
    text->SetText("Button " + std::to_string(i) + " 开始游戏");
    text->SetFontSize(24);
  }
}

struct Screen {
  std::unique_ptr<Engine> engine;
  Screen() {
    engine = std::make_unique<Engine>(EngineOptions{.clock = std::make_shared<SteppedClock>(),
                                                    .randomSeed = 1u,
                                                    .screenWidth = kWidth,
                                                    .screenHeight = kHeight});
    BuildScreen();
    engine->StepFrame(1.0 / 60);
    engine->StepFrame(1.0 / 60);
  }
};

std::vector<uint8_t> ZlibLevel1(const std::vector<uint8_t>& in) {
  z_stream z{};
  deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(in.size())));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

// Seconds per plain zlib level-1 gzip of the screen's pixels, best of several rounds, once per process.
double ZlibSeconds(const std::vector<uint8_t>& pixels) {
  static const double seconds = [&] {
    double best = 1e9;
    for (int round = 0; round < 15; ++round) {
      constexpr int kReps = 10;
      auto t0 = std::chrono::steady_clock::now();
      for (int i = 0; i < kReps; ++i) benchmark::DoNotOptimize(ZlibLevel1(pixels));
      auto t1 = std::chrono::steady_clock::now();
      best = std::min(best, std::chrono::duration<double>(t1 - t0).count() / kReps);
    }
    return best;
  }();
  return seconds;
}

void BM_ZlibLevel1Alone(benchmark::State& state) {
  Screen screen;
  const std::vector<uint8_t> pixels = screen.engine->GetFrameBuffer().Pixels();
  size_t bytes = 0;
  for (auto _ : state) bytes = ZlibLevel1(pixels).size();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
  state.counters["gzip_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ZlibLevel1Alone)->Unit(benchmark::kMicrosecond);

void BM_CaptureCompressFrame(benchmark::State& state) {
  Screen screen;
  const std::vector<uint8_t> pixels = screen.engine->GetFrameBuffer().Pixels();
  const double anchor = ZlibSeconds(pixels);
  Texture2D shot(kWidth, kHeight, TextureFormat::RGB24, false);
  std::vector<uint8_t> bytes, gz, frame;
  MirrorGzipEncoder encoder;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    shot.ReadPixels(0, 0, kWidth, kHeight, 0, 0, false);
    bytes = shot.GetRawTextureData();
    encoder.Compress(bytes, gz);
    frame = MirrorFrame::Build(MirrorFrame::kScreenShot, gz);
    benchmark::DoNotOptimize(frame.data());
  }
  auto t1 = std::chrono::steady_clock::now();
  const double per = std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(state.iterations());
  if (bytes != pixels) state.SkipWithError("the capture differs from the screen");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(pixels.size()));
  state.counters["x_zlib"] = anchor / per;
  state.counters["gzip_bytes"] = static_cast<double>(gz.size());
}
BENCHMARK(BM_CaptureCompressFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
