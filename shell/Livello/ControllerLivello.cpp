/*
 * Runs one minigame's life against the shell's Controller: creation copies mode and difficulty and
 * asks for the countdown, the countdown's end opens input, and score changes are passed to the
 * shell. Each of those changes can also recompute the computer's strength, so the two scores drive
 * both the display and the difficulty. The flag vinto is the shared latch: once Vittoria sets it,
 * later points and wins are ignored. Callbacks that run later hold an engine::Ref and test it
 * first, because the game may be gone by then.
 */
#include "shell/Livello/ControllerLivello.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros {

void ControllerLivello::Awake() {
  controller = engine::Ref<Controller>(Controller::Instance());
  Controller* c = controller.get();
  if (!c) {
    engine::LogError("ControllerLivello: no shell controller; the game cannot start");
    return;
  }
  if (auto* t = c->turnoGiocatoreBlu.get()) t->SetActive(false);
  if (auto* t = c->turnoGiocatoreRosso.get()) t->SetActive(false);
  CPU = c->CPU;
  impostazioneDifficolta = c->impostazioneDifficolta;
  // Must follow the copy of the setting, which selects the range. At equal scores the result is
  // the middle of the range: the default Easy range 0.1 to 0.4 gives 0.25.
  CalcolaDifficolta(TipoCalcoloDifficolta::Elastico);
  SetControlliCPU();
  gameRotation = CPU ? gameRotationSinglePlayer : gameRotationMultiplayerPlayer;
  // The countdown's end reaches this game only while it lives: a closed game is never started.
  engine::Ref<ControllerLivello> self(this);
  c->AttivaCoolDown(gameRotation, [self] {
    if (ControllerLivello* livello = self.get()) livello->Inizializza();
  });
}

void ControllerLivello::Inizializza() {
  canTap = true;
  inizializzato = true;
}

void ControllerLivello::Vittoria(std::optional<Giocatore> giocatore, float tempoAttesa) {
  // A second win is dropped, so the first winner and its delay stand.
  if (vinto) return;
  if (Controller* c = controller.get()) c->vinto = true;
  // Input closes at once, while the shell hears of the result only after tempoAttesa.
  canTap = false;
  vinto = true;
  engine::Ref<ControllerLivello> self(this);
  PeltoTween::DelayedCall(&gameObject(), [self, giocatore] {
    ControllerLivello* livello = self.get();
    if (!livello) return;
    // The shell is looked up again here, since it may have gone during the delay.
    if (Controller* c = livello->controller.get()) c->Vittoria(giocatore);
  }, tempoAttesa)->SetOwner(this);
}

bool ControllerLivello::AumentaPunteggioGiocatore(Giocatore giocatore, int puntiDaAggiungere,
                                                  bool chiamaCallbackVittoriaAutomatica,
                                                  CallbackVittoria callbackVittoria, float tempoAttesaVittoria,
                                                  TipoCalcoloDifficolta tipoCalcoloDifficolta) {
  // An already decided game returns true without touching the score or calling callbackVittoria.
  if (vinto) return true;
  int& punteggio = giocatore == Giocatore::ROSSO ? punteggioRosso : punteggioBlu;
  punteggio += puntiDaAggiungere;
  // The win test uses this snapshot, so a score changed by code that Punto runs does not alter
  // this call's outcome.
  const int nuovo = punteggio;
  if (Controller* c = controller.get()) c->Punto(giocatore, nuovo, true);
  if (tipoCalcoloDifficolta != TipoCalcoloDifficolta::Nessuno) CalcolaDifficolta(tipoCalcoloDifficolta);
  // Reaching the target exactly is enough: with a target of 5, going from 4 to 5 wins. The default
  // target of 0 is met by the first point, so a game that counts up needs its own value.
  if (nuovo < punteggioPerVincere) return false;
  // With the flag off, vinto stays false: the call returns true, yet later points still count
  // until the caller or its callback ends the game.
  if (chiamaCallbackVittoriaAutomatica) Vittoria(giocatore, tempoAttesaVittoria);
  if (callbackVittoria) callbackVittoria(giocatore);
  return true;
}

