// Scene objects: handles, deferred and immediate destruction, lookup, hierarchy and transforms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/testing/EngineTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/World.h"

namespace Platform {
namespace {

using Testing::LogCapture;
using Testing::SteppedEngine;

// Shared between tests, so a test that reads it clears it first.
std::vector<std::string> g_events;

// Logs its disable and destroy steps under a tag, so one list shows the order across several
// objects.
class Tracked : public Behaviour {
 public:
  std::string tag;
  void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
};

class IClickable {
 public:
  virtual ~IClickable() = default;
  virtual int Click() = 0;
};
class Base : public Behaviour {};
// Reachable both through the Base chain and through IClickable, which does not derive from an
// engine type, so it exercises lookup by a plain interface.
class Derived : public Base, public IClickable {
 public:
  int Click() override { return 7; }
};

// A destroy request leaves handles and lookups working until the next step finishes; then the
// parent, its child and their components go together.
TEST(ObjectsTest, DeferredDestroyKeepsObjectsUntilTheEndOfTheFrame) {
  g_events.clear();
  SteppedEngine se;
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", parent->GetTransform());
  auto* p = parent->AddComponent<Tracked>();
  p->tag = "p";
  auto* c = child->AddComponent<Tracked>();
  c->tag = "c";
  Handle<GameObject> hp(parent), hc(child);
  Handle<Tracked> hcomp(c);
  Handle<Component> asBase = hcomp;  // handles convert to base types
  se.Step();

  Object::Destroy(parent);
  Object::Destroy(parent);  // twice is harmless
  EXPECT_TRUE(hp && hc && hcomp);
  EXPECT_EQ(GameObject::Find("Child"), child);
  se.Step();
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hcomp);
  EXPECT_TRUE(asBase == nullptr);
  EXPECT_EQ(hcomp.Get(), nullptr);
  EXPECT_EQ(GameObject::Find("Child"), nullptr);
  // Disable steps for the whole tree come before the first destroy step, parent ahead of child in
  // both passes.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_EQ(se.engine->GetWorld().ObjectCount(), 0u);
}

TEST(ObjectsTest, DestroyingOneComponentAndDelayedDestroy) {
  g_events.clear();
  LogCapture log;
  SteppedEngine se;
  GameObject* go = GameObject::Create("Go");
  auto* t = go->AddComponent<Tracked>();
  t->tag = "t";
  Handle<Tracked> ht(t);
  // Unlike Destroy, this takes effect before the call returns, so no step is needed before the
  // checks.
  Object::DestroyImmediate(t);
  EXPECT_FALSE(ht);
  EXPECT_EQ(go->GetComponent<Tracked>(), nullptr);
  EXPECT_EQ(g_events, (std::vector<std::string>{"t.OnDisable", "t.OnDestroy"}));

  Object::Destroy(go->GetTransform());  // refused: the transform goes with its object
  se.Step();
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot be destroyed on its own"), 1);

  Handle<GameObject> hg(go);
  // Two steps of 0.25 reach 0.5, still short of 0.6; the third reaches 0.75 and the object goes.
  Object::Destroy(go, 0.6f);  // game seconds
  se.Step(0.25);
  se.Step(0.25);
  EXPECT_TRUE(hg);
  se.Step(0.25);
  EXPECT_FALSE(hg);
}

// The tree is Root, Mid, Leaf from the top down, with Base on Root and Derived on Leaf, so a query
// for Base must also return the Derived.
TEST(ObjectsTest, TypedLookupFindsDerivedTypesAndInterfaces) {
  SteppedEngine se;
  GameObject* root = GameObject::Create("Root");
  GameObject* mid = GameObject::Create("Mid", root->GetTransform());
  GameObject* leaf = GameObject::Create("Leaf", mid->GetTransform());
  auto* d = leaf->AddComponent<Derived>();
  auto* b = root->AddComponent<Base>();
  EXPECT_EQ(leaf->GetComponent<Base>(), d);
  EXPECT_EQ(leaf->GetComponent<IClickable>()->Click(), 7);
  EXPECT_EQ(root->GetComponent<Derived>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Derived>(), d);
  EXPECT_EQ(root->GetComponentsInChildren<Base>(), (std::vector<Base*>{b, d}));
  EXPECT_EQ(leaf->GetComponentInParent<Base>(), d);  // itself first
  EXPECT_EQ(mid->GetComponentInParent<Base>(), b);
  EXPECT_EQ(d->GetComponentsInParent<Base>(), (std::vector<Base*>{d, b}));
  EXPECT_EQ(GameObject::FindObjectsOfType<Base>().size(), 2u);

  mid->SetActive(false);  // inactive objects are skipped unless asked for
  // Leaf was not switched off itself; its inactive parent is enough to hide it.
  EXPECT_EQ(root->GetComponentInChildren<Derived>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Derived>(true), d);
  EXPECT_EQ(leaf->GetComponentInParent<Base>(), b);  // the inactive ones are passed over
  EXPECT_EQ(leaf->GetComponentInParent<Base>(true), d);
  EXPECT_EQ(GameObject::FindObjectOfType<Derived>(), nullptr);
  EXPECT_EQ(GameObject::FindObjectOfType<Derived>(true), d);
}

TEST(ObjectsTest, FindByNameAndPath) {
  SteppedEngine se;
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* panel = GameObject::Create("Panel", canvas->GetTransform());
  GameObject* button = GameObject::Create("Button", panel->GetTransform());
  // Shares its name with the nested button but is created later and sits at the root; the plain
  // name finds the nested one while both are active.
  GameObject* other = GameObject::Create("Button");
  // A path may start below the root, so Panel/Button matches under Canvas. A leading slash pins it
  // to a root object, and each step must be a direct child, which rules out Canvas/Button.
  struct Case {
    const char* query;
    GameObject* expected;
  } cases[] = {
      {"Button", button},         {"Panel/Button", button},   {"/Canvas/Panel/Button", button},
      {"/Panel/Button", nullptr}, {"Canvas/Button", nullptr}, {"Missing", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;
  EXPECT_EQ(canvas->GetTransform()->Find("Panel/Button"), button->GetTransform());
  EXPECT_EQ(button->GetTransform()->GetPath(), "Canvas/Panel/Button");
  panel->SetActive(false);  // Find sees active objects only; the transform's Find sees all
  EXPECT_EQ(GameObject::Find("Button"), other);
  EXPECT_EQ(canvas->GetTransform()->Find("Panel/Button"), button->GetTransform());
}

TEST(ObjectsTest, ReparentingKeepsWorldPlacementAndRefusesCycles) {
  LogCapture log;
  SteppedEngine se;
  Transform* a = GameObject::Create("A")->GetTransform();
  Transform* b = GameObject::Create("B")->GetTransform();
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalScale({2, 2, 2});
  a->SetLocalEulerAngles({0, 0, 90});
  b->SetLocalPosition({10, 4, 0});
  b->SetParent(a);  // world position stays
  // b sits 4 above a in world space. Undoing a's 90 degree turn gives (4, 0), and dividing by its
  // scale of 2 gives local (2, 0).
  Vector3 local = b->GetLocalPosition();
  EXPECT_NEAR(local.x, 2, 1e-5);
  EXPECT_NEAR(local.y, 0, 1e-5);
  Vector3 world = b->GetPosition();
  EXPECT_NEAR(world.x, 10, 1e-4);
  EXPECT_NEAR(world.y, 4, 1e-4);
  // The local scale must have become 0.5 to cancel the parent's 2, and the local turn -90,
  // reported as 270.
  EXPECT_NEAR(b->GetLossyScale().x, 1, 1e-6);
  EXPECT_NEAR(b->GetLocalEulerAngles().z, 270, 1e-3);

  // b is already a child of a, so this would close a loop; the call logs an error and leaves a at
  // the root.
  a->SetParent(b);
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "lies inside"), 1);

  // With false the local values are kept instead, so x stays 2 and the world position changes.
  b->SetParent(nullptr, false);
  EXPECT_EQ(b->GetLocalPosition().x, local.x);
  Transform* c = GameObject::Create("C", a)->GetTransform();
  Transform* d = GameObject::Create("D", a)->GetTransform();
  // c was created first and held index 0; moving d to the front shifts it to 1.
  d->SetAsFirstSibling();
  EXPECT_EQ(a->GetChild(0), d);
  EXPECT_EQ(c->GetSiblingIndex(), 1);
}

// A derived transform replaces the plain one and keeps the hierarchy.
class FancyTransform : public Transform {
 public:
  int parentChanges = 0;

