// The material chain of graphics, their canvas renderers and geometry, and masks' stencil variants.
#include <gtest/gtest.h>

#include "platform/uikit/CanvasRenderer.h"
#include "platform/uikit/Graphic.h"
#include "platform/uikit/Mask.h"
#include "platform/uikit/Material.h"
#include "platform/uikit/RichText.h"
#include "platform/uikit/testing/UiTestSupport.h"
#include "platform/uikit/VertexHelper.h"

namespace Platform {
namespace {

using testing::UiTest;

// Appends its tag to the material's name chain, so the order of modifiers shows.
class TagModifier : public Behaviour, public IMaterialModifier {
 public:
  std::string tag;
  std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> base) override {
    // Works on a copy: renaming the base would alter the assigned or shared default material, and
    // its name would grow with each computation.
    auto m = std::make_shared<Material>(*base);
    m->SetName(base->GetName() + "+" + tag);
    return m;
  }
};

// Moves every vertex up by 5.
class LiftModifier : public Behaviour, public IMeshModifier {
 public:
  void ModifyMesh(VertexHelper& vh) override {
    UIVertex v;
    for (int i = 0; i < vh.GetCurrentVertCount(); ++i) {
      vh.PopulateUIVertex(v, i);
      v.position.y += 5;
      vh.SetUIVertex(v, i);
    }
  }
};

// The tests change state, call Step() and then look at what reached the canvas renderer.
class GraphicMaterialTest : public UiTest {
 protected:
  Image* MakeImage(const std::string& name, Transform* parent, Vector2 size = {100, 50}) {
    return MakeRect(name, parent, size)->GetGameObject()->AddComponent<Image>();
  }
  static float StencilOf(const std::shared_ptr<Material>& m, const char* prop) { return m->GetFloat(prop); }
};

TEST_F(GraphicMaterialTest, AGraphicRendersItsMaterialThroughItsModifiersInComponentOrder) {
  RectTransform* canvas = MakeCanvas();
  Image* image = MakeImage("Img", canvas);
  ASSERT_NE(image->GetCanvasRenderer(), nullptr) << "a graphic brings its canvas renderer";
  // GetMaterial answers at once; the canvas renderer gets the material in a rebuild, hence the
  // step before the next check.
  EXPECT_EQ(image->GetMaterial(), Graphic::DefaultGraphicMaterial());
  Step();
  EXPECT_EQ(image->GetCanvasRenderer()->GetMaterial(), Graphic::DefaultGraphicMaterial());

  auto own = std::make_shared<Material>(Shader::Find("UI/Default"));
  own->SetName("own");
  image->SetMaterial(own);
  auto* a = image->GetGameObject()->AddComponent<TagModifier>();
  a->tag = "a";
  auto* b = image->GetGameObject()->AddComponent<TagModifier>();
  b->tag = "b";
  // The image is a modifier too and comes before the tags, but with no mask above it hands its
  // material back, so the two tags alone show in the name. Asking directly computes the chain
  // without clearing the dirty flag.
  EXPECT_EQ(image->GetMaterialForRendering()->GetName(), "own+a+b");
  EXPECT_TRUE(image->IsMaterialDirty());
  Step();
  EXPECT_FALSE(image->IsMaterialDirty());
  EXPECT_EQ(image->GetCanvasRenderer()->GetMaterial()->GetName(), "own+a+b");

  // The image still holds the pointer; GetMaterial finds it destroyed and falls back without a
  // step.
  Material::Destroy(own.get());
  EXPECT_EQ(image->GetMaterial(), Graphic::DefaultGraphicMaterial()) << "a destroyed material falls back";
}

TEST_F(GraphicMaterialTest, GeometryIsTheRectQuadEditedByMeshModifiers) {
  RectTransform* canvas = MakeCanvas();
  Image* image = MakeImage("Img", canvas, {100, 50});
  image->SetColor({1, 0, 0, 1});
  Step();
  const Mesh& mesh = image->GetCanvasRenderer()->GetMesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  // A 100 by 50 rect around its centre spans -50 to 50 and -25 to 25. Vertices 0 and 2 are
  // opposite corners, and the two triangles share the diagonal between them.
  EXPECT_EQ(mesh.vertices[0], (Vector3{-50, -25, 0}));
  EXPECT_EQ(mesh.vertices[2], (Vector3{50, 25, 0}));
  EXPECT_EQ(mesh.colors[1], (Color32{255, 0, 0, 255}));
  EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));

  image->GetGameObject()->AddComponent<LiftModifier>();
  // Geometry is regenerated while the vertices are dirty, so the test marks them itself after
  // adding the modifier. Vertex 0 then moves from y -25 to -20.
  image->SetVerticesDirty();
  Step();
  EXPECT_EQ(image->GetCanvasRenderer()->GetMesh().vertices[0], (Vector3{-50, -20, 0}));

  VertexHelper vh(image->GetCanvasRenderer()->GetMesh());
  EXPECT_EQ(vh.GetCurrentVertCount(), 4);
  EXPECT_EQ(vh.GetCurrentIndexCount(), 6);
  // Four vertices have indices 0 to 3, so 4 is refused. The stream below repeats shared vertices:
  // two triangles give 6 entries, not 4.
  EXPECT_FALSE(vh.AddTriangle(0, 1, 4)) << "indices must name existing vertices";
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  EXPECT_EQ(stream.size(), 6u);
}

