// The material-property components on the frame clock: what each writes into which material, frame by
// frame, with its fields animated by a clip as the game's animations drive them.
#include <gtest/gtest.h>

#include <functional>

#include "platform/uikit/Animator.h"
#include "platform/uikit/CanvasRenderer.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/testing/UiTestSupport.h"
#include "ui/shaderanims/ImageWithUIFadeTail.h"
#include "ui/shaderanims/SAPFlowLight.h"
#include "ui/shaderanims/SAPMixAnim.h"
#include "ui/shaderanims/SAPSoftDissolve.h"
#include "ui/shaderanims/SAPUIFadeTail.h"
#include "ui/shaderanims/SAPUIWithFog.h"
#include "ui/shaderanims/SAPUVNoise.h"
#include "ui/shaderanims/UIUVAnimation.h"

namespace {

using namespace Platform;
using namespace UIShaderFuncExtend::ShaderAnims;
using Platform::testing::UiTest;

// A UI shader with every property the effects write, and the stencil properties masks need.
std::shared_ptr<Shader> EffectShader() {
  std::vector<Shader::Property> props;
  // The effects leave a material alone when it lacks their properties, so a name dropped from
  // these lists shows up as a write count of 0 in the tests below.
  for (const char* v : {"_UVFlowTex_ST", "_UVFlowCtrl", "_NoiseSpeed", "_FadeTailCtrl", "_FogTex_ST", "_FogMaskTex_ST",
                        "_UVnoiseCtrl", "_UVnoiseMaskTex_ST", "_WSOffsetValue"})
    props.emplace_back(v, ShaderPropertyType::Vector);
  for (const char* f : {"_DissolveFactor", "_softness", "_FogDensityScale", "_Stencil", "_StencilOp", "_StencilComp",
                        "_StencilReadMask", "_StencilWriteMask", "_ColorMask"})
    props.emplace_back(f, ShaderPropertyType::Float);
  props.emplace_back("_Width", ShaderPropertyType::Range);
  props.emplace_back("_EageColor", ShaderPropertyType::Color);
  props.emplace_back("_FogColor", ShaderPropertyType::Color);
  props.emplace_back("_MainTex", ShaderPropertyType::Texture);
  return Shader::Create("Test/UIEffects", std::move(props));
}

int Id(const char* name) { return Shader::PropertyToID(name); }

// Gives each test a canvas and one material named shared. Tests hand that material to several
// images and use its write counts to tell whether an effect wrote into it or into a copy or masked
// variant.
class MaterialEffectsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    shared = std::make_shared<Material>(EffectShader());
    shared->SetName("effects");
  }
  // An inactive UI object: components are added and set up first, then it is activated (as a scene
  // builder does it).
  GameObject* MakeObject(const std::string& name, Transform* parent = nullptr) {
    GameObject* go = MakeRect(name, parent ? parent : canvas, {100, 100})->GetGameObject();
    go->SetActive(false);
    return go;
  }
  Image* AddImage(GameObject* go, std::shared_ptr<Material> m) {
    Image* image = go->AddComponent<Image>();
    image->SetMaterial(std::move(m));
    return image;
  }
  // Drives `apply` from 0 to 1 over one second through a clip on the object's animator.
  void Animate(GameObject* go, std::function<void(float)> apply) {
    auto clip = std::make_shared<AnimationClip>("effect");
    // The curve's value equals the elapsed time, so 0.5 s into the clip the setter receives 0.5.
    // The setter is captured by value because the clip keeps calling it after this method has
    // returned.
    clip->SetCurve("", "value", AnimationCurve::Linear(0, 0, 1, 1), [apply](GameObject&, float v) { apply(v); });
    go->AddComponent<Animator>()->Play(clip);
  }
  RectTransform* canvas = nullptr;
  std::shared_ptr<Material> shared;
};

