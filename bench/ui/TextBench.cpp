// Text benchmarks on an agreement-sized text (about 2,000 characters, Chinese with links and
// formatting): markup parse, layout, delay-tag stripping, a full rich-text rebuild, and the start of a
// typing run (rebuild plus every character's alpha set to 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/RichText.h"
#include "platform/uikit/RichTextMarkup.h"
#include "platform/uikit/TextLayout.h"
#include "platform/engine/TextCodec.h"
#include "ui/AdvanceTextPreprocessor.h"
#include "ui/AdvancedText.h"

using namespace Platform;

namespace {

std::string AgreementText(bool withDelays) {
  std::string s;
  for (int i = 0; i < 50; ++i) {
    s += "欢迎使用本游戏，请阅读<link=\"1\"><color=#3399FF>《用户协议》</color></link>和";
    s += "<link=\"3\"><b>《隐私政策》</b></link>。";
    s += withDelays ? "<0.5>" : "";
    s += "We value your privacy. ";
  }
  return s;
}

void BM_ParseMarkup(benchmark::State& state) {
  std::u32string text = Utf8ToCodePoints(AgreementText(false));
  for (auto _ : state) benchmark::DoNotOptimize(ParseRichTextMarkup(text, 28));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseMarkup);

void BM_LayoutText(benchmark::State& state) {
  MarkupResult parsed = ParseRichTextMarkup(Utf8ToCodePoints(AgreementText(false)), 28);
  std::vector<LayoutInput> input;
  for (const auto& c : parsed.characters) input.push_back({c.character, c.fontSize});
  LayoutSettings settings;
  settings.rect = {-450, -700, 900, 1400};
  for (auto _ : state) benchmark::DoNotOptimize(LayoutText(input, settings));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(input.size()));
}
BENCHMARK(BM_LayoutText);

void BM_StripDelayTags(benchmark::State& state) {
  std::string text = AgreementText(true);
  AdvanceTextPreprocessor p;
  for (auto _ : state) benchmark::DoNotOptimize(p.PreprocessText(text));
}
BENCHMARK(BM_StripDelayTags);

struct Scene {
  std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>();
  std::unique_ptr<Engine> engine;
  GameObject* textObject = nullptr;
  Scene() {
    EngineOptions o;
    o.clock = clock;
    engine = std::make_unique<Engine>(o);
    GameObject* canvas = CreateUIObject("Canvas");
    canvas->AddComponent<Canvas>();
    textObject = CreateUIObject("Text", canvas->GetTransform());
    dynamic_cast<RectTransform*>(textObject->GetTransform())->SetSizeDelta({900, 1400});
  }
};

void BM_RichTextRebuild(benchmark::State& state) {
  Scene scene;
  auto* text = scene.textObject->AddComponent<RichText>();
  text->SetFontSize(28);
  text->SetText(AgreementText(false));
  for (auto _ : state) text->ForceMeshUpdate();
  state.counters["characters"] = text->GetTextInfo().characterCount;
}
BENCHMARK(BM_RichTextRebuild);

void BM_TypingStart(benchmark::State& state) {
  Scene scene;
  auto* text = scene.textObject->AddComponent<AdvancedText>();
  text->SetFontSize(28);
  std::string content = AgreementText(true);
  for (auto _ : state) text->ShowTextByTyping(content);
}
BENCHMARK(BM_TypingStart);

}  // namespace
