#pragma once
// Pulls 2D bodies with up to `maxTouch` fingers at once, each on a spring.
//
// When created it makes one child per finger, "Dragger1", "Dragger2", ..., each a kinematic body
// holding a spring joint. A finger that touches down over a dynamic body (its camera ray, at most
// `lunghezzaRaycast` long, on `layerMask`) moves its dragger to the hit point and hooks the
// spring to the body, at its centre of mass or at the point touched. While the finger stays down
// the dragger follows it at the body's distance from the camera, with the drag values below on
// the body; when the finger lifts the body gets its own drags back and the spring lets go.
// Fingers with a number of `maxTouch` or more are ignored. Nothing in a game calls it: a scene
// that wants bodies dragged this way adds it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::AirHockey {

class MultiDragRigidbody2DNuovo : public engine::Component {
 public:
  int maxTouch = 2;               // fingers 0 .. maxTouch-1 may drag
  float lunghezzaRaycast = 100;   // how far the finger's ray reaches
  engine::LayerMask layerMask = engine::LayerMask(~(1 << 2));  // what the ray can hit
  bool centerOfMass = true;       // hook at the body's centre of mass, else at the point touched
  bool forzaValoriDrag = false;   // on release give the body these drags instead of its own
  float dragNormale = 0;
  float angularDragNormale = 0.05f;
  float distance = 0.2f;          // the spring's rest length
  float dampingRatio = 1;
  float frequency = 1.8f;         // Hz
  float linearDrag = 1;           // the body's drags while held
  float angularDrag = 5;

  void Awake() override;
  void Update() override;

  // The dragger of finger `finger` (nullptr outside 0 .. maxTouch-1).
  engine::GameObject* Dragger(int finger) const;

  static void Reflect(engine::Reflector<MultiDragRigidbody2DNuovo>& r);

 private:
  engine::Routine Trascina(int finger, float lunghezza);

  struct Run {
    std::vector<engine::Ref<engine::GameObject>> draggers;
  };
  engine::ResetOnCopy<Run> run_;
};

}  // namespace Quorvane::Vessaros::AirHockey
