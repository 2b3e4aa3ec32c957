/*
 * Keeps shaders as lists of declared properties and materials as lists of value slots, both using
 * process-wide ids for property names. Material setters go through Write, which counts the write,
 * refuses it after Destroy and creates a missing slot; getters go through Find and fall back to a
 * neutral value. Shader defaults bypass Write, so they do not appear in the counts. A property
 * block stores values in the same way, but has no shader, defaults or counts.
 */
#include "platform/uikit/Material.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace Platform {
namespace {

// Process-wide property names; ids index `names` (0 unused).
struct PropertyIds {
  // Guards both containers, which must change together.
  std::mutex mutex;
  std::unordered_map<std::string, int> ids;
  // The seeded entry makes names.size() the next free id, beginning at 1.
  std::vector<std::string> names{std::string()};
};
PropertyIds& Ids() {
  static PropertyIds* ids = new PropertyIds();  // never destroyed: ids may be looked up during exit
  return *ids;
}

// Atomic, so materials made on different threads still get distinct ids.
std::atomic<int64_t> g_nextMaterialId{1};

Shader::Property Prop(const char* name, ShaderPropertyType type, Vector4 value = {}) { return {name, type, value}; }

// The stencil properties every UI shader declares, so masks can make their variants.
void AddStencilProperties(std::vector<Shader::Property>& props) {
  // StencilMaterial::Add needs the six names below; if one were missing here, it would hand back
  // the base and the graphic would not be masked.
  props.push_back(Prop("_StencilComp", ShaderPropertyType::Float, {8, 0}));
  props.push_back(Prop("_Stencil", ShaderPropertyType::Float, {0, 0}));
  props.push_back(Prop("_StencilOp", ShaderPropertyType::Float, {0, 0}));
  props.push_back(Prop("_StencilWriteMask", ShaderPropertyType::Float, {255, 0}));
  props.push_back(Prop("_StencilReadMask", ShaderPropertyType::Float, {255, 0}));
  props.push_back(Prop("_ColorMask", ShaderPropertyType::Float, {15, 0}));
}

// Created with the built-in shaders on first use and never destroyed. The transparent std::less<>
// lets Find search by string_view without building a string.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Registry() {
  static auto* registry = [] {
    auto* r = new std::map<std::string, std::shared_ptr<Shader>, std::less<>>();
    std::vector<Shader::Property> ui = {Prop("_MainTex", ShaderPropertyType::Texture),
                                        Prop("_Color", ShaderPropertyType::Color, {1, 1, 1, 1})};
    AddStencilProperties(ui);
    ui.push_back(Prop("_UseUIAlphaClip", ShaderPropertyType::Float, {0, 0}));
    (*r)["UI/Default"] = std::make_shared<Shader>("UI/Default", std::move(ui));
    std::vector<Shader::Property> font = {Prop("_MainTex", ShaderPropertyType::Texture),
                                          Prop("_FaceColor", ShaderPropertyType::Color, {1, 1, 1, 1})};
    AddStencilProperties(font);
    (*r)["UI/Default Font"] = std::make_shared<Shader>("UI/Default Font", std::move(font));
    return r;
  }();
  return *registry;
}

}  // namespace

// --- Shader --------------------------------------------------------------------------------------------

int Shader::PropertyToID(std::string_view name) {
  PropertyIds& ids = Ids();
  std::lock_guard<std::mutex> lock(ids.mutex);
  auto it = ids.ids.find(std::string(name));
  if (it != ids.ids.end()) return it->second;
  // The id is the index the name is about to take, so it must be read before the append.
  int id = static_cast<int>(ids.names.size());
  ids.names.emplace_back(name);
  ids.ids.emplace(std::string(name), id);
  return id;
}

std::string Shader::PropertyName(int id) {
  PropertyIds& ids = Ids();
  // The name is copied out under the lock, because a later PropertyToID may move the strings.
  std::lock_guard<std::mutex> lock(ids.mutex);
  // Covers 0, negative ids and ids not handed out yet; the result is then an empty string.
  if (id <= 0 || static_cast<size_t>(id) >= ids.names.size()) return {};
  return ids.names[id];
}

