#pragma once
// One card of memory. It starts off the table (MoveOut), flies to its place (JoinTable), turns
// face up when pressed or chosen by the computer (Show) and face down again (Hide), and leaves
// with its pair towards the scorer (LeaveTable). Its shadow follows it each frame and slides away
// as the card rises in a flip.
//
// A card counts as face up (`turnedBack` clear) from the middle of its show; `animating` is set
// from the start of a show to the end of the hide that follows. The card's own touch area
// (a Touchable over its 2D shape) calls OnPress.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace engine {
class SpriteRenderer;
class SortingGroup;
class Sprite;
}
class Touchable;
class Tocco;

namespace Quorvane::Vessaros::Memory {

class MemoryCard : public engine::Component {
 public:
  // Shared by every card; copied from the controller when it is created.
  static inline engine::Vector2 shadowOffset{0, 0};
  static inline engine::Vector2 shadowOffsetAtFlipLimit{0, 0};

  int ID = 0;  // index into the position tables; the computer's key for the card
  engine::Ref<engine::Transform> shadow;
  engine::Ref<engine::SpriteRenderer> picture;  // the face picture
  engine::Ref<engine::GameObject> front, back;  // face-up and face-down groups
  engine::Ref<engine::SortingGroup> sortingGroup;
  engine::Ref<Touchable> touchArea;  // its press calls OnPress

  bool animating = false;
  bool turnedBack = true;
  bool movedOut = false;
  int UILayer = -1;
  engine::Vector2 originalPosition;

  // A show or a hide is running.
  bool IsTurning() const { return giri_ > 0; }

  void Awake() override;
  void Update() override;

  void MoveOut();
  void JoinTable(const engine::Curve& curve, float cardTripTime, float angle);
  void Show();
  void Hide();
  void SetPicture(std::shared_ptr<engine::Sprite> sprite);
  std::string GetIconName() const;
  void LeaveTable(bool left, int color, engine::Vector2 scale, engine::Vector3 position);
  // A person's press: shows the card when taps are allowed and it lies face down and still.
  void OnPress(engine::Vector2 pixel);

  static void Reflect(engine::Reflector<MemoryCard>& r);

 private:
  engine::Routine JoinTableRoutine(engine::Curve curve, float cardTripTime, float angle);
  engine::Routine ShowRoutine(bool byPerson);
  engine::Routine HideRoutine();
  engine::Routine LeaveTableRoutine(bool left, int color, engine::Vector2 scale, engine::Vector3 position);
  // One half of a flip: turn from `da` to `a` degrees, scale and lift between the two ends.
  engine::Routine MezzoGiro(float da, float a, float scalaDa, float scalaA, engine::Vector2 posDa,
                            engine::Vector2 posA, float ombraBase);
  void Gira(float gradi);
  engine::Vector2 PuntoSollevato() const;

  engine::ResetOnCopy<int> giri_ = 0;
};

}  // namespace Quorvane::Vessaros::Memory
