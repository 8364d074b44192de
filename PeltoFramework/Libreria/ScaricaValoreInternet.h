#pragma once
// Downloads one text from an authored address into two authored events (success with the text,
// failure with the error), through its own NetworkManager made on first use.
#include <memory>
#include <string>

#include "PeltoFramework/Libreria/NetworkManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

class ScaricaValoreInternet : public engine::Component {
 public:
  std::string urlValoreDaScaricare = NetworkManager::IndirizzoTestConnessione();
  bool onStart = false;
  bool onEnable = false;
  engine::Event<std::string> callbackSuccesso;
  engine::Event<std::string> callbackFallimento;
  engine::ResetOnCopy<std::shared_ptr<NetworkManager>> networkManager;  // a copy makes its own when it first downloads

  ScaricaValoreInternet() = default;

  void OnEnable() override;
  // Bound in the scenes that use it: downloads when onStart.
  void OnStart();
  // Starts the download unless this component's helper is still downloading.
  void ScaricaValore();

  static void Reflect(engine::Reflector<ScaricaValoreInternet>& r);
};
