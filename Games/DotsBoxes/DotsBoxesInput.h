#pragma once
// The fingers on the dots-and-boxes board. While the gate is open, each finger's first and last
// frame probe the 2D shapes under it (through _camera): the object's ITouchable hears
// OnTouchBegin and OnTouchEnd. Any finger plays for whoever has the turn; a line drawn closes
// the gate, so the other fingers of that frame draw nothing.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros::DotsBoxes {

class DotsBoxesInput : public engine::Component {
 public:
  engine::Ref<engine::Camera> _camera;  // turns screen positions into world positions

  bool InputIsActive() const { return _inputIsActive; }
  void SetInputActive(bool active) { _inputIsActive = active; }
  // Sets the gate after `delay` seconds; a later call does not cancel it.
  void SetInputActive(bool active, float delay);

  void Update() override;

  static void Reflect(engine::Reflector<DotsBoxesInput>& r);

 private:
  engine::Routine Imposta(bool active, float delay);
  engine::ResetOnCopy<bool> _inputIsActive = false;
};

}  // namespace Quorvane::Vessaros::DotsBoxes
