/*
 * Exposes textures, raw images and input fields to scripts by registering their constructors,
 * properties and methods with a binder. Plain members are bound by pointer, and lambdas stand in
 * where script types and C++ signatures differ. BindConsoleWidgets is the sole entry point and
 * runs the three registrations with the texture first, whose type the raw image's property uses.
 */
#include "platform/uikit/ConsoleWidgetBindings.h"

#include "platform/engine/ScriptValue.h"
#include "platform/engine/Texture2D.h"
#include "platform/script/PlatformBindings.h"
#include "platform/uikit/InputField.h"
#include "platform/uikit/RawImage.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

namespace {

// Default arguments are not part of a C++ function's type, so ReadPixels and Apply are bound once
// per argument count; the shorter form leaves the last argument to its C++ default.
void BindTexture2D(Binder& b) {
  b.Enum<TextureFormat>("Platform.TextureFormat")
      .Value("RGB24", TextureFormat::RGB24)
      .Value("RGBA32", TextureFormat::RGBA32);
  b.Class<Texture2D>("Platform.Texture2D")
      .Constructor<int, int>()
      .Constructor<int, int, TextureFormat, bool>()
      .ReadonlyProperty("width", &Texture2D::GetWidth)
      .ReadonlyProperty("height", &Texture2D::GetHeight)
      .ReadonlyProperty("format", &Texture2D::GetFormat)
      .Property(
          "name", [](const Texture2D& t) { return t.GetName(); }, [](Texture2D& t, std::string n) { t.SetName(n); })
      .Method("GetRawTextureData", [](const Texture2D& t) { return ScriptBytes(t.GetRawTextureData()); })
      .Method("LoadRawTextureData",
              [](Texture2D& t, const ScriptBytes& bytes) {
                // The span is a view that owns nothing, so it is valid for as long as the script's
                // bytes are, which covers this call.
                t.LoadRawTextureData(std::span<const uint8_t>(bytes.Bytes(), bytes.Size()));
              })
      .Method("ReadPixels", [](Texture2D& t, const Rect& r, int x, int y) { t.ReadPixels(r.x, r.y, r.width, r.height, x, y); })
      .Method("ReadPixels", [](Texture2D& t, const Rect& r, int x, int y, bool recalculateMipMaps) {
        // A script passes one Rect, which is split here into the four numbers the texture takes.
        t.ReadPixels(r.x, r.y, r.width, r.height, x, y, recalculateMipMaps);
      })
      .Method("Apply", [](Texture2D& t) { t.Apply(); })
      .Method("Apply", [](Texture2D& t, bool updateMipmaps) { t.Apply(updateMipmaps); });
}

void BindRawImage(Binder& b) {
  // The texture setter takes its shared_ptr by value and moves it on, which saves a second change
  // of the reference count.
  BindComponent<RawImage, Graphic>(b, "Platform.RawImage")
      .Property(
          "texture", [](const RawImage& r) { return r.GetTexture(); },
          [](RawImage& r, std::shared_ptr<Texture2D> t) { r.SetTexture(std::move(t)); })
      .Method("SetNativeSize", &RawImage::SetNativeSize);
}

void BindInputField(Binder& b) {
  // The text component is held behind a handle, so the getter unwraps it to a plain pointer for
  // scripts. The two events are bound as fields, which lets scripts reach the event objects
  // themselves.
  BindComponent<InputField, Selectable>(b, "Platform.InputField")
      .Property(
          "text", [](const InputField& f) { return f.GetText(); }, [](InputField& f, std::string t) { f.SetText(t); })
      .Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify)
      .Property(
          "textComponent", [](const InputField& f) { return f.textComponent.Get(); },
          [](InputField& f, Text* t) { f.textComponent = t; })
      .ReadonlyProperty("isFocused", &InputField::IsFocused)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Method("Select", &InputField::Select)
      .Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

}  // namespace

void BindConsoleWidgets(Binder& binder) {
  BindTexture2D(binder);
  BindRawImage(binder);
  BindInputField(binder);
}

}  // namespace Platform
