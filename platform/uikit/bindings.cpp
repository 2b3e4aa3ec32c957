/*
 * Makes the UI toolkit's C++ types available to scripts under names that begin with "Platform.".
 * RegisterUikitBindings passes one Binder through a function for each area, and these functions
 * register classes, enums and members on it while keeping no state of their own. A member is bound
 * by its address where that is enough, and through a small lambda where a default argument, an
 * overload, a handle or a returned reference needs adapting. Most script names are string literals
 * apart from the C++ names, so changing such a string changes what scripts have to write.
 */
#include "platform/uikit/bindings.h"

#include <optional>
#include <vector>

#include "platform/script/PlatformBindings.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/CanvasRenderer.h"
#include "platform/uikit/EffectsBindings.h"
#include "platform/uikit/ConsoleWidgetBindings.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Layout.h"
#include "platform/uikit/Material.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/RichText.h"
#include "platform/uikit/ScrollLayoutBindings.h"
#include "platform/uikit/Selectable.h"
#include "platform/uikit/Slider.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/Tween.h"
#include "platform/uikit/Tweens.h"

namespace Platform {

namespace {

// Turns a handle into a raw pointer for the property lambdas below, null when the object no longer
// exists. Scripts thus receive the object itself or nothing, and never deal with a Handle.
template <class T>
T* Get(const Handle<T>& handle) {
  return handle.Get();
}

// Registers small value types and the routine handle. Color, Color32 and Rect have writable
// fields; RoutineHandle offers read-only properties, so a script can watch a routine through it
// but not change it there.
void BindValues(Binder& b) {
  // Handles of the engine's routines, as components keep them in fields.
  b.Class<RoutineHandle>("Platform.RoutineHandle")
      .Constructor<>()
      .ReadonlyProperty("isRunning", &RoutineHandle::IsRunning)
      .ReadonlyProperty("name", &RoutineHandle::Name);
  // White, Black and Clear are static functions, so scripts call them; r, g, b and a are data
  // members that scripts read and assign directly.
  b.Class<Color>("Platform.Color")
      .Constructor<>()
      .Constructor<float, float, float>()
      .Constructor<float, float, float, float>()
      .Field("r", &Color::r)
      .Field("g", &Color::g)
      .Field("b", &Color::b)
      .Field("a", &Color::a)
      .StaticMethod("White", &Color::White)
      .StaticMethod("Black", &Color::Black)
      .StaticMethod("Clear", &Color::Clear);
  // The channels are uint8_t, from 0 to 255, where Color above uses floats: opaque white is (255,
  // 255, 255, 255) here.
  b.Class<Color32>("Platform.Color32")
      .Constructor<>()
      .Constructor([](uint8_t r, uint8_t g, uint8_t bl, uint8_t a) {
        // The record is built with braces and then moved into the shared pointer. The third
        // argument is called bl because b already names the binder in the enclosing function.
        return std::make_shared<Color32>(Color32{r, g, bl, a});
      })
      .Field("r", &Color32::r)
      .Field("g", &Color32::g)
      .Field("b", &Color32::b)
      .Field("a", &Color32::a);
  // Position and size are the data members a script can assign. The edges, corner points, size and
  // centre come from member functions without a setter, so a script moves a rectangle by writing x
  // and y.
  b.Class<Rect>("Platform.Rect")
      .Constructor<>()
      .Constructor([](float x, float y, float w, float h) {
        // Position first, then size: (440, 510, 200, 100) is a rectangle 200 wide and 100 high
        // placed at 440, 510.
        return std::make_shared<Rect>(Rect{x, y, w, h});
      })
      .Field("x", &Rect::x)
      .Field("y", &Rect::y)
      .Field("width", &Rect::width)
      .Field("height", &Rect::height)
      .ReadonlyProperty("xMin", &Rect::xMin)
      .ReadonlyProperty("yMin", &Rect::yMin)
      .ReadonlyProperty("xMax", &Rect::xMax)
      .ReadonlyProperty("yMax", &Rect::yMax)
      .ReadonlyProperty("min", &Rect::min)
      .ReadonlyProperty("max", &Rect::max)
      .ReadonlyProperty("size", &Rect::size)
      .ReadonlyProperty("center", &Rect::center)
      .Method("Contains", &Rect::Contains);
}

// Registers rect transforms, canvases, the canvas scaler and canvas groups. An enum nested in a
// class is a separate registration whose name repeats that of the class, as in
// "Platform.RectTransform.Axis", so renaming the class for scripts means changing its enums as
// well.
void BindGeometry(Binder& b) {
  // The layout values are getter and setter pairs, so an assignment in a script runs the same
  // setter as C++ code; rect, parentRect and parentRectTransform can just be read. CreateUIObject
  // is registered in two forms, with and without a parent, because a script needs an overload for
  // each number of arguments it may pass.
  BindComponent<RectTransform, Transform>(b, "Platform.RectTransform")
      .Property("anchorMin", &RectTransform::GetAnchorMin, &RectTransform::SetAnchorMin)
      .Property("anchorMax", &RectTransform::GetAnchorMax, &RectTransform::SetAnchorMax)
      .Property("pivot", &RectTransform::GetPivot, &RectTransform::SetPivot)
      .Property("sizeDelta", &RectTransform::GetSizeDelta, &RectTransform::SetSizeDelta)
      .Property("anchoredPosition", &RectTransform::GetAnchoredPosition, &RectTransform::SetAnchoredPosition)
      .Property("anchoredPosition3D", &RectTransform::GetAnchoredPosition3D, &RectTransform::SetAnchoredPosition3D)
      .Property("offsetMin", &RectTransform::GetOffsetMin, &RectTransform::SetOffsetMin)
      .Property("offsetMax", &RectTransform::GetOffsetMax, &RectTransform::SetOffsetMax)
      .ReadonlyProperty("rect", &RectTransform::GetRect)
      .ReadonlyProperty("parentRect", &RectTransform::GetParentRect)
      .ReadonlyProperty("parentRectTransform", &RectTransform::GetParentRectTransform)
      .Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors)
      .Method("SetInsetAndSizeFromParentEdge", &RectTransform::SetInsetAndSizeFromParentEdge)
      // Corners come back as an array of four, bottom-left, top-left, top-right, bottom-right.
      .Method("GetLocalCorners",
              [](const RectTransform& rt) {
                // The C++ method fills an array supplied by the caller. A function cannot return
                // such an array, so the corners are copied into a vector that becomes the script's
                // result.
                Vector3 c[4];
                rt.GetLocalCorners(c);
                // The end pointer c + 4 is one past the last corner, so the vector holds exactly
                // four elements.
                return std::vector<Vector3>(c, c + 4);
              })
      .Method("GetWorldCorners",
              [](const RectTransform& rt) {
                // Converted in the same way as the local corners. The result is a snapshot: it
                // does not follow later moves of the rect transform, so a script has to ask again
                // after changing it.
                Vector3 c[4];
                rt.GetWorldCorners(c);
                return std::vector<Vector3>(c, c + 4);
              })
      .StaticMethod("CreateUIObject", [](const std::string& name) { return CreateUIObject(name); })
      .StaticMethod("CreateUIObject",
                    [](const std::string& name, Transform* parent) { return CreateUIObject(name, parent); });
  // The values are listed by hand, here and in the other enums except Ease, so a new enumerator
  // stays unknown to scripts until it gets its own Value call.
  b.Enum<RectTransform::Axis>("Platform.RectTransform.Axis")
      .Value("Horizontal", RectTransform::Axis::Horizontal)
      .Value("Vertical", RectTransform::Axis::Vertical);
  b.Enum<RectTransform::Edge>("Platform.RectTransform.Edge")
      .Value("Left", RectTransform::Edge::Left)
      .Value("Right", RectTransform::Edge::Right)
      .Value("Top", RectTransform::Edge::Top)
      .Value("Bottom", RectTransform::Edge::Bottom);

