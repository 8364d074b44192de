#pragma once
// Drags a 3D body with the mouse. A press of the left button casts a ray from this object's
// camera (the main camera when it has none); when it hits a body, each physics step while the
// button is held sets the body's velocity so that it keeps the offset it had from the mouse
// point at that distance, scaled by `forceAmount`. Releasing the button lets the body go.
// Nothing in a game calls it: a scene that wants bodies dragged this way adds it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"
#include "engine/physics3d/Rigidbody.h"

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros::AirHockey {

class NewDragRigidbody : public engine::Component {
 public:
  float forceAmount = 500;

  void Update() override;
  void FixedUpdate() override;

  engine::Rigidbody* selezionato() const { return run_.corpo.get(); }

  static void Reflect(engine::Reflector<NewDragRigidbody>& r);

 private:
  engine::Camera* Telecamera() const;
  engine::Vector3 PuntoMouse(const engine::Camera& cam) const;

  struct Run {
    engine::Ref<engine::Rigidbody> corpo;
    float distanza = 0;          // from the ray's origin to the point taken
    engine::Vector3 mouseIniziale;  // the mouse's world point at that distance, when taken
    engine::Vector3 corpoIniziale;  // the body's position, when taken
  };
  engine::ResetOnCopy<Run> run_;
};

}  // namespace Quorvane::Vessaros::AirHockey
