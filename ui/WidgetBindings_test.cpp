// The lists, pointer widgets, page snap, banner, adaptation and circle layout driven from scripts.
#include "platform/uikit/testing/BindingsTestSupport.h"
#include "ui/MyScrollView.h"
#include "ui/bindings.h"

namespace {

using Platform::testing::UiScriptTest;

// Builds the same small scene for every test: a root canvas and a few script helpers.
// RegisterUiBindings is enough as the only extra binding function, since it calls
// RegisterWidgetBindings itself.
class WidgetBindingsTest : public UiScriptTest {
 protected:
  std::vector<Platform::BindingFunction> MoreBindings() override { return {&RegisterUiBindings}; }
  void SetUp() override {
    UiScriptTest::SetUp();
    // Each script declares its own const P, so whatever later scripts share is put on globalThis.
    // uiObject parents to the canvas unless given a parent, and sets the size through sizeDelta.
    Run(R"JS(
      const P = host.Platform;
      globalThis.canvas = P.RectTransform.CreateUIObject('RootCanvas');
      canvas.AddComponent(P.Canvas);
      globalThis.uiObject = (name, w, h, parent) => {
        const go = P.RectTransform.CreateUIObject(name, (parent || canvas).transform);
        go.transform.sizeDelta = new P.Vector2(w, h);
        return go;
      };
      globalThis.v2 = (x, y) => new P.Vector2(x, y);
      globalThis.es = () => P.EventSystem.Current();
    )JS");
  }
};

TEST_F(WidgetBindingsTest, AScriptBuildsAListOfAThousandItemsAndScrollsIt) {
  // Rows are 100 high with a spacing of 10, so they start at 0, 110, 220 and 330 in the 400 high
  // view; the next would start at 440, outside it. That gives the four cells expected for a
  // thousand items. shown maps a cell's index to the item last written to it, and made counts how
  // often the template had to build a row.
  Run(R"JS(
    const P = host.Platform;
    const view = uiObject('List', 400, 400);
    view.AddComponent(P.Image);
    const content = uiObject('Content', 0, 0, view);
    const scroll = view.AddComponent(P.ScrollRect);
    scroll.content = content.transform;
    scroll.horizontal = false;
    scroll.inertia = false;
    globalThis.shown = new Map();
    globalThis.made = 0;
    P.Templates.Register('Row', () => {
      const go = P.RectTransform.CreateUIObject('Row');
      go.transform.sizeDelta = v2(380, 100);
      go.AddComponent(P.Image);
      const cell = go.AddComponent(host.MyCell);
      cell.UpdateContentCallBack = (item) => shown.set(cell.Index, item);
      ++made;
      return go;
    });
    globalThis.list = view.AddComponent(host.MyScrollView);
    list.cellPrefab = 'Row';
    list.Spacing = 10;
    list.SetDataCount(1000);
    eq(list.DataCount, 1000);
    eq(list.GetCellContainer().childCount, 4, 'only the cells in view');
    eq(shown.get(3), 3);
    list.JumpTo(500, host.Alignment.Middle);
    eq(list.GetCellContainer().GetChild(0).GetComponent(host.MyCell).Context.SelectedIndex, 500);
    eq(shown.get(500), 500);
    globalThis.before = made;
  )JS");
  Step();
  // A drag of 330 pixels upward shows three items further on.
  Run(R"JS(
    es().InjectPointerDown(v2(540, 900));
    es().InjectPointerMove(v2(540, 920));
    es().InjectPointerMove(v2(540, 1250));
  )JS");
  Step();
  // With inertia off, the release adds no movement of its own before the check. The limit of five
  // rows made shows that scrolling rebinds existing cells and does not build a new one for each
  // item.
  Run(R"JS(
    es().InjectPointerUp(v2(540, 1250));
    eq(shown.get(503), 503, 'an item that came into view');
    eq(made <= 5, true, 'cells are reused: ' + made);
    list.ScrollTo(999, 0.5, host.Platform.Ease.Linear, host.Alignment.Lower);
  )JS");
  // ScrollTo takes 0.5 s, so it has to be carried over many frames before the end position can be
  // read.
  for (int i = 0; i < 40; ++i) Step();
  // At the lower end item 999 fills 300 to 400 of the view, 998 starts at 190, 997 at 80 and 996
  // at -30, so 996 is still partly in view. Cells with a negative Index are filtered out, and the
  // rest are sorted because child order need not follow item order.
  Run(R"JS(
    eq(shown.get(999), 999);
    const cells = list.GetCellContainer().children.map(t => t.GetComponent(host.MyCell)).filter(c => c.Index >= 0);
    eq(cells.map(c => c.Index).sort((a, b) => a - b).join(), '996,997,998,999');
    list.UpdateData([7, 8, 9]);
    eq(list.DataCount, 3);
    list.PaddingTop = 20; eq(list.PaddingTop, 20);
  )JS");
}

TEST_F(WidgetBindingsTest, GridCellsCurvesAndPointerWidgetsFromAScript) {
  // Seven items at three per row make three rows, 3 * 100 + 2 * 10 = 320 high, so all fit in the
  // 400 high view and are filled in order. For points at x 0, 10, 20 and 30 the cubic curve at 0.5
  // gives (0 + 3 * 10 + 3 * 20 + 30) / 8 = 15; the quadratic one at 1 ends on its third point, 20.
  // The tile's context passes a click on to the callback given to the grid, and OnDestroy clears
  // the tile's own callback.
  Run(R"JS(
    const P = host.Platform;
    const view = uiObject('Grid', 400, 400);
    const content = uiObject('Content', 0, 0, view);
    const scroll = view.AddComponent(P.ScrollRect);
    scroll.content = content.transform; scroll.horizontal = false;
    globalThis.items = [];
    P.Templates.Register('Tile', () => {
      const go = P.RectTransform.CreateUIObject('Tile');
      const cell = go.AddComponent(host.MyGridCell);
      cell.UpdateContentCallBack = (item) => items.push(item);
      cell.Initialize();
      return go;
    });
    const grid = view.AddComponent(host.MyGridView);
    grid.cellPrefab = 'Tile';
    grid.CellCount = 3; grid.GridCellSize = v2(100, 100); grid.SpacingY = 10; grid.SpacingX = 10;
    grid.SetDataCount(7);
    eq(items.join(), '0,1,2,3,4,5,6');
    const row = grid.GetCellContainer().GetChild(0).GetComponent(host.MyGridView.CellGroup);
    eq(row !== null, true);
    let clicked = -1;
    grid.OnCellClicked((i) => { clicked = i; });
    const tile = grid.GetCellContainer().GetChild(0).GetChild(0).GetComponent(host.MyGridCell);
    tile.Context.OnCellClicked(5);
    eq(clicked, 5);
    tile.OnDestroy();
    eq(tile.UpdateContentCallBack, null);

    const c = P.GameObject.Create('Curve');
    const pts = [0, 1, 2, 3].map(i => { const p = P.GameObject.Create('P' + i); p.transform.position = new P.Vector3(i * 10, 0, 0); return p.transform; });
    eq(host.BezierPath.CubicBezier(0.5, pts).x, 15);
    eq(host.BezierPath.QuardaticBezier(1, pts).x, 20);
    const helper = c.AddComponent(host.BezierPathHelper);
    helper.accuracy = 4; helper.points = pts;
    helper.SetBezierEnable();
    eq(helper.recordPoints.length, 4);

    const knob = uiObject('Knob', 100, 100);
    knob.transform.anchoredPosition = v2(-340, -460);  // centred on (200, 500)
    knob.AddComponent(P.Image);
    globalThis.stick = knob.AddComponent(host.Joystick);
    stick.moveRange = 50;
    globalThis.moves = 0;
    stick.onDrag.add(() => ++moves);
    const panel = uiObject('Panel', 200, 200);
    panel.AddComponent(P.Image);
    globalThis.clicks = 0;
    panel.AddComponent(host.UIDragMove).ClickCallback = () => ++clicks;
  )JS");
  Step();
  // The drag goes 200 to the right in four steps, each raising onDrag once. The click lands on
  // (540, 960), the middle of the canvas, where the panel sits.
  Run(R"JS(
    es().InjectDrag(v2(200, 500), v2(400, 500), 4);
    es().InjectClick(v2(540, 960));
  )JS");
  Step();
  // The handlers are then called directly with a position 60 to the right of the knob's centre;
  // moveRange limits the offset to 50. Without a release the knob stays there, so the limit can be
  // read.
  Run(R"JS(
    eq(moves, 4); eq(stick.tempPos.x, 0, 'back after the release');
    eq(clicks, 1);
    const data = new host.Platform.PointerEventData();
    data.position = v2(260, 500);
    stick.OnBeginDrag(data); stick.OnDrag(data);
    eq(stick.tempPos.x, 50);
  )JS");
}

TEST_F(WidgetBindingsTest, SnapBannerAdaptAndCircleFromAScript) {
  // The content is 1200 wide in a 400 wide view, which makes three pages, 0 to 2. The banner gets
  // one toggle per page, all in one group. The circle's four children are placed later, once its
  // mode is set.
  Run(R"JS(
    const P = host.Platform;
    const view = uiObject('Snap', 400, 300);
    const content = uiObject('Content', 1200, 300, view);
    content.transform.anchorMin = v2(0, 0.5); content.transform.anchorMax = v2(0, 0.5);
    content.transform.pivot = v2(0, 0.5); content.transform.anchoredPosition = v2(0, 0);
    view.AddComponent(P.ScrollRect).content = content.transform;
    globalThis.snap = view.AddComponent(host.ScrollSnapExtension);
    eq(snap.direction, host.ScrollSnapExtension.ScrollDirection.Horizontal);
    globalThis.pages = [];
    snap.onPageChange.add((p) => pages.push(p));

    const banner = uiObject('Banner', 400, 300);
    const pagesHolder = uiObject('Pages', 400, 300, banner);
    const dots = uiObject('Dots', 100, 20, banner);
    const group = dots.AddComponent(P.ToggleGroup);
    for (let i = 0; i < 2; ++i) {
      uiObject('Page' + i, 10, 10, pagesHolder);
      uiObject('Dot' + i, 10, 10, dots).AddComponent(P.Toggle).group = group;
    }
    banner.AddComponent(P.ScrollRect).content = pagesHolder.transform;
    globalThis.bannerWidget = banner.AddComponent(host.BannerWidget);

    const circleHolder = uiObject('Circle', 300, 300);
    for (let i = 0; i < 4; ++i) uiObject('C' + i, 10, 10, circleHolder);
    globalThis.circle = circleHolder.AddComponent(host.CircleLayoutGroup);
    circle.radius = 100; circle.initAngle = 0;
  )JS");
  Step();
  // Dot0 is switched on first so that switching on Dot1 is a real change and reaches its callback.
  // At 90 degrees and radius 100 the last child stands at (0, 100), compared with a tolerance
  // because sine and cosine are rounded. The adapted root is built inactive so that AdaptCallback
  // is set before activation makes the first call. 1536 / 2048 = 0.75 is wider than the reference
  // 720 / 1280 = 0.5625, so the scaler matches the height, 1.
  Run(R"JS(
    eq(snap.CurrentPage(), 0);
    snap.ChangePage(2);
    eq(pages[pages.length - 1], 2);
    bannerWidget.MoveToPage(1);
    const dot = host.Platform.GameObject.Find('Dot1').GetComponent(host.BannerWidget.BannerToggleView);
    eq(dot !== null, true);
    globalThis.hit = -1;
    dot.Init(1, (i) => { hit = i; });
    host.Platform.GameObject.Find('Dot0').GetComponent(host.Platform.Toggle).isOn = true;
    host.Platform.GameObject.Find('Dot1').GetComponent(host.Platform.Toggle).isOn = true;
    eq(hit, 1);
    circle.mode = host.CircleLayoutGroup.LayoutMode.Sector;
    circle.sectorAngle = 90;
    circle.SetLayoutHorizontal();
    const c3 = host.Platform.GameObject.Find('C3').transform.anchoredPosition;
    eq(Math.abs(c3.x) < 1e-3 && Math.abs(c3.y - 100) < 1e-3, true, 'the last child at 90 degrees');

    const root = host.Platform.RectTransform.CreateUIObject('Adapted');
    root.SetActive(false);
    root.AddComponent(host.Platform.Canvas);
    const scaler = root.AddComponent(host.Platform.CanvasScaler);
    scaler.uiScaleMode = host.Platform.CanvasScaler.ScaleMode.ScaleWithScreenSize;
    scaler.referenceResolution = v2(720, 1280);
    globalThis.adapted = 0;
    root.AddComponent(host.CanvasAdapt).AdaptCallback = () => ++adapted;
    root.SetActive(true);
    eq(adapted, 1);
    host.Platform.Screen.SetResolution(1536, 2048, true);
    eq(adapted, 2);
    eq(scaler.matchWidthOrHeight, 1);
  )JS");
}

TEST_F(WidgetBindingsTest, CallbacksOfADisposedEnvironmentDoNothing) {
  Run(R"JS(
    const P = host.Platform;
    const view = uiObject('List', 400, 400);
    const content = uiObject('Content', 0, 0, view);
    view.AddComponent(P.ScrollRect).content = content.transform;
    P.Templates.Register('Row', () => {
      const go = P.RectTransform.CreateUIObject('Row');
      go.AddComponent(host.MyCell).UpdateContentCallBack = (item) => { globalThis.last = item; };
      return go;
    });
    const list = view.AddComponent(host.MyScrollView);
    list.cellPrefab = 'Row';
    list.SetDataCount(3);
    eq(last, 2);
  )JS");
  // The scene objects outlive the script environment, so the cells are still there with callbacks
  // that came from it.
  env->Dispose();
  // Looked up from C++, as no script can run any more.
  auto* list = Platform::GameObject::Find("List")->GetComponent<MyScrollView>();
  ASSERT_NE(list, nullptr);
  list->Refresh();  // the cells' script callbacks are gone with their environment: nothing runs
  // Growing from three items to five makes the list update its content once more after the scripts
  // are gone; the test passes by getting through this and the next frame.
  list->SetDataCount(5);
  Step();
  SUCCEED();
}

}  // namespace