// Runs the same check over six components: one field is animated, and after each frame the
// rendered image's material must hold that frame's value. The rows differ in how the component is
// built, which property is read and whether a private copy is expected.
TEST_F(MaterialEffectsTest, EachComponentWritesItsAnimatedFieldAfterTheFrameUpdates) {
  struct Row {
    const char* name;
    // Adds the component (and the image when it is not one) to an inactive object; returns the setter
    // of the animated field.
    std::function<std::function<void(float)>(GameObject*, std::shared_ptr<Material>)> make;
    const char* property;
    std::function<float(const Material&, int)> read;
  };
  // Each reader reduces a property to the one number that the row's setter animates: the x of a
  // vector, a plain float or the red of a color.
  auto vx = [](const Material& m, int id) { return m.GetVector(id).x; };
  auto fl = [](const Material& m, int id) { return m.GetFloat(id); };
  auto cr = [](const Material& m, int id) { return m.GetColor(id).r; };
  const Row rows[] = {
      {"SAPFlowLight",
       [&](GameObject* go, auto m) -> std::function<void(float)> {
         AddImage(go, m);
         auto* c = go->AddComponent<SAPFlowLight>();
         return [c](float v) { c->_UVFlowCtrl.x = v; };
       },
       "_UVFlowCtrl", vx},
      {"SAPSoftDissolve",
       [&](GameObject* go, auto m) -> std::function<void(float)> {
         AddImage(go, m);
         auto* c = go->AddComponent<SAPSoftDissolve>();
         c->m_IsUse_EageColor = true;
         return [c](float v) { c->_EageColor.r = v; };
       },
       "_EageColor", cr},
      {"SAPUIFadeTail (private copy)",
       [&](GameObject* go, auto m) -> std::function<void(float)> {
         AddImage(go, m);
         auto* c = go->AddComponent<SAPUIFadeTail>();
         return [c](float v) { c->FadeTailCtrl.x = v; };
       },
       "_FadeTailCtrl", vx},
      {"ImageWithUIFadeTail (private copy)",
       [&](GameObject* go, auto m) -> std::function<void(float)> {
         auto* c = go->AddComponent<ImageWithUIFadeTail>();
         c->SetMaterial(m);
         return [c](float v) { c->_FadeTailCtrl.x = v; };
       },
       "_FadeTailCtrl", vx},
      {"SAPUIWithFog",
       [&](GameObject* go, auto m) -> std::function<void(float)> {
         AddImage(go, m);
         auto* c = go->AddComponent<SAPUIWithFog>();
         return [c](float v) { c->_FogDensityScale = v; };
       },
       "_FogDensityScale", fl},
      {"SAPUVNoise",
       [&](GameObject* go, auto m) -> std::function<void(float)> {
         AddImage(go, m);
         auto* c = go->AddComponent<SAPUVNoise>();
         return [c](float v) { c->_WSOffsetValue.x = v; };
       },
       "_WSOffsetValue", vx},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh copy for each row, so write counts start at zero and no row sees values left by an
    // earlier one.
    auto material = std::make_shared<Material>(*shared);
    GameObject* go = MakeObject(row.name);
    // The row's make runs first, as an argument, so the component exists before the animator that
    // drives it is added.
    Animate(go, row.make(go, material));
    go->SetActive(true);
    // Also finds ImageWithUIFadeTail, which is itself an Image.
    Image* image = go->GetComponent<Image>();
    for (int frame = 1; frame <= 4; ++frame) {
      Step(0.25);
      const Material& written = *image->GetMaterial();  // the private copy where one is made
      // In frame 2 this expects 0.5. An effect that ran before the animation would still show the
      // 0.25 of frame 1, so the check proves the order as well as the value.
      EXPECT_FLOAT_EQ(row.read(written, Id(row.property)), 0.25f * frame) << "frame " << frame;
      // An exact count also rules out a second write within one frame.
      EXPECT_EQ(written.WriteCount(Id(row.property)), frame) << "written every frame";
    }
    // The word "copy" in a row's name is what selects this expectation, so keep it when renaming
    // or adding rows.
    const bool copies = std::string(row.name).find("copy") != std::string::npos;
    EXPECT_EQ(image->GetMaterial() != material, copies);
    if (copies) EXPECT_EQ(material->WriteCount(Id(row.property)), 0) << "the shared material is untouched";
  }
  // The message is evaluated only when the check fails, that is when the list has an entry, so
  // front() is valid there.
  EXPECT_TRUE(m_logLines.empty()) << m_logLines.front();
}

