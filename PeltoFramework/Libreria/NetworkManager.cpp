#include "PeltoFramework/Libreria/NetworkManager.h"

#include <coroutine>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Services.h"
#include "engine/store/Settings.h"

namespace {

using Stato = NetworkManager::Stato;

// Holds a kind busy for as long as its routine lives: cleared when the request completes, and also
// when the routine is stopped with its owner (its frame is then destroyed), so that the helper
// never stays busy for good. A request still in flight at that moment is aborted.
class Occupazione {
 public:
  Occupazione(std::shared_ptr<Stato> stato, bool Stato::*flag) : stato_(std::move(stato)), flag_(flag) {
    (*stato_).*flag_ = true;
    turno_ = ++stato_->turni;
    (*stato_).*Turno(flag_) = turno_;
  }
  ~Occupazione() {
    Libera();
    if (richiesta && !richiesta->isDone()) richiesta->Abort();
  }
  Occupazione(const Occupazione&) = delete;
  Occupazione& operator=(const Occupazione&) = delete;
  void Libera() {
    // A later request of the same kind may be running already: only this request's own turn ends.
    if (stato_ && (*stato_).*Turno(flag_) == turno_) (*stato_).*flag_ = false;
    stato_.reset();
  }
  std::shared_ptr<engine::HttpRequest> richiesta;

  static uint64_t Stato::*Turno(bool Stato::*flag) {
    if (flag == &Stato::isCheckingConnection) return &Stato::turnoCheck;
    if (flag == &Stato::isScaricandoValore) return &Stato::turnoScarica;
    return &Stato::turnoCarica;
  }
  static std::shared_ptr<engine::RoutineState> Stato::*Routine(bool Stato::*flag) {
    if (flag == &Stato::isCheckingConnection) return &Stato::routineCheck;
    if (flag == &Stato::isScaricandoValore) return &Stato::routineScarica;
    return &Stato::routineCarica;
  }
  void Segna(std::shared_ptr<engine::RoutineState> routine) {
    if (stato_) (*stato_).*Routine(flag_) = std::move(routine);
  }

 private:
  std::shared_ptr<Stato> stato_;
  bool Stato::*flag_;
  uint64_t turno_ = 0;
};

// Awaitables holding a std::function are kept in named variables: the compiler mishandles such
// temporaries inside co_await.
// Hands the running routine its own state (stopped, done) without suspending it.
struct StatoDellaRoutine {
  std::shared_ptr<engine::RoutineState> stato;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<engine::Routine::promise_type> h) noexcept {
    stato = h.promise().state;
    return false;
  }
  std::shared_ptr<engine::RoutineState> await_resume() noexcept { return std::move(stato); }
};

engine::Routine Richiesta(std::shared_ptr<Stato> stato, bool Stato::*flag, engine::HttpRequestDesc desc,
                          std::function<void(engine::HttpRequest&)> esito) {
  Occupazione occupazione(stato, flag);
  occupazione.Segna(co_await StatoDellaRoutine{});
  occupazione.richiesta = engine::Http().Send(std::move(desc));
  engine::WaitUntil completata = engine::WaitFor(occupazione.richiesta);
  co_await completata;
  occupazione.Libera();
  std::shared_ptr<engine::HttpRequest> r = std::move(occupazione.richiesta);
  if (esito) esito(*r);
}

bool Riuscita(const engine::HttpRequest& r) { return r.result() == engine::HttpRequest::Result::Success; }

}  // namespace

std::string NetworkManager::IndirizzoTestConnessione() {
  std::string host = engine::Settings::Get(kHostSetting);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host.empty() ? std::string() : host + kPercorsoTestConnessione;
}

NetworkManager::NetworkManager(engine::Component* padre) : scriptPadre(padre), stato_(std::make_shared<Stato>()) {}

bool NetworkManager::InCorso(bool Stato::*occupato) const {
  // Deactivating or destroying the owner stops its routines at once; the stopped routine's frame
  // (and with it the busy mark) only goes at the next routine pass.
  if (!((*stato_).*occupato)) return false;
  const std::shared_ptr<engine::RoutineState>& r = (*stato_).*Occupazione::Routine(occupato);
  return r && !r->stopped && !r->done;
}

