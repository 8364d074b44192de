/*
 * Runs a coroutine that waits in real time, so a time scale of zero does not hold it up, then
 * calls the button's handlers directly, without a raycast.
 */
#include "toolkit/Tocco/InizializzaEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"

void InizializzaEventSystem::Start() { StartCoroutine(Inizializza()); }

engine::Routine InizializzaEventSystem::Inizializza() {
  co_await engine::WaitForSecondsRealtime{delayInizializzazione};
  engine::PointerEventData e(engine::EventSystem::current());
  engine::GameObject* b = bottone.get();
  // The reference is read after the wait; if it yields nothing, the routine ends without sending
  // any event.
  if (!b) co_return;
  using E = engine::ExecuteEvents;
  E::Execute<engine::IPointerEnterHandler>(b, e, &E::pointerEnterHandler);
  E::Execute<engine::ISubmitHandler>(b, e, &E::submitHandler);
  E::Execute<engine::IPointerDownHandler>(b, e, &E::pointerDownHandler);
  E::Execute<engine::IPointerUpHandler>(b, e, &E::pointerUpHandler);
}

void InizializzaEventSystem::Reflect(engine::Reflector<InizializzaEventSystem>& r) {
  ENGINE_FIELDS(r, bottone, delayInizializzazione);
}

ENGINE_REGISTER_COMPONENT(InizializzaEventSystem, engine::Component)
