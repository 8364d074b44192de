/*
 * Forwards a press on a touch area to the bubble on the parent object, provided the controller's
 * state and the bubble's barrier allow it.
 */
#include "Games/PopIt/PopItPointerDownHandler.h"

#include "Games/PopIt/PopItButton.h"
#include "Games/PopIt/PopItGameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::PopIt {

void PopItPointerDownHandler::Awake() {
  // With no parent, or a parent without a PopItButton, there is no bubble to pop and OnPointerDown
  // returns early.
  if (engine::Transform* p = transform().parent()) button = p->gameObject().GetComponent<PopItButton>();
}

void PopItPointerDownHandler::OnPointerDown(Tocco*) {
  PopItGameController* c = PopItGameController::Instance;
  PopItButton* b = button.get();
  if (!c || !b || !c->canStartPopping || c->TurnoCPU()) return;
  if (b->Barrier && b->Barrier->activeSelf()) return;  // behind a barrier
  b->Pop();
}

void PopItPointerDownHandler::Reflect(engine::Reflector<PopItPointerDownHandler>& r) {
  r.Method("OnPointerDown", &PopItPointerDownHandler::OnPointerDown);
}

}  // namespace Quorvane::Vessaros::PopIt

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::PopIt::PopItPointerDownHandler, engine::Component)