// A name declared twice keeps its first position but takes the later declaration: A, B, A' becomes
// A', B. Ids are assigned here, whatever the caller put in them.
Shader::Shader(std::string name, std::vector<Property> properties) : m_name(std::move(name)) {
  for (Property& p : properties) {
    p.id = PropertyToID(p.name);
    auto same = std::find_if(m_properties.begin(), m_properties.end(), [&](const Property& q) { return q.id == p.id; });
    if (same != m_properties.end())
      *same = std::move(p);
    else
      m_properties.push_back(std::move(p));
  }
}

std::shared_ptr<Shader> Shader::Create(std::string name, std::vector<Property> properties) {
  auto shader = std::make_shared<Shader>(name, std::move(properties));
  // Reusing a name replaces the registry entry; materials made with the earlier shader go on
  // holding that one.
  Registry()[std::move(name)] = shader;
  return shader;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  auto& registry = Registry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second;
}

int Shader::FindPropertyIndex(int id) const {
  for (size_t i = 0; i < m_properties.size(); ++i)
    if (m_properties[i].id == id) return static_cast<int>(i);
  return -1;
}

// --- Material ------------------------------------------------------------------------------------------

int Material::MainTexId() {
  // Looked up once, so later calls skip the name table and its lock.
  static const int id = Shader::PropertyToID("_MainTex");
  return id;
}
int Material::ColorId() {
  static const int id = Shader::PropertyToID("_Color");
  return id;
}

Material::Material(std::shared_ptr<Shader> shader) : m_instanceId(g_nextMaterialId++), m_shader(std::move(shader)) {
  // m_shader is never null from here on: SetShader refuses null, and HasProperty relies on it
  // without a check.
  if (!m_shader) throw std::invalid_argument("Material: the shader is null");
  m_name = m_shader->GetName();
  AddShaderDefaults(*m_shader);
}

// The copy gets its own instance id and shares the shader and textures by pointer. Write counts
// and the destroyed state are not taken over, so a copy starts with no recorded writes.
Material::Material(const Material& source)
    : m_instanceId(g_nextMaterialId++),
      m_shader(source.m_shader),
      m_name(source.m_name),
      m_renderQueue(source.m_renderQueue),
      m_slots(source.m_slots),
      m_keywords(source.m_keywords) {}

// Adds only the slots that are missing, so values already set survive a change of shader. Pushing
// directly instead of calling Write keeps defaults out of WriteCount.
void Material::AddShaderDefaults(const Shader& shader) {
  for (int i = 0; i < shader.GetPropertyCount(); ++i) {
    const Shader::Property& p = shader.GetProperty(i);
    switch (p.type) {
      case ShaderPropertyType::Color:
      case ShaderPropertyType::Vector:
        if (!Find(p.id, Storage::Vector)) m_slots.push_back({p.id, Storage::Vector, p.defaultValue, nullptr});
        break;
      case ShaderPropertyType::Float:
      case ShaderPropertyType::Range:
        // Numbers live in x alone, which is the part GetFloat reads.
        if (!Find(p.id, Storage::Number)) m_slots.push_back({p.id, Storage::Number, {p.defaultValue.x, 0}, nullptr});
        break;
      case ShaderPropertyType::Texture:
        // A texture slot uses its vector for scale (x, y) and offset (z, w), here scale 1 and
        // offset 0, with no texture yet.
        if (!Find(p.id, Storage::Texture)) m_slots.push_back({p.id, Storage::Texture, {1, 1, 0, 0}, nullptr});
        break;
    }
  }
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  if (!shader || m_destroyed) return;
  m_shader = std::move(shader);
  // Slots of the former shader are left in place, so their values are there again if it is set
  // back.
  AddShaderDefaults(*m_shader);
}

