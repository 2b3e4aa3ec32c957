// Shaders, materials, property blocks and textures: what is stored is what reads back.
#include "platform/uikit/Material.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace Platform {
namespace {

// Declares one property of each of the five kinds, so one material covers both value storages and
// textures. A default for a float or range uses only its first number: _Width starts at 0.3 and
// the later 0, 1 are its range limits. Each call creates a new shader and registers it in place of
// the previous "Test/Effect".
std::shared_ptr<Shader> EffectShader() {
  return Shader::Create("Test/Effect", {{"_MainTex", ShaderPropertyType::Texture},
                                        {"_Tint", ShaderPropertyType::Color, {1, 0.5f, 0.25f, 1}},
                                        {"_Flow", ShaderPropertyType::Vector, {1, 1, 0, 0}},
                                        {"_Width", ShaderPropertyType::Range, {0.3f, 0}, 0, 1},
                                        {"_Speed", ShaderPropertyType::Float, {2, 0}}});
}

TEST(ShaderTest, PropertyIdsAreStablePerNameAndSafeFromAnyThread) {
  const int a = Shader::PropertyToID("_IdTestA");
  EXPECT_EQ(Shader::PropertyToID("_IdTestA"), a);
  EXPECT_NE(Shader::PropertyToID("_IdTestB"), a);
  EXPECT_EQ(Shader::PropertyName(a), "_IdTestA");
  // Ids start at 1, so a negative id was never handed out; 1 << 30 lies far above the few hundred
  // ids these tests create.
  EXPECT_EQ(Shader::PropertyName(-5), "");
  EXPECT_EQ(Shader::PropertyName(1 << 30), "");

  // Many threads asking for the same new names get one id per name.
  std::vector<std::vector<int>> seen(6);
  // Each thread writes only its own element of seen, which already has its final size, so the id
  // table behind PropertyToID is the only state the threads contend for.
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < 200; ++i) seen[t].push_back(Shader::PropertyToID("_Threaded" + std::to_string(i)));
    });
  }
  // The vectors are read only after every thread has been joined.
  for (auto& th : threads) th.join();
  for (int t = 1; t < 6; ++t) EXPECT_EQ(seen[t], seen[0]);
  // Comparing the threads with each other would also pass if every name had the same id; 200
  // distinct values rule that out.
  EXPECT_EQ(std::set<int>(seen[0].begin(), seen[0].end()).size(), 200u);
}

TEST(ShaderTest, FindGivesTheLatestOfANameAndTheBuiltInUiShaders) {
  auto first = Shader::Create("Test/Twice", {{"_A", ShaderPropertyType::Float}});
  // The two _B entries collapse into one, and the later kind, Color, wins. The first shader is
  // still held by its pointer, but its name now leads to the second.
  auto second = Shader::Create("Test/Twice", {{"_B", ShaderPropertyType::Float}, {"_B", ShaderPropertyType::Color}});
  EXPECT_EQ(Shader::Find("Test/Twice"), second);
  ASSERT_EQ(second->GetPropertyCount(), 1) << "a repeated name replaces the earlier entry";
  EXPECT_EQ(second->GetProperty(0).type, ShaderPropertyType::Color);
  EXPECT_EQ(Shader::Find("Test/None"), nullptr);
  auto ui = Shader::Find("UI/Default");
  ASSERT_NE(ui, nullptr);
  for (const char* name : {"_MainTex", "_Color", "_Stencil", "_StencilComp", "_StencilOp", "_StencilReadMask",
                           "_StencilWriteMask", "_ColorMask"})
    EXPECT_TRUE(ui->HasProperty(Shader::PropertyToID(name))) << name;
  EXPECT_NE(Shader::Find("UI/Default Font"), nullptr);
}

