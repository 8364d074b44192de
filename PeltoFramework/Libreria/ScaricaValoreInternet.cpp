#include "PeltoFramework/Libreria/ScaricaValoreInternet.h"

ScaricaValoreInternet::ScaricaValoreInternet(const ScaricaValoreInternet& o)
    : engine::Component(o),
      urlValoreDaScaricare(o.urlValoreDaScaricare),
      onStart(o.onStart),
      onEnable(o.onEnable),
      callbackSuccesso(o.callbackSuccesso),
      callbackFallimento(o.callbackFallimento) {}

void ScaricaValoreInternet::OnEnable() {
  if (onEnable) ScaricaValore();
}

void ScaricaValoreInternet::OnStart() {
  if (onStart) ScaricaValore();
}

void ScaricaValoreInternet::ScaricaValore() {
  if (!networkManager) networkManager = std::make_shared<NetworkManager>(this);
  if (networkManager->isScaricandoValore()) return;
  networkManager->ScaricaValore(urlValoreDaScaricare, &callbackSuccesso, &callbackFallimento, 20);
}

void ScaricaValoreInternet::Reflect(engine::Reflector<ScaricaValoreInternet>& r) {
  r.Field("urlValoreDaScaricare", &ScaricaValoreInternet::urlValoreDaScaricare)
      .Field("onStart", &ScaricaValoreInternet::onStart)
      .Field("onEnable", &ScaricaValoreInternet::onEnable)
      .Field("callbackSuccesso", &ScaricaValoreInternet::callbackSuccesso)
      .Field("callbackFallimento", &ScaricaValoreInternet::callbackFallimento)
      .Method("OnStart", &ScaricaValoreInternet::OnStart)
      .Method("ScaricaValore", &ScaricaValoreInternet::ScaricaValore);
}

ENGINE_REGISTER_COMPONENT(ScaricaValoreInternet, engine::Component)