// Outer has no mask above it, inner has one and leaf has two; loose sits under the outer mask but
// opts out.
TEST_F(GraphicMaterialTest, MaskedGraphicsRenderStencilVariantsThatFollowTheMasks) {
  RectTransform* canvas = MakeCanvas();
  Image* outer = MakeImage("Outer", canvas, {400, 400});
  Mask* outerMask = outer->GetGameObject()->AddComponent<Mask>();
  Image* inner = MakeImage("Inner", outer->GetTransform(), {200, 200});
  inner->GetGameObject()->AddComponent<Mask>();
  Image* leaf = MakeImage("Leaf", inner->GetTransform(), {50, 50});
  Image* loose = MakeImage("Loose", outer->GetTransform(), {50, 50});
  loose->SetMaskable(false);
  Step();

  struct Row {
    Image* image;
    float stencil, comp, op, readMask, writeMask;
  };
  // Stencil id, compare (8 always, 3 equal), op (2 replace, 0 keep), read and write masks.
  const Row rows[] = {{outer, 1, 8, 2, 255, 255}, {inner, 3, 3, 2, 1, 3}, {leaf, 3, 3, 0, 3, 0}};
  // Each mask level has its own stencil bit. Outer writes 1 wherever it draws; inner draws where
  // bit 0 is set (read mask 1) and writes 3, which is bits 0 and 1; leaf draws where both bits are
  // set (read mask 3) and, with op keep and write mask 0, leaves the stencil alone.
  for (const Row& r : rows) {
    auto m = r.image->GetCanvasRenderer()->GetMaterial();
    SCOPED_TRACE(r.image->GetName());
    EXPECT_NE(m, Graphic::DefaultGraphicMaterial());
    EXPECT_EQ(StencilOf(m, "_Stencil"), r.stencil);
    EXPECT_EQ(StencilOf(m, "_StencilComp"), r.comp);
    EXPECT_EQ(StencilOf(m, "_StencilOp"), r.op);
    EXPECT_EQ(StencilOf(m, "_StencilReadMask"), r.readMask);
    EXPECT_EQ(StencilOf(m, "_StencilWriteMask"), r.writeMask);
  }
  EXPECT_EQ(loose->GetCanvasRenderer()->GetMaterial(), Graphic::DefaultGraphicMaterial()) << "not maskable";
  EXPECT_EQ(leaf->GetStencilDepth(), 2);
  EXPECT_EQ(StencilOf(Graphic::DefaultGraphicMaterial(), "_Stencil"), 0) << "the base stays untouched";

  // The variant stays the same object from frame to frame, and is shared by equal requests.
  auto leafVariant = leaf->GetCanvasRenderer()->GetMaterial();
  EXPECT_EQ(leaf->GetModifiedMaterial(leaf->GetMaterial()), leafVariant);
  // It has the same base material and the same two masks above as the leaf, hence the very same
  // variant object.
  Image* sibling = MakeImage("Sibling", inner->GetTransform(), {10, 10});
  Step();
  EXPECT_EQ(sibling->GetCanvasRenderer()->GetMaterial(), leafVariant);

  // Disabling the outer mask: one mask is left above the leaf.
  outerMask->SetEnabled(false);
  Step();
  auto after = leaf->GetCanvasRenderer()->GetMaterial();
  EXPECT_EQ(StencilOf(after, "_Stencil"), 1);
  EXPECT_EQ(StencilOf(outer->GetCanvasRenderer()->GetMaterial(), "_Stencil"), 0);
  EXPECT_EQ(outer->GetCanvasRenderer()->GetMaterial(), Graphic::DefaultGraphicMaterial());
}

// The child sits under a mask yet keeps its own material, because a variant needs stencil
// properties to set.
TEST_F(GraphicMaterialTest, AMaterialWithoutStencilPropertiesIsUsedUnmasked) {
  RectTransform* canvas = MakeCanvas();
  Image* outer = MakeImage("Outer", canvas);
  outer->GetGameObject()->AddComponent<Mask>();
  Image* child = MakeImage("Child", outer->GetTransform());
  auto plain = std::make_shared<Material>(Shader::Create("Test/NoStencil", {{"_Color", ShaderPropertyType::Color}}));
  plain->SetName("plain");
  child->SetMaterial(plain);
  Step();
  EXPECT_EQ(child->GetCanvasRenderer()->GetMaterial(), plain);
  bool warned = false;
  for (const auto& line : m_logLines) warned |= line.find("'plain' has no _Stencil property") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(GraphicMaterialTest, OverrideSpriteAndFontMaterial) {
  RectTransform* canvas = MakeCanvas();
  Image* image = MakeImage("Img", canvas);
  auto base = std::make_shared<Sprite>("base", 10, 20);
  auto over = std::make_shared<Sprite>("over", 30, 40);
  image->SetSprite(base);
  EXPECT_EQ(image->GetActiveSprite(), base);
  image->SetOverrideSprite(over);
  EXPECT_EQ(image->GetActiveSprite(), over);
  EXPECT_EQ(image->GetSprite(), base);
  // The size comes from the active sprite, here the override: 30 by 40, not the base's 10 by 20.
  image->SetNativeSize();
  EXPECT_EQ(image->GetRectTransform()->GetSizeDelta(), (Vector2{30, 40}));
  image->SetOverrideSprite(nullptr);
  EXPECT_EQ(image->GetActiveSprite(), base);

  auto* text = MakeRect("Text", canvas, {100, 20})->GetGameObject()->AddComponent<RichText>();
  EXPECT_EQ(text->GetFontSharedMaterial(), RichText::DefaultFontMaterial());
  EXPECT_EQ(text->GetFontSharedMaterial()->GetShader()->GetName(), "UI/Default Font");
  // A material assigned to the text takes the place of the default font material and reaches the
  // renderer as the same object.
  auto glow = std::make_shared<Material>(Shader::Find("UI/Default Font"));
  text->SetFontSharedMaterial(glow);
  Step();
  EXPECT_EQ(text->GetCanvasRenderer()->GetMaterial(), glow);
}

}  // namespace
}  // namespace Platform