// The first half checks the flags on an unmasked image, the second half the choice of material
// under a mask.
TEST_F(MaterialEffectsTest, SoftDissolveWritesOnlyFlaggedPropertiesAndFollowsTheMaskedVariant) {
  GameObject* go = MakeObject("Dissolve");
  AddImage(go, shared);
  auto* c = go->AddComponent<SAPSoftDissolve>();
  c->m_IsUse_Width = true;
  c->_Width = 0.3f;
  go->SetActive(true);
  for (int frame = 1; frame <= 3; ++frame) {
    // Changes every frame with its flag off, so a component that wrote on change alone would be
    // caught too.
    c->_DissolveFactor = 0.2f * frame;
    Step();
  }
  // The width stays at 0.3 throughout and is still written three times: an unchanged value is not
  // skipped.
  EXPECT_EQ(shared->WriteCount(Id("_Width")), 3);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Width"), 0.3f);
  EXPECT_EQ(shared->WriteCount(Id("_DissolveFactor")), 0) << "never touched without its flag";

  // Under a mask, with m_IsUse_Mask, the values go into the variant the image is rendered with.
  GameObject* panel = MakeObject("Panel");
  AddImage(panel, nullptr);
  panel->AddComponent<Mask>();
  GameObject* child = MakeObject("Masked", panel->GetTransform());
  Image* masked = AddImage(child, shared);
  auto* d = child->AddComponent<SAPSoftDissolve>();
  d->m_IsUse_DissolveFactor = true;
  d->m_IsUse_Mask = true;
  d->_DissolveFactor = 0.8f;
  child->SetActive(true);
  panel->SetActive(true);
  Step();
  Step();
  auto rendered = masked->GetCanvasRenderer()->GetMaterial();
  // Stops the test if the mask produced no variant, since the checks below are about a material
  // other than the shared one.
  ASSERT_NE(rendered, shared);
  EXPECT_EQ(d->m_Mat, rendered);
  EXPECT_FLOAT_EQ(rendered->GetFloat("_DissolveFactor"), 0.8f);
  // Still zero from the first half, so no frame of the masked image wrote into the shared material
  // either.
  EXPECT_EQ(shared->WriteCount(Id("_DissolveFactor")), 0);
}

// Two images start on one material and only the first has the effect, so the second shows whether
// a value leaks.
TEST_F(MaterialEffectsTest, FadeTailCopiesAreThereOwnAndGoWithTheComponent) {
  GameObject* a = MakeObject("A");
  Image* imageA = AddImage(a, shared);
  auto* tail = a->AddComponent<SAPUIFadeTail>();
  tail->FadeTailCtrl = {0.5f, 1, 0, 0};
  GameObject* b = MakeObject("B");
  Image* imageB = AddImage(b, shared);
  a->SetActive(true);
  b->SetActive(true);
  Step();
  // Holding the pointer keeps the object readable after the component lets go of it, which the
  // IsDestroyed check below relies on.
  std::shared_ptr<Material> copy = imageA->GetMaterial();
  ASSERT_NE(copy, shared);
  EXPECT_EQ(copy->GetVector("_FadeTailCtrl"), (Vector4{0.5f, 1, 0, 0}));
  EXPECT_EQ(imageB->GetMaterial(), shared);
  EXPECT_EQ(shared->WriteCount(Id("_FadeTailCtrl")), 0) << "the other image does not see the value";
  Object::Destroy(tail);
  // Destroy takes effect with the frame, so the component's cleanup is checked only after a step.
  Step();
  EXPECT_TRUE(copy->IsDestroyed()) << "the copy goes with the component";
  EXPECT_EQ(imageA->GetMaterial(), shared) << "the image gets back the material it had";

  // Without a private copy the shared material receives the value.
  GameObject* c = MakeObject("C");
  AddImage(c, shared);
  auto* direct = c->AddComponent<SAPUIFadeTail>();
  // Set while the object is inactive, because the decision to copy must be made with this value in
  // place.
  direct->IsCreateMatInst = false;
  direct->FadeTailCtrl = {0.25f, 0, 0, 0};
  c->SetActive(true);
  Step();
  EXPECT_FLOAT_EQ(shared->GetVector("_FadeTailCtrl").x, 0.25f);
}

