// The small glue components: the invisible raycast target, the on/off switches, the animation-event
// listener and the scene-wired dispatcher.
#include <gtest/gtest.h>

#include "platform/uikit/Animator.h"
#include "platform/uikit/CanvasRenderer.h"
#include "platform/uikit/EventSystem.h"
#include "platform/uikit/testing/UiTestSupport.h"
#include "ui/AnimatorListener.h"
#include "ui/EmptyImage.h"
#include "ui/GraphicExtendBehaviour.h"
#include "ui/SceneObjEventDispatcher.h"

namespace {

using namespace Platform;
using Platform::testing::UiTest;

// Counts clicks on its object.
class ClickCounter : public Behaviour, public IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

using SmallComponentsTest = UiTest;

TEST_F(SmallComponentsTest, AnEmptyImageDrawsNothingButCatchesPointers) {
  RectTransform* canvas = MakeCanvas();
  GameObject* go = MakeRect("Blocker", canvas, {300, 300})->GetGameObject();
  auto* empty = go->AddComponent<EmptyImage>();
  // The counter shares the object with the empty image, so a click that the image catches is
  // counted here.
  auto* counter = go->AddComponent<ClickCounter>();
  Step();
  EXPECT_TRUE(empty->GetCanvasRenderer()->GetMesh().vertices.empty());
  // The one hit comes although the mesh has no vertices, so catching the pointer does not depend
  // on anything drawn. The point is the canvas centre, inside the 300 × 300 rect.
  EXPECT_EQ(EventSystem::Current()->RaycastAll({540, 960}).size(), 1u);
  EventSystem::Current()->InjectClick({540, 960});
  Step();
  EXPECT_EQ(counter->clicks, 1);
  // A new colour calls for another rebuild, which would fill the mesh if only the first one were
  // suppressed.
  empty->SetColor({1, 0, 0, 1});
  Step();
  EXPECT_TRUE(empty->GetCanvasRenderer()->GetMesh().vertices.empty()) << "every rebuild is empty";
}

TEST_F(SmallComponentsTest, OnOffSwitchesSetColourOverrideSpriteAndFontMaterial) {
  RectTransform* canvas = MakeCanvas();
  GameObject* go = MakeRect("Icon", canvas, {50, 50})->GetGameObject();
  Image* image = go->AddComponent<Image>();
  // Starting from black makes the later switch to the default white visible, and shows that the
  // call without a graphic changed nothing.
  image->SetColor({0, 0, 0, 1});
  auto* colours = go->AddComponent<GraphicExtendBehaviour>();
  colours->GraphicOnOffColorChange(true);
  EXPECT_EQ(image->GetColor(), (Color{0, 0, 0, 1})) << "no graphic: nothing";
  colours->graphic = image;
  colours->GraphicOnOffColorChange(true);
  EXPECT_EQ(image->GetColor(), Color::White()) << "the defaults are opaque white";
  colours->offColor = {0.5f, 0.5f, 0.5f, 1};
  colours->GraphicOnOffColorChange(false);
  EXPECT_EQ(image->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));

  auto* sprites = go->AddComponent<Utils::ImageExtendBehaviour>();
  sprites->onSprite = std::make_shared<Sprite>("on", 8, 8);
  sprites->offSprite = std::make_shared<Sprite>("off", 8, 8);
  // The graphic is still unset, so both sprites being present is not enough and the image keeps no
  // override.
  sprites->graphicOnOffSpriteChange(true);
  EXPECT_EQ(image->GetOverrideSprite(), nullptr);
  sprites->graphic = image;
  sprites->graphicOnOffSpriteChange(true);
  // The image was given no sprite of its own, so the active sprite can only come from the override
  // that the switch sets.
  EXPECT_EQ(image->GetActiveSprite()->GetName(), "on");
  sprites->graphicOnOffSpriteChange(false);
  EXPECT_EQ(image->GetActiveSprite()->GetName(), "off");

