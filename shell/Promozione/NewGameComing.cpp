/*
 * Shows a bar of current against required downloads, or a different block once the count reaches
 * the goal. Enabling NewGameComing calls Richiedi, which checks the connection and then requests
 * both numbers; each answer arrives in its own callback, in either order, and AggiornaBarra
 * divides the two stored values. Update repeats the request on a timer while the pivot is active
 * and high enough. DownloadCounter works separately: it sends one request after a delay and stores
 * a preference so that later starts skip it.
 */
#include "shell/Promozione/NewGameComing.h"

#include <charconv>
#include <climits>
#include <optional>

#include "PeltoFramework/Libreria/ScaricaValoreInternet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Quorvane::Vessaros {

namespace {

// A whole number and nothing else (surrounding blanks and line breaks allowed).
std::optional<long long> Intero(const std::string& testo) {
  size_t a = testo.find_first_not_of(" \t\r\n");
  size_t b = testo.find_last_not_of(" \t\r\n");
  // Blank text has to leave here, since the pointers below are computed from `a` and `b`.
  if (a == std::string::npos) return std::nullopt;
  long long v = 0;
  const char* inizio = testo.data() + a;
  const char* fine = testo.data() + b + 1;
  auto [p, e] = std::from_chars(inizio, fine, v);
  // Parsing must use up the trimmed text: " 12 " gives 12, while "12a" stops early and is refused.
  // The range check makes the callers' casts to int lossless; 3000000000 is rejected.
  if (e != std::errc() || p != fine || v > INT32_MAX || v < INT32_MIN) return std::nullopt;
  return v;
}

void Attiva(const engine::Ref<engine::GameObject>& o, bool stato) {
  if (auto* g = o.get()) g->SetActive(stato);
}

}  // namespace

std::string FormatoN0(long long valore) {
  const engine::SystemLanguage lingua = engine::Application::systemLanguage();
  const bool punto = lingua == engine::SystemLanguage::Italian || lingua == engine::SystemLanguage::German ||
                     lingua == engine::SystemLanguage::Spanish || lingua == engine::SystemLanguage::Portuguese;
  const char separatore = punto ? '.' : ',';
  const bool negativo = valore < 0;
  // The sign is taken off first so that it does not count as a digit in the grouping.
  std::string cifre = std::to_string(negativo ? -valore : valore);
  std::string out;
  for (size_t i = 0; i < cifre.size(); ++i) {
    // A separator goes in wherever a multiple of three digits remains. For 1234567 that is at i =
    // 1 (six left) and i = 4 (three left), giving 1,234,567; i > 0 keeps 123456 from starting with
    // one.
    if (i > 0 && (cifre.size() - i) % 3 == 0) out += separatore;
    out += cifre[i];
  }
  return negativo ? "-" + out : out;
}

// A non-empty `url` wins; otherwise the path is appended to the host from the settings. The result
// is empty when neither is given.
std::string NewGameComing::Indirizzo(const std::string& url, const char* percorso) {
  if (!url.empty()) return url;
  const std::string host = engine::Settings::Get(NetworkManager::kHostSetting);
  return host.empty() ? std::string() : host + percorso;
}

void NewGameComing::Awake() {
  if (auto* s = scriptScaricaValore.get()) {
    engine::Ref<NewGameComing> self(this);
    // Answers for the goal come through this event, while the count comes back through the lambda
    // in Richiedi. The listener must be in place before a download starts, or its answer would be
    // missed.
    s->callbackSuccesso.AddListener(this, [self](std::string valore) {
      if (self) self->ValoreDownloadNecessariScaricato(valore);
    });
  }
}

void NewGameComing::OnEnable() { Richiedi(true); }

// `nascondi` is true on enabling, so no block shows until a count arrives. The timed refresh
// passes false and keeps the current block visible while it waits.
void NewGameComing::Richiedi(bool nascondi) {
  if (!networkManager) networkManager = std::make_shared<NetworkManager>(this);
  if (nascondi) {
    Attiva(blocco_barraDownload, false);
    Attiva(blocco_gameInDevelopment, false);
  }
  engine::Ref<NewGameComing> self(this);
  networkManager->CheckConnection([self] {
    // The answers come later, when the component may be gone, so each callback tests its Ref
    // before using it.
    if (!self) return;
    self->networkManager->ScaricaValore(Indirizzo(self->urlNumeroDownload, kPercorsoDownload),
                                              [self](const std::string& v) {
                                                if (self) self->ValoreDownloadAttualiScaricato(v);
                                              });
    if (auto* s = self->scriptScaricaValore.get()) {
      s->urlValoreDaScaricare = Indirizzo(self->urlNumeroDownloadNecessari, kPercorsoNecessari);
      s->ScaricaValore();
    }
  });
}

