// Scripts build a scrolling column with a size fitter, drag and wheel it, change the screen's
// resolution and use object templates and debug lines.
#include "platform/uikit/testing/BindingsTestSupport.h"

namespace {

using Platform::testing::UiScriptTest;

class ScrollLayoutBindingsTest : public UiScriptTest {};

// Follows one scroll rect through layout, drag, wheel and a direct write. Each Step between the
// scripts lets a frame run, so the next script sees the result of the one before; values are
// handed on through globalThis.
TEST_F(ScrollLayoutBindingsTest, AScriptScrollsAFittedColumn) {
  Run(R"JS(
    const P = host.Platform;
    const canvas = P.RectTransform.CreateUIObject('Canvas');
    canvas.AddComponent(P.Canvas);
    const view = P.RectTransform.CreateUIObject('View', canvas.transform);
    view.transform.sizeDelta = new P.Vector2(400, 400);
    view.AddComponent(P.Image);
    const content = P.RectTransform.CreateUIObject('Content', view.transform);
    const rt = content.transform;
    rt.anchorMin = new P.Vector2(0, 1); rt.anchorMax = new P.Vector2(1, 1); rt.pivot = new P.Vector2(0.5, 1);
    rt.sizeDelta = new P.Vector2(0, 0); rt.anchoredPosition = new P.Vector2(0, 0);
    const column = content.AddComponent(P.VerticalLayoutGroup);
    column.spacing = 10; column.childForceExpandHeight = false;
    column.padding = new P.RectOffset(0, 0, 5, 5);
    eq(column.padding.vertical, 10);
    content.AddComponent(P.ContentSizeFitter).verticalFit = P.ContentSizeFitter.FitMode.PreferredSize;
    for (let i = 0; i < 10; ++i) {
      const row = P.RectTransform.CreateUIObject('Row' + i, content.transform);
      row.AddComponent(P.LayoutElement).preferredHeight = 90;
    }
    globalThis.scroll = view.AddComponent(P.ScrollRect);
    scroll.content = rt; scroll.horizontal = false;
    scroll.movementType = P.ScrollRect.MovementType.Clamped;
    eq(scroll.elasticity, Math.fround(0.1)); eq(scroll.inertia, true); eq(scroll.decelerationRate, Math.fround(0.135));
    globalThis.seen = [];
    scroll.onValueChanged.add((p) => seen.push(p.y));
    globalThis.content = rt;
  )JS");
  Step();
  // The content is 1000 high in a view of 400, which leaves 600 to scroll. The first move only
  // starts the drag, so the origin is y = 920 and not the press at 900.
  Run(R"JS(
    eq(content.sizeDelta.y, 1000, '10 rows of 90, 9 gaps of 10, padding 10');
    eq(scroll.verticalNormalizedPosition, 1);
    const es = host.Platform.EventSystem.Current();
    es.InjectPointerDown(new host.Platform.Vector2(540, 900));
    es.InjectPointerMove(new host.Platform.Vector2(540, 920));
    es.InjectPointerMove(new host.Platform.Vector2(540, 1220));
  )JS");
  Step();
  // 1220 - 920 moves the content by 300, half of the 600 hidden, hence 0.5. StopMovement then
  // drops the drag's velocity, so that inertia cannot add to the wheel step that follows.
  Run(R"JS(
    eq(content.anchoredPosition.y, 300);
    eq(scroll.verticalNormalizedPosition, 0.5);
    scroll.StopMovement();
    eq(scroll.velocity.y, 0);
    host.Platform.EventSystem.Current().InjectPointerUp(new host.Platform.Vector2(540, 1220));
    scroll.scrollSensitivity = 1000;
    host.Platform.EventSystem.Current().InjectScroll(new host.Platform.Vector2(540, 960), new host.Platform.Vector2(0, -1));
  )JS");
  Step();
  // A wheel delta of -1 times the sensitivity of 1000 asks for 300 + 1000 = 1300, and Clamped
  // holds it at 600, where the normalized position is 0. Writing normalizedPosition needs no Step:
  // the content is back at 0 within the same script.
  Run(R"JS(
    eq(content.anchoredPosition.y, 600, 'clamped at the end');
    eq(seen[seen.length - 1], 0);
    scroll.normalizedPosition = new host.Platform.Vector2(0, 1);
    eq(content.anchoredPosition.y, 0);
  )JS");
}

// Covers the engine services in a single script run, without a Step: the canvas must report its
// new width as soon as the resolution changes, and a template registered from a script function
// must be built under the parent given to Instantiate.
TEST_F(ScrollLayoutBindingsTest, ScreenTemplatesAndDebugLinesFromAScript) {
  Run(R"JS(
    const P = host.Platform;
    eq(P.Screen.width, 1080); eq(P.Screen.height, 1920);
    const canvas = P.RectTransform.CreateUIObject('Canvas');
    canvas.AddComponent(P.Canvas);
    P.Screen.SetResolution(720, 1280, true);
    eq(P.Screen.width, 720);
    eq(canvas.transform.rect.width, 720, 'the canvas follows at once');
    P.Templates.Register('Badge', () => {
      const go = P.RectTransform.CreateUIObject('Badge');
      go.AddComponent(P.Image);
      return go;
    });
    eq(P.Templates.Exists('Badge'), true);
    const badge = P.Templates.Instantiate('Badge', canvas.transform);
    eq(badge.name, 'Badge'); eq(badge.transform.parent.gameObject.name, 'Canvas');
    P.DebugDraw.DrawLine(new P.Vector3(0, 0, 0), new P.Vector3(3, 4, 0), new P.Color(1, 0, 0, 1));
    const lines = P.DebugDraw.RecordedLines();
    eq(lines.length, 1); eq(lines[0].end.y, 4); eq(lines[0].color.r, 1);
  )JS");
}

}  // namespace