TEST(MaterialTest, StartsFromTheShaderDefaultsAndReadsBackWhatIsSet) {
  Material m(EffectShader());
  EXPECT_EQ(m.GetName(), "Test/Effect");
  EXPECT_EQ(m.GetColor("_Tint"), (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(m.GetVector("_Flow"), (Vector4{1, 1, 0, 0}));
  EXPECT_FLOAT_EQ(m.GetFloat("_Width"), 0.3f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Speed"), 2);
  // A texture has no default in the shader, so it reads as null while its scale and offset still
  // read (1, 1) and (0, 0).
  EXPECT_EQ(m.GetMainTexture(), nullptr);
  EXPECT_EQ(m.GetMainTextureScale(), (Vector2{1, 1}));
  EXPECT_EQ(m.GetMainTextureOffset(), (Vector2{0, 0}));

  const int flow = Shader::PropertyToID("_Flow");
  m.SetVector(flow, {0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(m.GetColor(flow), (Color{0.1f, 0.2f, 0.3f, 0.4f})) << "colours and vectors share storage";
  // Storage is chosen by id and kind together, so the vector just written under this id does not
  // show through the float getter, which finds no value and gives 0.
  EXPECT_FLOAT_EQ(m.GetFloat(flow), 0) << "floats have storage of their own";
  m.SetFloat("_Speed", -1);
  EXPECT_FLOAT_EQ(m.GetFloat("_Speed"), -1);
  // Integers are stored as floats, so this overwrites the -1 in the same slot and GetInt casts it
  // back. Whole numbers beyond 2^24 would lose precision on the way.
  m.SetInt("_Speed", 7);
  EXPECT_EQ(m.GetInt("_Speed"), 7);
  auto tex = std::make_shared<Texture2D>(4, 2);
  m.SetMainTexture(tex);
  m.SetMainTextureScale({2, 3});
  // Scale and offset share one vector, here ending as (2, 3, 0.5, -1), so writing the offset must
  // leave the scale set before it intact.
  m.SetMainTextureOffset({0.5f, -1});
  EXPECT_EQ(m.GetMainTexture(), tex);
  EXPECT_EQ(m.GetTextureScale(Material::MainTexId()), (Vector2{2, 3}));
  EXPECT_EQ(m.GetMainTextureOffset(), (Vector2{0.5f, -1}));

  // A property the shader does not declare keeps its value, but HasProperty stays false.
  EXPECT_FALSE(m.HasProperty("_Undeclared"));
  m.SetFloat("_Undeclared", 4);
  EXPECT_FLOAT_EQ(m.GetFloat("_Undeclared"), 4);
  // HasProperty asks the shader's declarations, not the stored values, so the write above does not
  // change its answer.
  EXPECT_FALSE(m.HasProperty("_Undeclared"));
  EXPECT_TRUE(m.HasProperty("_Flow"));

  // Only the one SetVector above has counted: neither loading the default nor the reads in between
  // add to the count.
  EXPECT_EQ(m.WriteCount(flow), 1);
  m.SetVector(flow, {0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(m.WriteCount(flow), 2) << "a write of the same value still counts";
  EXPECT_EQ(m.WriteCount(Shader::PropertyToID("_Tint")), 0);
}

TEST(MaterialTest, CopiesAreIndependentAndDestroyedMaterialsIgnoreWrites) {
  auto shader = EffectShader();
  Material original(shader);
  original.SetFloat("_Width", 0.9f);
  original.EnableKeyword("FLOW_ON");
  original.SetRenderQueue(3100);
  Material copy(original);
  EXPECT_NE(copy.GetInstanceID(), original.GetInstanceID());
  EXPECT_FLOAT_EQ(copy.GetFloat("_Width"), 0.9f);
  EXPECT_TRUE(copy.IsKeywordEnabled("FLOW_ON"));
  EXPECT_EQ(copy.GetRenderQueue(), 3100);
  // Changes to the copy after copying must not reach the original, for values and keywords alike.
  copy.SetFloat("_Width", 0.1f);
  copy.DisableKeyword("FLOW_ON");
  EXPECT_FLOAT_EQ(original.GetFloat("_Width"), 0.9f);
  EXPECT_TRUE(original.IsKeywordEnabled("FLOW_ON"));

  // Setting the list replaces the old keywords, FLOW_ON included, then sorts it and drops the
  // repeated B.
  original.SetShaderKeywords({"B", "A", "", "B"});
  EXPECT_EQ(original.GetShaderKeywords(), (std::vector<std::string>{"A", "B"}));

  // A new shader keeps the values and adds its own defaults.
  auto other = Shader::Create("Test/Other", {{"_Extra", ShaderPropertyType::Float, {5, 0}}});
  // _Width keeps its 0.9 although the new shader does not declare it, which is why HasProperty
  // turns false while the value still reads back.
  original.SetShader(other);
  EXPECT_FLOAT_EQ(original.GetFloat("_Width"), 0.9f);
  EXPECT_FLOAT_EQ(original.GetFloat("_Extra"), 5);
  EXPECT_FALSE(original.HasProperty("_Width"));

  // Destroy only sets a mark and frees nothing, so it can be given a material on the stack. The
  // later write of 0.5 is dropped and the getter still returns 0.1.
  Material::Destroy(&copy);
  EXPECT_TRUE(copy.IsDestroyed());
  copy.SetFloat("_Width", 0.5f);
  EXPECT_FLOAT_EQ(copy.GetFloat("_Width"), 0.1f);
  Material::Destroy(nullptr);
  EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

TEST(MaterialPropertyBlockTest, HoldsValuesByIdUntilCleared) {
  MaterialPropertyBlock block;
  EXPECT_TRUE(block.IsEmpty());
  const int id = Shader::PropertyToID("_Block");
  EXPECT_FALSE(block.HasFloat(id));
  EXPECT_FLOAT_EQ(block.GetFloat(id), 0);
  block.SetFloat(id, 3);
  // The float 3 and this colour live under the same id without overwriting each other, because a
  // block, too, keys its values by id and kind.
  block.SetColor(id, {1, 0, 0, 1});
  auto tex = std::make_shared<Texture2D>(1, 1);
  block.SetTexture("_BlockTex", tex);
  EXPECT_FALSE(block.IsEmpty());
  EXPECT_FLOAT_EQ(block.GetFloat(id), 3);
  EXPECT_EQ(block.GetVector(id), (Vector4{1, 0, 0, 1}));
  EXPECT_TRUE(block.HasColor(id));
  EXPECT_EQ(block.GetTexture(Shader::PropertyToID("_BlockTex")), tex);
  block.Clear();
  EXPECT_TRUE(block.IsEmpty());
  EXPECT_FALSE(block.HasVector(id));
}

}  // namespace
}  // namespace Platform
