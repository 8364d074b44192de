#pragma once
// Triangle meshes, drawn in depth order (farthest triangle first) with flat lighting from one
// fixed light; back faces are not drawn. Triangles wind clockwise seen from the front.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<int> triangles;      // three vertex indices per triangle
  std::vector<Vector3> normals;    // optional, one per vertex
  std::vector<Color> colors;       // optional, one per vertex (multiplies the tint)
  std::vector<Vector2> uv;         // optional, one per vertex

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  Bounds bounds() const { return bounds_; }
  void RecalculateBounds();
  void RecalculateNormals();
  void Clear();
  // Throws nothing; an index out of range is dropped with a warning when drawn.
  void SetTriangles(std::vector<int> t) { triangles = std::move(t); }

  // The shapes of the original primitives: a unit cube, a sphere of diameter 1, a capsule and a
  // cylinder 2 tall and 1 wide, a 10 x 10 plane facing up, a 1 x 1 quad facing -z.
  static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

 private:
  Bounds bounds_;
};

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  // The object's own mesh (a copy of the shared one, made on first access).
  std::shared_ptr<Mesh> mesh();
  void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); own_ = sharedMesh.get(); }
  static void Reflect(Reflector<MeshFilter>& r);

 private:
  std::string primitiveName() const { return primitive_; }
  void SetPrimitiveName(std::string name);
  const Mesh* own_ = nullptr;
  std::string primitive_;
};

// Draws the MeshFilter's mesh of its object with its material's tint and _MainTex.
class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
  void Draw(DrawContext& ctx) override;
  bool drawsTriangles3D() const override { return true; }
  static void Reflect(Reflector<MeshRenderer>& r);

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;
};

// A new object with a MeshFilter holding the primitive and a MeshRenderer.
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name = "");

}  // namespace engine