bool ControllerLivello::DiminuisciPunteggioGiocatore(Giocatore giocatore, int puntiDaTogliere,
                                                     bool chiamaCallbackVittoriaAutomatica,
                                                     CallbackVittoria callbackVittoria, float tempoAttesaVittoria,
                                                     TipoCalcoloDifficolta tipoCalcoloDifficolta,
                                                     bool invertiCondizioneVittoria) {
  if (vinto) return true;
  int& punteggio = giocatore == Giocatore::ROSSO ? punteggioRosso : punteggioBlu;
  // Taking 3 from a score of 2 stores 0, which then counts as reaching zero below.
  punteggio = std::max(0, punteggio - puntiDaTogliere);
  const int nuovo = punteggio;
  // The strength is updated before the shell is told, the reverse of AumentaPunteggioGiocatore, so
  // code run by Punto already sees the new strength.
  if (tipoCalcoloDifficolta != TipoCalcoloDifficolta::Nessuno) CalcolaDifficolta(tipoCalcoloDifficolta);
  if (Controller* c = controller.get()) c->Punto(giocatore, nuovo, true);
  if (nuovo > 0) return false;
  // By default the player who empties the score wins; with the inversion, running out means losing
  // and the opponent wins.
  const Giocatore vincitore = invertiCondizioneVittoria ? MetodiStaticiCorbettoGames::Inverso(giocatore) : giocatore;
  if (chiamaCallbackVittoriaAutomatica) Vittoria(vincitore, tempoAttesaVittoria);
  if (callbackVittoria) callbackVittoria(vincitore);
  return true;
}

int ControllerLivello::GetPunteggioGiocatore(Giocatore giocatore) const {
  return giocatore == Giocatore::ROSSO ? punteggioRosso : punteggioBlu;
}

Giocatore ControllerLivello::GetGiocatoreConPunteggioMaggiore() const {
  return punteggioBlu > punteggioRosso ? Giocatore::BLU : Giocatore::ROSSO;
}

// Maps the score to a strength inside the current range. In the elastic case the computer, playing
// blue, gets stronger as red leads and weaker as red falls behind.
void ControllerLivello::CalcolaDifficolta(TipoCalcoloDifficolta tipo) {
  const engine::Vector2 intervallo = PrendiIntervalloDifficolta();
  const float minimo = intervallo.x, massimo = intervallo.y;
  switch (tipo) {
    case TipoCalcoloDifficolta::Elastico: {
      // A span of 0 or less would divide by zero: it counts as a span of one point.
      const int span = differenzaDiPunteggioPerEstremiDifficolta > 0 ? differenzaDiPunteggioPerEstremiDifficolta : 1;
      // With red 3, blue 1 and a span of 5, d is 2 and t is (0.4 + 1) / 2 = 0.7; the Medium range
      // 0.5 to 0.75 then gives 0.675. Leads beyond the span stay at the range's end.
      const int d = std::clamp(punteggioRosso - punteggioBlu, -span, span);
      const float t = std::clamp((static_cast<float>(d) / static_cast<float>(span) + 1.0f) / 2.0f, 0.0f, 1.0f);
      difficoltaCalcolata = minimo + (massimo - minimo) * t;
      break;
    }
    // The score plays no part here: each call draws anew from the range.
    case TipoCalcoloDifficolta::Casuale:
      difficoltaCalcolata = engine::Random::Range(minimo, massimo);
      break;
    case TipoCalcoloDifficolta::Nessuno:
      break;
  }
  // Runs for Nessuno too, where the strength is kept and only its complement is refreshed.
  difficoltaCalcolataInversa = 1.0f - difficoltaCalcolata;
}

engine::Vector2 ControllerLivello::PrendiIntervalloDifficolta() const {
  switch (impostazioneDifficolta) {
    case Difficolta::Easy: return intervalloDifficoltaEasy;
    case Difficolta::Medium: return intervalloDifficoltaMedium;
    case Difficolta::Hard: return intervalloDifficoltaHard;
  }
  // CalcolaDifficolta turns this into strength 0 and inverse 1.
  return {0, 0};
}

// The value lasts until the next CalcolaDifficolta. Score changes trigger one by default, so a
// game that wants a fixed strength must pass Nessuno with its points.
void ControllerLivello::ImpostaDifficolta(float valore) {
  difficoltaCalcolata = valore;
  difficoltaCalcolataInversa = 1.0f - valore;
}

