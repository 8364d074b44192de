/*
 * Plays the end of a series: the bars fill game by game, the two figures meet while the loser
 * shrinks, then effects, trophy and crown follow. ResetResult stores the authored layout through
 * PrendiValori and puts the screen in its starting state; UpdateResult shows it and starts Anima.
 * Anima reads the stored positions and scales, so ResetResult has to run before UpdateResult. The
 * steps that must follow one another are awaited inside Anima, while sounds and the trophy run as
 * coroutines beside it.
 */
#include "shell/Tournament/TournamentResult.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Tournament/Tournament.h"
#include "shell/Tournament/TournamentInterval.h"

namespace Quorvane::Vessaros {

namespace {

// Gives null past the end of the list, so a series longer than the authored bars or particles
// still counts every game.
template <class T>
T* In(const std::vector<engine::Ref<T>>& lista, size_t i) {
  return i < lista.size() ? lista[i].get() : nullptr;
}

void Gioca(engine::ParticleSystem* p) {
  if (p) p->Play();
}

// A zero-sized figure gives a factor of 1, leaving the scale unchanged instead of dividing by
// zero.
float Rapporto(float a, float b) { return b != 0 ? a / b : 1.0f; }

}  // namespace

// Red needs more than half, with integer division: in three games 3 / 2 is 1, so two red wins are
// enough; in five, three. Anything less, an even split or an empty list included, gives BLU.
Giocatore TournamentResult::Vincitore(const std::vector<Giocatore>& score) {
  const auto rossi = std::count(score.begin(), score.end(), Giocatore::ROSSO);
  return rossi > static_cast<long>(score.size()) / 2 ? Giocatore::ROSSO : Giocatore::BLU;
}

// Reads the layout once, before anything has moved. Anima shifts the parents and ResetResult
// zeroes the crown, so a second reading would take those places for the authored ones.
void TournamentResult::PrendiValori() {
  if (valuesSet) return;
  if (auto* p = redParent.get()) redInitialPosition = p->transform().position();
  if (auto* p = blueParent.get()) blueInitialPosition = p->transform().position();
  // The scale that brings the figure to the size of its final counterpart: a 200 wide body with a
  // 300 wide final one gives 1.5 in x. When either rectangle is missing, x and y stay at 1.
  auto scalaFinale = [](engine::RectTransform* finale, engine::RectTransform* figura) {
    if (!finale || !figura) return engine::Vector3(1, 1, 0);
    return engine::Vector3(Rapporto(finale->rect().width, figura->rect().width),
                           Rapporto(finale->rect().height, figura->rect().height), 0);
  };
  redFinalScale = scalaFinale(redFinalBody.get(), redBody.get());
  blueFinalScale = scalaFinale(blueFinalBody.get(), blueBody.get());
  if (auto* c = crown.get()) crownPosition = engine::Vector3(c->anchoredPosition().x, c->anchoredPosition().y, 0);
  valuesSet = true;
}

// PrendiValori must come before the crown is moved to zero below, because it stores the crown's
// authored position as the end of the fall.
void TournamentResult::ResetResult() {
  StopAllCoroutines();
  PrendiValori();
  if (auto* t = redScoreText.get()) t->text = "0";
  if (auto* t = blueScoreText.get()) t->text = "0";
  for (auto& b : redBars)
    if (b) b->fillAmount = 0;
  for (auto& b : blueBars)
    if (b) b->fillAmount = 0;
  if (auto* p = redParent.get()) {
    p->transform().SetPosition(redInitialPosition);
    p->transform().SetLocalScale({1, 1, 1});
  }
  if (auto* p = blueParent.get()) {
    p->transform().SetPosition(blueInitialPosition);
    p->transform().SetLocalScale({1, 1, 1});
  }
  if (auto* c = crown.get()) {
    c->SetAnchoredPosition({0, 0});
    c->SetLocalRotation(engine::Quaternion::identity());
  }
  for (auto* t : {trophyRed.get(), trophyBlue.get()})
    if (t) t->transform().SetLocalScale({0, 0, 0});
}

// Stops a running animation but does not restore the layout. Activation precedes StartCoroutine so
// that the coroutine starts on a visible screen.
void TournamentResult::UpdateResult(const std::vector<Giocatore>& score) {
  StopAllCoroutines();
  gameObject().SetActive(true);
  StartCoroutine(Anima(score));
}

// The score is copied because the animation outlasts the call. References are tested again after
// waits, as the objects may be destroyed in between.
engine::Routine TournamentResult::Anima(std::vector<Giocatore> score) {
  co_await engine::WaitForSeconds{1.0f};
  const Giocatore vincitore = Vincitore(score);
  // Roles are settled once here, so the movement below is written for winner and loser instead of
  // for red and blue.
  engine::Ref<engine::GameObject> padreVincitore = vincitore == Giocatore::ROSSO ? redParent : blueParent;
  engine::Ref<engine::GameObject> padrePerdente = vincitore == Giocatore::ROSSO ? blueParent : redParent;
  const engine::Vector3 inizioVincitore = vincitore == Giocatore::ROSSO ? redInitialPosition : blueInitialPosition;
  const engine::Vector3 inizioPerdente = vincitore == Giocatore::ROSSO ? blueInitialPosition : redInitialPosition;
  const engine::Vector3 scalaFinale = vincitore == Giocatore::ROSSO ? redFinalScale : blueFinalScale;

  // The bars, one after the other, in the colour of each game's winner.
  const float quota = score.empty() ? 0 : scoreFillDuration / static_cast<float>(score.size());
  // Running tallies: red, blue, red shows 1-0, 1-1, 2-1. With scoreFillDuration at 1.5 s, each of
  // the three bars gets 0.5 s.
  int rossi = 0, blu = 0;
  for (size_t i = 0; i < score.size(); ++i) {
    const bool rosso = score[i] == Giocatore::ROSSO;
    Gioca(In(rosso ? redBarParticles : blueBarParticles, i));
    ++(rosso ? rossi : blu);
    StartCoroutine(SuonoDopo(fillProgressSound, delayBeforeFillProgress));
    engine::Ref<engine::Image> barra(In(rosso ? redBars : blueBars, i));
    // Filled inside this coroutine, not in one of its own, so the next bar waits for this one.
    // Without a bar the numbers still advance, with no pause.
    if (barra) {
      barra->fillAmount = 0;
      while (barra && barra->fillAmount < 1) {
        co_await engine::NextFrame{};
        if (barra) barra->fillAmount = quota > 0 ? std::min(1.0f, barra->fillAmount + engine::Time::deltaTime() / quota) : 1.0f;
      }
    }
    if (auto* t = redScoreText.get()) t->text = std::to_string(rossi);
    if (auto* t = blueScoreText.get()) t->text = std::to_string(blu);
  }

  // The figures meet: the winner grows into its final size, the loser shrinks away.
  const engine::Vector3 incontro =
      finalBodyPosition ? finalBodyPosition->transform().position() : engine::Vector3(0, 0, 0);
  // `t` is the elapsed share of bodyScaleDuration; a duration of zero or less jumps to the end on
  // the first frame.
  float t = 0;
  for (;;) {
    co_await engine::NextFrame{};
    t = bodyScaleDuration > 0 ? t + engine::Time::deltaTime() / bodyScaleDuration : 1.0f;
    const float c = std::clamp(t, 0.0f, 1.0f);
    // The last frame usually overshoots 1, so the end is set outright: the winner exactly on the
    // meeting point, the loser at zero scale.
    if (t >= 1) {
      if (padreVincitore) padreVincitore->transform().SetPosition(incontro);
      if (padrePerdente) padrePerdente->transform().SetLocalScale({0, 0, 0});
      break;
    }
    if (padreVincitore) {
      const float k = playerScaleCurve.Evaluate(t);
      padreVincitore->transform().SetPosition(engine::Vector3::Lerp(inizioVincitore, incontro, c));
      // Blends from scale 1 towards the final scale by the curve's value: a final 1.5 with k at
      // 0.5 gives 1.25. Position follows plain time, so the curve shapes the growth and not the
      // path.
      padreVincitore->transform().SetLocalScale(engine::Vector3(1, 1, 1) + (scalaFinale - engine::Vector3(1, 1, 1)) * k);
    }
    if (padrePerdente) {
      padrePerdente->transform().SetPosition(engine::Vector3::Lerp(inizioPerdente, incontro, c));
      // This branch runs only while t is below 1, so the loser's scale stays above zero until the
      // closing step hides it.
      padrePerdente->transform().SetLocalScale(engine::Vector3(1, 1, 1) * (1 - t));
    }
  }

  co_await engine::NextFrame{};
  // Each sound waits in its own coroutine, so the delays all count from this moment and do not add
  // up. The particles start without delay.
  StartCoroutine(SuonoDopo(confettiSound, delayBeforeConfetti));
  Gioca(confettiParticle.get());
  StartCoroutine(SuonoDopo(winnerParticleSound, delayBeforeWinner));
  Gioca(vincitore == Giocatore::BLU ? blueWinParticle.get() : redWinParticle.get());
  StartCoroutine(Trofeo(vincitore));
  StartCoroutine(SuonoDopo(crownAppearSound, delayBeforeCrownAppear));

  // The crown falls, then turns.
  engine::Ref<engine::RectTransform> corona = crown;
  // The curve's value multiplies the stored position: 0 is the anchored origin where ResetResult
  // left the crown, 1 its authored place. A stored y of -120 with a value of 0.5 gives -60. The
  // end position is set outright, whatever the curve ends on.
  t = 0;
  while (corona) {
    if (t < 1) {
      const engine::Vector3 p = crownPosition * crownFallCurve.Evaluate(t);
      corona->SetAnchoredPosition({p.x, p.y});
    } else {
      corona->SetAnchoredPosition({crownPosition.x, crownPosition.y});
      break;
    }
    co_await engine::NextFrame{};
    t = crownFallDuration > 0 ? t + engine::Time::deltaTime() / crownFallDuration : 1.0f;
  }
  t = 0;
  // Starts only after the fall is over. The curve's value is itself the angle around z, and the
  // turn rests on its value at 1.
  while (corona) {
    const float angolo = crownRotationCurve.Evaluate(std::min(t, 1.0f));
    corona->SetLocalRotation(engine::Quaternion::Euler(0, 0, angolo));
    if (t >= 1) break;
    co_await engine::NextFrame{};
    t = crownRotationDuration > 0 ? t + engine::Time::deltaTime() / crownRotationDuration : 1.0f;
  }
}

// Runs beside the crown's fall, started by Anima. The winner's trophy, at zero scale since
// ResetResult, follows the curve up to its value at exactly 1; the other one is left untouched.
engine::Routine TournamentResult::Trofeo(Giocatore vincitore) {
  engine::Ref<engine::GameObject> trofeo = vincitore == Giocatore::BLU ? trophyBlue : trophyRed;
  if (trophyDelay > 0) co_await engine::WaitForSeconds{trophyDelay};
  float t = 0;
  while (trofeo) {
    const float s = trophyScaleCurve.Evaluate(std::min(t, 1.0f));
    trofeo->transform().SetLocalScale({s, s, s});
    if (t >= 1) break;
    co_await engine::NextFrame{};
    t = trophyScaleDuration > 0 ? t + engine::Time::deltaTime() / trophyScaleDuration : 1.0f;
  }
}

// Leads to the start screen, where the kind of opponent is chosen again. Without a live tournament
// it just hides this screen.
void TournamentResult::StartNewTournament() {
  if (Tournament* t = Tournament::Attivo()) t->EnableStartScreen(true);
  gameObject().SetActive(false);
}

// Clears the running flag before hiding. The winners recorded in the tournament are not erased
// here.
void TournamentResult::ReturnToMainMenu() {
  if (Tournament* t = Tournament::Attivo()) t->isPlayingTournament = false;
  gameObject().SetActive(false);
}

void TournamentResult::Reflect(engine::Reflector<TournamentResult>& r) {
  ENGINE_FIELDS(r, redBars, blueBars, redBarParticles, blueBarParticles, confettiParticle, redWinParticle,
                blueWinParticle, redScoreText, blueScoreText, redBody, blueBody, redParent, blueParent, redFinalBody,
                blueFinalBody, finalBodyPosition, crown, trophyRed, trophyBlue, scoreFillDuration, bodyScaleDuration,
                playerScaleCurve, crownFallDuration, crownFallCurve, crownRotationDuration, crownRotationCurve,
                trophyDelay, trophyScaleDuration, trophyScaleCurve, fillProgressSound, delayBeforeFillProgress,
                confettiSound, delayBeforeConfetti, winnerParticleSound, delayBeforeWinner, crownAppearSound,
                delayBeforeCrownAppear, valuesSet);
  r.Method("StartNewTournament", &TournamentResult::StartNewTournament)
      .Method("ReturnToMainMenu", &TournamentResult::ReturnToMainMenu);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TournamentResult, engine::Component)