  // Registered without a constructor: scripts call the functions on the class and make no instance
  // through this binding. Binding by address compiles while each of these names has a single
  // overload, and it leaves default arguments behind, so a script passes every argument.
  b.Class<RectTransformUtility>("Platform.RectTransformUtility")
      .StaticMethod("ScreenPointToWorldPointInRectangle", &RectTransformUtility::ScreenPointToWorldPointInRectangle)
      .StaticMethod("ScreenPointToLocalPointInRectangle", &RectTransformUtility::ScreenPointToLocalPointInRectangle)
      .StaticMethod("RectangleContainsScreenPoint", &RectTransformUtility::RectangleContainsScreenPoint)
      .StaticMethod("WorldToScreenPoint", &RectTransformUtility::WorldToScreenPoint);

  // sortingOrder is a data member, so writing it runs no code of Canvas, while an assignment to
  // scaleFactor goes through SetScaleFactor. Turning the property into a field would silently drop
  // whatever the setter does.
  BindComponent<Canvas>(b, "Platform.Canvas")
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Property("scaleFactor", &Canvas::GetScaleFactor, &Canvas::SetScaleFactor)
      .ReadonlyProperty("isRootCanvas", &Canvas::IsRootCanvas)
      .ReadonlyProperty("rootCanvas", &Canvas::GetRootCanvas)
      .ReadonlyProperty("rectTransform", &Canvas::GetRectTransform)
      .Method("UpdateRootRect", &Canvas::UpdateRootRect)
      .StaticMethod("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases);
  // These settings are all data members, and an assignment does no more than store the value. The
  // scaleFactor here is the scaler's own field and is distinct from the property of the same name
  // on Canvas.
  BindComponent<CanvasScaler>(b, "Platform.CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Method("ComputeScaleFactor", &CanvasScaler::ComputeScaleFactor);
  b.Enum<CanvasScaler::ScaleMode>("Platform.CanvasScaler.ScaleMode")
      .Value("ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize)
      .Value("ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize);
  b.Enum<CanvasScaler::ScreenMatchMode>("Platform.CanvasScaler.ScreenMatchMode")
      .Value("MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight)
      .Value("Expand", CanvasScaler::ScreenMatchMode::Expand)
      .Value("Shrink", CanvasScaler::ScreenMatchMode::Shrink);
  // The settings belong to one group object, while AllowsInteraction, AllowsRaycasts and
  // CombinedAlpha are static: a script calls them on the class and not on a group it holds.
  BindComponent<CanvasGroup>(b, "Platform.CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
      .StaticMethod("AllowsInteraction", &CanvasGroup::AllowsInteraction)
      .StaticMethod("AllowsRaycasts", &CanvasGroup::AllowsRaycasts)
      .StaticMethod("CombinedAlpha", &CanvasGroup::CombinedAlpha);
}

// Registers what is drawn: graphics, sprites, images and both kinds of text, with the records that
// describe laid out rich text. MaskableGraphic, Image, Text and RichText name their base as the
// second type of BindComponent, and that base is registered above them; keep this order when
// adding a graphic.
void BindGraphics(Binder& b) {
  // The material getters are lambdas because a lambda with a deduced return type returns by value,
  // so a script gets a value of its own even where the C++ getter returns a reference. The setter
  // takes the shared pointer by value and moves it on, which saves a change of the reference
  // count.
  BindComponent<Graphic>(b, "Platform.Graphic")
      .Field("raycastTarget", &Graphic::raycastTarget)
      .Property("color", &Graphic::GetColor, &Graphic::SetColor)
      .ReadonlyProperty("rectTransform", &Graphic::GetRectTransform)
      .ReadonlyProperty("canvas", &Graphic::GetCanvas)
      .Method("Raycast", &Graphic::Raycast)
      .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
      .Method("SetLayoutDirty", &Graphic::SetLayoutDirty)
      .Method("SetAllDirty", &Graphic::SetAllDirty)
      .ReadonlyProperty("isVerticesDirty", &Graphic::IsVerticesDirty)
      .Method("RebuildIfDirty", &Graphic::RebuildIfDirty)
      .Property(
          "material", [](const Graphic& g) { return g.GetMaterial(); },
          [](Graphic& g, std::shared_ptr<Material> m) { g.SetMaterial(std::move(m)); })
      .ReadonlyProperty("defaultMaterial", [](const Graphic& g) { return g.GetDefaultMaterial(); })
      .ReadonlyProperty("materialForRendering", [](const Graphic& g) { return g.GetMaterialForRendering(); })
      .ReadonlyProperty("canvasRenderer", &Graphic::GetCanvasRenderer)
      .Method("SetMaterialDirty", &Graphic::SetMaterialDirty);
  // Adds the masking members to what Graphic registers. stencilDepth has a getter alone, so
  // scripts can inspect it but not set it.
  BindComponent<MaskableGraphic, Graphic>(b, "Platform.MaskableGraphic")
      .Property("maskable", &MaskableGraphic::GetMaskable, &MaskableGraphic::SetMaskable)
      .Method("GetModifiedMaterial", &MaskableGraphic::GetModifiedMaterial)
      .ReadonlyProperty("stencilDepth", &MaskableGraphic::GetStencilDepth)
      .Method("RecalculateMasking", &MaskableGraphic::RecalculateMasking);

  // A script makes a sprite from a name and two floats. Name, width and height have no setters
  // here, so a sprite of another size has to be a new object.
  b.Class<Sprite>("Platform.Sprite")
      .Constructor<std::string, float, float>()
      .ReadonlyProperty("name", [](const Sprite& s) { return s.GetName(); })
      .ReadonlyProperty("width", &Sprite::GetWidth)
      .ReadonlyProperty("height", &Sprite::GetHeight);
  // Sprites travel as shared pointers, so a script and several images can refer to the same
  // sprite. activeSprite has no setter; a script influences the image through sprite and
  // overrideSprite.
  BindComponent<Image, MaskableGraphic>(b, "Platform.Image")
      .Property(
          "sprite", [](const Image& i) { return i.GetSprite(); },
          [](Image& i, std::shared_ptr<Sprite> s) { i.SetSprite(std::move(s)); })
      .Property(
          "overrideSprite", [](const Image& i) { return i.GetOverrideSprite(); },
          [](Image& i, std::shared_ptr<Sprite> s) { i.SetOverrideSprite(std::move(s)); })
      .ReadonlyProperty("activeSprite", [](const Image& i) { return i.GetActiveSprite(); })
      .Method("SetNativeSize", &Image::SetNativeSize);

  // Nine values for three rows of three columns. The middle row carries no row name (Left, Center,
  // Right), and the middle column of the other two rows is named by the row alone (Top, Bottom).
  b.Enum<TextAlignment>("Platform.TextAlignment")
      .Value("TopLeft", TextAlignment::TopLeft)
      .Value("Top", TextAlignment::Top)
      .Value("TopRight", TextAlignment::TopRight)
      .Value("Left", TextAlignment::Left)
      .Value("Center", TextAlignment::Center)
      .Value("Right", TextAlignment::Right)
      .Value("BottomLeft", TextAlignment::BottomLeft)
      .Value("Bottom", TextAlignment::Bottom)
      .Value("BottomRight", TextAlignment::BottomRight);
  // Text is registered on Graphic and not on MaskableGraphic, so maskable and the other masking
  // members are not offered for it. The text getter returns a copy of the string, and the setter
  // moves its argument into the component.
  BindComponent<Text, Graphic>(b, "Platform.Text")
      .Property(
          "text", [](const Text& t) { return t.GetText(); }, [](Text& t, std::string s) { t.SetText(std::move(s)); })
      .Property("fontSize", &Text::GetFontSize, &Text::SetFontSize)
      .Property("alignment", &Text::GetAlignment, &Text::SetAlignment)
      .ReadonlyProperty("preferredWidth", &Text::GetPreferredWidth)
      .ReadonlyProperty("preferredHeight", &Text::GetPreferredHeight);

  // The rich text's info, read as copies (taken when read; the info changes with every rebuild).
  b.Class<RichCharacterInfo>("Platform.RichCharacterInfo")
      .ReadonlyField("character", &RichCharacterInfo::character)
      .ReadonlyField("index", &RichCharacterInfo::index)
      .ReadonlyField("isVisible", &RichCharacterInfo::isVisible)
      .ReadonlyField("lineNumber", &RichCharacterInfo::lineNumber)
      .ReadonlyField("linkIndex", &RichCharacterInfo::linkIndex)
      .ReadonlyField("style", &RichCharacterInfo::style)
      .ReadonlyField("pointSize", &RichCharacterInfo::pointSize)
      .ReadonlyField("color", &RichCharacterInfo::color)
      .ReadonlyField("bottomLeft", &RichCharacterInfo::bottomLeft)
      .ReadonlyField("topRight", &RichCharacterInfo::topRight)
      .ReadonlyField("materialReferenceIndex", &RichCharacterInfo::materialReferenceIndex)
      .ReadonlyField("vertexIndex", &RichCharacterInfo::vertexIndex);
  // linkTextfirstCharacterIndex has a lower-case f in the middle, as in the C++ field, and scripts
  // have to spell it that way.
  b.Class<RichLinkInfo>("Platform.RichLinkInfo")
      .ReadonlyField("linkId", &RichLinkInfo::linkId)
      .ReadonlyField("linkTextfirstCharacterIndex", &RichLinkInfo::linkTextfirstCharacterIndex)
      .ReadonlyField("linkTextLength", &RichLinkInfo::linkTextLength)
      .Method("GetLinkID", [](const RichLinkInfo& l) { return l.GetLinkID(); });
  // A line names its characters by a first index and a count, not by an end index: first index 5
  // and count 3 mean the characters 5, 6 and 7.
  b.Class<LayoutLine>("Platform.LayoutLine")
      .ReadonlyField("firstCharacterIndex", &LayoutLine::firstCharacterIndex)
      .ReadonlyField("characterCount", &LayoutLine::characterCount)
      .ReadonlyField("width", &LayoutLine::width)
      .ReadonlyField("height", &LayoutLine::height)
      .ReadonlyField("top", &LayoutLine::top);
  // The lists are read-only fields, so a script cannot assign new ones. vertexCount is a field of
  // its own and is not computed from the length of a list by this binding.
  b.Class<RichMeshInfo>("Platform.RichMeshInfo")
      .ReadonlyField("vertices", &RichMeshInfo::vertices)
      .ReadonlyField("colors32", &RichMeshInfo::colors32)
      .ReadonlyField("renderedColors", &RichMeshInfo::renderedColors)
      .ReadonlyField("vertexCount", &RichMeshInfo::vertexCount);
  // Has no constructor here; a script gets one from the textInfo property of RichText. As reading
  // that property makes a copy, a loop over many characters should read it once and keep the
  // result instead of reading it again for each character.
  b.Class<RichTextInfo>("Platform.RichTextInfo")
      .ReadonlyField("characterCount", &RichTextInfo::characterCount)
      .ReadonlyField("linkCount", &RichTextInfo::linkCount)
      .ReadonlyField("lineCount", &RichTextInfo::lineCount)
      .ReadonlyField("characterInfo", &RichTextInfo::characterInfo)
      .ReadonlyField("linkInfo", &RichTextInfo::linkInfo)
      .ReadonlyField("lineInfo", &RichTextInfo::lineInfo)
      .ReadonlyField("meshInfo", &RichTextInfo::meshInfo);

  // No constructor is registered for the interface. The textPreprocessor property of RichText
  // below takes and returns a shared pointer to it, so a script can pass one on or call
  // PreprocessText on it.
  b.Class<ITextPreprocessor>("Platform.ITextPreprocessor").Method("PreprocessText", &ITextPreprocessor::PreprocessText);
  // The getters written as lambdas return by value, so text, parsedText and textInfo are the state
  // at the time of reading. fontSharedMaterial is a shared pointer: a change to the material
  // object itself shows for everyone who holds it, while assigning another material concerns this
  // one component.
  BindComponent<RichText, Graphic>(b, "Platform.RichText")
      .Property(
          "text", [](const RichText& t) { return t.GetText(); },
          [](RichText& t, std::string s) { t.SetText(std::move(s)); })
      .Property("fontSize", &RichText::GetFontSize, &RichText::SetFontSize)
      .Property("alignment", &RichText::GetAlignment, &RichText::SetAlignment)
      .Property("enableWordWrapping", &RichText::GetEnableWordWrapping, &RichText::SetEnableWordWrapping)
      .Property("richText", &RichText::GetRichText, &RichText::SetRichText)
      .Property(
          "textPreprocessor", [](const RichText& t) { return t.GetTextPreprocessor(); },
          [](RichText& t, std::shared_ptr<ITextPreprocessor> p) { t.SetTextPreprocessor(std::move(p)); })
      .ReadonlyProperty("parsedText", [](const RichText& t) { return t.GetParsedText(); })
      .Method("ForceMeshUpdate", &RichText::ForceMeshUpdate)
      .ReadonlyProperty("textInfo", [](const RichText& t) { return t.GetTextInfo(); })
      .Method("UpdateVertexData", &RichText::UpdateVertexData)
      .ReadonlyProperty("preferredWidth", &RichText::GetPreferredWidth)
      .ReadonlyProperty("preferredHeight", &RichText::GetPreferredHeight)
      .Property(
          "fontSharedMaterial", [](const RichText& t) { return t.GetFontSharedMaterial(); },
          [](RichText& t, std::shared_ptr<Material> m) { t.SetFontSharedMaterial(std::move(m)); });
  // As with RectTransformUtility, there is no constructor, and both functions are bound by
  // address, so they need all their arguments.
  b.Class<RichTextUtilities>("Platform.RichTextUtilities")
      .StaticMethod("FindIntersectingLink", &RichTextUtilities::FindIntersectingLink)
      .StaticMethod("FindIntersectingCharacter", &RichTextUtilities::FindIntersectingCharacter);
}

// Registers the records that describe pointer events and the event system that keeps them.
// References to game objects are held as handles in these records and come out as read-only
// properties, null when the object has since been destroyed; positions, flags and counters stay
// writable.
void BindPointerEvents(Binder& b) {
  b.Enum<PointerButton>("Platform.PointerButton")
      .Value("Left", PointerButton::Left)
      .Value("Right", PointerButton::Right)
      .Value("Middle", PointerButton::Middle);
  // A script can fill in a result it has made, apart from gameObject, which has no setter. On a
  // result kept for a while gameObject may turn null, because the record does not keep the object
  // alive.
  b.Class<RaycastResult>("Platform.RaycastResult")
      .Constructor<>()
      .ReadonlyProperty("gameObject", [](const RaycastResult& r) { return Get(r.gameObject); })
      .Field("screenPosition", &RaycastResult::screenPosition)
      .Field("worldPosition", &RaycastResult::worldPosition)
      .Field("sortingOrder", &RaycastResult::sortingOrder)
      .Field("index", &RaycastResult::index)
      .ReadonlyProperty("isValid", &RaycastResult::IsValid);
  // Scripts make their own records to call pointer handlers directly.
  b.Class<PointerEventData>("Platform.PointerEventData")
      .Constructor<>()
      .Field("pointerId", &PointerEventData::pointerId)
      .Field("button", &PointerEventData::button)
      .Field("position", &PointerEventData::position)
      .Field("delta", &PointerEventData::delta)
      .Field("pressPosition", &PointerEventData::pressPosition)
      .Field("scrollDelta", &PointerEventData::scrollDelta)
      .Field("clickCount", &PointerEventData::clickCount)
      .Field("clickTime", &PointerEventData::clickTime)
      .Field("eligibleForClick", &PointerEventData::eligibleForClick)
      .Field("useDragThreshold", &PointerEventData::useDragThreshold)
      .Field("dragging", &PointerEventData::dragging)
      .Field("pressed", &PointerEventData::pressed)
      .ReadonlyProperty("pointerEnter", [](const PointerEventData& d) { return Get(d.pointerEnter); })
      .ReadonlyProperty("pointerPress", [](const PointerEventData& d) { return Get(d.pointerPress); })
      .ReadonlyProperty("rawPointerPress", [](const PointerEventData& d) { return Get(d.rawPointerPress); })
      .ReadonlyProperty("pointerDrag", [](const PointerEventData& d) { return Get(d.pointerDrag); })
      .ReadonlyProperty("lastPress", [](const PointerEventData& d) { return Get(d.lastPress); })
      .Field("pointerCurrentRaycast", &PointerEventData::pointerCurrentRaycast)
      .Field("pointerPressRaycast", &PointerEventData::pointerPressRaycast)
      .ReadonlyProperty("hovered",
                        [](const PointerEventData& d) {
                          // Built anew on each read. Handles whose object is gone are left out, so
                          // the list can be shorter than the stored one and its positions need not
                          // match: with three entries of which the second was destroyed, the
                          // script gets the first and the third.
                          std::vector<GameObject*> out;
                          for (const auto& h : d.hovered)
                            if (GameObject* go = h.Get()) out.push_back(go);
                          // Returned by value, so what a script does to this list leaves the
                          // record's own hovered list unchanged.
                          return out;
                        })
      .Method("IsPointerMoving", &PointerEventData::IsPointerMoving)
      .Method("IsScrolling", &PointerEventData::IsScrolling);

  // A pointer to a member function carries no default arguments, so binding InjectPointerDown by
  // address alone would force scripts to pass every argument. The lambdas add the shorter calls
  // and let the C++ defaults fill in the rest. The forms of one name differ in their number of
  // arguments, and a changed C++ default reaches scripts through the short forms without an edit
  // here.
  BindComponent<EventSystem>(b, "Platform.EventSystem")
      .StaticMethod("Current", &EventSystem::Current)
      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
      .Method("InjectPointerDown", [](EventSystem& e, Vector2 p) { e.InjectPointerDown(p); })
      .Method("InjectPointerDown", [](EventSystem& e, Vector2 p, int32_t id) { e.InjectPointerDown(p, id); })
      .Method("InjectPointerDown", &EventSystem::InjectPointerDown)
      .Method("InjectPointerMove", [](EventSystem& e, Vector2 p) { e.InjectPointerMove(p); })
      .Method("InjectPointerMove", &EventSystem::InjectPointerMove)
      .Method("InjectPointerUp", [](EventSystem& e, Vector2 p) { e.InjectPointerUp(p); })
      .Method("InjectPointerUp", &EventSystem::InjectPointerUp)
      .Method("InjectClick", [](EventSystem& e, Vector2 p) { e.InjectClick(p); })
      .Method("InjectClick", [](EventSystem& e, Vector2 p, int32_t id) { e.InjectClick(p, id); })
      .Method("InjectClick", &EventSystem::InjectClick)
      .Method("InjectDrag", [](EventSystem& e, Vector2 from, Vector2 to, int32_t moves) { e.InjectDrag(from, to, moves); })
      .Method("InjectDrag", &EventSystem::InjectDrag)
      .Method("InjectScroll", [](EventSystem& e, Vector2 p, Vector2 delta) { e.InjectScroll(p, delta); })
      .Method("InjectScroll", &EventSystem::InjectScroll)
      .Method("ProcessInput", &EventSystem::ProcessInput)
      .Method("RaycastAll", &EventSystem::RaycastAll)
      .Method("IsPointerOverGameObject", [](const EventSystem& e) { return e.IsPointerOverGameObject(); })
      .Method("IsPointerOverGameObject", &EventSystem::IsPointerOverGameObject)
      // A copy of the pointer's record, or null when the pointer is not known.
      .Method("GetPointerData", [](const EventSystem& e, int32_t id) -> std::optional<PointerEventData> {
        // Points at the event system's own record, or is null for an id it does not know, so it is
        // tested before being dereferenced.
        const PointerEventData* d = e.GetPointerData(id);
        // The copy belongs to the script: it does not follow the pointer's later moves, and
        // writing to it does not reach the event system. Returning the pointer would tie the
        // script to a record whose lifetime it does not control.
        return d ? std::optional<PointerEventData>(*d) : std::nullopt;
      });
}

// Registers the interactive controls. Selectable comes first, since Button, Toggle and Slider name
// it as their base. The pointer handlers are bound too, so a script can call one with a
// PointerEventData of its own and go around the EventSystem.
void BindControls(Binder& b) {
  // targetGraphic is kept as a handle: the setter does not keep the graphic alive, and the getter
  // gives null once it is destroyed. The interactable property reads GetInteractable while the
  // method calls IsInteractable; these are two functions, so neither should be bound in place of
  // the other.
  BindComponent<Selectable>(b, "Platform.Selectable")
      .Property("interactable", &Selectable::GetInteractable, &Selectable::SetInteractable)
      .Method("IsInteractable", &Selectable::IsInteractable)
      .Property(
          "targetGraphic", [](const Selectable& s) { return Get(s.targetGraphic); },
          [](Selectable& s, Graphic* g) { s.targetGraphic = g; })
      .ReadonlyProperty("isPressed", &Selectable::IsPressed)
      .ReadonlyProperty("isPointerInside", &Selectable::IsPointerInside)
      .Method("OnPointerDown", &Selectable::OnPointerDown)
      .Method("OnPointerUp", &Selectable::OnPointerUp)
      .Method("OnPointerEnter", &Selectable::OnPointerEnter)
      .Method("OnPointerExit", &Selectable::OnPointerExit);
  // onClick is the event member itself, so handlers added by scripts and by C++ code end up on the
  // same event.
  BindComponent<Button, Selectable>(b, "Platform.Button")
      .Field("onClick", &Button::onClick)
      .Method("OnPointerClick", &Button::OnPointerClick)
      .Method("Press", &Button::Press);
  // A property has one setter, and isOn uses SetIsOn, so SetIsOnWithoutNotify is offered as a
  // method beside it. The same pattern is used for the value of Slider.
  BindComponent<Toggle, Selectable>(b, "Platform.Toggle")
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Property("isOn", &Toggle::GetIsOn, &Toggle::SetIsOn)
      .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify)
      .Property("group", &Toggle::GetGroup, &Toggle::SetGroup)
      .Method("OnPointerClick", &Toggle::OnPointerClick);
  // Apart from onValueChanged, the settings go through setters and not directly to data members,
  // so the slider's own code runs on each assignment. value and normalizedValue are two pairs of
  // accessors on the same slider.
  BindComponent<Slider, Selectable>(b, "Platform.Slider")
      .Field("onValueChanged", &Slider::onValueChanged)
      .Property("minValue", &Slider::GetMinValue, &Slider::SetMinValue)
      .Property("maxValue", &Slider::GetMaxValue, &Slider::SetMaxValue)
      .Property("wholeNumbers", &Slider::GetWholeNumbers, &Slider::SetWholeNumbers)
      .Property("value", &Slider::GetValue, &Slider::SetValue)
      .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
      .Property("normalizedValue", &Slider::GetNormalizedValue, &Slider::SetNormalizedValue)
      .Property("fillRect", &Slider::GetFillRect, &Slider::SetFillRect)
      .Property("handleRect", &Slider::GetHandleRect, &Slider::SetHandleRect)
      .Method("OnInitializePotentialDrag", &Slider::OnInitializePotentialDrag)
      .Method("OnDrag", &Slider::OnDrag);
  // NotifyToggleOn and SetAllTogglesOff have a short form, which uses the C++ default for what is
  // left out, and a full form. allowSwitchOff is a plain field, so writing it runs no check of the
  // group; EnsureValidState is a separate call.
  BindComponent<ToggleGroup>(b, "Platform.ToggleGroup")
      .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
      .Method("RegisterToggle", &ToggleGroup::RegisterToggle)
      .Method("UnregisterToggle", &ToggleGroup::UnregisterToggle)
      .Method("NotifyToggleOn", [](ToggleGroup& g, Toggle* t) { g.NotifyToggleOn(t); })
      .Method("NotifyToggleOn", &ToggleGroup::NotifyToggleOn)
      .Method("AnyTogglesOn", &ToggleGroup::AnyTogglesOn)
      .Method("ActiveToggles", &ToggleGroup::ActiveToggles)
      .Method("Toggles", &ToggleGroup::Toggles)
      .Method("SetAllTogglesOff", [](ToggleGroup& g) { g.SetAllTogglesOff(); })
      .Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff)
      .Method("EnsureValidState", &ToggleGroup::EnsureValidState);
}

// Registers the layout settings of a single object and the functions that query and rebuild
// layouts. LayoutElement is a component with state, while LayoutUtility and LayoutRebuilder offer
// static functions and have no constructor here.
void BindLayout(Binder& b) {
  // Every setting is a getter and setter pair, unlike the plain fields of CanvasScaler, so the
  // component is told of each change a script makes.
  BindComponent<LayoutElement>(b, "Platform.LayoutElement")
      .Property("ignoreLayout", &LayoutElement::GetIgnoreLayout, &LayoutElement::SetIgnoreLayout)
      .Property("minWidth", &LayoutElement::GetMinWidth, &LayoutElement::SetMinWidth)
      .Property("minHeight", &LayoutElement::GetMinHeight, &LayoutElement::SetMinHeight)
      .Property("preferredWidth", &LayoutElement::GetPreferredWidth, &LayoutElement::SetPreferredWidth)
      .Property("preferredHeight", &LayoutElement::GetPreferredHeight, &LayoutElement::SetPreferredHeight)
      .Property("flexibleWidth", &LayoutElement::GetFlexibleWidth, &LayoutElement::SetFlexibleWidth)
      .Property("flexibleHeight", &LayoutElement::GetFlexibleHeight, &LayoutElement::SetFlexibleHeight)
      .Property("layoutPriority", &LayoutElement::GetLayoutPriority, &LayoutElement::SetLayoutPriority);
  // Each function is bound by address, which works while its name has one overload. A second
  // overload would make the address ambiguous and call for a static_cast, as DOScale has in
  // BindTweens.
  b.Class<LayoutUtility>("Platform.LayoutUtility")
      .StaticMethod("GetMinWidth", &LayoutUtility::GetMinWidth)
      .StaticMethod("GetPreferredWidth", &LayoutUtility::GetPreferredWidth)
      .StaticMethod("GetFlexibleWidth", &LayoutUtility::GetFlexibleWidth)
      .StaticMethod("GetMinHeight", &LayoutUtility::GetMinHeight)
      .StaticMethod("GetPreferredHeight", &LayoutUtility::GetPreferredHeight)
      .StaticMethod("GetFlexibleHeight", &LayoutUtility::GetFlexibleHeight);
  b.Class<LayoutRebuilder>("Platform.LayoutRebuilder")
      .StaticMethod("MarkLayoutForRebuild", &LayoutRebuilder::MarkLayoutForRebuild)
      .StaticMethod("ForceRebuildLayoutImmediate", &LayoutRebuilder::ForceRebuildLayoutImmediate);
}

// Registers the eases, the tween handle and the functions that make tweens. SetEase and SetTarget
// each have two forms told apart by argument type: an Ease or a curve, and a predicate or an
// engine object. The object form goes through Tweens::SetTarget, the predicate form straight to
// the handle. Callbacks, ids and curves are taken by value and moved on, so they are not copied a
// second time.
void BindTweens(Binder& b) {
  // Kept in a variable because the values are added in a loop, where the other enums chain their
  // Value calls.
  auto ease = b.Enum<Ease>("Platform.Ease");
  // Counts from Linear to InOutBounce, both included, and casts each number back to Ease. This
  // relies on the enumerators between them having no gaps. One added between the two is picked up
  // by itself, provided EaseName knows it; one added after InOutBounce stays unbound until the end
  // of the loop is moved. The script names come from EaseName, so a new spelling there changes
  // what scripts have to write.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i)
    ease.Value(std::string(EaseName(static_cast<Ease>(i))), static_cast<Ease>(i));

  // Tween handles are values: every copy refers to the same tween, so the chaining settings return a
  // copy of the handle.
  b.Class<Tween>("Platform.Tween")
      .Method("SetDelay", [](Tween& t, float seconds) { return t.SetDelay(seconds); })
      .Method("SetEase", [](Tween& t, Ease e) { return t.SetEase(e); })
      .Method("SetEase", [](Tween& t, std::shared_ptr<AnimationCurve> c) { return t.SetEase(std::move(c)); })
      .Method("SetUpdate", [](Tween& t, bool ignoreTimeScale) { return t.SetUpdate(ignoreTimeScale); })
      .Method("SetTarget", [](Tween& t, std::function<bool()> isAlive) { return t.SetTarget(std::move(isAlive)); })
      .Method("SetTarget", [](Tween& t, const Object* target) { return Tweens::SetTarget(t, target); })
      .Method("OnComplete", [](Tween& t, std::function<void()> fn) { return t.OnComplete(std::move(fn)); })
      .Method("OnUpdate", [](Tween& t, std::function<void()> fn) { return t.OnUpdate(std::move(fn)); })
      .Method("SetId", [](Tween& t, std::string id) { return t.SetId(std::move(id)); })
      .Method("Append", [](Tween& t, const Tween& child) { return t.Append(child); })
      .Method("Join", [](Tween& t, const Tween& child) { return t.Join(child); })
      .Method("Insert", [](Tween& t, float at, const Tween& child) { return t.Insert(at, child); })
      .Method("AppendInterval", [](Tween& t, float seconds) { return t.AppendInterval(seconds); })
      .Method("AppendCallback", [](Tween& t, std::function<void()> fn) { return t.AppendCallback(std::move(fn)); })
      .Method("InsertCallback",
              [](Tween& t, float at, std::function<void()> fn) { return t.InsertCallback(at, std::move(fn)); })
      .Method("Kill", [](Tween& t) { t.Kill(); })
      .Method("Kill", &Tween::Kill)
      .Method("Complete", &Tween::Complete)
      .Method("Pause", &Tween::Pause)
      .Method("Play", &Tween::Play)
      .Method("IsActive", &Tween::IsActive)
      .Method("IsPlaying", &Tween::IsPlaying)
      .Method("IsComplete", &Tween::IsComplete)
      .Method("IsSequence", &Tween::IsSequence)
      .Method("Duration", &Tween::Duration)
      .Method("Elapsed", &Tween::Elapsed)
      .Method("Delay", &Tween::Delay)
      .Method("Id", [](const Tween& t) { return t.Id(); })
      // Handles are copies: this tells whether two refer to the same tween.
      .Method("Equals", [](const Tween& t, const Tween& other) { return t == other; });

  using FloatGet = std::function<float()>;
  using FloatSet = std::function<void(float)>;
  using V2Get = std::function<Vector2()>;
  using V2Set = std::function<void(Vector2)>;
  using V3Get = std::function<Vector3()>;
  using V3Set = std::function<void(Vector3)>;
  using ColorGet = std::function<Color()>;
  using ColorSet = std::function<void(Color)>;
  // The forms of To differ in the type their getter and setter work on: float, Vector2, Vector3 or
  // Color. DOScale and DOFade are overloaded in C++, so a static_cast picks the signature whose
  // address is meant; without it the compiler could not choose. Kill and KillAll are registered in
  // a short form that relies on the C++ defaults and in the full form.
  b.Class<Tweens>("Platform.Tweens")
      .StaticMethod("To", [](FloatGet g, FloatSet s, float end,
                             float d) { return Tweens::To(std::move(g), std::move(s), end, d); })
      .StaticMethod(
          "To", [](V2Get g, V2Set s, Vector2 end, float d) { return Tweens::To(std::move(g), std::move(s), end, d); })
      .StaticMethod(
          "To", [](V3Get g, V3Set s, Vector3 end, float d) { return Tweens::To(std::move(g), std::move(s), end, d); })
      .StaticMethod("To", [](ColorGet g, ColorSet s, Color end,
                             float d) { return Tweens::To(std::move(g), std::move(s), end, d); })
      .StaticMethod("Sequence", &Tweens::Sequence)
      .StaticMethod("DOMove", &Tweens::DOMove)
      .StaticMethod("DOLocalMove", &Tweens::DOLocalMove)
      .StaticMethod("DOScale", static_cast<Tween (*)(Transform*, Vector3, float)>(&Tweens::DOScale))
      .StaticMethod("DOScale", static_cast<Tween (*)(Transform*, float, float)>(&Tweens::DOScale))
      .StaticMethod("DOAnchorPos", &Tweens::DOAnchorPos)
      .StaticMethod("DOSizeDelta", &Tweens::DOSizeDelta)
      .StaticMethod("DOFade", static_cast<Tween (*)(CanvasGroup*, float, float)>(&Tweens::DOFade))
      .StaticMethod("DOFade", static_cast<Tween (*)(Graphic*, float, float)>(&Tweens::DOFade))
      .StaticMethod("DOColor", &Tweens::DOColor)
      .StaticMethod("Kill", [](const std::string& id) { return Tweens::Kill(id); })
      .StaticMethod("Kill", &Tweens::Kill)
      .StaticMethod("KillAll", [] { Tweens::KillAll(); })
      .StaticMethod("KillAll", &Tweens::KillAll);
}

}  // namespace

// The entry point for the whole toolkit. A new group of bindings has to be called from here, or
// its types stay unknown to scripts.
void RegisterUikitBindings(Binder& binder) {
  BindValues(binder);
  BindGeometry(binder);
  BindGraphics(binder);
  BindPointerEvents(binder);
  BindControls(binder);
  // Comes from the included binding headers, as do BindUikitEffects and
  // RegisterScrollAndLayoutBindings below; they add to the same binder as the groups defined
  // above.
  BindConsoleWidgets(binder);
  BindLayout(binder);
  BindTweens(binder);
  BindUikitEffects(binder);
  RegisterScrollAndLayoutBindings(binder);
}

}  // namespace Platform
