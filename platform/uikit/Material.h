#pragma once
// Shaders, materials and material property blocks. No GPU: a material keeps the values its properties
// are given and returns them; nothing is drawn with them. Main thread only, except Shader::PropertyToID
// and Shader::PropertyName (thread-safe).
//
// Property ids: PropertyToID maps a name to an id that stays the same for the whole process, so
// components look an id up once and address the property by it every frame (no name lookup).
//
// A shader declares its properties (name, kind, default value). A material made from a shader starts
// with those defaults, and HasProperty answers for the declared properties only. A value set on a
// property the shader does not declare is kept and read back, as the engine does, but HasProperty stays
// false for it. Colours and vectors share their storage (a colour read as a vector gives r, g, b, a);
// floats (and ranges) and textures have storage of their own. Every texture property also has a scale
// and an offset (its "_ST" vector: scale x, y, offset x, y; default (1, 1, 0, 0)).
//
// Materials are shared by reference (std::shared_ptr): every graphic that holds the same material sees
// every change. `Material(const Material&)` makes an independent copy. Destroy marks a material as gone:
// graphics holding it fall back to their default material, and its setters do nothing from then on.
// Each material counts the writes to each property (WriteCount), so a test can tell "written again with
// the same value" from "not touched".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Texture2D.h"
#include "platform/uikit/UiMath.h"
#include "platform/uikit/Vector4.h"

namespace Platform {

enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };

class Shader {
 public:
  struct Property {
    Property() = default;
    Property(std::string name_, ShaderPropertyType type_, Vector4 defaultValue_ = {}, float min = 0, float max = 1)
        : name(std::move(name_)), type(type_), defaultValue(defaultValue_), rangeMin(min), rangeMax(max) {}
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    // Colour and vector defaults use all four; floats and ranges x; textures none (no texture).
    Vector4 defaultValue;
    // Range limits (informational: the engine does not clamp values set from code either).
    float rangeMin = 0, rangeMax = 1;
    int id = -1;  // filled by Create
  };

  // Thread-safe. The same name always gives the same id; different names give different ids (never
  // reused). Ids start at 1.
  static int PropertyToID(std::string_view name);
  // The name an id was made from; "" for an id never handed out.
  static std::string PropertyName(int id);

  // A shader named `name` declaring `properties` (a later entry with the same name replaces an earlier
  // one). It is registered for Find under its name, replacing an earlier shader of that name.
  static std::shared_ptr<Shader> Create(std::string name, std::vector<Property> properties);
  // The latest shader created under `name`, or a built-in one: "UI/Default" (the UI toolkit's default
  // material: _MainTex, _Color and the stencil properties) and "UI/Default Font" (the rich text's font
  // material: _MainTex, _FaceColor and the stencil properties). Null when there is none.
  static std::shared_ptr<Shader> Find(std::string_view name);

  const std::string& GetName() const { return m_name; }
  int GetPropertyCount() const { return static_cast<int>(m_properties.size()); }
  // REQUIRES: 0 <= index < GetPropertyCount().
  const Property& GetProperty(int index) const { return m_properties[index]; }
  // Index of the property with this id, or -1.
  int FindPropertyIndex(int id) const;
  bool HasProperty(int id) const { return FindPropertyIndex(id) >= 0; }

  Shader(std::string name, std::vector<Property> properties);  // use Create

 private:
  std::string m_name;
  std::vector<Property> m_properties;
};

// Stencil settings the UI toolkit's masks use (StencilMaterial, Mask.h).
enum class StencilOp { Keep = 0, Zero = 1, Replace = 2, IncrementSaturate = 3, DecrementSaturate = 4, Invert = 5 };
enum class CompareFunction { Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6,
                             GreaterEqual = 7, Always = 8 };
enum class ColorWriteMask { None = 0, Alpha = 1, Blue = 2, Green = 4, Red = 8, All = 15 };

class Material {
 public:
  // REQUIRES: shader is not null (std::invalid_argument otherwise).
  explicit Material(std::shared_ptr<Shader> shader);
  // An independent copy: shader, name, every value, keyword and the render queue (write counts start
  // at 0).
  Material(const Material& source);
  Material& operator=(const Material&) = delete;

  // Unique for the process's lifetime.
  int64_t GetInstanceID() const { return m_instanceId; }
  const std::string& GetName() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::shared_ptr<Shader>& GetShader() const { return m_shader; }
  // Keeps every value; properties of the new shader that have no value yet read its defaults. Null is
  // ignored.
  void SetShader(std::shared_ptr<Shader> shader);
  // -1: the shader's own queue.
  int GetRenderQueue() const { return m_renderQueue; }
  void SetRenderQueue(int queue) { m_renderQueue = queue; }

  bool HasProperty(int id) const;
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

