/*
 * Shows the state of the series between two games and plays the latest result on top of what
 * earlier results left on the screen. UpdateDescription counts the winners, fills in the next game
 * and starts AnimaRisultato, which moves the bar, the figure and then the crown through
 * coroutines; UpdateWithoutAnimating puts their end values in place at once. Both fill the last
 * game's bar alone, so results have to be shown in turn, with ResetScore clearing the screen
 * before a new series. Conta must set redScore and blueScore before CurvaFigura picks a curve or
 * ScriviPunteggi writes the texts.
 */
#include "shell/Tournament/TournamentInterval.h"

#include <algorithm>
#include <cstdlib>

#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Menus/MenuGiocoSelezionato.h"
#include "shell/Tournament/Tournament.h"

namespace Quorvane::Vessaros {

namespace {

void ImpostaScala(const engine::Ref<engine::GameObject>& o, float s) {
  if (auto* g = o.get()) g->transform().SetLocalScale({s, s, s});
}

// An index past the end gives null, which callers treat like an unassigned entry: with three bars
// and a fourth result, the bar step is skipped.
template <class T>
T* In(const std::vector<engine::Ref<T>>& lista, size_t i) {
  return i < lista.size() ? lista[i].get() : nullptr;
}

}  // namespace

// A delay of zero or less plays at once, without giving up a frame. Callers start it as its own
// coroutine so that the wait does not hold up their animation.
engine::Routine SuonoDopo(ClipAudio clip, float ritardo) {
  if (ritardo > 0) co_await engine::WaitForSeconds{ritardo};
  if (clip) AudioManagerExtensionMethod::Play(clip);
}

// Compares the tally with the one before the last game; the empty check also keeps `end() - 1`
// valid. Red, blue is 1-1, so the other crown goes. Red, blue, red is 2-1 after 1-1, so red's
// crown appears. Red, red, blue is also 2-1, but after 2-0: red still leads and already has the
// crown, so nothing changes.
TournamentInterval::EsitoCorona TournamentInterval::Corone(const std::vector<Giocatore>& score) {
  if (score.empty()) return EsitoCorona::Nessuno;
  const auto rossi = std::count(score.begin(), score.end(), Giocatore::ROSSO);
  const auto blu = static_cast<long>(score.size()) - rossi;
  if (rossi == blu) return EsitoCorona::SparisceAltro;
  const auto rossiPrima = std::count(score.begin(), score.end() - 1, Giocatore::ROSSO);
  const auto bluPrima = static_cast<long>(score.size()) - 1 - rossiPrima;
  if (std::labs(rossi - blu) == 1 && rossiPrima == bluPrima) return EsitoCorona::CompareVincitore;
  return EsitoCorona::Nessuno;
}

// Whatever is not ROSSO counts as blue, so the two counts add up to the number of results.
void TournamentInterval::Conta(const std::vector<Giocatore>& score) {
  redScore = static_cast<int>(std::count(score.begin(), score.end(), Giocatore::ROSSO));
  blueScore = static_cast<int>(score.size()) - redScore;
}

void TournamentInterval::ScriviPunteggi() {
  if (auto* t = redScoreText.get()) t->text = std::to_string(redScore);
  if (auto* t = blueScoreText.get()) t->text = std::to_string(blueScore);
}

engine::GameObject* TournamentInterval::Corona(Giocatore g) const {
  return g == Giocatore::ROSSO ? redCrown.get() : blueCrown.get();
}

// Reads the stored counts, not a score list: 1-1 pulses with the draw curve, 2-1 with the normal
// one.
const engine::Curve& TournamentInterval::CurvaFigura() const {
  return redScore == blueScore ? bodyScaleDrawCurve : bodyScaleCurve;
}

// Coroutines stop first, or a bar still filling would write over the zeroes set here. The loop
// runs over redBars and reaches blueBars through In, so a shorter blue list is tolerated.
void TournamentInterval::ResetScore() {
  StopAllCoroutines();
  redScore = blueScore = 0;
  for (size_t i = 0; i < redBars.size(); ++i) {
    if (auto* b = redBars[i].get()) b->fillAmount = 0;
    if (auto* b = In(blueBars, i)) b->fillAmount = 0;
  }
  ScriviPunteggi();
  ImpostaScala(redBody, 1);
  ImpostaScala(blueBody, 1);
  ImpostaScala(redCrown, 0);
  ImpostaScala(blueCrown, 0);
}

// The counts change here, but the score texts keep the old tally until AnimaRisultato has finished
// the figure's pulse. With an empty score, before the first game, nothing is animated.
void TournamentInterval::UpdateDescription(const std::vector<Gioco>& chosenGames, int currentGameIndex,
                                           const std::vector<Giocatore>& score) {
  StopAllCoroutines();
  Conta(score);
  // An index outside the drawn series leaves the previous picture and texts in place.
  if (currentGameIndex >= 0 && currentGameIndex < static_cast<int>(chosenGames.size())) {
    const Gioco& g = chosenGames[static_cast<size_t>(currentGameIndex)];
    if (auto* img = nextGameImage.get())
      if (!g.immagineHeader.empty() && engine::Resources::Exists(g.immagineHeader))
        img->sprite = engine::Resources::Load<engine::Sprite>(g.immagineHeader);
    Menus::ScriviTraduzione(nextGameTitle.get(), g.nome);
    Menus::ScriviTraduzione(nextGameDescription.get(), g.descrizione);
  }
  ImpostaScala(redBody, 1);
  ImpostaScala(blueBody, 1);
  // The screen is activated before the coroutine starts, since its animations do not run on while
  // it is hidden.
  gameObject().SetActive(true);
  if (!score.empty()) StartCoroutine(AnimaRisultato(score));
}

// Adds each frame's share of `durata`: at 0.5 s and 0.1 s frames the bar gains 0.2 a frame. The
// reference is tested again after every wait because the image may be destroyed meanwhile. A
// duration of zero or less fills it on the next frame.
engine::Routine TournamentInterval::Riempi(engine::Ref<engine::Image> barra, float durata) {
  if (!barra) co_return;
  barra->fillAmount = 0;
  while (barra && barra->fillAmount < 1) {
    co_await engine::NextFrame{};
    if (!barra) co_return;
    barra->fillAmount = durata > 0 ? std::min(1.0f, barra->fillAmount + engine::Time::deltaTime() / durata) : 1.0f;
  }
}

// Applies the curve at 0 before the first wait and at exactly 1 at the end, however long the last
// frame was. `curva` is read after each wait, so it must point to something that outlives the
// coroutine, such as this component's own curves.
engine::Routine TournamentInterval::Scala(engine::Ref<engine::GameObject> oggetto, const engine::Curve* curva,
                                          float durata) {
  float t = 0;
  for (;;) {
    if (!oggetto) co_return;
    const float v = curva->Evaluate(std::min(t, 1.0f));
    oggetto->transform().SetLocalScale({v, v, v});
    if (t >= 1) co_return;
    co_await engine::NextFrame{};
    t = durata > 0 ? t + engine::Time::deltaTime() / durata : 1.0f;
  }
}

// Takes the score by value because the coroutine outlives the caller's list. The score must not be
// empty, since `back()` is read; UpdateDescription checks this.
engine::Routine TournamentInterval::AnimaRisultato(std::vector<Giocatore> score) {
  co_await engine::WaitForSeconds{1.0f};
  const Giocatore ultimo = score.back();
  const size_t posizione = score.size() - 1;
  StartCoroutine(SuonoDopo(fillProgressSound, delayBeforeProgress));
  const bool rosso = ultimo == Giocatore::ROSSO;
  if (auto* p = In(rosso ? redBarParticles : blueBarParticles, posizione)) p->Play();
  // Started without waiting, so the bar fills while the figure pulses below.
  StartCoroutine(Riempi(engine::Ref<engine::Image>(In(rosso ? redBars : blueBars, posizione)), scoreFillTime));

  // Awaited, so the new numbers and the crown follow the pulse.
  co_await Scala(rosso ? redBody : blueBody, &CurvaFigura(), bodyScaleTime);
  ScriviPunteggi();
  co_await engine::WaitForSeconds{bodyHeadDelay};

  switch (Corone(score)) {
    case EsitoCorona::SparisceAltro:
      co_await Scala(engine::Ref<engine::GameObject>(Corona(rosso ? Giocatore::BLU : Giocatore::ROSSO)),
                     &crownDisappearCurve, bodyScaleTime);
      break;
    case EsitoCorona::CompareVincitore:
      StartCoroutine(SuonoDopo(crownAppearSound, delayBeforeCrownAppear));
      co_await Scala(engine::Ref<engine::GameObject>(Corona(ultimo)), &crownAppearCurve, bodyScaleTime);
      break;
    case EsitoCorona::Nessuno: break;
  }
}

// Sets what the animation would end on, by evaluating the same curves at 1. Conta again comes
// before CurvaFigura, which depends on the new counts.
void TournamentInterval::UpdateWithoutAnimating(const std::vector<Giocatore>& score) {
  if (score.empty()) return;
  StopAllCoroutines();
  Conta(score);
  const Giocatore ultimo = score.back();
  const bool rosso = ultimo == Giocatore::ROSSO;
  if (auto* b = In(rosso ? redBars : blueBars, score.size() - 1)) b->fillAmount = 1;
  const float v = CurvaFigura().Evaluate(1);
  if (auto* g = (rosso ? redBody : blueBody).get()) g->transform().SetLocalScale({v, v, v});
  ScriviPunteggi();
  auto scalaFinale = [](engine::GameObject* g, const engine::Curve& c) {
    const float s = c.Evaluate(1);
    if (g) g->transform().SetLocalScale({s, s, s});
  };
  switch (Corone(score)) {
    case EsitoCorona::SparisceAltro:
      scalaFinale(Corona(rosso ? Giocatore::BLU : Giocatore::ROSSO), crownDisappearCurve);
      break;
    case EsitoCorona::CompareVincitore: scalaFinale(Corona(ultimo), crownAppearCurve); break;
    case EsitoCorona::Nessuno: break;
  }
}

// Once a game has a result, leaving means abandoning the series, so the abort screen is asked
// first and this screen stays up behind it. Without results there is nothing to lose and the start
// screen opens directly.
void TournamentInterval::Back() {
  Tournament* t = Tournament::Attivo();
  if (t && !t->GetScore().empty()) {
    engine::Ref<TournamentInterval> self(this);
    // The callback may run much later, so it holds a Ref and tests it instead of capturing `this`.
    t->OpenAbortScreen([self] {
      if (self) self->gameObject().SetActive(false);
    });
    return;
  }
  if (t) t->EnableStartScreen(true);
  gameObject().SetActive(false);
}

void TournamentInterval::Reflect(engine::Reflector<TournamentInterval>& r) {
  ENGINE_FIELDS(r, redBars, blueBars, redBarParticles, blueBarParticles, redScoreText, blueScoreText, redBody, blueBody,
                redCrown, blueCrown, nextGameImage, nextGameTitle, nextGameDescription, bodyScaleCurve,
                bodyScaleDrawCurve, bodyScaleTime, crownAppearCurve, crownDisappearCurve, bodyHeadDelay, scoreFillTime,
                fillProgressSound, delayBeforeProgress, crownAppearSound, delayBeforeCrownAppear, redScore, blueScore);
  r.Method("Back", &TournamentInterval::Back).Method("ResetScore", &TournamentInterval::ResetScore);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TournamentInterval, engine::Component)
