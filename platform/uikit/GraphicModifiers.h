#pragma once
// Hooks through which components change what a graphic on their object renders. Main thread only.
//
// When the toolkit computes the material a graphic renders with, it starts from the graphic's material
// and hands it to every component of the object that is a material modifier, in component order, each
// getting the previous one's result. When it rebuilds a graphic's geometry, every mesh modifier of the
// object edits the vertices in component order before they go to the canvas renderer.
#include <memory>

namespace Platform {

class Material;
class VertexHelper;

class IMaterialModifier {
 public:
  virtual ~IMaterialModifier() = default;
  virtual std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> baseMaterial) = 0;
};

class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vertexHelper) = 0;
};

}  // namespace Platform
