// Lists, grids and the curve layout.
#include "platform/script/PlatformBindings.h"
#include "ui/BezierPathHelper.h"
#include "ui/MyGridView.h"
#include "ui/MyScrollView.h"
#include "ui/WidgetBindings.h"

namespace {

using Platform::Handle;
using Platform::Transform;

// Unwraps handles into plain pointers for a script property. Order and length are kept and an
// empty handle becomes a null entry, so an index means the same element in the result as in the
// field: three handles with the middle one empty give pointer, null, pointer.
std::vector<Transform*> Raw(const std::vector<Handle<Transform>>& handles) {
  std::vector<Transform*> out;
  out.reserve(handles.size());
  for (const auto& h : handles) out.push_back(h.Get());
  return out;
}
// The reverse of Raw: wraps each pointer in a handle, keeping order and length, so a list read
// through Raw can be written back with its positions unchanged.
std::vector<Handle<Transform>> Handles(const std::vector<Transform*>& v) {
  return std::vector<Handle<Transform>>(v.begin(), v.end());
}

// Finds the context that a cell shares with its view. The context type is taken from the return
// type of View's Context(), which is only inspected and not called, with the reference removed so
// that it can be the element type of a shared_ptr. Callers name View, and Cell is deduced from the
// argument.
template <class View, class Cell>
std::shared_ptr<typename std::remove_reference_t<decltype(std::declval<View&>().Context())>> ContextOf(const Cell& c) {
  // The cast gives null both for a cell without a view and for one whose view is not a View;
  // either way the caller gets an empty pointer instead of a context of the wrong type.
  auto* view = dynamic_cast<View*>(c.GetView());
  return view ? view->ContextPtr() : nullptr;
}

void BindContexts(Platform::Binder& b) {
  b.Enum<Alignment>("Alignment")
      .Value("Upper", Alignment::Upper)
      .Value("Middle", Alignment::Middle)
      .Value("Lower", Alignment::Lower);
  // The two context types bind the same field names but stay separate, one for the scroll view and
  // one for the grid, matching what ContextOf returns for each kind of cell.
  b.Class<MyContext>("MyContext")
      .Constructor<>()
      .Field("SelectedIndex", &MyContext::SelectedIndex)
      .Field("OnCellClicked", &MyContext::OnCellClicked);
  b.Class<MyGridContext>("MyGridContext")
      .Constructor<>()
      .Field("SelectedIndex", &MyGridContext::SelectedIndex)
      .Field("OnCellClicked", &MyGridContext::OnCellClicked);
}

void BindScrollView(Platform::Binder& b) {
  // The quoted names are the ones bound for scripts, so changing one changes the script interface.
  // The padding and spacing accessors are overloads that share one name for reading and writing,
  // so a plain member pointer would be ambiguous; the lambdas select the overload by its
  // arguments.
  Platform::BindComponent<MyScrollView>(b, "MyScrollView")
      .Field("cellSize", &MyScrollView::cellSize)
      .Field("cellPrefab", &MyScrollView::cellPrefab)
      .Method("SetDataCount", &MyScrollView::SetDataCount)
      .Method("UpdateData", &MyScrollView::UpdateData)
      .ReadonlyProperty("DataCount", &MyScrollView::DataCount)
      .Method("ScrollTo", &MyScrollView::ScrollTo)
      .Method("JumpTo", &MyScrollView::JumpTo)
      .Method("OnCellClicked", &MyScrollView::OnCellClicked)
      .Property(
          "PaddingTop", [](const MyScrollView& v) { return v.PaddingTop(); },
          [](MyScrollView& v, float x) { v.PaddingTop(x); })
      .Property(
          "PaddingBottom", [](const MyScrollView& v) { return v.PaddingBottom(); },
          [](MyScrollView& v, float x) { v.PaddingBottom(x); })
      .Property(
          "Spacing", [](const MyScrollView& v) { return v.Spacing(); }, [](MyScrollView& v, float x) { v.Spacing(x); })
      .Method("GetCellContainer", &MyScrollView::GetCellContainer);
  // Context goes through a lambda because it is not a member of the cell: it is looked up from the
  // cell's view on each read, and is null while the cell has no MyScrollView.
  Platform::BindComponent<MyCell>(b, "MyCell")
      .Field("UpdateContentCallBack", &MyCell::UpdateContentCallBack)
      .Method("UpdateContent", &MyCell::UpdateContent)
      .ReadonlyProperty("Index", &MyCell::Index)
      .Method("OnDestroy", &MyCell::OnDestroy)
      .ReadonlyProperty("Context", [](const MyCell& c) { return ContextOf<MyScrollView>(c); });
}

void BindGridView(Platform::Binder& b) {
  // Follows the scroll view's pattern, with lambdas for the overloaded accessors, but spacing is
  // split into SpacingY and SpacingX.
  Platform::BindComponent<MyGridView>(b, "MyGridView")
      .Field("cellPrefab", &MyGridView::cellPrefab)
      .Method("SetDataCount", &MyGridView::SetDataCount)
      .Method("ScrollTo", &MyGridView::ScrollTo)
      .Method("JumpTo", &MyGridView::JumpTo)
      .Method("UpdateSelection", &MyGridView::UpdateSelection)
      .Method("OnCellClicked", &MyGridView::OnCellClicked)
      .Property(
          "PaddingTop", [](const MyGridView& v) { return v.PaddingTop(); },
          [](MyGridView& v, float x) { v.PaddingTop(x); })
      .Property(
          "PaddingBottom", [](const MyGridView& v) { return v.PaddingBottom(); },
          [](MyGridView& v, float x) { v.PaddingBottom(x); })
      .Property(
          "SpacingY", [](const MyGridView& v) { return v.SpacingY(); }, [](MyGridView& v, float x) { v.SpacingY(x); })
      .Property(
          "SpacingX", [](const MyGridView& v) { return v.SpacingX(); }, [](MyGridView& v, float x) { v.SpacingX(x); })
      .Property(
          "CellCount", [](const MyGridView& v) { return v.CellCount(); },
          [](MyGridView& v, int32_t x) { v.CellCount(x); })
      .Property(
          "GridCellSize", [](const MyGridView& v) { return v.GridCellSize(); },
          [](MyGridView& v, Platform::Vector2 x) { v.GridCellSize(x); })
      .Method("SetCellSize", &MyGridView::SetCellSize)
      .Method("GetCellContainer", &MyGridView::GetCellContainer);
  // Bound with no members of its own here; the dotted name mirrors the C++ nesting.
  Platform::BindComponent<MyGridView::CellGroup>(b, "MyGridView.CellGroup");
  // Names MyGridView as the view type, so a grid cell under another kind of view reads a null
  // Context.
  Platform::BindComponent<MyGridCell>(b, "MyGridCell")
      .Field("UpdateContentCallBack", &MyGridCell::UpdateContentCallBack)
      .Method("UpdateContent", &MyGridCell::UpdateContent)
      .ReadonlyProperty("Index", &MyGridCell::Index)
      .Method("OnDestroy", &MyGridCell::OnDestroy)
      .Method("Initialize", &MyGridCell::Initialize)
      .ReadonlyProperty("Context", [](const MyGridCell& c) { return ContextOf<MyGridView>(c); });
}

void BindBezier(Platform::Binder& b) {
  // The spelling QuardaticBezier is part of the bound name, so scripts have to use it exactly as
  // it stands.
  b.Class<BezierPath>("BezierPath")
      .StaticMethod("QuardaticBezier", &BezierPath::QuardaticBezier)
      .StaticMethod("CubicBezier", &BezierPath::CubicBezier);
  // Reading points or tras builds a new list, so changing that list does not touch the component;
  // a script has to assign the whole list back, which replaces the old one.
  Platform::BindComponent<BezierPathHelper>(b, "BezierPathHelper")
      .Property(
          "points", [](const BezierPathHelper& h) { return Raw(h.points); },
          [](BezierPathHelper& h, std::vector<Transform*> v) { h.points = Handles(v); })
      .Field("accuracy", &BezierPathHelper::accuracy)
      .Property(
          "tras", [](const BezierPathHelper& h) { return Raw(h.tras); },
          [](BezierPathHelper& h, std::vector<Transform*> v) { h.tras = Handles(v); })
      .Field("recordPoints", &BezierPathHelper::recordPoints)
      .Method("SetBezierEnable", &BezierPathHelper::SetBezierEnable)
      .Method("OnDragMove", &BezierPathHelper::OnDragMove);
}

}  // namespace

// The way in to the helpers above, which are local to this source. The contexts are bound first,
// ahead of the cells whose Context property returns them.
void RegisterListBindings(Platform::Binder& binder) {
  BindContexts(binder);
  BindScrollView(binder);
  BindGridView(binder);
  BindBezier(binder);
}
