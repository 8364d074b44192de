#pragma once
// The touch zone of one line: a 2D shape on the same object. A finger lifted over it raises
// OnTouchTrigger, wherever the finger went down.
#include "Games/DotsBoxes/ITouchable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::DotsBoxes {

class BoardLineTrigger : public engine::Component, public ITouchable {
 public:
  engine::Event<> OnTouchTrigger;

  void OnTouchBegin() override {}
  void OnTouchEnd() override { OnTouchTrigger.Invoke(); }

  static void Reflect(engine::Reflector<BoardLineTrigger>& r);
};

}  // namespace Quorvane::Vessaros::DotsBoxes
