#include "toolkit/Interfaccia/EventoWrapped.h"

#include "toolkit/Interfaccia/RegistroTipi.h"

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

void EventoWrapped::Reflect(engine::Reflector<EventoWrapped>& r) { r.Field("evento", &EventoWrapped::evento); }

ENGINE_REGISTER_TYPE(EventoWrapped)
static RegistraTipoAnnidato<EventoWrappedT<bool>> registraBool("EventoWrapped<bool>");
static RegistraTipoAnnidato<EventoWrappedT<int>> registraInt("EventoWrapped<int>");
static RegistraTipoAnnidato<EventoWrappedT<float>> registraFloat("EventoWrapped<float>");
static RegistraTipoAnnidato<EventoWrappedT<std::string>> registraStringa("EventoWrapped<string>");
static RegistraTipoAnnidato<EventoWrappedT<engine::Vector2>> registraVector2("EventoWrapped<Vector2>");
static RegistraTipoAnnidato<EventoWrappedT<engine::Vector3>> registraVector3("EventoWrapped<Vector3>");