  auto* text = MakeRect("Label", canvas, {200, 40})->GetGameObject()->AddComponent<RichText>();
  auto* fonts = text->GetGameObject()->AddComponent<Utils::TextExtendBehaviour>();
  // Only the on material is set. The off case below thus tests the fallback for a null material.
  fonts->onMaterial = std::make_shared<Material>(Shader::Find("UI/Default Font"));
  fonts->graphic = text;
  fonts->graphicOnOffMaterialChange(true);
  EXPECT_EQ(text->GetFontSharedMaterial(), fonts->onMaterial);
  fonts->graphicOnOffMaterialChange(false);  // no off material: the font's own
  EXPECT_EQ(text->GetFontSharedMaterial(), RichText::DefaultFontMaterial());
}

// A plain function is used because the same pointer can be handed to Off later and be recognised.
// It cannot capture anything, so it counts in a global.
int g_calls = 0;
void CountCall() { ++g_calls; }

TEST_F(SmallComponentsTest, AnimatorListenerCallsHandlersByIdAsOftenAsTheyWereAdded) {
  GameObject* go = GameObject::Create("Rotor");
  auto* listener = go->AddComponent<AnimatorListener>();
  // The counter outlives a single test run, so it is reset before use.
  g_calls = 0;
  listener->On("spin", &CountCall);
  listener->On("spin", &CountCall);
  std::vector<std::string> order;
  listener->On("spin", [&] { order.push_back("lambda"); });
  listener->StartRotateAni("spin");
  EXPECT_EQ(g_calls, 2) << "added twice, called twice";
  // Off removes one occurrence, not all equal ones: the next start adds one call, from 2 to 3, and
  // the lambda stays subscribed.
  listener->Off("spin", &CountCall);
  listener->StartRotateAni("spin");
  EXPECT_EQ(g_calls, 3);
  listener->Off("spin", &CountCall);
  listener->Off("spin", &CountCall);  // no more occurrences: nothing, no error
  listener->StartRotateAni("spin");
  EXPECT_EQ(g_calls, 3);
  // The lambda ran at each of the three starts so far, unaffected by the removals around it.
  EXPECT_EQ(order.size(), 3u);
  EXPECT_EQ(listener->handlerDict.count("spin"), 1u) << "the entry stays";
  // An id that was never added is accepted by both calls and does nothing.
  listener->StartRotateAni("never");
  listener->Off("never", &CountCall);

  // An animation event naming StartRotateAni fires the handlers of its string argument.
  auto clip = std::make_shared<AnimationClip>("rotate");
  AnimationEvent e;
  e.functionName = "StartRotateAni";
  e.stringParameter = "spin";
  clip->AddEvent(0.1f, e);
  // The event sits at 0.1 s, so the 0.2 s step passes it and the remaining lambda runs a fourth
  // time. CountCall is no longer subscribed by then.
  go->AddComponent<Animator>()->Play(clip);
  Step(0.2);
  EXPECT_EQ(order.size(), 4u);
  listener->Clear();
  EXPECT_TRUE(listener->handlerDict.empty());
}

TEST_F(SmallComponentsTest, TheDispatcherRaisesItsTwoEventsInOrder) {
  auto* d = GameObject::Create("Dispatcher")->AddComponent<QDRUI::SceneObjEventDispatcher>();
  // Raising without listeners must be harmless, and the expected list shows that this call is not
  // delivered later.
  d->EmitEventCall();  // nobody listens
  std::vector<std::string> got;
  d->onEventCall.Add([&] { got.push_back("a"); });
  d->onEventCall.Add([&] { got.push_back("b"); });
  d->onEventStringCall.Add([&](const std::string& s) { got.push_back("s:" + s); });
  d->EmitEventCall();
  d->EmitEventStringCall("hello");
  // The plain event reaches its two listeners in the order they were added. The string listener
  // appears once, so EmitEventCall does not reach it.
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "s:hello"}));
}

}  // namespace
