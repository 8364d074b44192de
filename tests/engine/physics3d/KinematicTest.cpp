// Kinematic 3D bodies moved by code: moves push, teleports do not, a body switched to dynamic
// keeps only the velocities code gave it; and the layer pairs a template ignores.
#include <functional>

#include "engine/physics3d/IgnoreLayerCollisions.h"
#include "engine/scene/TemplateLoader.h"
#include "tests/engine/physics3d/Scene3D.h"

namespace engine::test3d {
namespace {

using KinematicTest = Scene3D;

// Ten steps of 0.3 bring the body to x = 3, so at 0.02 s a step its measured speed is 15 along x.
// That speed must vanish at the switch, or the body would coast on after code stopped moving it.
TEST_F(KinematicTest, ABodySwitchedToDynamicKeepsOnlyTheVelocitiesCodeGaveIt) {
  struct Case {
    const char* name;
    std::function<void(Rigidbody&, int step)> drive;  // while kinematic, every step
    Vector3 after;                                    // its velocity once dynamic
  } cases[] = {
      {"MovePosition", [](Rigidbody& rb, int i) { rb.MovePosition(Vector3(0.3f * static_cast<float>(i), 2, 0)); },
       Vector3::zero()},
      {"Transform",
       [](Rigidbody& rb, int i) { rb.transform().SetPosition(Vector3(0.3f * static_cast<float>(i), 2, 0)); },
       Vector3::zero()},
      {"Velocity",
       [](Rigidbody& rb, int i) {
         // Position runs along x and the given velocity along z, so the final velocity shows which
         // of the two survived the switch.
         rb.transform().SetPosition(Vector3(0.3f * static_cast<float>(i), 2, 0));
         rb.SetVelocity(Vector3(0, 0, 4));
       },
       Vector3(0, 0, 4)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Engine e;
    GameObject* g = Ball("Body", Vector3(0, 2, 0), 0.5f, true);
    auto* rb = g->GetComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    for (int i = 1; i <= 10; ++i) {
      k.drive(*rb, i);
      e.Step(Time::fixedDeltaTime());
    }
    ASSERT_NEAR(g->transform().position().x, 3.0f, 1e-3f) << "it moved while kinematic";
    ASSERT_GT(rb->velocity().x, 10.0f) << "at 15 units a second";
    rb->isKinematic = false;
    e.Step(Time::fixedDeltaTime());
    EXPECT_NEAR((rb->velocity() - k.after).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-4f);
    // Ten more steps would carry a leftover 15 units a second another 3 units along x.
    for (int i = 0; i < 10; ++i) e.Step(Time::fixedDeltaTime());
    EXPECT_NEAR(g->transform().position().x, 3.0f, 1e-3f);
  }
}

// A kinematic body moved by code pushes what is in its way; one teleported there does not.
TEST_F(KinematicTest, MovesPushAndTeleportsDoNot) {
  // The pusher ends at x = 1.2 with its front face at 1.7, 0.2 inside the crate, whose near face
  // is at 1.5. Both runs reach the same overlap; they differ in whether the way there counts as
  // motion.
  for (bool teleport : {false, true}) {
    SCOPED_TRACE(teleport ? "teleport" : "move");
    Engine e;
    GameObject* crate = Box("Crate", Vector3(2, 0, 0), Vector3(1, 1, 1), true);
    crate->GetComponent<Rigidbody>()->useGravity = false;
    GameObject* pusher = Box("Pusher", Vector3(0, 0, 0), Vector3(1, 1, 1), true);
    auto* rb = pusher->GetComponent<Rigidbody>();
    rb->isKinematic = true;
    e.Step(Time::fixedDeltaTime());
    // On a kinematic body the Rigidbody setter is the teleport, while writing the transform counts
    // as a move.
    if (teleport) rb->SetPosition(Vector3(1.2f, 0, 0));
    else pusher->transform().SetPosition(Vector3(1.2f, 0, 0));
    e.Step(Time::fixedDeltaTime());
    const float v = crate->GetComponent<Rigidbody>()->velocity().x;
    // Clearing an overlap of 0.2 in one step of 0.02 s is about 10 units a second, well below the
    // limit; the move covers 1.2 in that step, hence 60.
    if (teleport) EXPECT_LT(v, 20.0f) << "pushed out of the overlap only";
    else EXPECT_GT(v, 40.0f) << "hit at the 60 units a second of the move";
  }
}

TEST_F(KinematicTest, ATemplateIgnoresItsLayerPairsWhileItLives) {
  GameObject* tpl = TemplateLoader::Build("Game.json", R"({
    "name": "Game",
    "components": [{"type": "IgnoreLayerCollisions", "pairs": [{"layer1": 9, "layer2": 0}]}]})");
  Floor();
  GameObject* game = Instantiate(*tpl);
  game->SetActive(true);
  // The pair was authored as 9, 0 and is asked for as 0, 9: the order of the layers does not
  // matter.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 9));
  GameObject* ghost = Ball("Ghost", Vector3(-2, 2, 0), 0.4f, true);
  ghost->layer = 9;
  Run(1);
  EXPECT_LT(ghost->transform().position().y, 0.0f) << "it fell through the floor";
  Destroy(game);
  // The step lets the destruction take effect before the pair is checked.
  Steps(1);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));
  GameObject* solid = Ball("Solid", Vector3(2, 2, 0), 0.4f, true);
  solid->layer = 9;
  Run(1);
  // The floor's top is at 0.5, plus the radius of 0.4.
  EXPECT_NEAR(solid->transform().position().y, 0.9f, 0.03f) << "the floor holds it again";
}

}  // namespace
}  // namespace engine::test3d
