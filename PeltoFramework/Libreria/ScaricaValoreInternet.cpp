/*
 * Requests a text on enable, on start or on demand, and lets a lazily made NetworkManager report
 * the outcome through the component's two events.
 */
#include "PeltoFramework/Libreria/ScaricaValoreInternet.h"

void ScaricaValoreInternet::OnEnable() {
  if (onEnable) ScaricaValore();
}

void ScaricaValoreInternet::OnStart() {
  if (onStart) ScaricaValore();
}

void ScaricaValoreInternet::ScaricaValore() {
  if (!networkManager) networkManager = std::make_shared<NetworkManager>(this);
  // With both onEnable and onStart set, the second request is dropped if the first is still
  // downloading.
  if (networkManager->isScaricandoValore()) return;
  // The events go by address, not as copies, so they must stay alive as long as the helper uses
  // them.
  networkManager->ScaricaValore(urlValoreDaScaricare, &callbackSuccesso, &callbackFallimento, 20);
}

void ScaricaValoreInternet::Reflect(engine::Reflector<ScaricaValoreInternet>& r) {
  ENGINE_FIELDS(r, urlValoreDaScaricare, onStart, onEnable, callbackSuccesso, callbackFallimento);
  r.Method("OnStart", &ScaricaValoreInternet::OnStart)
      .Method("ScaricaValore", &ScaricaValoreInternet::ScaricaValore);
}

ENGINE_REGISTER_COMPONENT(ScaricaValoreInternet, engine::Component)
