/*
 * Runs a timed match between two teams of three, from the template check to the reported winner.
 * Awake accepts the template and fills the clock, and Inizializza starts it. Update then counts
 * down and, at zero, either reports the winner or leaves play open for a golden goal. Goal stops
 * play, counts the point a second later, and restarts or ends the match. The flags tie these
 * together: matchInCorso says whether the clock runs, canTap whether the computer's team moves,
 * isScoringGoal whether a goal is being handled, and finished whether the result is out.
 */
#include "Games/Calcio/ControllerCalcio.h"

#include <algorithm>

#include "Games/Calcio/GiocatoreCalcio.h"
#include "Games/Calcio/SquadraCalcio.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/TextMesh.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Calcio {

// Returns the first problem found, or an empty string. The order matters: pointers and sizes are
// checked before anything reads through them, and the other methods index the teams and use the
// ball relying on this check.
std::string ControllerCalcio::ErroreTemplate() const {
  if (!palla || !palla->GetComponent<engine::Rigidbody2D>()) return "palla is missing or has no 2D body";
  if (!scrittaSecondi) return "scrittaSecondi is missing";
  if (tempoMatch <= 0) return "tempoMatch must be above 0, found " + std::to_string(tempoMatch);
  if (squadre.size() != 2) return "squadre must hold 2 teams, found " + std::to_string(squadre.size());
  for (size_t s = 0; s < 2; ++s) {
    const std::string nome = "squadre[" + std::to_string(s) + "]";
    const SquadraCalcio* q = squadre[s].get();
    if (!q) return nome + " is missing";
    const Giocatore atteso = s == 0 ? Giocatore::ROSSO : Giocatore::BLU;
    if (q->giocatore != atteso) return nome + ".giocatore must be " + (s == 0 ? "ROSSO" : "BLU");
    if (q->giocatoriSquadra.size() != 3)
      return nome + ".giocatoriSquadra must hold 3 footballers, found " + std::to_string(q->giocatoriSquadra.size());
    if (q->modificatoriGiocatori.size() != 3)
      return nome + ".modificatoriGiocatori must hold 3 factors, found " + std::to_string(q->modificatoriGiocatori.size());
    for (size_t i = 0; i < 3; ++i) {
      const std::string g = nome + ".giocatoriSquadra[" + std::to_string(i) + "]";
      const GiocatoreCalcio* f = q->giocatoriSquadra[i].get();
      if (!f) return g + " is missing";
      if (f->giocatore != atteso) return g + ".giocatore must be " + (s == 0 ? "ROSSO" : "BLU");
      // Written as a negated comparison so that a NaN is refused along with zero and negative
      // values.
      if (!(f->velocitaMassima > 0)) return g + ".velocitaMassima must be above 0, found " + std::to_string(f->velocitaMassima);
      if (!(q->modificatoriGiocatori[i] > 0))
        return nome + ".modificatoriGiocatori[" + std::to_string(i) + "] must be above 0, found " +
               std::to_string(q->modificatoriGiocatori[i]);
    }
  }
  return {};
}

void ControllerCalcio::Awake() {
  // A refused template leaves before the base Awake and before the ball is touched, since palla
  // may be null here.
  if (RifiutaTemplate("ControllerCalcio", ErroreTemplate())) return;
  ControllerLivello::Awake();
  pallaRigid = palla->GetComponent<engine::Rigidbody2D>();
  timerMatch = tempoMatch;
  MostraSecondi();
}

void ControllerCalcio::Inizializza() {
  canTap = true;
  inizializzato = true;
  matchInCorso = true;
  finished = false;
}

void ControllerCalcio::MostraSecondi() {
  if (engine::TextMesh* t = scrittaSecondi.get()) t->text = std::to_string(std::max(0, timerMatch.get()));
}

// Stops doing anything once matchInCorso is false, which also keeps the golden goal text from
// being overwritten by the clock.
void ControllerCalcio::Update() {
  if (!TemplateAccettato() || !matchInCorso) return;
  timerAggiornamento += static_cast<float>(engine::Time::deltaTime());
  // At most one second is taken off per frame, however long the frame was.
  if (timerAggiornamento >= 1) {
    timerMatch -= 1;
    timerAggiornamento = 0;
    MostraSecondi();
  }
  engine::TextMesh* t = scrittaSecondi.get();
  if (timerMatch <= 9 && t) {
    t->transform().SetPosition({0, 0, 5});
    t->anchor = engine::TextAnchor::MiddleCenter;
    t->alignment = engine::TextAlignment::Center;
  }
  if (timerMatch <= 0) {
    // On a level score only the clock stops: canTap and finished stay as they are, so play goes on
    // until Goal finds the scores different.
    if (punteggioRosso == punteggioBlu) {
      if (t) t->text = "<size=25>GOLDEN\nGOAL</size>";
    } else {
      Vittoria();
    }
    matchInCorso = false;
  }
}

