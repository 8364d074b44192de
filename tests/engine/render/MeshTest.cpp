// Meshes: depth order and flat lighting.
#include "RenderTestUtil.h"

using namespace engine;

namespace {

// Draws primitive meshes with a perspective camera to check depth order and shading, and inspects
// mesh data directly for sizes, winding and copying. Unlit() builds a primitive in one flat
// colour, so that the pixels of the depth test can be compared exactly with the colour given. The
// lit test uses the default material instead and compares brightness only. The size and copy tests
// draw no frame.
class Meshes : public rtest::RenderTest {
 protected:
  GameObject* Unlit(PrimitiveType type, const Color& c, Vector3 pos) {
    GameObject* g = CreatePrimitive(type);
    g->transform().SetPosition(pos);
    auto m = std::make_shared<Material>("Unlit");
    m->SetColor("_Color", c);
    g->GetComponent<MeshRenderer>()->SetSharedMaterial(m);
    return g;
  }
};

TEST_F(Meshes, NearerMeshCoversTheFartherOneWhateverTheCreationOrder) {
  Camera& cam = MakeCamera();
  cam.orthographic = false;
  cam.fieldOfView = 60;
  for (bool cubeFirst : {true, false}) {
    SCOPED_TRACE(cubeFirst ? "cube created first" : "sphere created first");
    GameObject *cube = nullptr, *sphere = nullptr;
    // The cube's front face is at z = -2.5, while the sphere, of radius 2 once scaled, reaches no
    // nearer than z = -2. Around x = 0 both cover the same pixels, so only depth can decide which
    // shows.
    if (cubeFirst) cube = Unlit(PrimitiveType::Cube, Color(1, 0, 0, 1), Vector3(0, 0, -2));
    sphere = Unlit(PrimitiveType::Sphere, Color(0, 1, 0, 1), Vector3(0.8f, 0, 0));
    sphere->transform().SetLocalScale(Vector3(4, 4, 4));
    if (!cubeFirst) cube = Unlit(PrimitiveType::Cube, Color(1, 0, 0, 1), Vector3(0, 0, -2));
    Frame();
    EXPECT_COLOR(Pixel(100, 100), Color32(255, 0, 0, 255));   // the cube, in front
    EXPECT_COLOR(Pixel(145, 100), Color32(0, 255, 0, 255));   // only the sphere there
    EXPECT_COLOR(Pixel(5, 195), Color32(0, 0, 0, 255));       // background
    Destroy(cube);
    Destroy(sphere);
    // Runs a frame after the destruction, so that the first pair is gone before the second is
    // created in the other order.
    Frame();
  }
}

TEST_F(Meshes, LitFacesAreShadedByTheirDirection) {
  Camera& cam = MakeCamera();
  cam.orthographic = false;
  // From above and in front, looking at the origin, the camera sees both the front and the top
  // face; the higher row, 125, falls on the top.
  cam.transform().SetPosition(Vector3(0, 3, -6));
  cam.transform().LookAt(Vector3::zero());
  GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
  cube->transform().SetLocalScale(Vector3(2, 2, 2));
  Frame();
  Color32 front = Pixel(100, 80), top = Pixel(100, 125);
  EXPECT_GT(front.r, 40);
  EXPECT_GT(top.r, 40);
  EXPECT_NE(front.r, top.r);  // two faces, two shades
  // Equal red and green: shading changes the brightness here, not the balance of the two.
  EXPECT_EQ(front.r, front.g);
}

TEST_F(Meshes, PrimitivesHaveTheirUsualSizes) {
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube)->bounds().size(), Vector3(1, 1, 1));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Sphere)->bounds().size(), Vector3(1, 1, 1));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cylinder)->bounds().size(), Vector3(1, 2, 1));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Capsule)->bounds().size(), Vector3(1, 2, 1));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->bounds().size(), Vector3(10, 0, 10));
  EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->bounds().size(), Vector3(1, 1, 0));
  // Every triangle winds clockwise seen from outside: its normal points away from the centre.
  auto s = Mesh::Primitive(PrimitiveType::Sphere);
  for (size_t t = 0; t + 2 < s->triangles.size(); t += 3) {
    Vector3 a = s->vertices[s->triangles[t]], b = s->vertices[s->triangles[t + 1]], c = s->vertices[s->triangles[t + 2]];
    Vector3 n = Vector3::Cross(b - a, c - a);
    // Triangles with next to no area have no usable normal, so their direction is not tested.
    if (n.sqrMagnitude() < 1e-12f) continue;
    // The sphere is centred on the origin, so the triangle's midpoint serves as the outward
    // direction; a flipped triangle would give a negative product.
    ASSERT_GT(Vector3::Dot(n, (a + b + c) / 3), 0) << "triangle " << t / 3;
  }
}

TEST_F(Meshes, OwnMeshIsACopy) {
  GameObject* g = CreatePrimitive(PrimitiveType::Quad);
  auto* f = g->GetComponent<MeshFilter>();
  auto shared = f->sharedMesh;
  auto own = f->mesh();
  EXPECT_NE(own.get(), shared.get());
  EXPECT_EQ(f->mesh().get(), own.get());
  own->vertices[0] = Vector3(9, 9, 9);
  EXPECT_NE(shared->vertices[0], Vector3(9, 9, 9));
}

}  // namespace
