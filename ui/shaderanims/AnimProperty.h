#pragma once
// Plain records of the shader-animation family: an animatable property with its id, a property-value
// pair, and a data-only component holding lists of them. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/uikit/Material.h"

namespace UIShaderFuncExtend {

class AnimProperty {
 public:
  enum class ShaderPropertyType : int32_t { Color = 0, Vector = 1, Float = 2, Range = 3 };

  std::string m_Name;
  ShaderPropertyType m_Type = ShaderPropertyType::Vector;
  float m_PropertyValue = 0;

  // The shader property id of m_Name, set by the after-load step (0 before it).
  int id() const { return m_id; }
  ShaderPropertyType type() const { return m_Type; }
  // Does nothing: the record only carries the value.
  void UpdateMaterialProperties(const std::shared_ptr<Platform::Material>& material) { (void)material; }
  // After the record is loaded: id = the shader property id of m_Name.
  void OnAfterDeserialize() { m_id = Platform::Shader::PropertyToID(m_Name); }
  // Before it is saved: nothing.
  void OnBeforeSerialize() {}

 private:
  int m_id = 0;
};

struct MatAnimInfo {
  std::string PropertyName;
  float Value = 0;
  int32_t PropertyID = 0;
};

// Data only: runs nothing.
class UIShaderAnimAssist : public Platform::Behaviour {
 public:
  std::vector<MatAnimInfo> AnimInfos;
  std::vector<int32_t> TestA;
  std::vector<int32_t> TestB;
};

}  // namespace UIShaderFuncExtend
