/*
 * Exercises 3D colliders through direct queries, such as bounds and closest points, and through
 * short simulations, many of them on a floor whose top lies at y = 0.5. The bool passed to Box and
 * Ball decides whether the object gets a Rigidbody. Run advances by seconds, Steps by single
 * steps. Several tests let the scene settle, change one property and then expect the next query or
 * run to show it, so the order of their statements matters.
 */
#include "engine/render/Mesh.h"
#include "tests/engine/physics3d/Scene3D.h"

namespace engine::test3d {
namespace {

using ColliderTest = Scene3D;

TEST_F(ColliderTest, BoundsFollowShapeRotationAndWorldScale) {
  GameObject* box = Box("Box", Vector3(1, 2, 3), Vector3(2, 2, 2), false, Quaternion::Euler(0, 45, 0));
  GameObject* ball = Ball("Ball", Vector3(0, 0, 0), 0.5f, false);
  ball->transform().SetLocalScale(Vector3(1, 3, 2));  // a sphere takes the largest axis
  ball->GetComponent<SphereCollider>()->center = Vector3(0, 1, 0);
  GameObject* pill = GameObject::Create("Pill");
  auto& cap = pill->AddComponent<CapsuleCollider>();
  cap.radius = 0.5f;
  cap.height = 3;
  cap.direction = 0;
  // The box turned by 45 degrees spans 2 cos 45 + 2 sin 45 = 2.828 in x and z. The ball's diameter
  // is 1 * 3, while its centre scales per axis, from y = 1 to y = 3. The capsule's height includes
  // its caps, so it is 3 long and 1 across.
  struct Case {
    Collider* collider;
    Vector3 center, size;
  } cases[] = {
      {box->GetComponent<Collider>(), Vector3(1, 2, 3), Vector3(2.828f, 2, 2.828f)},
      {ball->GetComponent<Collider>(), Vector3(0, 3, 0), Vector3(3, 3, 3)},
      {&cap, Vector3(0, 0, 0), Vector3(3, 1, 1)},
  };
  for (const Case& c : cases) {
    Bounds b = c.collider->bounds();
    EXPECT_LT((b.center - c.center).magnitude(), 1e-3f) << c.collider->gameObject().name;
    EXPECT_LT((b.size() - c.size).magnitude(), 1e-2f) << c.collider->gameObject().name;
  }
  cap.SetEnabled(false);
  EXPECT_EQ(cap.bounds().size(), Vector3::zero());
}

TEST_F(ColliderTest, ClosestPointOnEachShape) {
  GameObject* box = Box("Box", Vector3(0, 0, 0), Vector3(2, 2, 2), false, Quaternion::Euler(0, 45, 0));
  GameObject* ball = Ball("Ball", Vector3(10, 0, 0), 1.0f, false);
  GameObject* pill = GameObject::Create("Pill");
  pill->transform().SetPosition(Vector3(0, 10, 0));
  auto& cap = pill->AddComponent<CapsuleCollider>();  // y axis, ends at y = 9 and 11
  // The turned box has a face at distance 1 along (1, 0, 1), hence 0.7071 twice. At y = 10.2 the
  // capsule's straight part (9.5 to 10.5) answers with its side at x = 0.5; from y = 20 the tip of
  // the cap answers.
  struct Case {
    Collider* collider;
    Vector3 from, expected;
  } cases[] = {
      {box->GetComponent<Collider>(), Vector3(2, 0, 2), Vector3(0.7071f, 0, 0.7071f)},
      {box->GetComponent<Collider>(), Vector3(0.1f, 0.2f, 0.3f), Vector3(0.1f, 0.2f, 0.3f)},  // inside
      {ball->GetComponent<Collider>(), Vector3(10, 5, 0), Vector3(10, 1, 0)},
      {&cap, Vector3(3, 10.2f, 0), Vector3(0.5f, 10.2f, 0)},
      {&cap, Vector3(0, 20, 0), Vector3(0, 11, 0)},
  };
  for (const Case& c : cases)
    EXPECT_LT((c.collider->ClosestPoint(c.from) - c.expected).magnitude(), 1e-3f)
        << c.collider->gameObject().name << " from " << c.from.x << "," << c.from.y << "," << c.from.z;
}

TEST_F(ColliderTest, RaycastAgainstOneCollider) {
  GameObject* a = Box("A", Vector3(0, 0, 5), Vector3(1, 1, 1), false);
  Box("B", Vector3(0, 0, 2), Vector3(1, 1, 1), false);  // in the way, but not asked
  RaycastHit hit;
  ASSERT_TRUE(a->GetComponent<Collider>()->Raycast(Ray(Vector3(0, 0, 0), Vector3::forward()), hit, 100));
  EXPECT_EQ(hit.collider, a->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // The near face is at 5 - 0.5 = 4.5, beyond the limit of 4.
  EXPECT_FALSE(a->GetComponent<Collider>()->Raycast(Ray(Vector3(0, 0, 0), Vector3::forward()), hit, 4));
  EXPECT_FALSE(a->GetComponent<Collider>()->Raycast(Ray(Vector3(0, 0, 0), Vector3::back()), hit, 100));
}

TEST_F(ColliderTest, WorldScaleSizesTheShape) {
  Floor();
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().SetLocalScale(Vector3(2, 2, 2));
  parent->transform().SetPosition(Vector3(0, 4, 0));
  // The body is on the parent and the only collider on the child, so the parent rests at 0.5 + 1
  // only if its scale reaches the child's radius.
  parent->AddComponent<Rigidbody>();
  GameObject* child = GameObject::Create("Shell", &parent->transform());
  child->AddComponent<SphereCollider>().radius = 0.5f;  // radius 1 in the world
  Run(3);
  EXPECT_NEAR(parent->transform().position().y, 1.5f, 0.02f);
}

TEST_F(ColliderTest, StaticMeshFloorHoldsABall) {
  GameObject* ground = GameObject::Create("Ground");
  auto& mesh = ground->AddComponent<MeshCollider>();
  auto quad = std::make_shared<Mesh>();
  quad->vertices = {Vector3(-5, 0, -5), Vector3(5, 0, -5), Vector3(5, 0, 5), Vector3(-5, 0, 5)};
  // The triangles share the diagonal from (-5, -5) to (5, 5) in x and z: the first covers x > z,
  // the second z > x. The ball lands on that shared edge at (1, 1) and must still get a single
  // enter.
  quad->triangles = {0, 2, 1, 0, 3, 2};
  mesh.sharedMesh = quad;
  GameObject* ball = Ball("Ball", Vector3(1, 3, 1), 0.5f, true);
  auto& log = ball->AddComponent<ContactLog>();
  Run(3);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(log.collisionEnter, 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(-2, 5, -2), Vector3::down(), hit));
  EXPECT_EQ(hit.collider, &mesh);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_EQ(mesh.ClosestPoint(Vector3(2, 3, 1)), Vector3(2, 0, 1));
  // Bad indices are skipped, not read.
  quad->triangles[4] = 7;
  // The mesh was edited in place and sharedMesh still points to the same object, so the collider
  // has to be told. Entry 4 belongs to the second triangle, and 7 is out of range for 4 vertices:
  // the ray over the first triangle still hits, the one over the second misses.
  mesh.MarkMeshChanged();
  EXPECT_TRUE(Physics::Raycast(Vector3(2, 5, -2), Vector3::down()));
  EXPECT_FALSE(Physics::Raycast(Vector3(-2, 5, 2), Vector3::down()));
}

TEST_F(ColliderTest, ConvexMeshBodyRestsOnItsFace) {
  Floor();
  // A unit cube as a point cloud with its triangles.
  std::vector<Vector3> v;
  // Bits 0, 1 and 2 of i choose the signs of x, y and z: i = 5 gives (0.5, -0.5, 0.5). Each six
  // indices below form one face.
  for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
  std::vector<int> t = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  GameObject* die = GameObject::Create("Die");
  die->transform().SetPosition(Vector3(0, 3, 0));
  auto& mesh = die->AddComponent<MeshCollider>();
  mesh.convex = true;
  mesh.sharedMesh = std::make_shared<Mesh>();
  mesh.sharedMesh->vertices = v;
  mesh.sharedMesh->triangles = t;
  auto& rb = die->AddComponent<Rigidbody>();
  // Read before any step has run; the cube is symmetric about its origin, so the result must be
  // zero.
  EXPECT_LT(rb.centerOfMass().magnitude(), 1e-4f);
  // Without a mesh of its own, a mesh collider takes its MeshFilter's: a primitive cube, off-centre.
  GameObject* cube = CreatePrimitive(PrimitiveType::Cube, "Cube");
  cube->transform().SetPosition(Vector3(3, 3, 0));
  cube->AddComponent<MeshCollider>().convex = true;
  cube->AddComponent<Rigidbody>();
  Run(3);
  EXPECT_NEAR(die->transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(cube->transform().position().y, 1.0f, 0.02f);
}

TEST_F(ColliderTest, TriggerFlagAndLayerChangesAtRunTime) {
  Floor();
  GameObject* ball = Ball("Ball", Vector3(0, 1, 0), 0.5f, true);
  GameObject* other = Ball("Other", Vector3(5, 1, 0), 0.5f, true);
  Physics::IgnoreLayerCollision(0, 8);
  Run(0.5);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(other->transform().position().y, 1.0f, 0.02f);
  // Moved to a layer that ignores the floor's, the other ball drops.
  other->layer = 8;
  // Free fall covers 0.5 * 9.81 * 0.3² = 0.44 m in this time, well past the 0.1 m that the check
  // needs.
  Run(0.3);
  EXPECT_LT(other->transform().position().y, 0.9f);
  // The floor turns into a trigger: the ball falls through.
  GameObject::Find("Floor")->GetComponent<Collider>()->isTrigger = true;
  // Added while the ball already touches the floor: the standing contact must arrive as a new
  // trigger enter.
  auto& log = ball->AddComponent<ContactLog>();
  Run(0.3);
  EXPECT_LT(ball->transform().position().y, 0.9f);
  EXPECT_EQ(log.triggerEnter, 1);
}

TEST_F(ColliderTest, ReflectedFieldsAreRegistered) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  } cases[] = {
      {"BoxCollider", {"center", "size", "isTrigger", "material"}},
      {"SphereCollider", {"center", "radius", "isTrigger"}},
      {"CapsuleCollider", {"center", "radius", "height", "direction"}},
      {"MeshCollider", {"sharedMesh", "convex", "isTrigger"}},
  };
  // isTrigger and material are also used through Collider pointers in these tests, so FindField on
  // a derived type must find inherited fields too.
  for (const Case& c : cases) {
    const TypeInfo* t = TypeRegistry::Find(c.type);
    ASSERT_NE(t, nullptr) << c.type;
    EXPECT_TRUE(t->IsA(TypeOf<Collider>()));
    for (const char* f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << c.type << "." << f;
  }
  // Authored through the registry, the shape is the one built.
  GameObject* g = GameObject::Create("Authored");
  Component* c = g->AddComponent(*TypeRegistry::Find("SphereCollider"));
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->type()->FindField("radius")->set(c, Value(2.0)));
  EXPECT_NEAR(static_cast<Collider*>(c)->bounds().size().x, 4.0f, 1e-3f);
}

TEST_F(ColliderTest, ReparentedColliderJoinsAndLeavesBodies) {
  GameObject* crate = Box("Crate", Vector3(0, 5, 0), Vector3(1, 1, 1), false);
  GameObject* carrier = Ball("Carrier", Vector3(3, 5, 0), 0.5f, true);
  auto* rb = carrier->GetComponent<Rigidbody>();
  rb->useGravity = false;
  Steps(1);
  EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  // Passing true keeps the world position, which puts the crate at local x = -3. The attached body
  // must change at once, with no step between.
  crate->transform().SetParent(&carrier->transform(), true);
  EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), rb);
  // The centre is weighted by volume: 1 for the crate at x = -3 and 0.524 for the ball at 0, so -3
  // / 1.524 = -1.97.
  EXPECT_NEAR(rb->centerOfMass().x, -3.0f * 1 / (1 + 4.0f / 3 * Math::PI * 0.125f), 1e-3f);
  rb->SetVelocity(Vector3(0, 1, 0));
  Run(1);
  EXPECT_NEAR(crate->transform().position().y, 6.0f, 0.02f);
  // Once detached, the crate must stop at 6 while the carrier keeps its 1 m/s and climbs another
  // metre.
  crate->transform().SetParent(nullptr, true);
  EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  Run(1);
  EXPECT_NEAR(crate->transform().position().y, 6.0f, 0.02f);  // static again
  EXPECT_NEAR(carrier->transform().position().y, 7.0f, 0.05f);
}

TEST_F(ColliderTest, InstantiatedCopiesGetTheirOwnBodies) {
  GameObject* ball = Ball("Ball", Vector3(0, 5, 0), 0.5f, true);
  ball->GetComponent<Rigidbody>()->mass = 3;
  GameObject* copy = Instantiate(*ball);
  ASSERT_NE(copy, nullptr);
  EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->mass, 3.0f);
  // Moved before the first step, so the two balls cannot push each other. Half a second of fall is
  // about 1.23 m, taking the copy from 5 to roughly 3.77.
  copy->transform().SetPosition(Vector3(5, 5, 0));
  Run(0.5);
  EXPECT_LT(copy->transform().position().y, 4.0f);
  EXPECT_NEAR(copy->transform().position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-3f);
  EXPECT_EQ(copy->GetComponent<Collider>()->attachedRigidbody(), copy->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace engine::test3d
