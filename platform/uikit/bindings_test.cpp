// The UI toolkit driven from scripts: screens built under host.Platform, stepped frames, injected
// pointer input.
#include "platform/uikit/testing/BindingsTestSupport.h"

namespace {

using Platform::testing::UiScriptTest;

// Each test alternates script blocks, which build objects and check values, with stepped frames
// that let canvases, input and tweens advance. Every block declares its own names, so whatever a
// later block needs is hung on globalThis. Callbacks push into an array there, and comparing the
// joined array checks order and count of events together. The expected positions assume a screen
// 1080 wide whose centre is (540, 960), so changing the fixture's screen size breaks them.
class UikitBindingsTest : public UiScriptTest {};

TEST_F(UikitBindingsTest, AScriptBuildsAScreenAndClicksItsControls) {
  // The label lies over the button's centre, so raycastTarget is off to keep it from being the
  // first hit there. The toggle sits 300 above the centre and the button 300 below, so one click
  // cannot reach both.
  Run(R"JS(
    const P = host.Platform;
    const canvasGo = P.RectTransform.CreateUIObject('Canvas');
    globalThis.canvas = canvasGo.AddComponent(P.Canvas);
    eq(canvasGo.transform instanceof P.RectTransform, true, 'a UI object has a rect transform');
    const buttonGo = P.RectTransform.CreateUIObject('Ok', canvasGo.transform);
    const rt = buttonGo.transform;
    rt.sizeDelta = new P.Vector2(200, 100);
    rt.anchoredPosition = new P.Vector2(0, -300);
    const image = buttonGo.AddComponent(P.Image);
    image.sprite = new P.Sprite('ok', 64, 32);
    image.color = new P.Color(1, 0, 0);
    globalThis.button = buttonGo.AddComponent(P.Button);
    globalThis.clicks = [];
    button.onClick.add(() => clicks.push('click'));
    const toggleGo = P.RectTransform.CreateUIObject('Sound', canvasGo.transform);
    toggleGo.transform.sizeDelta = new P.Vector2(100, 100);
    toggleGo.transform.anchoredPosition = new P.Vector2(0, 300);
    toggleGo.AddComponent(P.Image);
    globalThis.toggle = toggleGo.AddComponent(P.Toggle);
    toggle.onValueChanged.add((on) => clicks.push('toggle:' + on));
    const label = P.RectTransform.CreateUIObject('Label', rt).AddComponent(P.Text);
    label.text = 'OK'; label.fontSize = 20; label.raycastTarget = false;
    eq(label.preferredWidth, 20); eq(label.gameObject.transform.parent, rt);
    const layout = buttonGo.AddComponent(P.LayoutElement);
    layout.minWidth = 150;
    eq(P.LayoutUtility.GetMinWidth(rt), 150, 'the layout element reports its size');
    eq(layout.preferredWidth, -1, 'an unset size reads as -1');
    eq(image.sprite.name, 'ok'); eq(image.color.g, 0);
    const plain = P.GameObject.Create('Plain');
    eq(plain.AddComponent(P.RectTransform), plain.transform, 'a rect transform replaces the plain one');
  )JS");
  Step();
  // The button is 200 by 100 around (540, 660), giving corners from (440, 610) to (640, 710); the
  // point (450, 620) is therefore (-90, -40) from its centre. The last click, at (10, 10), lies
  // outside both controls and must add nothing to the log.
  Run(R"JS(
    const P = host.Platform;
    eq(canvas.isRootCanvas, true);
    eq(canvas.rectTransform.rect.width, 1080, 'a root canvas covers the screen');
    const corners = button.transform.GetWorldCorners();
    eq(corners.length, 4); eq(corners[0].x, 440); eq(corners[0].y, 610); eq(corners[2].y, 710);
    const local = new P.Vector2();
    eq(P.RectTransformUtility.ScreenPointToLocalPointInRectangle(button.transform, new P.Vector2(450, 620), local), true);
    eq(local.x, -90, 'the out parameter is written'); eq(local.y, -40);
    const es = P.EventSystem.Current();
    eq(es.RaycastAll(new P.Vector2(540, 660))[0].gameObject, button.gameObject);
    es.InjectClick(new P.Vector2(540, 660));
    es.InjectClick(new P.Vector2(540, 1260));
    es.InjectClick(new P.Vector2(540, 1260));
    es.InjectClick(new P.Vector2(10, 10));
  )JS");
  // Injected clicks are checked only after this frame has run.
  Step();
  // Two clicks left the toggle off, so SetIsOnWithoutNotify(true) is a real change and the
  // unchanged log proves the silence. Of the two Press calls only the first adds an entry.
  Run(R"JS(
    eq(clicks.join(), 'click,toggle:true,toggle:false');
    button.Press();
    button.interactable = false;
    button.Press();
    toggle.SetIsOnWithoutNotify(true);
    eq(toggle.isOn, true);
    eq(clicks.join(), 'click,toggle:true,toggle:false,click', 'no click while not interactable, no change event');
  )JS");
}

TEST_F(UikitBindingsTest, AScriptSliderClampsAndFollowsAClick) {
  // Setting 3 clamps to 1 and raises one event; setting 1 again raises none. Later, turning on
  // wholeNumbers rounds the silent 0.5 to 1, which raises a second 1 before 7.6 becomes 8.
  // Math.fround is needed because the normalized value has float precision, unlike the script
  // literal 0.8.
  Run(R"JS(
    const P = host.Platform;
    const canvasGo = P.RectTransform.CreateUIObject('Canvas');
    canvasGo.AddComponent(P.Canvas);
    const go = P.RectTransform.CreateUIObject('Volume', canvasGo.transform);
    go.transform.sizeDelta = new P.Vector2(400, 40);
    go.AddComponent(P.Image);
    const fill = P.RectTransform.CreateUIObject('Fill', go.transform);
    globalThis.slider = go.AddComponent(P.Slider);
    slider.fillRect = fill.transform;
    globalThis.values = [];
    slider.onValueChanged.add((v) => values.push(v));
    eq(slider.minValue, 0); eq(slider.maxValue, 1);
    slider.value = 3; slider.value = 1; slider.SetValueWithoutNotify(0.5);
    eq(values.join(), '1', 'clamped, raised only on a change');
    eq(fill.transform.anchorMax.x, 0.5);
    slider.maxValue = 10; slider.wholeNumbers = true; slider.value = 7.6;
    eq(slider.value, 8); eq(slider.normalizedValue, Math.fround(0.8));
  )JS");
  Step();
  // The slider spans x from 340 to 740, so 440 is a quarter of the way: 2.5 on the 0 to 10 range,
  // rounded to 3.
  Run("host.Platform.EventSystem.Current().InjectClick(new host.Platform.Vector2(440, 960));");
  Step();
  Run("eq(values.join(), '1,1,8,3', 'a click at a quarter of the area');");
}

TEST_F(UikitBindingsTest, TweensFromScriptsRunOnTheFrameClock) {
  // Linear easing keeps the intermediate values below simple fractions of the elapsed time.
  Run(R"JS(
    const P = host.Platform;
    const go = P.RectTransform.CreateUIObject('Box');
    globalThis.rt = go.transform;
    globalThis.log = [];
    globalThis.moved = P.Tweens.DOAnchorPos(rt, new P.Vector2(100, 0), 1)
        .SetEase(P.Ease.Linear).SetDelay(0.5).OnComplete(() => log.push('moved'));
    globalThis.value = 0;
    globalThis.counter = P.Tweens.To(() => value, (v) => { value = v; }, 10, 2).SetEase(P.Ease.Linear);
    globalThis.seq = P.Tweens.Sequence()
        .AppendInterval(0.25).AppendCallback(() => log.push('seq')).Append(P.Tweens.DOScale(rt, 2, 0.25));
    eq(moved.IsActive(), true); eq(moved.Delay(), 0.5); eq(seq.Duration(), 0.5);
    eq(moved.Equals(moved.SetId('m')), true, 'settings hand back the same tween');
  )JS");
  // Quarter-second steps are exact in binary, so the sums of time carry no rounding error.
  Steps(3, 0.25);
  // At 0.75 s the move has run 0.25 s past its delay, hence 25 of 100, and the counter is at 10 *
  // 0.75 / 2 = 3.75. The sequence ended at 0.5 s.
  Run(R"JS(
    eq(rt.anchoredPosition.x, 25, 'a quarter of the way after the delay');
    eq(value, 3.75); eq(log.join(), 'seq');
    eq(rt.localScale.x, 2, 'the sequence scaled the box');
  )JS");
  Steps(3, 0.25);
  // At 1.5 s the move has just used up its 0.5 s delay and 1 s duration, so Kill finds nothing
  // under its id. The counter still has 0.5 s left, and Complete jumps it to its end value.
  Run(R"JS(
    eq(rt.anchoredPosition.x, 100); eq(log.join(), 'seq,moved');
    eq(moved.IsActive(), false, 'a completed tween ends');
    counter.Complete(); eq(value, 10);
    eq(host.Platform.Tweens.Kill('m'), 0);
  )JS");
}

}  // namespace
