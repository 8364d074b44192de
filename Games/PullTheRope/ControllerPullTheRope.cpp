/*
 * Runs the tug of war: taps shift a target height, the rope follows it frame by frame, and the
 * flag's height decides the round. Awake refuses an unusable template and records the starting
 * places; Inizializza opens each round by setting isGameRunning, without which PullRope and Update
 * do nothing. VinciRound clears that flag and, after a delay, leads to EndGame or to ResetGame,
 * which puts everything back and has Inizializza called again. In arrays with one entry per team,
 * index 0 is red (player 1) and index 1 is blue (player 2).
 */
#include "Games/PullTheRope/ControllerPullTheRope.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Interfaccia/Transizione.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::PullTheRope {

namespace {

constexpr const char* kTipo = "ControllerPullTheRope";

// Returns an empty string for a usable pair, otherwise a message with the field's name. The size
// is checked first because the game indexes entries 0 and 1 directly; an empty second foot gives
// "BlueLegs[1] is missing".
template <class T>
std::string ErroreCoppia(const char* nome, const std::vector<engine::Ref<T>>& v, const char* voci = "red's, blue's") {
  if (v.size() != 2) return std::string(nome) + " needs 2 entries (" + voci + "), found " + std::to_string(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    if (!v[i]) return std::string(nome) + "[" + std::to_string(i) + "] is missing";
  return {};
}

// A binding may name the method alone or with its class in front; calls to other methods are
// ignored by the check.
bool ChiamaPullRope(const std::string& metodo) {
  return metodo == "PullRope" || metodo == "ControllerPullTheRope.PullRope";
}

// The players the template's touch areas pull for, and the first argument that is not a player.
struct Bottoni {
  // A set, so several touch areas or events pulling for the same player count once.
  std::set<int> giocatori;
  std::string errore;
};

// Looks through the press, tap and release bindings of each Touchable found. Only the first bad
// binding is reported, but the walk goes on to the end.
Bottoni LeggiBottoni(const engine::GameObject& radice) {
  Bottoni b;
  for (const Touchable* t : radice.GetComponentsInChildren<Touchable>(true)) {
    const EventoTocco* eventi[] = {&t->eventiTocco.onPress, &t->eventiTocco.onTap, &t->eventiTocco.onRelease};
    for (const EventoTocco* e : eventi)
      for (const engine::PersistentCall& call : e->persistentCalls) {
        if (!ChiamaPullRope(call.method)) continue;
        // An argument that is not a number becomes 0 and is refused by the range test below.
        const int p = call.argument.isNumber() ? call.argument.asInt() : 0;
        if (call.dynamic || (p != 1 && p != 2)) {
          if (b.errore.empty())
            b.errore = "the button " + t->gameObject().name + " calls PullRope with " +
                       (call.dynamic ? std::string("the touch") : call.argument.asString()) +
                       "; a button pulls for player 1 (red) or 2 (blue)";
          continue;
        }
        b.giocatori.insert(p);
      }
  }
  // Only 1 and 2 are ever inserted, so a size of 2 means that both players have a button.
  if (b.errore.empty() && b.giocatori.size() != 2) b.errore = "the buttons need one pulling for player 1 and one for player 2";
  return b;
}

}  // namespace

std::string ControllerPullTheRope::ErroreTemplate() const {
  // ForzaTocco divides by this number, so 0 must not get through.
  if (increaseYForHowManyTaps <= 0)
    return "increaseYForHowManyTaps must be above 0, found " + std::to_string(increaseYForHowManyTaps);
  if (maxScore <= 0) return "maxScore must be above 0, found " + std::to_string(maxScore);
  if (playerTapSoundEffect.size() != 2)
    return "playerTapSoundEffect needs 2 entries (red's, blue's), found " + std::to_string(playerTapSoundEffect.size());
  if (std::string e = ErroreCoppia("BlueLegs", BlueLegs, "first foot, second foot"); !e.empty()) return e;
  if (std::string e = ErroreCoppia("RedLegs", RedLegs, "first foot, second foot"); !e.empty()) return e;
  if (std::string e = ErroreCoppia("SweatEffect", SweatEffect); !e.empty()) return e;
  if (std::string e = ErroreCoppia("WinEffect", WinEffect); !e.empty()) return e;
  if (std::string e = ErroreCoppia("Players", Players); !e.empty()) return e;
  if (!BlueWinThreshhold) return "BlueWinThreshhold is missing";
  if (!RedWinThreshhold) return "RedWinThreshhold is missing";
  if (!BlueInput) return "BlueInput is missing";
  if (!Flash) return "Flash is missing";
  if (!MovingParts) return "MovingParts is missing";
  if (!RopeFlag) return "RopeFlag is missing";
  // The flag and both lines are dereferenced from here on, so their missing checks have to stay
  // above.
  const float bandiera = RopeFlag->position().y;
  // A flag that began beyond a line would give the round away in the first Update.
  if (!(RedWinThreshhold->position().y < bandiera && bandiera < BlueWinThreshhold->position().y))
    return "RopeFlag must start between RedWinThreshhold (below) and BlueWinThreshhold (above)";
  if (std::string e = LeggiBottoni(gameObject()).errore; !e.empty()) return e;
  return {};
}

void ControllerPullTheRope::Awake() {
  if (RifiutaTemplate(kTipo, ErroreTemplate())) return;
  ControllerLivello::Awake();
  // Recorded once, before any pull, because ResetGame brings the rope and the feet back to these
  // places for each new round.
  const engine::Vector3 p = MovingParts->position();
  movingPartStartingPos = engine::Vector2{p.x, p.y};
  for (size_t i = 0; i < 2; ++i) {
    const engine::Vector3 r = RedLegs[i]->position(), b = BlueLegs[i]->position();
    redLegsStartingPos[i] = {r.x, r.y};
    blueLegsStartingPos[i] = {b.x, b.y};
  }
}

void ControllerPullTheRope::Inizializza() {
  ControllerLivello::Inizializza();
  if (!TemplateAccettato()) return;
  isGameRunning = true;
  if (CPU) BlueInput->SetActive(false);
  lastTimeBotTapped = static_cast<float>(engine::Time::time());
  // The computer's first tap of a round comes at once.
  delayUntilNextTap = 0;
  // The target starts where the rope stands, so the rope rests until the first tap. ResetGame must
  // therefore have moved it home before this runs.
  ropeTargetPos = MovingParts->position();
  tapCounter = std::array<int, 2>{0, 0};
}

float ControllerPullTheRope::ForzaTocco(int n) const {
  // With a ramp of 8 taps, n = 0 reads the curve at 0, n = 4 at 0.5 and n = 8 at 1; from n = 9 the
  // curve is no longer read.
  if (n > increaseYForHowManyTaps) return 1;
  return yMovementIncreaseRatio.Evaluate(static_cast<float>(n) / static_cast<float>(increaseYForHowManyTaps));
}

void ControllerPullTheRope::PullRope(int player) {
  if (!TemplateAccettato() || !isGameRunning || (player != 1 && player != 2)) return;
  const size_t i = static_cast<size_t>(player - 1);
  AudioManagerExtensionMethod::Play(playerTapSoundEffect[i], 1, 0.08f, 1, 0, false, true);
  const float forza = ForzaTocco(tapCounter[i]);
  // Only the target moves here; Update brings the rope after it. With 0.1 per tap and a strength
  // of 0.5, blue's tap raises the target by 0.05 and red's lowers it by as much.
  ropeTargetPos.y += (player == 2 ? 1.0f : -1.0f) * yMovePerTap * forza;
  if (engine::ParticleSystem* sudore = SweatEffect[i].get()) {
    // Cleared first, so that each tap starts a fresh burst in place of the previous one.
    sudore->Clear();
    sudore->Play();
  }
  // Raised after the strength was read, so the first tap of a round counts as n = 0.
  ++tapCounter[i];
}

void ControllerPullTheRope::Update() {
  if (!TemplateAccettato() || !isGameRunning) return;
  // Covers a fixed share of what is left: at 0.2, a gap of 1 shrinks to 0.8, then to 0.64.
  MovingParts->SetPosition(engine::Vector3::Lerp(MovingParts->position(), ropeTargetPos, engine::Math::Clamp01(lerpDelay)));
  // Read after the rope has moved, so the round is judged on this frame's position.
  const float bandiera = RopeFlag->position().y;
  if (bandiera > BlueWinThreshhold->position().y) VinciRound(Giocatore::BLU);
  else if (bandiera < RedWinThreshhold->position().y) VinciRound(Giocatore::ROSSO);
  // VinciRound has just cleared the flag if a line was passed; the computer's tap and the steps
  // are then skipped.
  if (!isGameRunning) return;

  if (CPU) {
    const float adesso = static_cast<float>(engine::Time::time());
    if (adesso > lastTimeBotTapped + delayUntilNextTap) {
      PullRope(2);
      // A larger draw means a shorter wait: 0.3 gives 0.7 seconds, 0.8 gives 0.2.
      delayUntilNextTap = 1 - PeltoFramework::Random(PrendiIntervalloDifficolta());
      lastTimeBotTapped = adesso;
    }
  }

  for (int i = 0; i < 2; ++i) {
    std::vector<engine::Ref<engine::Transform>>& legs = i == 0 ? RedLegs : BlueLegs;
    engine::Transform& corpo = *Players[static_cast<size_t>(i)];
    const engine::Vector3 c = corpo.position(), l = legs[0]->position();
    const float distanza = engine::Vector2{c.x - l.x, c.y - l.y}.magnitude();
    // Measured from the first foot only. The team's flag holds back a new step until both feet
    // have finished the current one.
    if (distanza > maxDistanceBetweenHeadAndLegs && !isPlayerMovingLeg[static_cast<size_t>(i)]) MoveLegs(legs, corpo, i);
  }
}

void ControllerPullTheRope::VinciRound(Giocatore vincitore) {
  const size_t i = vincitore == Giocatore::ROSSO ? 0 : 1;
  // The point is added before the delayed call below compares the score with maxScore.
  AumentaPunteggioGiocatore(vincitore, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
  if (engine::ParticleSystem* festa = WinEffect[i].get()) {
    festa->gameObject().SetActive(true);
    festa->Play();
  }
  isGameRunning = false;
  AudioManagerExtensionMethod::Play(winningSoundEffect, 1, 0, 1, 1, false, false);
  // The delayed call holds a reference that it checks on firing, since the controller may be gone
  // by then.
  engine::Ref<ControllerPullTheRope> self(this);
  PeltoTween::DelayedCall(&gameObject(), [self, vincitore] {
    ControllerPullTheRope* k = self.get();
    if (!k) return;
    // With maxScore 3, a winner who now has 2 points gets another round and one with 3 ends the
    // match.
    if (k->GetPunteggioGiocatore(vincitore) < k->maxScore) k->ResetGame();
    else k->EndGame(vincitore);
  }, delayAfterRoundWin)->SetOwner(this);
}

// Chains three stages: the first foot moves, the second follows when that time is up, and the
// team's flag is cleared after the second. With 0.12 seconds per step, the team is busy for about
// 0.24.
void ControllerPullTheRope::MoveLegs(std::vector<engine::Ref<engine::Transform>>& legs, engine::Transform& head, int index) {
  isPlayerMovingLeg[static_cast<size_t>(index)] = true;
  const float verso = legs[0]->position().y > head.position().y ? -1.0f : 1.0f;
  // Worked out once and used for both feet, so they travel the same distance even if the body
  // moves on in between.
  const float passoY = verso * legMovementValue;
  engine::Transform* primo = legs[0].get();
  PeltoTween::MuoviY(&primo->gameObject(), primo->position().y + passoY, legMovementAnimationLength);
  engine::Ref<ControllerPullTheRope> self(this);
  engine::Ref<engine::Transform> secondo = legs[1];
  const float durata = legMovementAnimationLength;
  PeltoTween::DelayedCall(&gameObject(), [self, secondo, passoY, durata, index] {
    ControllerPullTheRope* k = self.get();
    engine::Transform* s = secondo.get();
    if (!k || !s) return;
    PeltoTween::MuoviY(&s->gameObject(), s->position().y + passoY, durata);
    PeltoTween::DelayedCall(&k->gameObject(), [self, index] {
      if (ControllerPullTheRope* q = self.get()) q->isPlayerMovingLeg[static_cast<size_t>(index)] = false;
    }, durata)->SetOwner(k);
  }, legMovementAnimationLength)->SetOwner(this);
}

void ControllerPullTheRope::EndGame(Giocatore winner) {
  ControllerLivello::Vittoria(winner, 0);
  isGameRunning = false;
}

// Everything is put back while isGameRunning is false, so Update cannot move the rope or start a
// step in the meantime.
void ControllerPullTheRope::ResetGame() {
  isGameRunning = false;
  TransizioneExtensionMethod::Appari(Flash.get());
  const engine::Vector2 inizio = movingPartStartingPos;
  MovingParts->SetPosition({inizio.x, inizio.y, 0});
  for (const auto& effetto : WinEffect)
    if (engine::ParticleSystem* e = effetto.get()) {
      e->Stop();
      e->Clear();
      e->gameObject().SetActive(false);
    }
  // The feet go home; a step still under way is dropped with its tweens.
  for (size_t i = 0; i < 2; ++i) {
    const engine::Vector2 r = redLegsStartingPos[i], b = blueLegsStartingPos[i];
    // Cancelled before the feet are placed, because a tween still running would go on moving them.
    PeltoTween::Cancella(&RedLegs[i]->gameObject());
    PeltoTween::Cancella(&BlueLegs[i]->gameObject());
    RedLegs[i]->SetPosition({r.x, r.y, RedLegs[i]->position().z});
    BlueLegs[i]->SetPosition({b.x, b.y, BlueLegs[i]->position().z});
    // Cleared here so that a step cut short does not block the team's steps in the next round.
    isPlayerMovingLeg[i] = false;
  }
  if (Controller* c = controller.get()) {
    engine::Ref<ControllerPullTheRope> self(this);
    // Taps stay ignored until this callback runs Inizializza, which sets isGameRunning again.
    c->AttivaCoolDown(0, [self] {
      if (ControllerPullTheRope* k = self.get()) k->Inizializza();
    });
  }
}

void ControllerPullTheRope::Reflect(engine::Reflector<ControllerPullTheRope>& r) {
  ENGINE_FIELDS(r, yMovePerTap, lerpDelay, maxDistanceBetweenHeadAndLegs, legMovementValue, legMovementAnimationLength,
                delayAfterRoundWin, maxScore, winningSoundEffect, playerTapSoundEffect, yMovementIncreaseRatio,
                increaseYForHowManyTaps, BlueWinThreshhold, RedWinThreshhold, BlueInput, BlueLegs, RedLegs, SweatEffect,
                WinEffect, Flash, Players, MovingParts, RopeFlag);
  r.Limit(&ControllerPullTheRope::lerpDelay, 0, 1);
  // The template's buttons call PullRope by this name, which ChiamaPullRope also compares, so a
  // rename has to cover all of them.
  r.Method("PullRope", &ControllerPullTheRope::PullRope).Method("ResetGame", &ControllerPullTheRope::ResetGame);
}

}  // namespace Quorvane::Vessaros::PullTheRope

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::PullTheRope::ControllerPullTheRope, Quorvane::Vessaros::ControllerLivello)