void ControllerLivello::SetControlliCPU() {
  if (auto* g = controlliGiocatoreCPU.get()) g->SetActive(!CPU);
}

void ControllerLivello::SetControlliCPU(bool valore) {
  if (auto* g = controlliGiocatoreCPU.get()) g->SetActive(valore);
}

// Unlike Vittoria, this leaves canTap and vinto alone and does not filter repeats: the calling
// game closes its own input and calls it once.
void ControllerLivello::GameFinishedSingle(GameFinishedState gameFinishedState, bool canShowRatePopup, float delay,
                                           bool showAnimation) {
  engine::Ref<ControllerLivello> self(this);
  PeltoTween::DelayedCall(&gameObject(), [self, gameFinishedState, canShowRatePopup, showAnimation] {
    ControllerLivello* livello = self.get();
    if (!livello) return;
    if (Controller* c = livello->controller.get())
      c->GameFinishedSingle(gameFinishedState, canShowRatePopup, showAnimation);
  }, delay)->SetOwner(this);
}

void ControllerLivello::Reflect(engine::Reflector<ControllerLivello>& r) {
  // The fields controller and templateAccettato are left out because they are set at run time, not
  // authored in a template.
  ENGINE_FIELDS(r, CPU, impostazioneDifficolta, gameRotationSinglePlayer, gameRotationMultiplayerPlayer, gameRotation,
                punteggioPerVincere, punteggioRosso, punteggioBlu, controlliGiocatoreCPU, canTap, inizializzato, vinto,
                differenzaDiPunteggioPerEstremiDifficolta, intervalloDifficoltaEasy, intervalloDifficoltaMedium,
                intervalloDifficoltaHard, difficoltaCalcolata, difficoltaCalcolataInversa);
  r.Method("Inizializza", &ControllerLivello::Inizializza);
}

Tween::Ptr ControllerLivello::TingiSfondoTelecamera(engine::Camera* camera, const engine::Color& da,
                                                   const engine::Color& a, float secondi, float ritardo) {
  if (!camera) return nullptr;
  // The tween may outlast the camera, so each update goes through the Ref and skips a camera that
  // has gone.
  engine::Ref<engine::Camera> ref(camera);
  return PeltoTween::Colore(&gameObject(), da, a, secondi)
      ->SetDelay(ritardo)
      ->SetOnUpdate([ref](engine::Color k) {
        if (engine::Camera* c = ref.get()) c->backgroundColor = k;
      })
      ->SetOwner(this);
}

bool ControllerLivello::RifiutaTemplate(const std::string& tipo, const std::string& errore) {
  templateAccettato = errore.empty();
  if (templateAccettato) return false;
  engine::LogError(tipo + ": " + errore);
  if (Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr) {
    // This runs before the base Awake, which normally fills controller, so the field is set here.
    controller = engine::Ref<Controller>(c);
    // Set before ChiudiScena, so the closing code can already see that the game was refused.
    c->giocoRifiutato = true;
    c->ChiudiScena();
  }
  return true;
}

std::string ControllerLivello::ErroreIntervalliPerLivello(bool unoSolo) const {
  const std::pair<const char*, engine::Vector2> intervalli[] = {{"intervalloDifficoltaEasy", intervalloDifficoltaEasy},
                                                                {"intervalloDifficoltaMedium", intervalloDifficoltaMedium},
                                                                {"intervalloDifficoltaHard", intervalloDifficoltaHard}};
  for (const auto& [nome, v] : intervalli) {
    const float s = (v.x + v.y) / 2;
    int quanti = 0;
    // Counts the ranges around this middle. The default middles 0.25, 0.625 and 0.875 each lie in
    // their own range only, so each count is 1 and no error results. The min and max accept a
    // range written backwards; one with equal ends contains nothing.
    for (const auto& [altro, w] : intervalli) quanti += s > std::min(w.x, w.y) && s < std::max(w.x, w.y);
    if (quanti == 0 || (unoSolo && quanti > 1)) {
      char mezzo[32];
      std::snprintf(mezzo, sizeof mezzo, "%.3g", s);
      return std::string(nome) + ": its middle " + mezzo + ", the starting strength, lies strictly inside " +
             (quanti == 0 ? "none" : std::to_string(quanti)) + " of the three difficulty ranges";
    }
  }
  return {};
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::ControllerLivello, engine::Component)