// Asks the shader, not the slots: a value set for an undeclared id can be read back, yet this
// returns false.
bool Material::HasProperty(int id) const { return m_shader->HasProperty(id); }

// The storage kind is part of the key, so one id can have a number and a vector side by side. The
// pointer is valid only until a slot is added.
const Material::Slot* Material::Find(int id, Storage storage) const {
  for (const Slot& s : m_slots)
    if (s.id == id && s.storage == storage) return &s;
  return nullptr;
}

// Returns the slot to fill in, or null once destroyed, which callers must check. The count goes up
// even if the new value equals the old one, and is per id, whatever the storage kind.
Material::Slot* Material::Write(int id, Storage storage) {
  if (m_destroyed) return nullptr;
  auto w = std::find_if(m_writes.begin(), m_writes.end(), [id](const auto& e) { return e.first == id; });
  if (w == m_writes.end())
    m_writes.emplace_back(id, 1);
  else
    ++w->second;
  if (Slot* s = const_cast<Slot*>(Find(id, storage))) return s;
  // A new texture slot must start at scale 1, or setting just the texture would leave it with
  // scale 0.
  Vector4 initial = storage == Storage::Texture ? Vector4{1, 1, 0, 0} : Vector4{};
  m_slots.push_back({id, storage, initial, nullptr});
  return &m_slots.back();
}

float Material::GetFloat(int id) const {
  const Slot* s = Find(id, Storage::Number);
  return s ? s->value.x : 0.0f;
}
void Material::SetFloat(int id, float value) {
  if (Slot* s = Write(id, Storage::Number)) s->value = {value, 0};
}
Vector4 Material::GetVector(int id) const {
  const Slot* s = Find(id, Storage::Vector);
  return s ? s->value : Vector4{};
}
void Material::SetVector(int id, Vector4 value) {
  if (Slot* s = Write(id, Storage::Vector)) s->value = value;
}
std::shared_ptr<Texture2D> Material::GetTexture(int id) const {
  const Slot* s = Find(id, Storage::Texture);
  return s ? s->texture : nullptr;
}
void Material::SetTexture(int id, std::shared_ptr<Texture2D> texture) {
  if (Slot* s = Write(id, Storage::Texture)) s->texture = std::move(texture);
}
Vector2 Material::GetTextureScale(int id) const {
  const Slot* s = Find(id, Storage::Texture);
  return s ? Vector2{s->value.x, s->value.y} : Vector2{1, 1};
}
void Material::SetTextureScale(int id, Vector2 scale) {
  // Only the scale half is changed, so the offset in z and w is kept.
  if (Slot* s = Write(id, Storage::Texture)) {
    s->value.x = scale.x;
    s->value.y = scale.y;
  }
}
Vector2 Material::GetTextureOffset(int id) const {
  const Slot* s = Find(id, Storage::Texture);
  return s ? Vector2{s->value.z, s->value.w} : Vector2{0, 0};
}
void Material::SetTextureOffset(int id, Vector2 offset) {
  if (Slot* s = Write(id, Storage::Texture)) {
    s->value.z = offset.x;
    s->value.w = offset.y;
  }
}

Color Material::GetMainColor() const { return GetColor(ColorId()); }
void Material::SetMainColor(Color c) { SetColor(ColorId(), c); }
std::shared_ptr<Texture2D> Material::GetMainTexture() const { return GetTexture(MainTexId()); }
void Material::SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture(MainTexId(), std::move(texture)); }
Vector2 Material::GetMainTextureScale() const { return GetTextureScale(MainTexId()); }
void Material::SetMainTextureScale(Vector2 scale) { SetTextureScale(MainTexId(), scale); }
Vector2 Material::GetMainTextureOffset() const { return GetTextureOffset(MainTexId()); }
void Material::SetMainTextureOffset(Vector2 offset) { SetTextureOffset(MainTexId(), offset); }

