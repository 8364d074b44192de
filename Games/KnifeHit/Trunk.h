#pragma once
// The turning log in the middle of the screen.
//
// Its own object (`tf`) turns by the controller's rotation program; `wood` is the visible log,
// with `knifeParent` (where stuck knives are attached) and the pre-placed knives below it, and
// `nextWood` the incoming log, hidden between swaps. A knife that sticks shakes the camera. The
// swap (EndGameRoutine) slows the log to rest, slides `wood` out to the left while `nextWood`
// slides in from `distanceToDisappear` to the right over one second, then clears every knife,
// hands the incoming pattern to the log and starts the program again.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::KnifeHit {

class Trunk : public engine::Component {
 public:
  static inline Trunk* instance = nullptr;

  engine::Ref<engine::GameObject> trunk;        // a screen rectangle, not used by the game's rules
  engine::Ref<engine::GameObject> wood;         // the visible log
  engine::Ref<engine::GameObject> nextWood;     // the incoming log
  engine::Ref<engine::Transform> knifeParent;   // stuck knives go under it; it turns with the log
  engine::Ref<engine::GameObject> cam;          // the camera's object, shaken by a stuck knife
  float distanceToDisappear = 7;                // units the logs travel in a swap

  engine::ResetOnCopy<engine::Vector3> originalCamPosition;
  engine::ResetOnCopy<engine::Transform*> tf = nullptr;  // the turning object: this one
  engine::ResetOnCopy<engine::RoutineHandle> rotateRoutine, shakeRoutine;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Setup();
  void Parent(engine::GameObject& knife);
  void Shake();
  void EndGame();
  engine::Transform* GetTransform() const { return tf; }
  engine::Routine EndGameRoutine();
  engine::Routine Tremble();

  static void Reflect(engine::Reflector<Trunk>& r);
};

}  // namespace Quorvane::Vessaros::KnifeHit
