#pragma once
// What the shader-property components share: the material of the image on their object, and the check
// that a material has the properties a component writes. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/uikit/Material.h"

namespace UIShaderFuncExtend::ShaderAnims {

// The material of the image on the component's object as the image reports it (its assigned material,
// else the toolkit's default); null when the object has no image.
std::shared_ptr<Platform::Material> ImageMaterial(const Platform::Component& owner);

// Whether a material has every property a component is about to write. A material that lacks one is
// left alone: the component writes nothing into it (so an effect never plants values in a material, the
// toolkit's shared default for one, whose shader does not use them) and says so once in the log, naming
// the material and the property. The answer is kept until the material, its shader or the set of
// properties changes.
class PropertyGuard {
 public:
  // `mask` selects the entries of `ids` (bit i for ids[i]); `names` are the properties' names for the log.
  bool Allows(const Platform::Component& owner, const Platform::Material& material, const int* ids,
              const char* const* names, int count, uint32_t mask = ~0u);
  bool Logged() const { return m_logged; }

 private:
  int64_t m_materialId = -1;
  const Platform::Shader* m_shader = nullptr;
  uint32_t m_mask = 0;
  bool m_allowed = false;
  bool m_logged = false;
};

}  // namespace UIShaderFuncExtend::ShaderAnims
