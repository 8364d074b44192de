#pragma once
// The computer's eyes, on blue's cannon: three rays along the up axes of three markers (two beside
// the barrel, one along it), cast every frame until the game is won. Each time the barrel's ray
// meets nextActionObject a new shot kind is drawn from the setting's table, later rows the more
// likely the stronger the computer; then, while both side rays meet something, the shot kind
// decides: ShootStraight fires when both side rays are on the ball, ShootOffAngle when exactly one
// of the right ray and the barrel's is on it (the ball's edge), Missing fires late at once.
#include <optional>

#include "Games/BallHit/Difficulty.h"
#include "Games/BallHit/StateProbability.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"

namespace Quorvane::Vessaros::BallHit {

class BallHitController;
class DifficultyScriptableObject;

class BotSense : public engine::Component {
 public:
  engine::Ref<BallHitController> gameController;
  engine::Ref<engine::GameObject> beachBall;
  engine::Ref<engine::Transform> offsetObjectLeft, offsetObjectRight, validatorObject;
  engine::Ref<engine::GameObject> nextActionObject;  // seen by the barrel's ray: a new shot kind
  engine::Ref<DifficultyScriptableObject> difficultyScriptableObject;
  bool isAimingOffset = false, isMissing = false;  // each blocks drawing a new shot kind
  bool canStraightShot = false;                    // likewise

  // ---- run-time ----
  engine::ResetOnCopy<engine::RaycastHit2D> hitLeft, hitRight, hitValidator;
  engine::ResetOnCopy<Difficulty> currentDifficulty;
  engine::ResetOnCopy<std::optional<StateProbability::StateName>> rolledState;

  // Draws the next shot kind: v = U(0, 1) + strength x U(0.35, 0.5), a v of 0.01 or less
  // replaced by U(0.04, 0.15) and one above 1 by U(0.05, 0.99), looked up in the table.
  void EnemyState();
  // The value EnemyState looks up, drawn for a strength.
  static float Estrai(float forza);

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflector<BotSense>& r);

 private:
  bool SullaPalla(const engine::RaycastHit2D& hit) const;
};

}  // namespace Quorvane::Vessaros::BallHit
