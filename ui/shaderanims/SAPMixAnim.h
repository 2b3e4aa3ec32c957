#pragma once
// Copies animated values from a material property block into a list of materials, after all frame
// updates and on request. Main thread only.
//
// For every property the component lists, the block's value (by the property's kind: colour, vector,
// float for float and range, texture) is written into each listed material that has the property, unless
// it is the kind's zero value (zero colour or vector, 0, no texture); the block is cleared once every
// material had its turn. Nothing happens without listed properties, without the object's canvas renderer,
// or while the block is empty. What fills the block is outside the component (nothing in this system
// does); a canvas renderer offers no property block.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/uikit/CanvasRenderer.h"
#include "platform/uikit/Material.h"

namespace UIShaderFuncExtend::ShaderAnims {

class SAPMixAnim : public Platform::Behaviour {
 public:
  // One animatable shader property: its name, kind and id (looked up from the name when loaded).
  struct AnimatableProperty {
    std::string name;
    Platform::ShaderPropertyType type = Platform::ShaderPropertyType::Float;
    int id = 0;
    AnimatableProperty() = default;
    AnimatableProperty(std::string name_, Platform::ShaderPropertyType type_);
    // The after-load step: id from the name.
    void OnAfterDeserialize() { id = Platform::Shader::PropertyToID(name); }
  };

  std::vector<AnimatableProperty> m_AnimatableProperties;
  std::vector<std::shared_ptr<Platform::Material>> m_Materials;
  std::shared_ptr<Platform::MaterialPropertyBlock> m_Mpb;
  Platform::Handle<Platform::CanvasRenderer> m_SelfcanvasRenderer;

  // The creation step: finds the canvas renderer of its own object.
  void Awake() override;
  void UpdateAllMaterialProperties();
  // The pass for one material; `r` is not used.
  void UpdateSingleMaterialProperties(Platform::CanvasRenderer* r, const std::shared_ptr<Platform::Material>& mat);

 protected:
  void LateUpdate() override;

 private:
  // Writes the block's non-zero values into `mat`; false when nothing could be done.
  bool Copy(Platform::Material& mat) const;
};

}  // namespace UIShaderFuncExtend::ShaderAnims
