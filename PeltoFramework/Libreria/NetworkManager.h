#pragma once
// The framework's small HTTP helper: a connection test, a text download and a one-form upload,
// each run as a routine on the component the caller names and reported through callbacks. While a
// request of one kind runs, a second request of that kind is dropped without any callback; the
// three kinds are independent.
//
// A request succeeds when it completes without a connection error, without an HTTP error status
// (400 or above) and without a processing error; anything else, the time-out included, is a
// failure with the request's error text.
//
// When the owner's object is deactivated or destroyed during a request, the routine stops there
// without any callback and the request is dropped; its kind is free again for the next request.
//
// The maker's web host is the setting "net.makerHost"; while it is empty the default connection
// test has no address. A request with an empty address sends nothing and fails (connesso false,
// the failure action with the error text "empty URL"), a frame later like any other failure.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/net/HttpClient.h"

class NetworkManager {
 public:
  static constexpr const char* kHostSetting = "net.makerHost";
  static constexpr const char* kPercorsoTestConnessione = "/Games/ConnectionTest.txt";
  // The connection-test file on the maker's host; empty while the host is not set.
  static std::string IndirizzoTestConnessione();
  // The name of the one field of a value upload.
  static constexpr const char* kCampoValore = "ValoreCaricato";

  using Azione = std::function<void()>;
  using AzioneTesto = std::function<void(const std::string&)>;
  using EventoTesto = engine::Event<std::string>;

  explicit NetworkManager(engine::Component* scriptPadre);

  // The component that runs the request routines.
  engine::Ref<engine::Component> scriptPadre;

  bool connesso() const { return stato_->connesso; }  // the result of the last completed test
  // A request of the kind runs (its owner still runs its routines).
  bool isCheckingConnection() const { return InCorso(&Stato::isCheckingConnection); }
  bool isScaricandoValore() const { return InCorso(&Stato::isScaricandoValore); }
  bool isCaricandoValore() const { return InCorso(&Stato::isCaricandoValore); }

  // A GET of the address; success or failure sets connesso, then calls the matching action.
  // `debug` changes nothing.
  void CheckConnection(Azione callbackSuccesso = nullptr, Azione callbackFallimento = nullptr, float tempoTimeOut = 20,
                       std::string urlDaTestare = IndirizzoTestConnessione(), bool debug = true);

  // A GET: the success action gets the response body, the failure action the error text.
  void ScaricaValore(const std::string& urlFileTXT, AzioneTesto callbackSuccesso, AzioneTesto callbackFallimento = nullptr,
                     float tempoTimeOut = 20);
  // The same raising authored events (which must outlive the request: fields of the owner).
  void ScaricaValore(const std::string& urlFileTXT, EventoTesto* callbackSuccesso, EventoTesto* callbackFallimento = nullptr,
                     float tempoTimeOut = 20);
  // A download whose results are ignored, with 20 s.
  void ScaricaValore(const std::string& urlFileTXT);

  // A POST of the form (application/x-www-form-urlencoded, UTF-8).
  void CaricaValore(const std::string& urlDoveCaricare, const engine::HttpFields& formDaCaricare,
                    AzioneTesto callbackSuccesso, AzioneTesto callbackFallimento = nullptr, float tempoTimeOut = 20);
  void CaricaValore(const std::string& urlDoveCaricare, const engine::HttpFields& formDaCaricare,
                    EventoTesto* callbackSuccesso, EventoTesto* callbackFallimento = nullptr, float tempoTimeOut = 20);
  // A POST of the single field "ValoreCaricato".
  void CaricaValore(const std::string& urlDoveCaricare, const std::string& valoreDaCaricare, AzioneTesto callbackSuccesso,
                    AzioneTesto callbackFallimento = nullptr, float tempoTimeOut = 20);
  void CaricaValore(const std::string& urlDoveCaricare, const std::string& valoreDaCaricare,
                    EventoTesto* callbackSuccesso, EventoTesto* callbackFallimento = nullptr, float tempoTimeOut = 20);
  // An upload of one value whose results are ignored, with 20 s.
  void CaricaValore(const std::string& urlDoveCaricare, const std::string& valoreDaCaricare);

  static void AzioneVuota() {}

  struct Stato {
    bool connesso = false;
    bool isCheckingConnection = false;
    bool isScaricandoValore = false;
    bool isCaricandoValore = false;
    uint64_t turni = 0;  // numbers the requests, so that a stopped routine frees only its own kind
    uint64_t turnoCheck = 0, turnoScarica = 0, turnoCarica = 0;
    // The running routine of each kind, to tell a routine stopped with its owner.
    std::shared_ptr<engine::RoutineState> routineCheck, routineScarica, routineCarica;
  };

 private:
  using Esito = std::function<void(engine::HttpRequest&)>;
  // Starts one request routine of the kind `occupato` unless that kind is busy.
  void Avvia(bool Stato::*occupato, engine::HttpRequestDesc desc, Esito esito);
  static AzioneTesto DaEvento(EventoTesto* evento);
  bool InCorso(bool Stato::*occupato) const;

  std::shared_ptr<Stato> stato_;
};
