#include "ui/AdvancedText.h"

#include <cmath>

#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

// Frames of 1/8 s: every default pause (0.04 s) ends in the next frame, a fade takes four frames.
constexpr double kFrame = 0.125;

class AdvancedTextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RectTransform* canvas = MakeCanvas();
    text = MakeRect("Typer", canvas, {600, 100})->GetGameObject()->AddComponent<AdvancedText>();
    text->SetFontSize(20);
    Step(kFrame);
  }
  // Rendered alpha of each character ('-' for one without a quad).
  std::string Alphas() const {
    const RichTextInfo& info = text->GetTextInfo();
    std::string out;
    for (int i = 0; i < info.characterCount; ++i) {
      const RichCharacterInfo& c = info.characterInfo[i];
      if (!out.empty()) out += ' ';
      out += c.vertexIndex < 0 ? "-" : std::to_string(info.meshInfo[0].renderedColors[c.vertexIndex].a);
    }
    return out;
  }
  AdvancedText* text = nullptr;
};

TEST_F(AdvancedTextTest, TypingTimelineFrameByFrame) {
  text->ShowTextByTyping("Hi<0.3> yo");
  EXPECT_EQ(text->GetParsedText(), "Hi yo");
  EXPECT_EQ(text->selfPreprocessor()->IntervalDic, (std::map<int, float>{{1, 0.3f}}));
  struct Frame {
    int typingIndex;
    std::string alphas;
  };
  const Frame frames[] = {
      {0, "63 0 - 0 0"},    // within the call: the first character starts its fade
      {1, "127 63 - 0 0"},  // 0.04 s later: "i", which then pauses 0.3 s
      {1, "191 127 - 0 0"},     {1, "255 191 - 0 0"},
      {2, "255 255 - 0 0"},  // the space takes its pause but no fade
      {3, "255 255 - 63 0"},    {4, "255 255 - 127 63"},
      {5, "255 255 - 191 127"},  // past the last character: typing ends
      {5, "255 255 - 255 191"}, {5, "255 255 - 255 255"},
  };
  for (size_t f = 0; f < std::size(frames); ++f) {
    if (f > 0) Step(kFrame);
    EXPECT_EQ(text->m_typingIndex, frames[f].typingIndex) << "frame " << f;
    EXPECT_EQ(Alphas(), frames[f].alphas) << "frame " << f;
    EXPECT_EQ(text->getHasCompleteShow(), frames[f].typingIndex >= 5) << "frame " << f;
  }
  EXPECT_FALSE(text->startCoro.IsRunning());
}

TEST_F(AdvancedTextTest, ImmediatelyShowStopsTypingAndFades) {
  text->ShowTextByTyping("abcdef");
  Step(kFrame);
  EXPECT_EQ(Alphas(), "127 63 0 0 0 0");
  text->ImmediatelyShow();
  EXPECT_EQ(Alphas(), "255 255 255 255 255 255");
  EXPECT_EQ(text->m_typingIndex, 6);
  EXPECT_TRUE(text->getHasCompleteShow());
  for (int i = 0; i < 6; ++i) Step(kFrame);
  EXPECT_EQ(Alphas(), "255 255 255 255 255 255");
  EXPECT_EQ(text->m_typingIndex, 6);
}

TEST_F(AdvancedTextTest, NewRunReplacesTheRunningOne) {
  text->ShowTextByTyping("abcdef");
  Step(kFrame);
  Step(kFrame);
  text->ShowTextByTyping("xyz");
  EXPECT_EQ(Alphas(), "63 0 0");
  Step(kFrame);
  EXPECT_EQ(text->m_typingIndex, 1);  // one run: one character a frame
  EXPECT_EQ(Alphas(), "127 63 0");
  Step(kFrame);
  EXPECT_EQ(text->m_typingIndex, 2);
}

TEST_F(AdvancedTextTest, EmptyTextAndBadPauses) {
  text->ShowTextByTyping("");
  EXPECT_TRUE(text->getHasCompleteShow());
  EXPECT_FALSE(text->startCoro.IsRunning());

  text->m_defaultInterval = std::nanf("");
  text->ShowTextByTyping("ab<0>c");  // NaN default, zero tag: each next character in the next frame
  EXPECT_EQ(text->m_typingIndex, 0);
  Step(kFrame);
  EXPECT_EQ(text->m_typingIndex, 1);
  Step(kFrame);
  EXPECT_EQ(text->m_typingIndex, 2);
  Step(kFrame);
  EXPECT_EQ(text->m_typingIndex, 3);
  EXPECT_TRUE(text->getHasCompleteShow());

  text->m_defaultInterval = -5;
  text->ShowTextByTyping("<1>ab");  // a tag at the start keys position -1, which typing never reaches
  EXPECT_EQ(text->selfPreprocessor()->IntervalDic, (std::map<int, float>{{-1, 1.0f}}));
  Step(kFrame);
  EXPECT_EQ(text->m_typingIndex, 1);
}

TEST_F(AdvancedTextTest, AlphaOnlyChangesCharactersWithQuads) {
  text->ShowTextByTyping("a <color=#10203040>b</color>");
  const RichMeshInfo& mesh = text->GetTextInfo().meshInfo[0];
  ASSERT_EQ(mesh.vertexCount, 8);
  EXPECT_EQ(mesh.renderedColors[4], (Color32{0x10, 0x20, 0x30, 0}));  // colour kept, alpha typed
  text->ImmediatelyShow();
  EXPECT_EQ(text->GetTextInfo().meshInfo[0].renderedColors[4], (Color32{0x10, 0x20, 0x30, 255}));
  text->ShowTextByTyping("ab");
  text->m_typingIndex = -3;  // scripts may write it; positions outside the text touch nothing
  Step(kFrame);
  EXPECT_EQ(text->m_typingIndex, -2);
  Step(kFrame);
  Step(kFrame);
  EXPECT_EQ(text->m_typingIndex, 0);
  EXPECT_EQ(Alphas(), "63 0");  // typing went on from position 0: "a" fades in anew
}

}  // namespace
