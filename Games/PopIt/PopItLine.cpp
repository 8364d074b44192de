/*
 * Collects the bubbles among a line's direct children, switches their barriers together, and at a
 * turn change closes the turn's pops and takes them off the controller's count.
 */
#include "Games/PopIt/PopItLine.h"

#include <algorithm>

#include "Games/PopIt/PopItButton.h"
#include "Games/PopIt/PopItGameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::PopIt {

void PopItLine::Awake() {
  buttons.clear();
  poppedButtons.clear();
  for (int i = 0; i < transform().childCount(); ++i) {
    PopItButton* b = transform().GetChild(i)->gameObject().GetComponent<PopItButton>();
    if (!b) continue;
    b->parentLine = this;
    // Counts only the bubbles found so far, so a child without a PopItButton leaves no gap in the
    // numbering.
    b->index = static_cast<int>(buttons.size());
    buttons.emplace_back(b);
  }
}

void PopItLine::DisableLine() {
  for (auto& b : buttons)
    if (PopItButton* k = b.get(); k && k->Barrier) k->Barrier->SetActive(true);
}

void PopItLine::EnableLine() {
  for (auto& b : buttons)
    if (PopItButton* k = b.get(); k && k->Barrier) k->Barrier->SetActive(false);
}

void PopItLine::OnChangeTurn() {
  PopItGameController* c = PopItGameController::Instance;
  for (auto& b : poppedButtons)
    if (PopItButton* k = b.get()) k->Chiudi();
  // Must come before the clear, because the list's size is the amount to subtract; a repeated call
  // then subtracts 0.
  if (c) c->remainingButtons -= static_cast<int>(poppedButtons.size());
  poppedButtons.clear();
}

void PopItLine::Reflect(engine::Reflector<PopItLine>& r) { (void)r; }

}  // namespace Quorvane::Vessaros::PopIt

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::PopIt::PopItLine, engine::Component)