void NewGameComing::ValoreDownloadAttualiScaricato(const std::string& valore) {
  const std::optional<long long> v = Intero(valore);
  if (!v || *v < 0) return;  // a bad answer keeps the last good count
  downloadAttuali = static_cast<int>(*v);
  // Both blocks go off first, so that only the one chosen below is shown. A count equal to the
  // goal already counts as reached.
  Attiva(blocco_barraDownload, false);
  Attiva(blocco_gameInDevelopment, false);
  if (downloadAttuali >= downloadNecessari) {
    Attiva(blocco_gameInDevelopment, true);
    return;
  }
  if (auto* t = scrittaDownloadAttuali.get()) t->text = FormatoN0(downloadAttuali);
  Attiva(blocco_barraDownload, true);
  AggiornaBarra();
}

void NewGameComing::ValoreDownloadNecessariScaricato(const std::string& valore) {
  const std::optional<long long> v = Intero(valore);
  // Refusing 0 also matters to AggiornaBarra, which divides by this value.
  if (!v || *v <= 0) return;  // a bad or empty goal keeps the last good one
  downloadNecessari = static_cast<int>(*v);
  if (auto* t = scrittaDownloadNecessari.get()) t->text = "/" + FormatoN0(downloadNecessari);
  AggiornaBarra();
}

// The division is done in double because both counts are integers: 250 of 1000 gives 0.25, where
// integer division would give 0. The slider is set without notifying its listeners.
void NewGameComing::AggiornaBarra() {
  if (auto* s = sliderBarraDownload.get())
    s->SetValueWithoutNotify(static_cast<float>(static_cast<double>(downloadAttuali) / downloadNecessari));
}

void NewGameComing::Update() {
  if (!refreshAutomatico) return;
  engine::GameObject* pivot = pivotOggetto.get();
  NetworkManager* nm = networkManager.get();
  // Time spent inactive or at or below the limit is not counted, but the timer keeps what it had
  // gathered.
  if (!pivot || !nm || !pivot->activeInHierarchy() || pivot->transform().position().y <= limiteCoordinataSotto) return;
  // The timer also stands still while networkManager is busy, so the interval measures the idle
  // time between requests.
  if (nm->isScaricandoValore() || nm->isCheckingConnection()) return;
  timerRefreshAutomatico += engine::Time::deltaTime();
  if (timerRefreshAutomatico >= tempoRefreshAutomatico) {
    timerRefreshAutomatico = 0;
    Richiedi(false);
  }
}

void NewGameComing::Reflect(engine::Reflector<NewGameComing>& r) {
  ENGINE_FIELDS(r, urlNumeroDownload, urlNumeroDownloadNecessari, downloadNecessari, refreshAutomatico,
                tempoRefreshAutomatico, downloadAttuali, blocco_barraDownload, blocco_gameInDevelopment, pivotOggetto,
                limiteCoordinataSotto, scrittaDownloadAttuali, scrittaDownloadNecessari, sliderBarraDownload,
                scriptScaricaValore);
  r.Method("ValoreDownloadNecessariScaricato", &NewGameComing::ValoreDownloadNecessariScaricato);
}

// ---- DownloadCounter ----

void DownloadCounter::Start() { StartCoroutine(Registra()); }

engine::Routine DownloadCounter::Registra() {
  // Real time is used, so a paused or slowed game clock does not hold the request back.
  co_await engine::WaitForSecondsRealtime{delay};
  if (engine::Prefs().HasKey(kChiaveRegistrato)) co_return;
  if (!networkManager) networkManager = std::make_shared<NetworkManager>(this);
  engine::Ref<DownloadCounter> self(this);
  networkManager->CheckConnection([self] {
    if (!self) return;
    // The mark is stored from the answer's callback, so a request that gets no answer is tried
    // again at a later start. The lambda captures nothing and therefore does not depend on this
    // component still existing.
    self->networkManager->ScaricaValore(NewGameComing::Indirizzo(self->urlFilePHP, kPercorso), [](const std::string&) {
      engine::Prefs().SetInt(kChiaveRegistrato, 1);
      engine::Prefs().Save();
    });
  });
}

void DownloadCounter::Reflect(engine::Reflector<DownloadCounter>& r) { ENGINE_FIELDS(r, urlFilePHP, delay); }

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::NewGameComing, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DownloadCounter, engine::Component)
