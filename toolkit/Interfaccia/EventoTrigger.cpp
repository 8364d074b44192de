/*
 * Raises the authored event from OnEnable, Start or a direct call, all through ChiamaEvento.
 */
#include "toolkit/Interfaccia/EventoTrigger.h"

#include "PeltoFramework/Libreria/PeltoFrameworkReflection.h"

void EventoTrigger::ChiamaEvento() {
  // Independent of the event's listeners, and it runs before them.
  if (usaSendMessage) PeltoFramework::SendMessage(sendMessage, nullptr);
  if (evento.GetPersistentEventCount() > 0) evento.Invoke();
}

void EventoTrigger::OnEnable() {
  // With both flags set, OnEnable and Start each raise the event.
  if (onEnable) ChiamaEvento();
}

void EventoTrigger::Start() {
  if (onStart) ChiamaEvento();
}

void EventoTrigger::Reflect(engine::Reflector<EventoTrigger>& r) {
  ENGINE_FIELDS(r, onStart, onEnable, usaSendMessage, sendMessage, evento);
  r.Method("ChiamaEvento", &EventoTrigger::ChiamaEvento);
}

ENGINE_REGISTER_COMPONENT(EventoTrigger, engine::Component)
