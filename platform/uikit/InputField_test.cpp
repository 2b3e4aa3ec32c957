// The text input field and the raw image: focus and end of editing, text events, and a raw image's
// texture on screen.
#include "platform/uikit/InputField.h"

#include <gtest/gtest.h>

#include "platform/engine/Device.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/RawImage.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/testing/UiTestSupport.h"

namespace Platform {
namespace {

class InputFieldTest : public testing::UiTest {};

TEST_F(InputFieldTest, ClickFocusesAndEndOfEditingIsRaisedWhileStillFocused) {
  RectTransform* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Input", canvas, {400, 80});
  rt->GetGameObject()->AddComponent<Image>();
  auto* field = rt->GetGameObject()->AddComponent<InputField>();
  field->textComponent = MakeRect("Text", rt, {400, 80})->GetGameObject()->AddComponent<Text>();
  std::vector<std::string> changes, ends;
  field->onValueChanged.Add([&](std::string t) { changes.push_back(t); });
  field->onEndEdit.Add([&](std::string t) {
    ends.push_back(t + (field->IsFocused() ? " (focused)" : ""));
    // Select sets a flag that is already true here, and DeactivateInputField clears it once the
    // handlers return.
    field->Select();  // no effect: the editing ends after the handlers
  });
  Step();
  EXPECT_FALSE(field->IsFocused());
  // The focus check below holds only if this point hits the 400 by 80 field.
  EventSystem::Current()->InjectClick({540, 960});
  Step();
  EXPECT_TRUE(field->IsFocused());

  field->SetText("log save");
  // The repeated text returns early and the call without notification raises nothing, so three
  // calls record one change.
  field->SetText("log save");
  field->SetTextWithoutNotify("log");
  EXPECT_EQ(changes, std::vector<std::string>{"log save"});
  EXPECT_EQ(field->textComponent->GetText(), "log");
  field->DeactivateInputField();
  field->DeactivateInputField();  // not editing: nothing
  // The text passed is the stored "log", although no change event announced it.
  EXPECT_EQ(ends, std::vector<std::string>{"log (focused)"});
  EXPECT_FALSE(field->IsFocused());

  field->Select();
  field->GetGameObject()->SetActive(false);  // deactivating ends the editing
  // One entry came from the explicit call, the second from OnDisable.
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_FALSE(field->IsFocused());
  field->GetGameObject()->SetActive(true);
  // With the object active again, only the interactable flag can keep Select from focusing.
  field->SetInteractable(false);
  field->Select();
  EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, RawImageDrawsItsUploadedTextureStretched) {
  // Eight columns for a texture two texels wide give each texel exactly four columns, few enough
  // to check every pixel.
  Screen::SetResolution(8, 4);
  RectTransform* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Raw", canvas, {0, 0});
  // With a zero size, anchors at opposite corners make the image cover its whole parent.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  auto* raw = rt->GetGameObject()->AddComponent<RawImage>();
  auto texture = std::make_shared<Texture2D>(2, 1, TextureFormat::RGB24, false);
  // Two texels of three bytes each make up the six bytes.
  texture->LoadRawTextureData(std::vector<uint8_t>{255, 0, 0, 0, 255, 0});
  raw->SetTexture(texture);
  Step();
  // Not uploaded yet: black.
  EXPECT_EQ(m_engine->GetFrameBuffer().GetPixel(0, 0), (Rgb{0, 0, 0}));
  // Loading changes only the texture's own data; the screen shows it after this upload.
  texture->Apply(false);
  Step();
  const FrameBuffer& fb = m_engine->GetFrameBuffer();
  // Columns 0 to 3 show the left texel and 4 to 7 the right one, with no blended column between
  // them.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(fb.GetPixel(x, y), x < 4 ? (Rgb{255, 0, 0}) : (Rgb{0, 255, 0})) << x << "," << y;
  raw->SetNativeSize();
  // The width now follows the texture's 2 texels, not the 8 pixel screen.
  EXPECT_EQ(rt->GetSizeDelta().x, 2);
}

}  // namespace
}  // namespace Platform
