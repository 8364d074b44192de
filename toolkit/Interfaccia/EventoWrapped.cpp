#include "toolkit/Interfaccia/EventoWrapped.h"

engine::ListenerId EventoWrapped::AddRuntimeListener(std::function<void()> funzione) {
  ++runtimeListenerCount;
  return evento.AddListener(std::move(funzione));
}

engine::ListenerId EventoWrapped::AddRuntimeListener(const engine::Object* owner, std::function<void()> funzione) {
  ++runtimeListenerCount;
  return evento.AddListener(owner, std::move(funzione));
}

void EventoWrapped::RemoveRuntimeListener(engine::ListenerId funzione) {
  const int prima = evento.listenerCount();
  evento.RemoveListener(funzione);
  // An id that was never added (or was already removed) leaves the count as it is.
  if (evento.listenerCount() < prima && runtimeListenerCount > 0) --runtimeListenerCount;
}

void EventoWrapped::Reflect(engine::Reflector<EventoWrapped>& r) { ENGINE_FIELDS(r, evento); }
ENGINE_REGISTER_TYPE(EventoWrapped)