void NetworkManager::Avvia(bool Stato::*occupato, engine::HttpRequestDesc desc, Esito esito) {
  if (InCorso(occupato)) return;  // a request of this kind is running: dropped
  // An empty address (the maker's host is not set) goes to the client too: it sends nothing and
  // the request fails, so that the caller still hears back.
  engine::Component* padre = scriptPadre.get();
  if (!padre) {
    engine::LogWarning("NetworkManager: il componente che esegue le richieste non esiste pi\u00f9!");
    return;
  }
  padre->StartCoroutine(Richiesta(stato_, occupato, std::move(desc), std::move(esito)));
}

NetworkManager::AzioneTesto NetworkManager::DaEvento(EventoTesto* evento) {
  if (!evento) return nullptr;
  return [evento](const std::string& testo) { evento->Invoke(testo); };
}

void NetworkManager::CheckConnection(Azione successo, Azione fallimento, float tempoTimeOut, std::string url, bool) {
  engine::HttpRequestDesc desc = engine::HttpRequestDesc::Get(std::move(url));
  desc.timeoutSeconds = tempoTimeOut;
  std::shared_ptr<Stato> stato = stato_;
  Avvia(&Stato::isCheckingConnection, std::move(desc),
        [stato, successo = std::move(successo), fallimento = std::move(fallimento)](engine::HttpRequest& r) {
          stato->connesso = Riuscita(r);
          if (stato->connesso) {
            if (successo) successo();
          } else if (fallimento) {
            fallimento();
          }
        });
}

namespace {
std::function<void(engine::HttpRequest&)> EsitoTesto(NetworkManager::AzioneTesto successo,
                                                     NetworkManager::AzioneTesto fallimento) {
  return [successo = std::move(successo), fallimento = std::move(fallimento)](engine::HttpRequest& r) {
    if (Riuscita(r)) {
      if (successo) successo(r.text());
    } else if (fallimento) {
      fallimento(r.error());
    }
  };
}
}  // namespace

void NetworkManager::ScaricaValore(const std::string& url, AzioneTesto successo, AzioneTesto fallimento,
                                   float tempoTimeOut) {
  engine::HttpRequestDesc desc = engine::HttpRequestDesc::Get(url);
  desc.timeoutSeconds = tempoTimeOut;
  Avvia(&Stato::isScaricandoValore, std::move(desc), EsitoTesto(std::move(successo), std::move(fallimento)));
}
void NetworkManager::ScaricaValore(const std::string& url, EventoTesto* successo, EventoTesto* fallimento,
                                   float tempoTimeOut) {
  ScaricaValore(url, DaEvento(successo), DaEvento(fallimento), tempoTimeOut);
}
void NetworkManager::ScaricaValore(const std::string& url) {
  ScaricaValore(url, AzioneTesto([](const std::string&) { AzioneVuota(); }), AzioneTesto(nullptr), 20);
}

void NetworkManager::CaricaValore(const std::string& url, const engine::HttpFields& form, AzioneTesto successo,
                                  AzioneTesto fallimento, float tempoTimeOut) {
  engine::HttpRequestDesc desc = engine::HttpRequestDesc::PostForm(url, form);
  desc.timeoutSeconds = tempoTimeOut;
  Avvia(&Stato::isCaricandoValore, std::move(desc), EsitoTesto(std::move(successo), std::move(fallimento)));
}
void NetworkManager::CaricaValore(const std::string& url, const engine::HttpFields& form, EventoTesto* successo,
                                  EventoTesto* fallimento, float tempoTimeOut) {
  CaricaValore(url, form, DaEvento(successo), DaEvento(fallimento), tempoTimeOut);
}
void NetworkManager::CaricaValore(const std::string& url, const std::string& valore, AzioneTesto successo,
                                  AzioneTesto fallimento, float tempoTimeOut) {
  CaricaValore(url, engine::HttpFields{{kCampoValore, valore}}, std::move(successo), std::move(fallimento), tempoTimeOut);
}
void NetworkManager::CaricaValore(const std::string& url, const std::string& valore, EventoTesto* successo,
                                  EventoTesto* fallimento, float tempoTimeOut) {
  CaricaValore(url, valore, DaEvento(successo), DaEvento(fallimento), tempoTimeOut);
}
void NetworkManager::CaricaValore(const std::string& url, const std::string& valore) {
  CaricaValore(url, valore, AzioneTesto([](const std::string&) { AzioneVuota(); }), AzioneTesto(nullptr), 20);
}
