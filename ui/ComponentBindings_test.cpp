// The shader-property effects, the small components and the web page presenter driven from scripts.
#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/uikit/WebView.h"
#include "platform/uikit/testing/BindingsTestSupport.h"
#include "ui/AnimatorListener.h"
#include "ui/ResourceConfig.h"
#include "ui/ResourceConfigManager.h"
#include "ui/bindings.h"

namespace {

using Platform::testing::UiScriptTest;

class ComponentBindingsTest : public UiScriptTest {
 protected:
  std::vector<Platform::BindingFunction> MoreBindings() override { return {&RegisterUiBindings}; }
  void SetUp() override {
    UiScriptTest::SetUp();
    Run(R"JS(
      const P = host.Platform;
      globalThis.canvas = P.RectTransform.CreateUIObject('Canvas');
      canvas.AddComponent(P.Canvas);
      globalThis.uiObject = (name, parent) => {
        const go = P.RectTransform.CreateUIObject(name, (parent || canvas).transform);
        go.transform.sizeDelta = new P.Vector2(100, 100);
        return go;
      };
    )JS");
  }
  void TearDown() override {
    ResourceConfigManager::instance()->Clear();
    UiScriptTest::TearDown();
  }
};

TEST_F(ComponentBindingsTest, AScriptDrivesAFadeTailEffectFrameByFrame) {
  Run(R"JS(
    const P = host.Platform, SA = host.UIShaderFuncExtend.ShaderAnims;
    P.Shader.Create('Test/Tail', ['_FadeTailCtrl'], [P.ShaderPropertyType.Vector], [new P.Vector4(1, 1, 0, 0)]);
    globalThis.shared = new P.Material(P.Shader.Find('Test/Tail'));
    const go = uiObject('Tail');
    go.SetActive(false);
    globalThis.image = go.AddComponent(P.Image);
    image.material = shared;
    globalThis.tail = go.AddComponent(SA.SAPUIFadeTail);
    eq(tail.IsCreateMatInst, true);
    eq(tail.m_ShaderPropID_FadeTailCtrl, P.Shader.PropertyToID('_FadeTailCtrl'));
    go.SetActive(true);
    eq(go.GetComponent(SA.SAPUIFadeTail), tail, 'GetComponent finds it');
    globalThis.seen = [];
  )JS");
  for (int frame = 1; frame <= 3; ++frame) {
    Run("tail.FadeTailCtrl = new host.Platform.Vector4(" + std::to_string(frame) + " / 4, 0, 0, 0);");
    Step();
    Run("seen.push(image.material.GetVector('_FadeTailCtrl').x);");
  }
  Run(R"JS(
    eq(seen.join(), '0.25,0.5,0.75');
    eq(image.material === shared, false, 'a private copy');
    eq(shared.WriteCount(host.Platform.Shader.PropertyToID('_FadeTailCtrl')), 0);
    globalThis.copy = image.material;
    host.Platform.Object.Destroy(tail);
  )JS");
  Step();
  Run("eq(copy.isDestroyed, true); eq(image.material === shared, true);");
}

TEST_F(ComponentBindingsTest, AScriptOpensAWebPageAndHearsItFinishAndClose) {
  Run(R"JS(
    const P = host.Platform;
    globalThis.journal = [];
    globalThis.presenter = new host.WebPagePresenter();
    presenter.pageFinishedCallBack = (url) => journal.push('finished ' + url);
    presenter.closeCallBack = () => journal.push('closed');
    const slot = uiObject('Slot');
    presenter.LoadWeb('about:blank', slot.transform);
    eq(presenter.webView instanceof P.WebView, true);
    eq(presenter.webView.referenceRectTransform, slot.transform);
    eq(presenter.webView.isShowing, true);
  )JS");
  Step();
  Run(R"JS(
    eq(journal.join(), 'finished about:blank');
    const view = presenter.webView;
    view.PressBackButton();
    eq(journal.join(), 'finished about:blank,closed');
    eq(presenter.closeCallBack, null, 'cleared once it fired');
    eq(presenter.webView, null);
    host.WebPagePresenter.OpenURL('about:blank', null);
  )JS");
  Step();
  Run(R"JS(
    const go = host.Platform.GameObject.Find('WebPagePresenterView');
    eq(go.GetComponent(host.Platform.WebView).frame.width, 1080, 'full screen');
  )JS");
}

TEST_F(ComponentBindingsTest, ResourceEventsAndSmallComponentsFromAScript) {
  Run(R"JS(
    const P = host.Platform;
    globalThis.reports = [];
    host.ResourceConfigManager.instance.onEventCallback.add((obj, type, res) => reports.push(obj.name + ':' + type + ':' + res));
    const go = uiObject('Panel');
    go.SetActive(false);
    const rc = go.AddComponent(host.ResourceConfig);
    const config = rc.config;
    config.eventType = host.ResourceEventType.Show; config.resource = 'show.mp3';
    rc.config = config;
    go.SetActive(true); go.SetActive(false); go.SetActive(true);
    eq(reports.join(), 'Panel:3:show.mp3,Panel:3:show.mp3');
    const got = [];
    rc.onTigger.add((path) => got.push(path));
    rc.TriggerEvent();
    eq(got.join(), 'show.mp3');

    const listener = go.AddComponent(host.AnimatorListener);
    const calls = [];
    const spin = () => calls.push('spin');
    listener.On('spin', spin); listener.On('spin', spin);
    listener.StartRotateAni('spin');
    eq(calls.length, 2);
    listener.Off('spin', spin);
    listener.StartRotateAni('spin');
    eq(calls.length, 3, 'one occurrence removed');
    listener.Off('spin', () => {});
    listener.StartRotateAni('spin');
    eq(calls.length, 4, 'another function removes nothing');

    const d = go.AddComponent(host.QDRUI.SceneObjEventDispatcher);
    d.onEventStringCall.add((s) => calls.push('msg ' + s));
    d.EmitEventStringCall('hi');
    eq(calls[calls.length - 1], 'msg hi');
    const empty = uiObject('Blocker').AddComponent(host.EmptyImage);
    eq(empty instanceof P.MaskableGraphic, true);
    const colour = go.AddComponent(host.GraphicExtendBehaviour);
    colour.graphic = empty;
    colour.GraphicOnOffColorChange(false);
    eq(empty.color.r, 1);
  )JS");
}

TEST_F(ComponentBindingsTest, ScriptCallbacksDoNothingOnceTheirEnvironmentIsGone) {
  Run(R"JS(
    globalThis.presenter = new host.WebPagePresenter();
    presenter.pageFinishedCallBack = (url) => { throw new Error('must not run'); };
    presenter.closeCallBack = () => { throw new Error('must not run'); };
    presenter.LoadWeb('about:blank', null);
    const go = uiObject('Listener');
    const rc = go.AddComponent(host.ResourceConfig);
    rc.onTigger.add(() => { throw new Error('must not run'); });
    go.AddComponent(host.AnimatorListener).On('spin', () => { throw new Error('must not run'); });
  )JS");
  Platform::Testing::LogCapture log;
  env->Dispose();
  Step();  // the page finishes: the presenter logs, its script callback does nothing
  auto* go = Platform::GameObject::Find("Listener");
  ASSERT_NE(go, nullptr);
  go->GetComponent<ResourceConfig>()->TriggerEvent();
  go->GetComponent<AnimatorListener>()->StartRotateAni("spin");
  auto* view = Platform::GameObject::Find("WebPagePresenterView")->GetComponent<Platform::WebView>();
  view->SetBackButtonEnabled(true);
  view->PressBackButton();
  Step();
  EXPECT_TRUE(log.Contains("网页加载成功"));
  EXPECT_TRUE(log.Contains("网页关闭"));
  EXPECT_EQ(log.Count(Platform::LogLevel::Exception), 0) << "no script ran";
  EXPECT_GE(log.Count(Platform::LogLevel::Warning), 1) << "a late callback says so";
}

}  // namespace