  // Getters of a property without a value give the kind's zero (0, (0,0,0,0), no texture); texture
  // scale (1, 1) and offset (0, 0).
  float GetFloat(int id) const;
  void SetFloat(int id, float value);
  int GetInt(int id) const { return static_cast<int>(GetFloat(id)); }
  void SetInt(int id, int value) { SetFloat(id, static_cast<float>(value)); }
  Vector4 GetVector(int id) const;
  void SetVector(int id, Vector4 value);
  Color GetColor(int id) const { return GetVector(id).ToColor(); }
  void SetColor(int id, Color value) { SetVector(id, Vector4(value)); }
  std::shared_ptr<Texture2D> GetTexture(int id) const;
  void SetTexture(int id, std::shared_ptr<Texture2D> texture);
  Vector2 GetTextureScale(int id) const;
  void SetTextureScale(int id, Vector2 scale);
  Vector2 GetTextureOffset(int id) const;
  void SetTextureOffset(int id, Vector2 offset);

  // By name (one id look-up per call).
  int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
  void SetInt(std::string_view name, int v) { SetInt(Shader::PropertyToID(name), v); }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  void SetColor(std::string_view name, Color v) { SetColor(Shader::PropertyToID(name), v); }
  std::shared_ptr<Texture2D> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
    SetTexture(Shader::PropertyToID(name), std::move(t));
  }

  // "_Color", "_MainTex" and its scale and offset.
  Color GetMainColor() const;
  void SetMainColor(Color c);
  std::shared_ptr<Texture2D> GetMainTexture() const;
  void SetMainTexture(std::shared_ptr<Texture2D> texture);
  Vector2 GetMainTextureScale() const;
  void SetMainTextureScale(Vector2 scale);
  Vector2 GetMainTextureOffset() const;
  void SetMainTextureOffset(Vector2 offset);

  // Shader keywords (sorted, no duplicates).
  void EnableKeyword(const std::string& keyword);
  void DisableKeyword(const std::string& keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& GetShaderKeywords() const { return m_keywords; }
  void SetShaderKeywords(std::vector<std::string> keywords);

  // Copies every value and keyword of `source` into this material (its shader stays).
  void CopyPropertiesFromMaterial(const Material& source);

  // How many times a setter wrote to the property (any kind) since the material was made.
  int WriteCount(int id) const;

  // Marks the material destroyed (null: nothing). Later setters do nothing; getters keep reading the
  // last values.
  static void Destroy(Material* material);
  bool IsDestroyed() const { return m_destroyed; }

  static int MainTexId();
  static int ColorId();

 private:
  enum class Storage : uint8_t { Number, Vector, Texture };
  struct Slot {
    int id;
    Storage storage;
    Vector4 value;  // Number: x; Vector: xyzw; Texture: the _ST (scale x, y, offset x, y)
    std::shared_ptr<Texture2D> texture;
  };
  const Slot* Find(int id, Storage storage) const;
  Slot* Write(int id, Storage storage);
  void AddShaderDefaults(const Shader& shader);

  int64_t m_instanceId;
  std::shared_ptr<Shader> m_shader;
  std::string m_name;
  int m_renderQueue = -1;
  bool m_destroyed = false;
  std::vector<Slot> m_slots;
  std::vector<std::string> m_keywords;
  std::vector<std::pair<int, int>> m_writes;  // property id, count
};

// Values meant to override a material's for one renderer, by property id. Main thread only.
class MaterialPropertyBlock {
 public:
  bool IsEmpty() const { return m_slots.empty(); }
  void Clear() { m_slots.clear(); }

  void SetFloat(int id, float value);
  void SetVector(int id, Vector4 value);
  void SetColor(int id, Color value) { SetVector(id, Vector4(value)); }
  void SetTexture(int id, std::shared_ptr<Texture2D> texture);
  void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
  void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
  void SetColor(std::string_view name, Color v) { SetColor(Shader::PropertyToID(name), v); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
    SetTexture(Shader::PropertyToID(name), std::move(t));
  }

  // The kind's zero when the block holds no such value.
  float GetFloat(int id) const;
  Vector4 GetVector(int id) const;
  Color GetColor(int id) const { return GetVector(id).ToColor(); }
  std::shared_ptr<Texture2D> GetTexture(int id) const;
  bool HasFloat(int id) const;
  bool HasVector(int id) const;
  bool HasColor(int id) const { return HasVector(id); }
  bool HasTexture(int id) const;

 private:
  struct Slot {
    int id;
    int kind;  // 0 float, 1 vector, 2 texture
    Vector4 value;
    std::shared_ptr<Texture2D> texture;
  };
  const Slot* Find(int id, int kind) const;
  Slot& Write(int id, int kind);
  std::vector<Slot> m_slots;
};

}  // namespace Platform