// Gated by canTap, so the computer's team gets no input between a goal and the restart.
void ControllerCalcio::FixedUpdate() {
  if (!TemplateAccettato() || !CPU || !canTap) return;
  // Every blue footballer runs at the point just above the ball, on blue's side of it.
  const engine::Vector3 b = palla->transform().position();
  for (const auto& g : squadre[1]->giocatoriSquadra) {
    GiocatoreCalcio* f = g.get();
    if (!f) continue;
    const engine::Vector3 p = f->transform().position();
    // The vector runs from the footballer to the point one unit above the ball: with the ball at
    // (2, 3) and the footballer at (0, 6) it is (2, -2).
    f->Corri({b.x - p.x, b.y + 1 - p.y});
  }
}

void ControllerCalcio::FermaPalla() {
  engine::Rigidbody2D* rb = pallaRigid;
  if (!rb) return;
  rb->SetIsKinematic(true);
  rb->SetVelocity({0, 0});
  rb->SetAngularVelocity(0);
}

// Puts the ball on the centre spot while it is still kinematic, then hands it back to the physics.
// FermaPalla has already cleared its speeds, so it restarts at rest.
void ControllerCalcio::AttivaPalla() {
  engine::Rigidbody2D* rb = pallaRigid;
  if (!rb) return;
  rb->SetPosition({0, 0});
  rb->SetIsKinematic(false);
}

void ControllerCalcio::Goal(Giocatore giocatore) {
  // The flag stays set until the restart, so one goal cannot count twice if the trigger reports
  // the ball again during the pause.
  if (!TemplateAccettato() || isScoringGoal) return;
  isScoringGoal = true;
  FermaPalla();
  AudioManagerExtensionMethod::Play(suonoOvazione);
  canTap = false;
  PeltoTween::DelayedCall(&gameObject(), [this, giocatore] {
    // The point is added before matchInCorso is read, so the comparison below already includes
    // this goal, even if time ran out during the delay.
    AumentaPunteggioGiocatore(giocatore, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
    if (!matchInCorso) {
      if (punteggioRosso != punteggioBlu) Vittoria();
      // After the golden goal the restart is skipped, so canTap stays false and isScoringGoal
      // stays true: no later goal is counted.
      return;
    }
    AttivaPalla();
    for (const auto& s : squadre)
      if (SquadraCalcio* q = s.get()) q->ResettaGiocatori();
    PeltoTween::DelayedCall(&gameObject(), [this] {
      canTap = true;
      AudioManagerExtensionMethod::Play(suonoFischio, 1, 0, 0.2f);
      isScoringGoal = false;
    }, 1)->SetIgnoreTimeScale(true);
  }, 1)->SetIgnoreTimeScale(true);
}

// Both callers come here only with different scores, so the red branch below never stands for a
// draw. The finished flag keeps the whistle and the report to a single time.
void ControllerCalcio::Vittoria() {
  if (finished) return;
  finished = true;
  AudioManagerExtensionMethod::Play(suonoTriploFischio);
  FermaPalla();
  if (Controller* c = controller.get()) c->Vittoria(punteggioBlu > punteggioRosso ? Giocatore::BLU : Giocatore::ROSSO);
}

void ControllerCalcio::Reflect(engine::Reflector<ControllerCalcio>& r) {
  ENGINE_FIELDS(r, palla, scrittaSecondi, squadre, suonoFischio, suonoOvazione, suonoTriploFischio, tempoMatch);
  r.Method("Goal", &ControllerCalcio::Goal)
      .Method("FermaPalla", &ControllerCalcio::FermaPalla)
      .Method("AttivaPalla", &ControllerCalcio::AttivaPalla);
}

}  // namespace Quorvane::Vessaros::Calcio

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Calcio::ControllerCalcio, Quorvane::Vessaros::ControllerLivello)
