/*
 * Builds the primitive shapes as triangle lists and draws meshes one triangle at a time through
 * the draw context. Primitive appends vertices with their normals and uvs, then corrects the
 * winding from those normals and computes the bounds. MeshFilter holds a mesh that may be shared
 * and swaps in a private copy when mesh() is called. MeshRenderer finds the filter on its own
 * object, moves the vertices to world space, drops triangles facing away and shades the rest.
 * Building and drawing rely on the same rule: a front face winds clockwise.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"

namespace engine {

namespace {
// A name's position is used as the PrimitiveType value in both directions, so this order must
// follow the enum.
const char* kPrimitiveNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};

// Corners go round the edge from a, and the two triangles share the diagonal a-c. Each quad has
// its own four vertices so that its normal stays flat at the edges: the cube gets 6 * 4 = 24
// vertices, not 8.
void AddQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
  int base = m.vertexCount();
  m.vertices.insert(m.vertices.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {n, n, n, n});
  m.uv.insert(m.uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A UV sphere of radius r; rings in the upper half are moved up by `stretch`, the lower half down
// (a capsule when stretch > 0).
void AddSphere(Mesh& m, float r, float stretch, int rings, int segments) {
  int base = m.vertexCount();
  for (int i = 0; i <= rings; ++i) {
    float v = static_cast<float>(i) / rings;
    float theta = v * Math::PI;  // from the top
    float y = std::cos(theta), ring = std::sin(theta);
    // The cosine at the equator is not exactly 0 in floats, so a small band around it counts as
    // the middle and stays unmoved. For the capsule the top lands at 0.5 + 0.5 = 1 and the bottom
    // at -1, making it 2 high.
    float offset = y > 1e-6f ? stretch : y < -1e-6f ? -stretch : 0.0f;
    // The last column repeats the first position with u = 1, so the texture does not run backwards
    // across the seam. With 16 rings and 24 segments this gives 17 * 25 = 425 vertices.
    for (int j = 0; j <= segments; ++j) {
      float u = static_cast<float>(j) / segments;
      float phi = u * 2 * Math::PI;
      // Already of length 1, since ring and y are the sine and cosine of one angle; it serves as
      // both normal and direction from the centre.
      Vector3 n(ring * std::cos(phi), y, ring * std::sin(phi));
      m.vertices.push_back(n * r + Vector3(0, offset, 0));
      m.normals.push_back(n);
      m.uv.push_back(Vector2(u, 1 - v));
    }
  }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      // b is the vertex straight below a: with 24 segments and base 0, the first cell has a = 0
      // and b = 25. In the top row a and a + 1 coincide, so the first triangle of each cell has no
      // area, and Draw skips it.
      int a = base + i * (segments + 1) + j, b = a + segments + 1;
      m.triangles.insert(m.triangles.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

void AddCylinder(Mesh& m, float r, float halfH, int segments) {
  int base = m.vertexCount();
  for (int j = 0; j <= segments; ++j) {
    float u = static_cast<float>(j) / segments, phi = u * 2 * Math::PI;
    Vector3 n(std::cos(phi), 0, std::sin(phi));
    m.vertices.push_back(n * r + Vector3(0, halfH, 0));
    m.vertices.push_back(n * r - Vector3(0, halfH, 0));
    m.normals.insert(m.normals.end(), {n, n});
    m.uv.insert(m.uv.end(), {Vector2(u, 1), Vector2(u, 0)});
  }
  for (int j = 0; j < segments; ++j) {
    // Side vertices come in pairs, top then bottom, so a and a + 1 are one vertical edge and a + 2
    // and a + 3 the next.
    int a = base + 2 * j;
    m.triangles.insert(m.triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
  // The caps get their own rim vertices because their normals point up or down, while the side's
  // point outwards.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap == 0 ? halfH : -halfH;
    Vector3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
    int c = m.vertexCount();
    m.vertices.push_back(Vector3(0, y, 0));
    m.normals.push_back(n);
    m.uv.push_back(Vector2(0.5f, 0.5f));
    for (int j = 0; j <= segments; ++j) {
      float phi = static_cast<float>(j) / segments * 2 * Math::PI;
      m.vertices.push_back(Vector3(std::cos(phi) * r, y, std::sin(phi) * r));
      m.normals.push_back(n);
      m.uv.push_back(Vector2(0.5f + std::cos(phi) * 0.5f, 0.5f + std::sin(phi) * 0.5f));
    }
    // Both fans run the same way round, so one cap starts out facing inwards; FixWinding turns it.
    for (int j = 0; j < segments; ++j) m.triangles.insert(m.triangles.end(), {c, c + 1 + j, c + 2 + j});
  }
}

// Makes every triangle wind clockwise seen from the side its vertex normals point to.
void FixWinding(Mesh& m) {
  // Only the sign of the dot product matters, so the summed normals need no scaling. The cube's -z
  // face gives a cross product of (0, 0, -1) and a normal sum of (0, 0, -3): the dot is 3, and the
  // order is kept. Indices are not checked, so call this only on meshes whose normals and indices
  // are complete.
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    int ia = m.triangles[t], ib = m.triangles[t + 1], ic = m.triangles[t + 2];
    Vector3 a = m.vertices[static_cast<size_t>(ia)], b = m.vertices[static_cast<size_t>(ib)], c = m.vertices[static_cast<size_t>(ic)];
    Vector3 geo = Vector3::Cross(b - a, c - a);
    Vector3 n = m.normals[static_cast<size_t>(ia)] + m.normals[static_cast<size_t>(ib)] + m.normals[static_cast<size_t>(ic)];
    if (Vector3::Dot(geo, n) < 0) std::swap(m.triangles[t + 1], m.triangles[t + 2]);
  }
}

// The direction towards the scene's one light.
const Vector3 kToLight = Vector3(-0.35f, 0.8f, -0.5f).normalized();
}  // namespace

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starts from a real vertex, not from zero, so a mesh away from the origin does not get bounds
  // stretched to it.
  Vector3 lo = vertices[0], hi = vertices[0];
  for (auto& v : vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount() || ib >= vertexCount() || ic >= vertexCount()) continue;
    // Left unnormalized on purpose: its length is twice the triangle's area, so large triangles
    // weigh more in the average at a shared vertex.
    Vector3 n = Vector3::Cross(vertices[static_cast<size_t>(ib)] - vertices[static_cast<size_t>(ia)],
                               vertices[static_cast<size_t>(ic)] - vertices[static_cast<size_t>(ia)]);
    normals[static_cast<size_t>(ia)] += n;
    normals[static_cast<size_t>(ib)] += n;
    normals[static_cast<size_t>(ic)] += n;
  }
  for (auto& n : normals) n = n.normalized();
}

// Empties the object in place, so every filter sharing this mesh sees it empty.
void Mesh::Clear() {
  vertices.clear();
  triangles.clear();
  normals.clear();
  colors.clear();
  uv.clear();
  bounds_ = Bounds();
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
  auto m = std::make_shared<Mesh>();
  m->name = kPrimitiveNames[static_cast<int>(type)];
  switch (type) {
    case PrimitiveType::Cube: {
      const float h = 0.5f;
      AddQuad(*m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
      AddQuad(*m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
      AddQuad(*m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
      AddQuad(*m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
      AddQuad(*m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
      AddQuad(*m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
      break;
    }
    case PrimitiveType::Sphere: AddSphere(*m, 0.5f, 0.0f, 16, 24); break;
    case PrimitiveType::Capsule: AddSphere(*m, 0.5f, 0.5f, 16, 24); break;
    case PrimitiveType::Cylinder: AddCylinder(*m, 0.5f, 1.0f, 24); break;
    // 10 by 10 units facing up, with the texture spread once over the whole area.
    case PrimitiveType::Plane: AddQuad(*m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0}); break;
    case PrimitiveType::Quad: AddQuad(*m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1}); break;
  }
  FixWinding(*m);
  m->RecalculateBounds();
  return m;
}

// ---- MeshFilter ----

std::shared_ptr<Mesh> MeshFilter::mesh() {
  // own_ marks the mesh that already belongs to this filter and is only compared, never followed.
  // Once a copy is made, later calls return that same mesh; assigning a different sharedMesh makes
  // the pointers differ, so the next call copies again.
  if (!sharedMesh) {
    sharedMesh = std::make_shared<Mesh>();
    own_ = sharedMesh.get();
  } else if (own_ != sharedMesh.get()) {
    auto copy = std::make_shared<Mesh>(*sharedMesh);
    copy->name = sharedMesh->name + " Instance";
    sharedMesh = copy;
    own_ = copy.get();
  }
  return sharedMesh;
}

void MeshFilter::SetPrimitiveName(std::string name) {
  for (int i = 0; i < 6; ++i)
    if (name == kPrimitiveNames[i]) {
      sharedMesh = Mesh::Primitive(static_cast<PrimitiveType>(i));
      // Makes the next mesh() call copy the new primitive. An unknown name throws before anything
      // is changed, so the filter keeps its old mesh.
      own_ = nullptr;
      primitive_ = name;
      return;
    }
  throw DataError("unknown primitive \"" + name + "\" (Sphere, Capsule, Cylinder, Cube, Plane or Quad)");
}

void MeshFilter::Reflect(Reflector<MeshFilter>& r) {
  ENGINE_FIELDS(r, sharedMesh);
  r.Property("primitive", &MeshFilter::primitiveName, &MeshFilter::SetPrimitiveName);
}

// ---- MeshRenderer ----

std::shared_ptr<Material> MeshRenderer::DefaultMaterial() const { return DefaultMaterials::Mesh(); }

Bounds MeshRenderer::bounds() const {
  auto* f = gameObject().GetComponent<MeshFilter>();
  const Transform& t = transform();
  if (!f || !f->sharedMesh || f->sharedMesh->vertices.empty()) return Bounds(t.position(), Vector3::zero());
  Bounds lb = f->sharedMesh->bounds();
  // Zero extents with several vertices are taken to mean that the bounds were not computed yet.
  // This updates the shared mesh itself, so other users of it see the result too.
  if (lb.extents == Vector3::zero() && f->sharedMesh->vertexCount() > 1) {
    f->sharedMesh->RecalculateBounds();
    lb = f->sharedMesh->bounds();
  }
  Matrix4x4 m = t.localToWorldMatrix();
  Vector3 mn = lb.min(), mx = lb.max();
  // Inverted limits, so the first corner replaces both.
  Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
  // The bits of i choose min or max per axis: i = 5 takes max x, min y, max z. All eight corners
  // are needed because rotation can make a different one outermost. The result can be looser than
  // the mesh: a sphere of diameter 1 turned 45 degrees about y gets a box about 1.41 wide.
  for (int i = 0; i < 8; ++i) {
    Vector3 p = m.MultiplyPoint3x4(Vector3((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z));
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  Bounds b;
  b.SetMinMax(lo, hi);
  return b;
}

void MeshRenderer::Draw(DrawContext& ctx) {
  const Camera* cam = ctx.camera();
  auto* f = gameObject().GetComponent<MeshFilter>();
  if (!cam || !f || !f->sharedMesh) return;
  const Mesh& mesh = *f->sharedMesh;
  // Reads the shared material, because material() would give this renderer its own copy just for
  // being drawn.
  auto mat = sharedMaterial();
  Color tint = mat ? mat->tint() : Color::white();
  bool lit = mat && mat->lit();
  std::shared_ptr<Texture> tex = mat ? mat->mainTexture() : nullptr;
  Matrix4x4 m = transform().localToWorldMatrix();
  Vector3 camPos = cam->transform().position(), camFwd = cam->transform().forward();
  const int nv = mesh.vertexCount();
  // A colour or uv list is used only when it has one entry per vertex; otherwise it is ignored as
  // a whole.
  const bool hasColors = static_cast<int>(mesh.colors.size()) == nv;
  const bool hasUv = static_cast<int>(mesh.uv.size()) == nv;
  bool warned = false;
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    int ix[3] = {mesh.triangles[t], mesh.triangles[t + 1], mesh.triangles[t + 2]};
    // Bad triangles are skipped one by one, but the warning is logged once per Draw call to keep
    // the log short.
    if (ix[0] < 0 || ix[1] < 0 || ix[2] < 0 || ix[0] >= nv || ix[1] >= nv || ix[2] >= nv) {
      if (!warned) LogWarning("Mesh \"" + mesh.name + "\": a triangle refers to a missing vertex");
      warned = true;
      continue;
    }
    Vector3 w[3];
    for (int k = 0; k < 3; ++k) w[k] = m.MultiplyPoint3x4(mesh.vertices[static_cast<size_t>(ix[k])]);
    // Taken from the transformed corners, so it follows rotation and uneven scale. The mesh's
    // stored normals are not used, and each triangle has one flat shade.
    Vector3 n = Vector3::Cross(w[1] - w[0], w[2] - w[0]);
    // Removes triangles with almost no area, whose normal would have no usable direction.
    if (n.sqrMagnitude() < 1e-20f) continue;
    n = n.normalized();
    // Clockwise seen from the front: the geometric normal faces the viewer.
    float facing = cam->orthographic ? -Vector3::Dot(n, camFwd) : Vector3::Dot(n, camPos - w[0]);
    // An orthographic camera looks along one direction everywhere; otherwise the line from the
    // triangle to the camera counts, and one corner is enough because the sign is the same across
    // the plane. Edge-on triangles give 0 and are dropped.
    if (facing <= 0) continue;
    // Ranges from 0.45 when turned away from the light to 1 when facing it; a dot product of 0.5
    // gives 0.725. Alpha is left out below, so shading does not alter transparency.
    float shade = lit ? 0.45f + 0.55f * std::max(0.0f, Vector3::Dot(n, kToLight)) : 1.0f;
    Color c[3];
    Vector2 uv[3];
    for (int k = 0; k < 3; ++k) {
      Color base = hasColors ? tint * mesh.colors[static_cast<size_t>(ix[k])] : tint;
      c[k] = Color(base.r * shade, base.g * shade, base.b * shade, base.a);
      uv[k] = hasUv ? mesh.uv[static_cast<size_t>(ix[k])] : Vector2::zero();
    }
    ctx.DrawWorldTriangle(w, c, uv, tex.get());
  }
}

void MeshRenderer::Reflect(Reflector<MeshRenderer>&) {}

// Builds a new mesh on every call, so two objects made here do not share vertices. An empty name
// falls back to the shape's name.
GameObject* CreatePrimitive(PrimitiveType type, const std::string& name) {
  GameObject* g = GameObject::Create(name.empty() ? kPrimitiveNames[static_cast<int>(type)] : name);
  g->AddComponent<MeshFilter>().sharedMesh = Mesh::Primitive(type);
  g->AddComponent<MeshRenderer>();
  return g;
}

ENGINE_REGISTER_ENUM(engine::PrimitiveType)
ENGINE_REGISTER_COMPONENT(engine::MeshFilter, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::MeshRenderer, engine::Renderer)

}  // namespace engine
