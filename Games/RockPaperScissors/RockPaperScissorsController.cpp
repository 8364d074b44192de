/*
 * Plays rock-paper-scissors as a chain of rounds. Awake checks the template and records the
 * original positions, colours and sorting orders; Inizializza restores the table and schedules
 * GameRoutine, which runs one round from opening the choices to the score and then calls
 * Inizializza again unless someone has three wins. Button presses arrive through Scegli, which
 * writes redChoice or blueChoice only while choosingAllowed is set. The routine reads those
 * choices after closing the window, and against the computer it fills in blue's choice itself.
 */
#include "Games/RockPaperScissors/RockPaperScissorsController.h"

#include <algorithm>
#include <utility>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::RockPaperScissors {

namespace {

using RPSType = RockPaperScissorsController::RPSType;
using RPSResult = RockPaperScissorsController::RPSResult;

// What beats each shape.
RPSType Contro(RPSType t) {
  // Applied twice it gives the shape that loses to t: ROCK leads to PAPER, then to SCISSOR.
  // SceltaCPU relies on this cycle.
  switch (t) {
    case RPSType::ROCK: return RPSType::PAPER;
    case RPSType::PAPER: return RPSType::SCISSOR;
    case RPSType::SCISSOR: return RPSType::ROCK;
    default: return RPSType::ROCK;
  }
}

void Mostra(const engine::Ref<engine::GameObject>& o, bool attivo) {
  if (engine::GameObject* g = o.get()) g->SetActive(attivo);
}

void Scala(const engine::Ref<engine::GameObject>& o, const engine::Vector3& s) {
  if (engine::GameObject* g = o.get()) g->transform().SetLocalScale(s);
}

// Keeps a curve that overshoots its end values from swinging or scaling a hand too far.
float Curva01(const engine::Curve& c, float t) { return std::clamp(c.Evaluate(t), 0.0f, 1.0f); }

}  // namespace