 protected:
  void OnTransformParentChanged() override { ++parentChanges; }
};

TEST(ObjectsTest, ADerivedTransformReplacesThePlainOne) {
  SteppedEngine se;
  GameObject* parent = GameObject::Create("P");
  GameObject* go = GameObject::Create("G", parent->GetTransform());
  GameObject* child = GameObject::Create("K", go->GetTransform());
  go->GetTransform()->SetLocalPosition({1, 2, 3});
  // Adding a component derived from Transform swaps it in: position, parent and children carry
  // over, and GetTransform returns the new one from then on.
  auto* fancy = go->AddComponent<FancyTransform>();
  EXPECT_EQ(go->GetTransform(), fancy);
  EXPECT_EQ(go->GetComponent<Transform>(), fancy);
  EXPECT_EQ(fancy->GetParent(), parent->GetTransform());
  EXPECT_EQ(parent->GetTransform()->GetChild(0), fancy);
  EXPECT_EQ(child->GetTransform()->GetParent(), fancy);
  EXPECT_EQ(fancy->GetLocalPosition(), Vector3(1, 2, 3));
  fancy->SetParent(nullptr);
  // One call only, from the SetParent above; taking over the parent during the swap is not
  // counted.
  EXPECT_EQ(fancy->parentChanges, 1);
}

// Copies its field and looks for a sibling in Awake, which shows how much of the template had been
// built when Awake ran.
class Configured : public Behaviour {
 public:
  std::string setting = "default";
  std::string seenInAwake;
  GameObject* sibling = nullptr;
  bool siblingFoundInAwake = false;
  void Awake() override {
    seenInAwake = setting;
    siblingFoundInAwake = GameObject::Find("Sibling") != nullptr;
  }
};

TEST(ObjectsTest, TemplatesRunCreationStepsAfterTheBuilderSetFields) {
  LogCapture log;
  SteppedEngine se;
  Templates::Register("Widget", [] {
    GameObject* root = GameObject::Create("Widget");
    auto* c = root->AddComponent<Configured>();
    // Set after AddComponent, and Sibling is created later still; the checks below pass only if
    // Awake waits for both.
    c->setting = "from template";
    GameObject::Create("Sibling", root->GetTransform());
    return root;
  });
  GameObject* holder = GameObject::Create("Holder");
  GameObject* w = Templates::Instantiate("Widget", holder->GetTransform());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTransform()->GetParent(), holder->GetTransform());
  auto* c = w->GetComponent<Configured>();
  EXPECT_EQ(c->seenInAwake, "from template");
  EXPECT_TRUE(c->siblingFoundInAwake);
  // An unknown name gives null and one logged error, not an exception.
  EXPECT_EQ(Templates::Instantiate("Nope"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "no object template named 'Nope'"), 1);
}

TEST(ObjectsTest, AnimationEventsReachTheirRegisteredHandlers) {
  LogCapture log;
  SteppedEngine se;
  GameObject* go = GameObject::Create("Anim");
  auto* b = go->AddComponent<Base>();
  std::string got;
  b->RegisterAnimationEvent("OnFinshTyping", [&](const AnimationEvent& e) { got = e.stringParameter; });
  // The call returns 1 when the registered handler ran, and 0 for an unregistered name, which is
  // also logged as an error.
  EXPECT_EQ(go->SendAnimationEvent({"OnFinshTyping", "done", 0, 0}), 1);
  EXPECT_EQ(got, "done");
  EXPECT_EQ(go->SendAnimationEvent({"Unknown", "", 0, 0}), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "AnimationEvent 'Unknown'"), 1);
}

}  // namespace
}  // namespace Platform
