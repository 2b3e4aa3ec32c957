/*
 * Builds and edits triangle lists for UI graphics and writes them out as meshes or vertex streams.
 * Every stored index passes the range check in AddTriangle, so the readers GetUIVertexStream and
 * FillMesh look vertices up without checking again. Vertices must therefore be added before the
 * triangles that name them.
 */
#include "platform/uikit/VertexHelper.h"

namespace Platform {

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  colors.clear();
  uv.clear();
  triangles.clear();
}

VertexHelper::VertexHelper(const Mesh& mesh) {
  m_vertices.reserve(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    UIVertex v;
    v.position = mesh.vertices[i];
    // Attribute lists shorter than the vertex list are allowed: the remaining vertices keep the
    // UIVertex defaults, a normal of (0, 0, -1) and white.
    if (i < mesh.normals.size()) v.normal = mesh.normals[i];
    if (i < mesh.colors.size()) v.color = mesh.colors[i];
    if (i < mesh.uv.size()) v.uv0 = mesh.uv[i];
    m_vertices.push_back(v);
  }
  // A trailing incomplete triangle is left out: 7 indices give two triangles. A triangle with a
  // bad index is dropped by AddTriangle.
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
    AddTriangle(mesh.triangles[i], mesh.triangles[i + 1], mesh.triangles[i + 2]);
}

void VertexHelper::Clear() {
  m_vertices.clear();
  m_indices.clear();
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector2 uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  m_vertices.push_back(v);
}

void VertexHelper::AddVert(const UIVertex& vertex) { m_vertices.push_back(vertex); }

bool VertexHelper::AddTriangle(int a, int b, int c) {
  const int n = GetCurrentVertCount();
  auto ok = [n](int i) { return i >= 0 && i < n; };
  if (!ok(a) || !ok(b) || !ok(c)) return false;
  m_indices.push_back(a);
  m_indices.push_back(b);
  m_indices.push_back(c);
  return true;
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
  const int start = GetCurrentVertCount();
  for (const UIVertex& v : quad) AddVert(v);
  AddTriangle(start, start + 1, start + 2);
  // With start = 4 the quad becomes 4, 5, 6 and 6, 7, 4, two triangles sharing a diagonal.
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  for (size_t i = 0; i + 2 < stream.size(); i += 3) {
    const int start = GetCurrentVertCount();
    AddVert(stream[i]);
    AddVert(stream[i + 1]);
    AddVert(stream[i + 2]);
    AddTriangle(start, start + 1, start + 2);
  }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(m_indices.size());
  // Shared vertices are repeated: a quad's four vertices give six entries.
  for (int i : m_indices) stream.push_back(m_vertices[i]);
}

void VertexHelper::FillMesh(Mesh& mesh) const {
  mesh.Clear();
  for (const UIVertex& v : m_vertices) {
    mesh.vertices.push_back(v.position);
    mesh.normals.push_back(v.normal);
    mesh.colors.push_back(v.color);
    mesh.uv.push_back(v.uv0);
  }
  mesh.triangles = m_indices;
}

}  // namespace Platform
