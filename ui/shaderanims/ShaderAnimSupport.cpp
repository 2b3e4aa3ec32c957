/*
 * Finds an image's material and checks that it has the properties a component will write, caching
 * the verdict so that repeat calls on an unchanged material skip the property lookups.
 */
#include "ui/shaderanims/ShaderAnimSupport.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/uikit/Graphic.h"

namespace UIShaderFuncExtend::ShaderAnims {

std::shared_ptr<Platform::Material> ImageMaterial(const Platform::Component& owner) {
  Platform::Image* image = owner.GetComponent<Platform::Image>();
  return image ? image->GetMaterial() : nullptr;
}

bool PropertyGuard::Allows(const Platform::Component& owner, const Platform::Material& material, const int* ids,
                           const char* const* names, int count, uint32_t mask) {
  if (material.GetInstanceID() == m_materialId && material.GetShader().get() == m_shader && mask == m_mask)
    return m_allowed;
  m_materialId = material.GetInstanceID();
  m_shader = material.GetShader().get();
  m_mask = mask;
  m_allowed = true;
  for (int i = 0; i < count; ++i) {
    // Entries outside the mask are skipped: mask 5 with count 3 checks ids[0] and ids[2]. The
    // shift needs count to be at most 32.
    if (!(mask & (1u << i)) || material.HasProperty(ids[i])) continue;
    m_allowed = false;
    // The flag is not cleared when the material changes, so later misses return false silently.
    if (!m_logged) {
      m_logged = true;
      std::string type = owner.TypeName();
      type = type.substr(type.rfind(':') == std::string::npos ? 0 : type.rfind(':') + 1);
      Platform::Log::Error("[" + type + "] " + owner.GetTransform()->GetPath() + ": material '" + material.GetName() +
                           "' has no property " + names[i] + "; the effect writes nothing into it");
    }
    break;
  }
  return m_allowed;
}

}  // namespace UIShaderFuncExtend::ShaderAnims