// Three materials are in play: the shared one, the image's private copy of it, and the masked
// variant made from that copy. Only the last is rendered.
TEST_F(MaterialEffectsTest, AnImageWithFadeTailUnderAMaskWritesTheRenderedVariant) {
  GameObject* panel = MakeObject("Panel");
  AddImage(panel, nullptr);
  panel->AddComponent<Mask>();
  GameObject* go = MakeObject("Tail", panel->GetTransform());
  auto* image = go->AddComponent<ImageWithUIFadeTail>();
  image->SetMaterial(shared);
  go->SetActive(true);
  panel->SetActive(true);
  // In frame 1 Start has just pointed m_Mat at the copy, so 0.1 goes there. The material step then
  // moves m_Mat to the variant, which receives 0.2 and 0.3.
  for (int frame = 1; frame <= 3; ++frame) {
    image->_FadeTailCtrl = {0.1f * frame, 0, 0, 0};
    Step();
  }
  auto rendered = image->GetCanvasRenderer()->GetMaterial();
  EXPECT_EQ(image->m_Mat, rendered);
  EXPECT_FLOAT_EQ(rendered->GetFloat("_Stencil"), 1) << "the masked variant";
  EXPECT_FLOAT_EQ(rendered->GetVector("_FadeTailCtrl").x, 0.3f);
  std::shared_ptr<Material> copy = image->GetMaterial();
  EXPECT_NE(copy, rendered);
  EXPECT_FLOAT_EQ(copy->GetVector("_FadeTailCtrl").x, 0.1f) << "the base copy got only the first frame's value";
  EXPECT_EQ(shared->WriteCount(Id("_FadeTailCtrl")), 0);
  // Destroys at once, so no step is needed before the copy is checked.
  Object::DestroyImmediate(image);
  EXPECT_TRUE(copy->IsDestroyed());
}

// The first part runs an effect on a material without its properties, the second an effect on an
// object without an image. Only the first may log, and only once.
TEST_F(MaterialEffectsTest, AMaterialWithoutTheEffectsPropertiesIsLeftAloneAndNamedOnce) {
  GameObject* go = MakeObject("Plain");
  go->AddComponent<Image>();  // the toolkit's default material
  go->AddComponent<SAPFlowLight>();
  go->SetActive(true);
  // Three frames against one expected line show that the message is not repeated every frame.
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(Graphic::DefaultGraphicMaterial()->WriteCount(Id("_UVFlowCtrl")), 0);
  EXPECT_EQ(Graphic::DefaultGraphicMaterial()->WriteCount(Id("_UVFlowTex_ST")), 0);
  // An assertion, not an expectation, because the next check indexes the first line.
  ASSERT_EQ(m_logLines.size(), 1u);
  EXPECT_NE(m_logLines[0].find("[SAPFlowLight] Canvas/Plain: material 'Default UI Material' has no property "
                               "_UVFlowTex_ST; the effect writes nothing into it"),
            std::string::npos)
      << m_logLines[0];

  // Without an image there is nothing to write into, and nothing to say.
  GameObject* bare = MakeObject("Bare");
  auto* fog = bare->AddComponent<SAPUIWithFog>();
  bare->SetActive(true);
  Step();
  EXPECT_EQ(fog->m_Mat, nullptr);
  // A null material must be accepted without a crash or a log line.
  fog->UpdateSingleMaterialProperties(nullptr);
  fog->UpdateSingleMaterialProperties(shared);
  EXPECT_FLOAT_EQ(shared->GetFloat("_FogDensityScale"), 0);
  // The value written is 0, which alone would look the same as no write, so the count is what
  // proves it.
  EXPECT_EQ(shared->WriteCount(Id("_FogDensityScale")), 1) << "written into the material it is handed";
  EXPECT_EQ(m_logLines.size(), 1u);
}

// The original scale and offset differ from the defaults, so a restore to (1, 1) and (0, 0) would
// not pass for the right one.
TEST_F(MaterialEffectsTest, UvAnimationWritesEveryFrameAndRestoresWhatItFound) {
  shared->SetMainTextureScale({2, 2});
  shared->SetMainTextureOffset({0.5f, 0});
  GameObject* go = MakeObject("Scroll");
  AddImage(go, shared);
  auto* uv = go->AddComponent<UIUVAnimation>();
  go->SetActive(true);
  // Checked before any step: the original tiling is stored on activation, ahead of the first
  // animated write.
  EXPECT_EQ(uv->m_Inittiling, (Vector2{2, 2}));
  uv->tiling = {3, 4};
  uv->offset = {0.1f, 0.2f};
  Step();
  EXPECT_EQ(shared->GetMainTextureScale(), (Vector2{3, 4}));
  EXPECT_EQ(shared->GetMainTextureOffset(), (Vector2{0.1f, 0.2f}));
  uv->offset = {0.3f, 0.2f};
  Step();
  EXPECT_EQ(shared->GetMainTextureOffset(), (Vector2{0.3f, 0.2f}));
  // The material outlives the object, so the component has to put the old values back when it
  // goes.
  Object::Destroy(go);
  Step();
  EXPECT_EQ(shared->GetMainTextureScale(), (Vector2{2, 2}));
  EXPECT_EQ(shared->GetMainTextureOffset(), (Vector2{0.5f, 0}));

  // A material without a main texture is neither animated nor restored.
  auto bare = std::make_shared<Material>(Shader::Create("Test/NoTex", {{"_Color", ShaderPropertyType::Color}}));
  GameObject* other = MakeObject("Other");
  AddImage(other, bare);
  other->AddComponent<UIUVAnimation>()->tiling = {9, 9};
  other->SetActive(true);
  Step();
  Object::Destroy(other);
  Step();
  // Zero writes over the object's whole life covers both the animation and the restore on
  // destruction.
  EXPECT_EQ(bare->WriteCount(Material::MainTexId()), 0);
  EXPECT_EQ(m_logLines.size(), 1u);
}

