#pragma once
// Geometry of UI graphics: the vertex record, a mesh, and the helper graphics fill their meshes with (and
// mesh modifiers edit). Main thread only.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/uikit/UiMath.h"

namespace Platform {

struct UIVertex {
  Vector3 position;
  Vector3 normal{0, 0, -1};
  Color32 color{255, 255, 255, 255};
  Vector2 uv0;
  friend bool operator==(const UIVertex&, const UIVertex&) = default;
};

struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Color32> colors;
  std::vector<Vector2> uv;
  std::vector<int> triangles;  // three vertex indices per triangle
  void Clear();
};

class VertexHelper {
 public:
  VertexHelper() = default;
  // Starts from a mesh's vertices and triangles.
  explicit VertexHelper(const Mesh& mesh);

  void Clear();
  int GetCurrentVertCount() const { return static_cast<int>(m_vertices.size()); }
  int GetCurrentIndexCount() const { return static_cast<int>(m_indices.size()); }

  void AddVert(Vector3 position, Color32 color, Vector2 uv0);
  void AddVert(const UIVertex& vertex);
  // Indices of vertices added before; out-of-range indices are refused (nothing is added, false).
  bool AddTriangle(int a, int b, int c);
  // Four vertices (bottom-left, top-left, top-right, bottom-right) and the two triangles of the quad.
  void AddUIVertexQuad(const UIVertex (&quad)[4]);
  // A triangle list: every three vertices are one triangle.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

  // REQUIRES: 0 <= index < GetCurrentVertCount().
  void PopulateUIVertex(UIVertex& vertex, int index) const { vertex = m_vertices[index]; }
  void SetUIVertex(const UIVertex& vertex, int index) { m_vertices[index] = vertex; }
  // The triangles as a triangle list (three vertices each).
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;

  // Writes the vertices and triangles into `mesh`, replacing what it held.
  void FillMesh(Mesh& mesh) const;

 private:
  std::vector<UIVertex> m_vertices;
  std::vector<int> m_indices;
};

}  // namespace Platform
