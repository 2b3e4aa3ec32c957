// The UI components driven from scripts: built on UI objects through host.Platform, stepped frames,
// injected pointer input.
#include "ui/bindings.h"

#include "platform/uikit/testing/BindingsTestSupport.h"
#include "ui/ResourceConfigManager.h"

namespace {

using Platform::testing::UiScriptTest;

// Gives each test a canvas and two script helpers on globalThis, where later scripts can find
// them. alphas reads the rendered vertex colours and not the text's own colour, so it shows how
// far each character has faded in.
class UiBindingsTest : public UiScriptTest {
 protected:
  std::vector<Platform::BindingFunction> MoreBindings() override { return {&RegisterUiBindings}; }
  void SetUp() override {
    UiScriptTest::SetUp();
    Run(R"JS(
      const P = host.Platform;
      globalThis.canvas = P.RectTransform.CreateUIObject('Canvas');
      canvas.AddComponent(P.Canvas);
      globalThis.uiObject = (name, w, h, parent) => {
        const go = P.RectTransform.CreateUIObject(name, (parent || canvas).transform);
        go.transform.sizeDelta = new P.Vector2(w, h);
        return go;
      };
      // Rendered alpha of each character ('-' for one without a quad).
      globalThis.alphas = (text) => {
        const info = text.textInfo, mesh = info.meshInfo[0];
        return info.characterInfo.slice(0, info.characterCount)
            .map(c => c.vertexIndex < 0 ? '-' : mesh.renderedColors[c.vertexIndex].a).join(' ');
      };
    )JS");
  }
  void TearDown() override {
    // The relay is shared by the whole process, so subscribers added by one test's scripts would
    // still be there in the next. They are removed before the base fixture goes down.
    ResourceConfigManager::instance()->Clear();
    UiScriptTest::TearDown();
  }
};

// Frames of 1/8 s: every default pause (0.04 s) ends in the next frame, a fade takes four frames.
constexpr double kTypingFrame = 0.125;

TEST_F(UiBindingsTest, TypingRevealsTheTextFromAScript) {
  Step(kTypingFrame);
  // The tag is cut out of the text and its pause is stored under the index of the character before
  // it, 1 for "i". Math.fround is needed because the value is held as a float, and 0.3 as a float
  // differs from 0.3 as a double. After one frame of 0.125 s in a fade of 0.5 s the first letter
  // has a quarter of 255, cut to 63.
  Run(R"JS(
    globalThis.typer = uiObject('Typer', 600, 100).AddComponent(host.AdvancedText);
    eq(typer instanceof host.Platform.RichText, true);
    typer.fontSize = 20;
    typer.ShowTextByTyping('Hi<0.3> yo');
    eq(typer.parsedText, 'Hi yo');
    const pauses = typer.selfPreprocessor.IntervalDic;
    eq(pauses.size, 1); eq(pauses.get(1), Math.fround(0.3), 'the pause after "i"');
    eq(typer.m_typingIndex, 0); eq(alphas(typer), '63 0 - 0 0');
    eq(typer.startCoro.isRunning, true); eq(typer.getHasCompleteShow(), false);
  )JS");
  // Each row is the typing index followed by the alphas after one more frame. A letter climbs 63,
  // 127, 191, 255. The index stays at 1 for three rows, because 0.25 s have passed since "i" in
  // the third and the pause is 0.3 s; the fourth reaches 0.375 s and moves on.
  const char* frames[] = {"1 127 63 - 0 0",   "1 191 127 - 0 0",    "1 255 191 - 0 0",    "2 255 255 - 0 0",
                          "3 255 255 - 63 0", "4 255 255 - 127 63", "5 255 255 - 191 127"};
  for (const char* expected : frames) {
    Step(kTypingFrame);
    Run(std::string("eq(typer.m_typingIndex + ' ' + alphas(typer), '") + expected + "');");
  }
  // Typing counts as complete once the index reaches the end, although the last row still shows
  // "y" and "o" fading. ImmediatelyShow skips both the typing and the fades. In the last part
  // "<1>" is taken as a pause but "<.5>" stays in the text, as it has no digit before the point,
  // and a key that is no integer is refused.
  Run(R"JS(
    eq(typer.getHasCompleteShow(), true); eq(typer.startCoro.isRunning, false);
    typer.ShowTextByTyping('abc');
    typer.ImmediatelyShow();
    eq(alphas(typer), '255 255 255'); eq(typer.m_typingIndex, 3);
    const pre = new host.AdvanceTextPreprocessor();
    eq(pre.PreprocessText('a<1>b<.5>'), 'ab<.5>'); eq(pre.IntervalDic.get(0), 1);
    pre.IntervalDic = { 4: 0.5 };
    eq(pre.IntervalDic.get(4), 0.5, 'a plain object is taken as a map');
    throws(() => { pre.IntervalDic = new Map([['x', 1]]); }, /key: expected int32/);
  )JS");
}

TEST_F(UiBindingsTest, AClickOnALinkRaisesItsId) {
  // first is kept in a variable because removing a subscriber later needs the same function
  // object.
  Run(R"JS(
    const go = uiObject('Agreement', 400, 100);
    const text = go.AddComponent(host.AdvancedText);
    text.fontSize = 20;
    text.text = 'Read <link="1">terms</link> or <link="2">privacy</link>';
    globalThis.click = go.AddComponent(host.ClickRichText);
    globalThis.got = [];
    globalThis.first = (id) => got.push('a' + id);
    click.onClick.add(first);
    click.onClick.add((id) => got.push('b' + id));
  )JS");
  // A frame passes first, so the text is laid out before clicks are tested against its characters.
  Step();
  // Characters are 10 units wide from x 340; the first line spans y 986 .. 1010.
  Run(R"JS(
    const es = host.Platform.EventSystem.Current();
    es.InjectClick(new host.Platform.Vector2(395, 1000));  // "terms"
    es.InjectClick(new host.Platform.Vector2(360, 1000));  // "Read": beside the links
  )JS");
  Step();
  // Both subscribers ran in the order they were added, and the click beside the links added
  // nothing. "privacy" starts after 14 characters, at 340 + 140 = 480, so 500 is inside it; with
  // first removed, only the second subscriber reports.
  Run(R"JS(
    eq(got.join(), 'a1,b1');
    eq(click.onClick.remove(first), true);
    const data = new host.Platform.PointerEventData();
    data.position = new host.Platform.Vector2(500, 1000);  // "privacy"
    click.OnPointerClick(data);
    eq(got.join(), 'a1,b1,b2', 'scripts may call the handler directly');
  )JS");
}

TEST_F(UiBindingsTest, TheRollingNumberLandsOnItsTarget) {
  // Digit i is placed 30 further left than the one before, so index 0 is the units digit and the
  // lists run from right to left. Change from 0 to 100 in two steps gives a speed of 100 / 2 = 50,
  // and the first step is taken at once, so _curNumber is already 50 before a frame has passed.
  Run(R"JS(
    const P = host.Platform;
    const root = uiObject('Number', 300, 40);
    root.SetActive(false);  // fields first, then the creation steps
    globalThis.number = root.AddComponent(host.QDRUI.JumpingNumberText);
    const shown = [], spare = [];
    for (let i = 0; i < 3; ++i) {
      for (const list of [shown, spare]) {
        const t = uiObject('D' + i, 30, 40, root);
        t.transform.anchoredPosition = new P.Vector2(100 - 30 * i, 0);
        list.push(t.AddComponent(P.Text));
      }
    }
    number._numbers = shown; number._unactiveNumbers = spare;
    number._parentLayout = root.AddComponent(P.LayoutElement);
    number._IsAutoSizeParentLayout = true;
    root.SetActive(true);
    eq(number._numberSize.y, 40, 'a digit measured at creation');
    globalThis.done = 0;
    number.OnComplete = () => ++done;
    number.duration = 0.1;  // two steps of 0.05 s
    number.Change(0, 100);
    eq(number._speed, 50); eq(number._curNumber, 50); eq(number.different, 100); eq(number.number, 100);
    eq(number._isJumping, true); eq(number._tweener.length > 0, true);
  )JS");
  // Three frames of 0.06 s make 0.18 s, more than the duration of 0.1 s.
  for (int i = 0; i < 3; ++i) Step(0.06);
  // The digits are reversed before joining, since the units come first in the list. Three digits
  // of width 30 give the layout its 90. "-45" also fills three places, with the sign in the
  // leftmost one.
  Run(R"JS(
    eq(number._curNumber, 100); eq(done, 1); eq(number._isJumping, false);
    const digits = number._numbers.filter(t => t.gameObject.activeSelf).map(t => t.text).reverse().join('');
    eq(digits, '100');
    eq(number._parentLayout.minWidth, 90, 'the layout follows the length');
    number.number = 100;
    eq(done, 1, 'the current target again does nothing');
    number.SetNumber(-45, false);
    eq(number._numbers.map(t => t.text).reverse().join(''), '-45');
  )JS");
}

TEST_F(UiBindingsTest, TheResourceRelayCallsSubscribersInOrderUntilCleared) {
  // The event sent before anyone subscribed never turns up in calls, so the relay does not store
  // events for later. The type is joined into the string as its number, 0 for ButtonClick.
  Run(R"JS(
    const R = host.ResourceConfigManager;
    const relay = R.instance;
    eq(relay, R.instance, 'one shared instance');
    eq(new R() === relay, false);
    globalThis.calls = [];
    relay.MyEventCallback(null, host.ResourceEventType.Show, 'early');  // nobody listens: nothing kept
    relay.onEventCallback.add((obj, type, res) => calls.push('1:' + obj.name + ':' + type + ':' + res));
    relay.onEventCallback.add((obj, type, res) => calls.push('2:' + res));
    relay.MyEventCallback(canvas, host.ResourceEventType.ButtonClick, 'click.wav');
    eq(calls.join(), '1:Canvas:0:click.wav,2:click.wav');
    relay.Clear();
    relay.MyEventCallback(canvas, host.ResourceEventType.Open, 'x');
    eq(calls.length, 2, 'Clear removes every subscriber');
  )JS");
  // Checked from C++ too: the instance scripts cleared is the one the game's code uses.
  EXPECT_EQ(ResourceConfigManager::instance()->onEventCallback.Count(), 0u);
}

}  // namespace
