/*
 * Declares the scrolling, layout, screen, template and debug-line classes to the script binder, so
 * that scripts can create and drive them by their Platform names. Three local functions each bind
 * one group, and the single entry point runs them in turn on the same Binder. Component classes go
 * through BindComponent, with a base class as second template argument where members are
 * inherited, while plain values and static services use Binder::Class directly. Properties call
 * C++ getters and setters, whereas fields expose the member itself.
 */
#include "platform/uikit/ScrollLayoutBindings.h"

#include <string>

#include "platform/engine/Device.h"
#include "platform/engine/Resources.h"
#include "platform/script/PlatformBindings.h"
#include "platform/uikit/ContentSizeFitter.h"
#include "platform/uikit/DebugDraw.h"
#include "platform/uikit/GridLayoutGroup.h"
#include "platform/uikit/HorizontalOrVerticalLayoutGroup.h"
#include "platform/uikit/LayoutGroup.h"
#include "platform/uikit/ScrollRect.h"

namespace Platform {
namespace {

// Binds the scroll rect together with its drag and wheel handlers, so a script can call the same
// entry points that pointer events use.
void BindScrollRect(Binder& b) {
  b.Enum<ScrollRect::MovementType>("Platform.ScrollRect.MovementType")
      .Value("Unrestricted", ScrollRect::MovementType::Unrestricted)
      .Value("Elastic", ScrollRect::MovementType::Elastic)
      .Value("Clamped", ScrollRect::MovementType::Clamped);
  // Members with work behind them are properties: reading a normalized position measures the
  // content's bounds at that moment, and writing one moves the content at once. The settings bound
  // as fields are plain members that the next drag, wheel or LateUpdate reads, so changing one
  // moves nothing by itself.
  BindComponent<ScrollRect>(b, "Platform.ScrollRect")
      .Property("content", &ScrollRect::GetContent, &ScrollRect::SetContent)
      .Property("viewport", &ScrollRect::GetViewport, &ScrollRect::SetViewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Property("horizontalNormalizedPosition", &ScrollRect::GetHorizontalNormalizedPosition,
                &ScrollRect::SetHorizontalNormalizedPosition)
      .Property("verticalNormalizedPosition", &ScrollRect::GetVerticalNormalizedPosition,
                &ScrollRect::SetVerticalNormalizedPosition)
      .Property("normalizedPosition", &ScrollRect::GetNormalizedPosition, &ScrollRect::SetNormalizedPosition)
      .Property("velocity", &ScrollRect::GetVelocity, &ScrollRect::SetVelocity)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Field("onValueChanged", &ScrollRect::onValueChanged)
      .Method("StopMovement", &ScrollRect::StopMovement)
      .Method("OnInitializePotentialDrag", &ScrollRect::OnInitializePotentialDrag)
      .Method("OnBeginDrag", &ScrollRect::OnBeginDrag)
      .Method("OnDrag", &ScrollRect::OnDrag)
      .Method("OnEndDrag", &ScrollRect::OnEndDrag)
      .Method("OnScroll", &ScrollRect::OnScroll);
}

// Binds the layout groups from the base class down, each base ahead of the classes that name it as
// their parent.
void BindLayoutGroups(Binder& b) {
  b.Enum<TextAnchor>("Platform.TextAnchor")
      .Value("UpperLeft", TextAnchor::UpperLeft)
      .Value("UpperCenter", TextAnchor::UpperCenter)
      .Value("UpperRight", TextAnchor::UpperRight)
      .Value("MiddleLeft", TextAnchor::MiddleLeft)
      .Value("MiddleCenter", TextAnchor::MiddleCenter)
      .Value("MiddleRight", TextAnchor::MiddleRight)
      .Value("LowerLeft", TextAnchor::LowerLeft)
      .Value("LowerCenter", TextAnchor::LowerCenter)
      .Value("LowerRight", TextAnchor::LowerRight);
  // Scripts build it with no arguments or with four, in the order left, right, top, bottom.
  // `horizontal` and `vertical` are computed and read-only: RectOffset(0, 0, 5, 5) has a
  // `vertical` of 10.
  b.Class<RectOffset>("Platform.RectOffset")
      .Constructor<>()
      .Constructor([](int32_t left, int32_t right, int32_t top, int32_t bottom) {
        // The braces fill the struct in member order, so this line relies on left, right, top,
        // bottom being declared in that order. The shared pointer lets the script and C++ hold the
        // same object.
        return std::make_shared<RectOffset>(RectOffset{left, right, top, bottom});
      })
      .Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom)
      .ReadonlyProperty("horizontal", &RectOffset::Horizontal)
      .ReadonlyProperty("vertical", &RectOffset::Vertical);

  // Holds what every layout group below shares: padding, alignment, the computed sizes and the
  // layout passes. The sizes have no setter, as they are results of the calculation methods and
  // not inputs.
  BindComponent<LayoutGroup>(b, "Platform.LayoutGroup")
      .Property("padding", &LayoutGroup::GetPadding, &LayoutGroup::SetPadding)
      .Property("childAlignment", &LayoutGroup::GetChildAlignment, &LayoutGroup::SetChildAlignment)
      .ReadonlyProperty("minWidth", &LayoutGroup::GetMinWidth)
      .ReadonlyProperty("preferredWidth", &LayoutGroup::GetPreferredWidth)
      .ReadonlyProperty("flexibleWidth", &LayoutGroup::GetFlexibleWidth)
      .ReadonlyProperty("minHeight", &LayoutGroup::GetMinHeight)
      .ReadonlyProperty("preferredHeight", &LayoutGroup::GetPreferredHeight)
      .ReadonlyProperty("flexibleHeight", &LayoutGroup::GetFlexibleHeight)
      .Method("CalculateLayoutInputHorizontal", &LayoutGroup::CalculateLayoutInputHorizontal)
      .Method("CalculateLayoutInputVertical", &LayoutGroup::CalculateLayoutInputVertical)
      .Method("SetLayoutHorizontal", &LayoutGroup::SetLayoutHorizontal)
      .Method("SetLayoutVertical", &LayoutGroup::SetLayoutVertical);
  // Naming LayoutGroup as the base gives scripts `padding` and the other members above without
  // binding them again. This class adds what rows and columns have in common.
  BindComponent<HorizontalOrVerticalLayoutGroup, LayoutGroup>(b, "Platform.HorizontalOrVerticalLayoutGroup")
      .Property("spacing", &HorizontalOrVerticalLayoutGroup::GetSpacing, &HorizontalOrVerticalLayoutGroup::SetSpacing)
      .Property("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::GetChildForceExpandWidth,
                &HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth)
      .Property("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::GetChildForceExpandHeight,
                &HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight)
      .Property("childControlWidth", &HorizontalOrVerticalLayoutGroup::GetChildControlWidth,
                &HorizontalOrVerticalLayoutGroup::SetChildControlWidth)
      .Property("childControlHeight", &HorizontalOrVerticalLayoutGroup::GetChildControlHeight,
                &HorizontalOrVerticalLayoutGroup::SetChildControlHeight)
      .Property("childScaleWidth", &HorizontalOrVerticalLayoutGroup::GetChildScaleWidth,
                &HorizontalOrVerticalLayoutGroup::SetChildScaleWidth)
      .Property("childScaleHeight", &HorizontalOrVerticalLayoutGroup::GetChildScaleHeight,
                &HorizontalOrVerticalLayoutGroup::SetChildScaleHeight)
      .Property("reverseArrangement", &HorizontalOrVerticalLayoutGroup::GetReverseArrangement,
                &HorizontalOrVerticalLayoutGroup::SetReverseArrangement);
  // The row and the column add no members here; the names exist so that scripts can tell the two
  // apart, as in AddComponent(P.VerticalLayoutGroup).
  BindComponent<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>(b, "Platform.HorizontalLayoutGroup");
  BindComponent<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>(b, "Platform.VerticalLayoutGroup");

  // The grid's three enums carry the GridLayoutGroup prefix in their names, which is how scripts
  // reach them, as with ContentSizeFitter.FitMode.
  b.Enum<GridLayoutGroup::Corner>("Platform.GridLayoutGroup.Corner")
      .Value("UpperLeft", GridLayoutGroup::Corner::UpperLeft)
      .Value("UpperRight", GridLayoutGroup::Corner::UpperRight)
      .Value("LowerLeft", GridLayoutGroup::Corner::LowerLeft)
      .Value("LowerRight", GridLayoutGroup::Corner::LowerRight);
  b.Enum<GridLayoutGroup::Axis>("Platform.GridLayoutGroup.Axis")
      .Value("Horizontal", GridLayoutGroup::Axis::Horizontal)
      .Value("Vertical", GridLayoutGroup::Axis::Vertical);
  b.Enum<GridLayoutGroup::Constraint>("Platform.GridLayoutGroup.Constraint")
      .Value("Flexible", GridLayoutGroup::Constraint::Flexible)
      .Value("FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount)
      .Value("FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount);
  // Derives from LayoutGroup directly, so the child control and force-expand properties of rows
  // and columns are not available on a grid. `spacing` is therefore bound again, through the
  // grid's own accessors.
  BindComponent<GridLayoutGroup, LayoutGroup>(b, "Platform.GridLayoutGroup")
      .Property("startCorner", &GridLayoutGroup::GetStartCorner, &GridLayoutGroup::SetStartCorner)
      .Property("startAxis", &GridLayoutGroup::GetStartAxis, &GridLayoutGroup::SetStartAxis)
      .Property("cellSize", &GridLayoutGroup::GetCellSize, &GridLayoutGroup::SetCellSize)
      .Property("spacing", &GridLayoutGroup::GetSpacing, &GridLayoutGroup::SetSpacing)
      .Property("constraint", &GridLayoutGroup::GetConstraint, &GridLayoutGroup::SetConstraint)
      .Property("constraintCount", &GridLayoutGroup::GetConstraintCount, &GridLayoutGroup::SetConstraintCount);

  b.Enum<ContentSizeFitter::FitMode>("Platform.ContentSizeFitter.FitMode")
      .Value("Unconstrained", ContentSizeFitter::FitMode::Unconstrained)
      .Value("MinSize", ContentSizeFitter::FitMode::MinSize)
      .Value("PreferredSize", ContentSizeFitter::FitMode::PreferredSize);
  // The fit modes are set per axis, so a column can follow its preferred height while its width
  // stays Unconstrained.
  BindComponent<ContentSizeFitter>(b, "Platform.ContentSizeFitter")
      .Property("horizontalFit", &ContentSizeFitter::GetHorizontalFit, &ContentSizeFitter::SetHorizontalFit)
      .Property("verticalFit", &ContentSizeFitter::GetVerticalFit, &ContentSizeFitter::SetVerticalFit)
      .Method("SetLayoutHorizontal", &ContentSizeFitter::SetLayoutHorizontal)
      .Method("SetLayoutVertical", &ContentSizeFitter::SetLayoutVertical);
}

// The engine services a screen-building script needs beside the toolkit: the screen (its size changes
// at run time), object templates by name, and the recorded debug lines. Bound here unless an earlier
// registration bound the same classes.
void BindEngineServices(Binder& b) {
  // Looks the class up by its C++ type, not its script name, and leaves an existing binding as it
  // is. Screen and Templates are tested separately, so either may have been bound earlier without
  // the other.
  if (!b.FindClass(typeid(Screen))) {
    // The getters run on every read, so a script sees the new width directly after SetResolution.
    // The lambda takes all three arguments and passes them on unchanged.
    b.Class<Screen>("Platform.Screen")
        .ReadonlyStaticProperty("width", [] { return Screen::Width(); })
        .ReadonlyStaticProperty("height", [] { return Screen::Height(); })
        .ReadonlyStaticProperty("dpi", [] { return Screen::Dpi(); })
        .StaticMethod("SetResolution",
                      [](int32_t width, int32_t height, bool fullScreen) { Screen::SetResolution(width, height, fullScreen); });
  }
  if (!b.FindClass(typeid(Templates))) {
    b.Class<Templates>("Platform.Templates")
        .StaticMethod("Register",
                      [](const std::string& name, std::function<GameObject*()> builder) {
                        // The builder arrives by value, so it can be moved on instead of copying
                        // the std::function and whatever it holds.
                        Templates::Register(name, std::move(builder));
                      })
        .StaticMethod("Exists", [](const std::string& name) { return Templates::Exists(name); })
        .StaticMethod("Instantiate", [](const std::string& name) { return Templates::Instantiate(name); })
        .StaticMethod("Instantiate",
                      [](const std::string& name, Transform* parent) { return Templates::Instantiate(name, parent); });
  }
  // A recorded line is a result for scripts to inspect, hence fields without write access. Neither
  // this class nor DebugDraw is looked up first, unlike the two above.
  b.Class<DebugLine>("Platform.DebugLine")
      .ReadonlyField("start", &DebugLine::start)
      .ReadonlyField("end", &DebugLine::end)
      .ReadonlyField("color", &DebugLine::color);
  // DrawLine is bound once per argument count. A function pointer carries no default arguments, so
  // the two lambdas supply the shorter forms and the pointer binds the full parameter list.
  b.Class<DebugDraw>("Platform.DebugDraw")
      .StaticMethod("DrawLine", [](Vector3 s, Vector3 e) { DebugDraw::DrawLine(s, e); })
      .StaticMethod("DrawLine", [](Vector3 s, Vector3 e, Color c) { DebugDraw::DrawLine(s, e, c); })
      .StaticMethod("DrawLine", &DebugDraw::DrawLine)
      .StaticMethod("RecordedLines", &DebugDraw::RecordedLines);
}

}  // namespace

// The one function visible outside this file. It only declares classes on `binder` and creates no
// objects of them.
void RegisterScrollAndLayoutBindings(Binder& binder) {
  BindScrollRect(binder);
  BindLayoutGroups(binder);
  BindEngineServices(binder);
}

}  // namespace Platform