engine::Vector3 RockPaperScissorsController::Lerper::operator[](float t) const {
  // Clamped, so a caller can never run past either end: from 1 to 2, 0.25 gives 1.25 and 1.5 gives
  // 2.
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

RPSResult RockPaperScissorsController::Fight(RPSType red, RPSType blue) {
  // Equality is tested first so that two missing choices make a draw; after that a single missing
  // choice loses to whatever the other player showed.
  if (red == blue) return RPSResult::DRAW;
  if (blue == RPSType::NONE) return RPSResult::RED;
  if (red == RPSType::NONE) return RPSResult::BLUE;
  // Red wins when it holds the shape that beats blue's: for blue ROCK that is PAPER.
  return Contro(blue) == red ? RPSResult::RED : RPSResult::BLUE;
}

RPSType RockPaperScissorsController::SceltaCPU(RPSType red, float v, float moneta, float lo, float hi) {
  // With nothing to answer, the coin picks one of three shapes: 0.5 x 3 = 1.5 becomes 1, PAPER.
  // The clamp catches a coin of exactly 1, which would give 3.
  if (red == RPSType::NONE) return static_cast<RPSType>(std::clamp(static_cast<int>(moneta * 3), 0, 2));
  if (lo > hi) std::swap(lo, hi);
  // Inside the interval the computer wins. With uniform draws, bounds of 0.2 and 0.6 mean a 40%
  // win, and the remaining 60% splits into 30% draws and 30% losses.
  if (v >= lo && v <= hi) return Contro(red);
  // Even odds: the same shape (a draw) or the one that loses to red.
  return moneta < 0.5f ? red : Contro(Contro(red));
}

RPSType RockPaperScissorsController::RispostaCPU(RPSType red) const {
  const engine::Vector2 intervallo = PrendiIntervalloDifficolta();
  // Two separate draws, so whether the computer wins does not influence how a round it does not
  // win turns out.
  const float v = engine::Random::value(), moneta = engine::Random::value();
  return SceltaCPU(red, v, moneta, intervallo.x, intervallo.y);
}

std::string RockPaperScissorsController::ErroreTemplate() const {
  // Each reference is paired with its name so that the first gap can be reported by name. An empty
  // result means the template can be used.
  const std::pair<const char*, bool> richiesti[] = {
      {"redHand", static_cast<bool>(redHand)}, {"redRock", static_cast<bool>(redRock)}, {"redPaper", static_cast<bool>(redPaper)}, {"redScissor", static_cast<bool>(redScissor)},
      {"redGroup", static_cast<bool>(redGroup)}, {"redShinePosition", static_cast<bool>(redShinePosition)}, {"redHitPosition", static_cast<bool>(redHitPosition)},
      {"blueHand", static_cast<bool>(blueHand)}, {"blueRock", static_cast<bool>(blueRock)}, {"bluePaper", static_cast<bool>(bluePaper)}, {"blueScissor", static_cast<bool>(blueScissor)},
      {"blueGroup", static_cast<bool>(blueGroup)}, {"blueShinePosition", static_cast<bool>(blueShinePosition)}, {"blueHitPosition", static_cast<bool>(blueHitPosition)},
      {"redRockButton", static_cast<bool>(redRockButton)}, {"redPaperButton", static_cast<bool>(redPaperButton)}, {"redScissorButton", static_cast<bool>(redScissorButton)},
      {"blueRockButton", static_cast<bool>(blueRockButton)}, {"bluePaperButton", static_cast<bool>(bluePaperButton)},
      {"blueScissorButton", static_cast<bool>(blueScissorButton)}, {"redRockHighlight", static_cast<bool>(redRockHighlight)},
      {"redPaperHighlight", static_cast<bool>(redPaperHighlight)}, {"redScissorHighlight", static_cast<bool>(redScissorHighlight)},
      {"blueRockHighlight", static_cast<bool>(blueRockHighlight)}, {"bluePaperHighlight", static_cast<bool>(bluePaperHighlight)},
      {"blueScissorHighlight", static_cast<bool>(blueScissorHighlight)}, {"countdownText", static_cast<bool>(countdownText)}, {"shine", static_cast<bool>(shine)},
      {"hit", static_cast<bool>(hit)}, {"blueButtonsPanel", static_cast<bool>(blueButtonsPanel)}};
  for (const auto& [nome, c] : richiesti)
    if (!c) return std::string(nome) + " is missing";
  const auto presenti = std::count_if(buttonImages.begin(), buttonImages.end(), [](const auto& r) { return static_cast<bool>(r); });
  // Both the size and the number of set entries must be 12: GameRoutine indexes the list directly,
  // so neither a short list nor one with gaps will do.
  if (buttonImages.size() != 12 || presenti != 12)
    return "buttonImages needs 12 images (two per button), found " + std::to_string(presenti);
  // GameRoutine plays clip n after swing n, for n from 0 to 3, without a bounds check.
  if (swingClips.size() != 4) return "swingClips needs 4 clips (one per swing), found " + std::to_string(swingClips.size());
  // This duration and the next two are divisors of animation progress, so zero cannot be allowed.
  if (swingTime <= 0) return "swingTime must be above 0";
  if (buttonAnimationDuration <= 0) return "buttonAnimationDuration must be above 0";
  if (noPressSwingTime <= 0) return "noPressSwingTime must be above 0";
  // GameRoutine stops at three wins by a fixed number of its own, so any other target here would
  // disagree with it.
  if (punteggioPerVincere != 3) return "punteggioPerVincere must be 3 (rounds stop once a player has won three), found " +
                                       std::to_string(punteggioPerVincere);
  return {};
}

void RockPaperScissorsController::Awake() {
  // Must come first: the lines below use the required objects without testing them.
  if (RifiutaTemplate("RockPaperScissorsController", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (CPU) Mostra(blueButtonsPanel, false);
  countdownText->text.clear();
  // Taken before any hand has moved. The winner's hand lunges during a round, and Inizializza puts
  // it back here.
  redOrigin = redHand->transform().position();
  blueOrigin = blueHand->transform().position();
  originalColors.clear();
  for (const auto& img : buttonImages) {
    // The colour is saved before it is overwritten, in the order of buttonImages, so one index
    // serves both lists.
    originalColors.push_back(img->color);
    img->color = disabledColor;
  }
  auto ordini = [](const Oggetto& gruppo, auto& lista) {
    lista.clear();
    // Inactive children are included because the figures a hand is not showing are switched off,
    // yet need their order changed too.
    for (engine::Renderer* r : gruppo->GetComponentsInChildren<engine::Renderer>(true))
      lista.emplace_back(engine::Ref<engine::Renderer>(r), r->sortingOrder);
  };
  ordini(redGroup, run_.ordiniRossi);
  ordini(blueGroup, run_.ordiniBlu);
}

void RockPaperScissorsController::Inizializza() {
  ControllerLivello::Inizializza();
  if (!redHand) return;  // a refused template
  // Both groups start a round ten steps below their recorded order; the winner's group is later
  // raised back to 0.
  OrdineGruppo(redGroup, -10);
  OrdineGruppo(blueGroup, -10);
  redHand->transform().SetPosition(redOrigin);
  blueHand->transform().SetPosition(blueOrigin);
  // Cleared before the window opens, so a choice from the last round cannot count again.
  redChoice = blueChoice = RPSType::NONE;
  choosingAllowed = false;
  TurnRedFigure(RPSType::ROCK);
  TurnBlueFigure(RPSType::ROCK);
  for (const Oggetto* o : {&redRock, &redPaper, &redScissor, &blueRock, &bluePaper, &blueScissor}) Scala(*o, {1, 1, 1});
  // Only the start is delayed; the table is already reset, and choices stay closed until
  // GameRoutine opens them.
  PeltoTween::DelayedCall(&gameObject(), [this] { DelayedGameRoutine(); }, initialDelay)->SetOwner(this);
}

void RockPaperScissorsController::DelayedGameRoutine() { run_.partita = StartCoroutine(GameRoutine()); }

void RockPaperScissorsController::OrdineGruppo(const Oggetto& gruppo, int ordine) {
  // Any group other than redGroup is treated as blue's.
  auto& lista = gruppo == redGroup ? run_.ordiniRossi : run_.ordiniBlu;
  // Computed from the recorded base, not the current value, so repeated calls do not add up: a
  // base of 3 with -10 always gives -7.
  for (auto& [r, base] : lista)
    if (engine::Renderer* k = r.get()) k->sortingOrder = base + ordine;
}

void RockPaperScissorsController::Ruota(const Oggetto& mano, float gradi) {
  if (engine::GameObject* g = mano.get()) g->transform().SetRotation(engine::Quaternion::Euler(0, 0, gradi));
}

void RockPaperScissorsController::ColoraBottoni(bool originali) {
  for (size_t i = 0; i < buttonImages.size(); ++i)
    if (engine::SpriteRenderer* s = buttonImages[i].get())
      s->color = originali && i < originalColors.size() ? originalColors[i] : disabledColor;
}

void RockPaperScissorsController::Evidenzia(Giocatore chi, RPSType scelta) {
  const bool rosso = chi == Giocatore::ROSSO;
  const Oggetto* luci[3] = {rosso ? &redRockHighlight : &blueRockHighlight, rosso ? &redPaperHighlight : &bluePaperHighlight,
                            rosso ? &redScissorHighlight : &blueScissorHighlight};
  // The shapes count 0, 1, 2 in the order of the lights, so NONE matches no index and turns all
  // three off.
  for (int i = 0; i < 3; ++i) Mostra(*luci[i], static_cast<int>(scelta) == i);
}

void RockPaperScissorsController::Scegli(Giocatore chi, RPSType scelta) {
  // Until the window closes a player may press again, and the last press replaces the earlier
  // choice.
  if (!choosingAllowed) return;
  if (chi == Giocatore::BLU && CPU) return;  // blue's buttons are hidden against the computer
  (chi == Giocatore::ROSSO ? redChoice : blueChoice) = scelta;
  AudioManagerExtensionMethod::Play(scelta == RPSType::ROCK    ? rockButtonSound
                                    : scelta == RPSType::PAPER ? paperButtonSound
                                                               : scissorButtonSound);
  Evidenzia(chi, scelta);
  const bool rosso = chi == Giocatore::ROSSO;
  const Oggetto& bottone = scelta == RPSType::ROCK    ? (rosso ? redRockButton : blueRockButton)
                           : scelta == RPSType::PAPER ? (rosso ? redPaperButton : bluePaperButton)
                                                      : (rosso ? redScissorButton : blueScissorButton);
  if (rosso) RedButtonAnimation(bottone.get());
  else BlueButtonAnimation(bottone.get());
}

void RockPaperScissorsController::RedButtonAnimation(engine::GameObject* button) {
  // The running animation is stopped first, or two coroutines would write a button's scale in the
  // same frames.
  if (run_.animazioneRossa) StopCoroutine(run_.animazioneRossa);
  run_.animazioneRossa = StartCoroutine(ButtonAnimationRoutine(engine::Ref<engine::GameObject>(button)));
}

void RockPaperScissorsController::BlueButtonAnimation(engine::GameObject* button) {
  if (run_.animazioneBlu) StopCoroutine(run_.animazioneBlu);
  run_.animazioneBlu = StartCoroutine(ButtonAnimationRoutine(engine::Ref<engine::GameObject>(button)));
}

// The reference is taken by value because the coroutine outlives the call that started it.
engine::Routine RockPaperScissorsController::ButtonAnimationRoutine(engine::Ref<engine::GameObject> button) {
  for (float t = 0; t < buttonAnimationDuration; t += engine::Time::deltaTime()) {
    const float s = buttonAnimation.Evaluate(t / buttonAnimationDuration);
    Scala(button, {s, s, 1});
    co_await engine::NextFrame{};
  }
  // The loop ends before progress reaches 1, so the normal size is set explicitly instead of
  // relying on the curve's last sample.
  Scala(button, {1, 1, 1});
}

void RockPaperScissorsController::TurnRedFigure(RPSType choice) {
  // NONE also shows the rock, so a hand is never left without a figure.
  Mostra(redRock, choice == RPSType::ROCK || choice == RPSType::NONE);
  Mostra(redPaper, choice == RPSType::PAPER);
  Mostra(redScissor, choice == RPSType::SCISSOR);
}

void RockPaperScissorsController::TurnBlueFigure(RPSType choice) {
  Mostra(blueRock, choice == RPSType::ROCK || choice == RPSType::NONE);
  Mostra(bluePaper, choice == RPSType::PAPER);
  Mostra(blueScissor, choice == RPSType::SCISSOR);
}

void RockPaperScissorsController::PlayWinSound(RPSResult winner) {
  // The sound follows the winner's shape. Anything but RED is read as blue, so this is meant for
  // decided rounds; GameRoutine does not call it after a draw.
  const RPSType forma = winner == RPSResult::RED ? redChoice : blueChoice;
  AudioManagerExtensionMethod::Play(forma == RPSType::PAPER     ? paperVictorySound
                                    : forma == RPSType::SCISSOR ? scissorVictorySound
                                                                : rockVictorySound);
}

engine::Routine RockPaperScissorsController::NoPressAnimation(Giocatore colore) {
  const Oggetto& mano = colore == Giocatore::ROSSO ? redHand : blueHand;
  const engine::Curve& angolo = colore == Giocatore::ROSSO ? noPressRedAngle : noPressBlueAngle;
  const Lerper scala{originalHandScale, noPressHandScale};
  for (float t = 0; t < noPressSwingTime; t += engine::Time::deltaTime()) {
    const float k = t / noPressSwingTime;
    Scala(mano, scala[Curva01(noPressScaleCurve, k)]);
    // The angle curve is read directly in degrees, unlike the scale curve, which is clamped and
    // used as a blend factor.
    Ruota(mano, angolo.Evaluate(k));
    co_await engine::NextFrame{};
  }
  // Sets the exact final pose, since the last frame of the loop falls short of it.
  Scala(mano, noPressHandScale);
  Ruota(mano, angolo.Evaluate(1));
}

// One run is one round. The order matters throughout: choices close before the computer answers,
// and the score is reported before the next round is prepared.
engine::Routine RockPaperScissorsController::GameRoutine() {
  // 1. Open for choices.
  choosingAllowed = true;
  ColoraBottoni(true);
  for (const auto& o : redNoPress) Mostra(o, false);
  for (const auto& o : blueNoPress) Mostra(o, false);
  Ruota(redHand, 0);
  // Blue's rest pose is turned half a circle from red's, so every blue angle here carries an extra
  // 180.
  Ruota(blueHand, 180);
  Scala(redHand, originalHandScale);
  Scala(blueHand, originalHandScale);
  Evidenzia(Giocatore::ROSSO, RPSType::NONE);
  Evidenzia(Giocatore::BLU, RPSType::NONE);

  // 2. Four swings with the countdown between them.
  for (int n = 0; n < 4; ++n) {
    for (float t = 0; t < swingTime; t += engine::Time::deltaTime()) {
      // Both hands add the same angle to opposite rest poses, so they swing as mirror images
      // through the centre. With a curve value of 0.5 and a swingAngle of 40, red stands at 20 and
      // blue at 200.
      const float k = Curva01(swingCurve, t / swingTime) * swingAngle;
      Ruota(redHand, k);
      Ruota(blueHand, 180 + k);
      co_await engine::NextFrame{};
    }
    // The loop can stop short of the curve's end, so the rest pose is restored before the clip
    // sounds.
    Ruota(redHand, 0);
    Ruota(blueHand, 180);
    AudioManagerExtensionMethod::Play(swingClips[static_cast<size_t>(n)]);
    // Swings 0, 1 and 2 show 3, 2 and 1 and then pause; the fourth clears the text and goes
    // straight on to closing the choices.
    if (n < 3) {
      countdownText->text = std::to_string(3 - n);
      co_await engine::WaitForSeconds{timeBetweenSwings};
    } else {
      countdownText->text.clear();
    }
  }

  // 3. Closed: only the chosen buttons keep their colour.
  choosingAllowed = false;
  ColoraBottoni(false);
  auto ripristina = [this](int primo, RPSType scelta) {
    if (scelta == RPSType::NONE) return;
    for (int k = 0; k < 2; ++k) {
      // Each button owns two neighbouring images, blue's from 0 and red's from 6: red PAPER
      // restores 6 + 2 x 1 = 8 and 9.
      const size_t i = static_cast<size_t>(primo + 2 * static_cast<int>(scelta) + k);
      if (engine::SpriteRenderer* s = buttonImages[i].get()) s->color = originalColors[i];
    }
  };
  ripristina(6, redChoice);
  // Against the computer blueChoice is still NONE at this point, so no blue button is restored.
  ripristina(0, blueChoice);

  // 4. One frame later: the computer picks, a player who pressed nothing shows it, hands reveal.
  co_await engine::NextFrame{};
  // Answered only now, when red's choice can no longer change. The reply is always a shape, so the
  // computer never takes the no-press branch below.
  if (CPU) blueChoice = RispostaCPU(redChoice);
  if (redChoice == RPSType::NONE) {
    for (const auto& o : redNoPress) Mostra(o, true);
    StartCoroutine(NoPressAnimation(Giocatore::ROSSO));
  }
  if (blueChoice == RPSType::NONE) {
    for (const auto& o : blueNoPress) Mostra(o, true);
    StartCoroutine(NoPressAnimation(Giocatore::BLU));
  }
  TurnRedFigure(redChoice);
  TurnBlueFigure(blueChoice);

  // 5-7. The fight.
  const RPSResult esito = Fight();
  if (esito == RPSResult::DRAW) {
    co_await engine::WaitForSeconds{delayBetweenRounds};
  } else {
    const bool rosso = esito == RPSResult::RED;
    if (engine::Transform* m = (rosso ? redShinePosition : blueShinePosition).get()) {
      shine->transform().SetPosition(m->position());
      shine->Play();
    }
    // The winner's own count goes up after this wait; it only decides whether to continue, while
    // the level's score is updated at the end of the round.
    co_await engine::WaitForSeconds{timeAfterShine};
    (rosso ? redScore : blueScore) += 1;
    // The winner's group returns to its recorded order while the loser's stays ten lower, before
    // the hand moves across.
    OrdineGruppo(rosso ? redGroup : blueGroup, 0);
    engine::GameObject* mano = (rosso ? redHand : blueHand).get();
    if (mano) {
      const engine::Vector3 da = mano->transform().position();
      // Red strikes upwards and blue downwards: with an offset of 2, red's y grows by 2 and blue's
      // shrinks by 2.
      const engine::Vector3 a = da + engine::Vector3{0, rosso ? yOffsetAtHit : -yOffsetAtHit, 0};
      PeltoTween::Muovi(mano, a, hitTime)->SetOwner(this);
    }
    // Waits exactly as long as the movement, so the hit effect and the sound come as the hand
    // arrives.
    co_await engine::WaitForSeconds{hitTime};
    if (engine::Transform* m = (rosso ? redHitPosition : blueHitPosition).get()) {
      hit->transform().SetPosition(m->position());
      hit->Play();
    }
    PlayWinSound(esito);
    co_await engine::WaitForSeconds{timeAfterHit};
    co_await engine::WaitForSeconds{delayBetweenRounds};
  }

  // 8. The score, and the next round while nobody has three.
  if (esito != RPSResult::DRAW)
    AumentaPunteggioGiocatore(esito == RPSResult::RED ? Giocatore::ROSSO : Giocatore::BLU, 1, true, nullptr, 0,
                              TipoCalcoloDifficolta::Elastico);
  // A draw changes neither count, so it always leads to another round. At 2 wins play continues;
  // at 3 nothing is scheduled and the chain ends here.
  if (redScore <= 2 && blueScore <= 2) Inizializza();
}

void RockPaperScissorsController::Reflect(engine::Reflector<RockPaperScissorsController>& r) {
  // The choices, origins and win counts are exposed along with the settings, although Awake and
  // Inizializza overwrite the origins and choices.
  ENGINE_FIELDS(r, redHand, redRock, redPaper, redScissor, redGroup, redShinePosition, redHitPosition, redNoPress,
                redOrigin, redChoice, blueHand, blueRock, bluePaper, blueScissor, blueGroup, blueShinePosition,
                blueHitPosition, blueNoPress, blueOrigin, blueChoice, swingClips, rockVictorySound, paperVictorySound,
                scissorVictorySound, rockButtonSound, paperButtonSound, scissorButtonSound, buttonImages, disabledColor,
                redRockButton, redPaperButton, redScissorButton, blueRockButton, bluePaperButton, blueScissorButton,
                redRockHighlight, redPaperHighlight, redScissorHighlight, blueRockHighlight, bluePaperHighlight,
                blueScissorHighlight, buttonAnimation, buttonAnimationDuration, initialDelay, swingTime, swingCurve,
                timeBetweenSwings, swingAngle, countdownText, hitTime, yOffsetAtHit, delayBetweenRounds, shine, hit,
                timeAfterShine, timeAfterHit, noPressSwingTime, originalHandScale, noPressHandScale, noPressScaleCurve,
                noPressRedAngle, noPressBlueAngle, redScore, blueScore, blueButtonsPanel);
  // The six choices are registered under text names, so anything bound by name depends on these
  // strings staying as they are.
  r.Method("RedChooseRock", &RockPaperScissorsController::RedChooseRock)
      .Method("RedChoosePaper", &RockPaperScissorsController::RedChoosePaper)
      .Method("RedChooseScissor", &RockPaperScissorsController::RedChooseScissor)
      .Method("BlueChooseRock", &RockPaperScissorsController::BlueChooseRock)
      .Method("BlueChoosePaper", &RockPaperScissorsController::BlueChoosePaper)
      .Method("BlueChooseScissor", &RockPaperScissorsController::BlueChooseScissor);
}

}  // namespace Quorvane::Vessaros::RockPaperScissors

// redChoice and blueChoice are reflected fields of this enum type.
ENGINE_REGISTER_ENUM(Quorvane::Vessaros::RockPaperScissors::RockPaperScissorsController::RPSType)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::RockPaperScissors::RockPaperScissorsController,
                          Quorvane::Vessaros::ControllerLivello)