// m_keywords stays sorted and free of duplicates; the binary searches here and in the two methods
// below depend on it.
void Material::EnableKeyword(const std::string& keyword) {
  if (m_destroyed || keyword.empty()) return;
  auto at = std::lower_bound(m_keywords.begin(), m_keywords.end(), keyword);
  if (at == m_keywords.end() || *at != keyword) m_keywords.insert(at, keyword);
}
void Material::DisableKeyword(const std::string& keyword) {
  if (m_destroyed) return;
  auto at = std::lower_bound(m_keywords.begin(), m_keywords.end(), keyword);
  if (at != m_keywords.end() && *at == keyword) m_keywords.erase(at);
}
bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::binary_search(m_keywords.begin(), m_keywords.end(), keyword, std::less<>());
}
void Material::SetShaderKeywords(std::vector<std::string> keywords) {
  if (m_destroyed) return;
  // The order matters: std::unique removes only neighbours, so sorting comes first. B, empty, A, B
  // ends as A, B.
  std::erase(keywords, std::string());
  std::sort(keywords.begin(), keywords.end());
  keywords.erase(std::unique(keywords.begin(), keywords.end()), keywords.end());
  m_keywords = std::move(keywords);
}

// Slots that only this material has are kept, as are its shader and render queue, while keywords
// are replaced as a whole. Copying from itself is skipped because it would only raise the counts.
void Material::CopyPropertiesFromMaterial(const Material& source) {
  if (m_destroyed || &source == this) return;
  for (const Slot& s : source.m_slots) {
    // Not null here, because the destroyed case has already returned. Each copied slot counts as a
    // write.
    Slot* mine = Write(s.id, s.storage);
    mine->value = s.value;
    mine->texture = s.texture;
  }
  m_keywords = source.m_keywords;
}

int Material::WriteCount(int id) const {
  for (const auto& [pid, count] : m_writes)
    if (pid == id) return count;
  return 0;
}

// Only sets a flag: memory still belongs to the shared_ptr holders, reads go on working and
// setters do nothing from now on.
void Material::Destroy(Material* material) {
  if (material) material->m_destroyed = true;
}

// --- MaterialPropertyBlock -------------------------------------------------------------------------------

const MaterialPropertyBlock::Slot* MaterialPropertyBlock::Find(int id, int kind) const {
  for (const Slot& s : m_slots)
    if (s.id == id && s.kind == kind) return &s;
  return nullptr;
}
// The reference holds only until another slot is added; the setters use it at once.
MaterialPropertyBlock::Slot& MaterialPropertyBlock::Write(int id, int kind) {
  if (const Slot* s = Find(id, kind)) return const_cast<Slot&>(*s);
  m_slots.push_back({id, kind, {}, nullptr});
  return m_slots.back();
}
void MaterialPropertyBlock::SetFloat(int id, float value) { Write(id, 0).value = {value, 0}; }
void MaterialPropertyBlock::SetVector(int id, Vector4 value) { Write(id, 1).value = value; }
void MaterialPropertyBlock::SetTexture(int id, std::shared_ptr<Texture2D> texture) {
  Write(id, 2).texture = std::move(texture);
}
// An absent value and a stored 0 look alike here; HasFloat tells them apart.
float MaterialPropertyBlock::GetFloat(int id) const {
  const Slot* s = Find(id, 0);
  return s ? s->value.x : 0.0f;
}
Vector4 MaterialPropertyBlock::GetVector(int id) const {
  const Slot* s = Find(id, 1);
  return s ? s->value : Vector4{};
}
std::shared_ptr<Texture2D> MaterialPropertyBlock::GetTexture(int id) const {
  const Slot* s = Find(id, 2);
  return s ? s->texture : nullptr;
}
bool MaterialPropertyBlock::HasFloat(int id) const { return Find(id, 0) != nullptr; }
bool MaterialPropertyBlock::HasVector(int id) const { return Find(id, 1) != nullptr; }
bool MaterialPropertyBlock::HasTexture(int id) const { return Find(id, 2) != nullptr; }

}  // namespace Platform
