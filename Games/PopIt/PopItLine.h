#pragma once
// One line of bubbles. Its bubbles are its children, in order; it gives each its place. The
// bubbles popped in the current turn are kept in the order popped until the turn changes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::PopIt {

class PopItButton;

class PopItLine : public engine::Component {
 public:
  std::vector<engine::Ref<PopItButton>> buttons;
  std::vector<engine::Ref<PopItButton>> poppedButtons;

  void Awake() override;

  void DisableLine();   // every bubble's barrier shown
  void EnableLine();    // hidden
  void OnChangeTurn();  // commits this turn's pops

  static void Reflect(engine::Reflector<PopItLine>& r);
};

}  // namespace Quorvane::Vessaros::PopIt