// Follows the property block through its life: created empty on the first frame, filled by the
// test, copied into the materials, cleared, then applied to one material by a direct call.
TEST_F(MaterialEffectsTest, MixAnimCopiesNonZeroBlockValuesIntoEveryListedMaterial) {
  GameObject* go = MakeObject("Mix");
  go->AddComponent<Image>();
  auto* mix = go->AddComponent<SAPMixAnim>();
  // The last name is not in the effect shader, so it tests a listed property that the materials
  // lack.
  mix->m_AnimatableProperties = {{"_FogColor", ShaderPropertyType::Color},
                                 {"_UVFlowCtrl", ShaderPropertyType::Vector},
                                 {"_Width", ShaderPropertyType::Range},
                                 {"_Missing", ShaderPropertyType::Float}};
  auto first = std::make_shared<Material>(*shared);
  auto second = std::make_shared<Material>(*shared);
  // The null sits between two materials on purpose: skipping it must not end the pass before the
  // second one.
  mix->m_Materials = {first, nullptr, second};
  go->SetActive(true);
  Step();
  // Later lines use the block directly, so the test cannot go on without it.
  ASSERT_NE(mix->m_Mpb, nullptr) << "made on first use";
  EXPECT_TRUE(mix->m_Mpb->IsEmpty());
  EXPECT_EQ(first->WriteCount(Id("_Width")) + first->WriteCount(Id("_FogColor")), 0) << "an empty block changes nothing";

  mix->m_Mpb->SetColor(Id("_FogColor"), {0, 0, 0, 0});  // the zero value is not copied
  mix->m_Mpb->SetVector(Id("_UVFlowCtrl"), {1, 2, 3, 4});
  mix->m_Mpb->SetFloat(Id("_Width"), 0.7f);
  mix->m_Mpb->SetFloat(Id("_Missing"), 5);
  Step();
  // Both materials must show the values; a block cleared after the first would leave the second
  // without them.
  for (const auto& m : {first, second}) {
    EXPECT_EQ(m->GetVector("_UVFlowCtrl"), (Vector4{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(m->GetFloat("_Width"), 0.7f);
    EXPECT_EQ(m->WriteCount(Id("_FogColor")), 0);
    EXPECT_EQ(m->WriteCount(Id("_Missing")), 0) << "only properties the material has";
  }
  EXPECT_TRUE(mix->m_Mpb->IsEmpty()) << "cleared once every material had its turn";

  // The pass emptied the block, so the width has to be set again. The call names only the second
  // material, and the first keeps its 0.7.
  mix->m_Mpb->SetFloat(Id("_Width"), 0.9f);
  mix->UpdateSingleMaterialProperties(nullptr, second);
  EXPECT_FLOAT_EQ(second->GetFloat("_Width"), 0.9f);
  EXPECT_FLOAT_EQ(first->GetFloat("_Width"), 0.7f);

  // Without the object's canvas renderer the pass does nothing.
  GameObject* lone = GameObject::Create("Lone");
  auto* nothing = lone->AddComponent<SAPMixAnim>();
  nothing->m_AnimatableProperties = {{"_Width", ShaderPropertyType::Float}};
  nothing->m_Materials = {first};
  nothing->UpdateAllMaterialProperties();
  EXPECT_EQ(nothing->m_Mpb, nullptr);
}

}  // namespace
