/*
 * Checks the rich text component from markup to mesh: quads, colours, when it parses again, and
 * hit tests by screen point. MakeText only sets the component up; a test then calls
 * ForceMeshUpdate for an immediate build or Step to run a frame, and reads the text info
 * afterwards. The expected coordinates rest on font size 20 and the default 400 x 100 rect centred
 * on the canvas.
 */
#include "platform/uikit/RichText.h"

#include "platform/uikit/testing/UiTestSupport.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

// Counts calls, which equals the number of parses, and appends a character so that processed text
// can be told from the text that was set.
class CountingPreprocessor : public ITextPreprocessor {
 public:
  int calls = 0;
  std::string PreprocessText(const std::string& text) override {
    ++calls;
    return text + "!";
  }
};

class RichTextTest : public UiTest {
 protected:
  RichText* MakeText(const std::string& text, Vector2 size = {400, 100}) {
    RectTransform* canvas = MakeCanvas();
    RichText* t = MakeRect("Text", canvas, size)->GetGameObject()->AddComponent<RichText>();
    t->SetFontSize(20);
    t->SetText(text);
    return t;
  }
};

TEST_F(RichTextTest, CharactersQuadsAndColours) {
  RichText* t = MakeText("a b<color=#FF000080>c</color>");
  t->SetColor({0, 1, 0, 1});
  t->ForceMeshUpdate();
  const RichTextInfo& info = t->GetTextInfo();
  ASSERT_EQ(info.characterCount, 4);
  EXPECT_EQ(info.characterInfo[1].character, U' ');
  EXPECT_FALSE(info.characterInfo[1].isVisible);
  EXPECT_EQ(info.characterInfo[1].vertexIndex, -1);
  EXPECT_EQ(info.characterInfo[0].vertexIndex, 0);
  EXPECT_EQ(info.characterInfo[2].vertexIndex, 4);
  EXPECT_EQ(info.characterInfo[3].vertexIndex, 8);
  // The colour tag occupies 3 to 19, so 'c' is at 20 although it is only the fourth character laid
  // out.
  EXPECT_EQ(info.characterInfo[3].index, 20);  // position in the markup
  const RichMeshInfo& mesh = info.meshInfo[0];
  // Three visible characters with four vertices each; the space adds none.
  EXPECT_EQ(mesh.vertexCount, 12);
  EXPECT_EQ(mesh.colors32[0], (Color32{0, 255, 0, 255}));
  EXPECT_EQ(mesh.colors32[8], (Color32{255, 0, 0, 128}));
  // Text rect (-200, -50) .. (200, 50); first line from the top, 10 units per narrow character.
  EXPECT_EQ(info.characterInfo[2].bottomLeft, (Vector2{-180, 26}));
  EXPECT_EQ(info.characterInfo[2].topRight, (Vector2{-170, 50}));
  // Vertex 4 is the first of b's quad, its bottom-left corner, and vertex 6 is its top-right
  // corner.
  EXPECT_EQ(mesh.vertices[4], (Vector3{-180, 26, 0}));
  EXPECT_EQ(mesh.vertices[6], (Vector3{-170, 50, 0}));
}

TEST_F(RichTextTest, WorkingColoursReachTheRenderedMeshOnlyWhenPushed) {
  RichText* t = MakeText("ab");
  t->ForceMeshUpdate();
  RichMeshInfo& mesh = t->GetTextInfo().meshInfo[0];
  // Changes the working copy only; the rendered alpha must stay 255 until the push.
  mesh.colors32[0].a = 7;
  EXPECT_EQ(mesh.renderedColors[0].a, 255);
  t->UpdateVertexData();
  EXPECT_EQ(t->GetTextInfo().meshInfo[0].renderedColors[0].a, 7);
  t->ForceMeshUpdate();  // a rebuild regenerates both
  EXPECT_EQ(t->GetTextInfo().meshInfo[0].renderedColors[0].a, 255);
}

TEST_F(RichTextTest, RebuildsOnlyWhenDirtyAndRunsThePreprocessorOnEveryParse) {
  RichText* t = MakeText("hi");
  auto pre = std::make_shared<CountingPreprocessor>();
  t->SetTextPreprocessor(pre);
  Step();
  EXPECT_EQ(pre->calls, 1);
  EXPECT_EQ(t->GetParsedText(), "hi!");
  EXPECT_EQ(t->GetTextInfo().characterCount, 3);
  // Nothing changed since the last rebuild, so these frames must not parse again.
  Step();
  Step();
  EXPECT_EQ(pre->calls, 1);
  // Two changes before one frame share a single parse.
  t->SetText("yo");
  t->SetText("you");
  Step();
  EXPECT_EQ(pre->calls, 2);
  // Parses even though the text is not dirty.
  t->ForceMeshUpdate();
  EXPECT_EQ(pre->calls, 3);
  t->GetRectTransform()->SetSizeDelta({300, 100});  // the layout depends on the rect
  Step();
  EXPECT_EQ(pre->calls, 4);
  // A 300 wide rect centred on its origin starts at -150.
  EXPECT_EQ(t->GetTextInfo().characterInfo[0].bottomLeft.x, -150);
}

TEST_F(RichTextTest, LinkHitTestByScreenPoint) {
  RichText* t = MakeText("Read <link=\"1\">terms</link> or <link=\"2\">privacy</link>");
  Step();
  ASSERT_EQ(t->GetTextInfo().linkCount, 2);
  // The canvas centre (540, 960) is the text's origin; its first line spans y 986 .. 1010.
  struct Case {
    Vector2 point;
    int link;
  };
  // At 10 units a character the line starts at x 340, so "terms" covers 390 to 440 and "privacy"
  // 480 to 550. The point (440, 986) lies on a corner of the box and still counts as a hit, while
  // 441 falls in the space after the link.
  const Case cases[] = {
      {{395, 1000}, 0}, {{440, 986}, 0},  {{441, 990}, -1},  {{360, 1000}, -1},
      {{500, 1000}, 1}, {{395, 985}, -1}, {{395, 1011}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RichTextUtilities::FindIntersectingLink(t, {c.point.x, c.point.y, 0}), c.link)
        << c.point.x << "," << c.point.y;
  }
  // Character 5 is the 't' of "terms", whose box spans x 390 to 400.
  EXPECT_EQ(RichTextUtilities::FindIntersectingCharacter(t, {395, 1000, 0}), 5);
  EXPECT_EQ(RichTextUtilities::FindIntersectingLink(nullptr, {395, 1000, 0}), -1);
}

TEST_F(RichTextTest, PlainModeKeepsTagsAsText) {
  RichText* t = MakeText("<b>x</b>");
  t->SetRichText(false);
  t->ForceMeshUpdate();
  // All eight code points of "<b>x</b>" become characters.
  EXPECT_EQ(t->GetTextInfo().characterCount, 8);
  EXPECT_EQ(t->GetTextInfo().linkCount, 0);
}

}  // namespace
