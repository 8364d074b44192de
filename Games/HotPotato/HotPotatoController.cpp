/*
 * Runs the rounds of the game: Awake checks the template and gives the potato to a random
 * character, Update watches how far it has gone, and EndRound scores a loss and starts the next
 * round after a pause. The other methods answer for the ring order, turning speed, snap tolerance
 * and the computer's odds. The flag canTap ties the round together: losses count only while it is
 * true, EndRound clears it, and the delayed BeginGame(true) raises it again. The very first
 * BeginGame leaves it false.
 */
#include "Games/HotPotato/HotPotatoController.h"

#include <algorithm>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::HotPotato {

// The order of the checks matters: entries are tested for null before the colour search
// dereferences them, and the potato before its body is looked up.
std::string HotPotatoController::ErroreTemplate() const {
  if (characters.empty()) return "characters is empty";
  for (size_t i = 0; i < characters.size(); ++i) {
    if (!characters[i]) return "characters[" + std::to_string(i) + "] is missing";
    if (!characters[i]->circleCollider) return "characters[" + std::to_string(i) + "].circleCollider is missing";
  }
  // Against the computer BeginGame draws the first holder from the red characters alone, so a ring
  // without red would start with nobody holding.
  if (std::none_of(characters.begin(), characters.end(),
                   [](const auto& c) { return c->color == Giocatore::ROSSO; }))
    return "characters has no red character";
  if (!ball) return "ball is missing";
  if (!ball->GetComponent<engine::Rigidbody2D>()) return "ball needs a Rigidbody2D";
  // Written as a negation so that NaN is refused along with zero and negative speeds.
  if (!(throwSpeed > 0)) return "throwSpeed must be above 0";
  const std::pair<const char*, engine::Vector2> spans[] = {
      {"speedEasyMinMax", speedEasyMinMax}, {"speedMediumMinMax", speedMediumMinMax}, {"speedHardMinMax", speedHardMinMax}};
  for (const auto& [nome, span] : spans)
    if (span.x == span.y) return std::string(nome) + " needs two different bounds";
  return {};
}

void HotPotatoController::Awake() {
  // Returning before instance is set keeps a refused game idle, because Update stops when instance
  // is not this object.
  if (RifiutaTemplate("HotPotatoController", ErroreTemplate())) return;
  instance = this;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  ballRigidbody2D = engine::Ref<engine::Rigidbody2D>(ball->GetComponent<engine::Rigidbody2D>());
  BeginGame(false);
}

void HotPotatoController::OnDestroy() {
  // A thrown potato has no parent, so it does not go with the game by itself.
  if (engine::GameObject* b = ball.get()) engine::Destroy(b);
  // Cleared only while it still points here, so a newer game that has taken the pointer keeps it.
  if (instance == this) instance = nullptr;
}

// Against the computer the candidates are red only. canTap is written last, so CatchBall still
// runs under its previous value.
void HotPotatoController::BeginGame(bool canTapDopo) {
  std::vector<Character*> scelta;
  for (const auto& c : characters)
    if (c && (!CPU || c->color == Giocatore::ROSSO)) scelta.push_back(c.get());
  if (!scelta.empty() && ball)
    scelta[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(scelta.size())))]->CatchBall(*ball, true);
  canTap = canTapDopo;
}

void HotPotatoController::Update() {
  if (instance != this || !ball) return;
  // The comparison is strict: with a limit of 7, a potato exactly 7 units away is still in play.
  if (canTap && (GetBallPosition() - lastThrowPosition).magnitude() > maxThrowDistance) EndRound();
}

void HotPotatoController::EndRound() {
  // A second call before the next round begins stops here, so one loss cannot score twice.
  if (!canTap) return;
  canTap = false;
  PlayFallSound();
  EndRoundRoutine();
}

void HotPotatoController::EndRoundRoutine() {
  if (engine::ParticleSystem* effetto = potatoFallEffect.get()) {
    const engine::Vector2 p = GetBallPosition();
    // The effect keeps its own depth and takes only x and y from the potato.
    const float z = effetto->transform().position().z;
    effetto->transform().SetPosition({p.x, p.y, z});
    effetto->Play();
  }
  // The potato is hidden through its alpha and stays active, since the same object is caught again
  // in the next round.
  if (engine::SpriteRenderer* s = ballSpriteRenderer.get()) {
    engine::Color trasparente = s->color;
    trasparente.a = 0;
    s->color = trasparente;
  }
  if (Ball* b = ballCode.get()) b->SetShadowScale(0);
  if (engine::Rigidbody2D* rb = ballRigidbody2D.get()) rb->SetVelocity({0, 0});
  AumentaPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(holder), 1, true, nullptr, 0,
                            TipoCalcoloDifficolta::Elastico);
  PeltoTween::DelayedCall(
      &gameObject(),
      [this] {
        // Once somebody has won, the potato stays hidden and canTap stays false.
        if (punteggioRosso >= punteggioPerVincere || punteggioBlu >= punteggioPerVincere) return;
        // The catch comes before the colour is restored, so the potato reappears with its new
        // holder and not where it was lost.
        BeginGame(true);
        if (engine::SpriteRenderer* s = ballSpriteRenderer.get()) s->color = ballOriginalColor;
        if (Ball* b = ballCode.get()) b->SetShadowScale(1);
      },
      1)
      ->SetOwner(this);
}

void HotPotatoController::ResetRoundTime() { roundStartTime = static_cast<float>(engine::Time::time()); }

float HotPotatoController::GetRotationSpeed() const {
  // The hard curve also serves games between two people.
  const engine::Curve* curva = &hardCurve;
  if (CPU) {
    if (impostazioneDifficolta == Difficolta::Easy) curva = &easyCurve;
    else if (impostazioneDifficolta == Difficolta::Medium) curva = &mediumCurve;
  }
  return curva->Evaluate(static_cast<float>(engine::Time::time()) - roundStartTime);
}

float HotPotatoController::GetAngleSnap() const {
  if (!CPU) return hardAngleSnap;
  if (impostazioneDifficolta == Difficolta::Easy) return easyAngleSnap;
  if (impostazioneDifficolta == Difficolta::Medium) return mediumAngleSnap;
  return hardAngleSnap;
}

float HotPotatoController::GetBotScoreChance(float& rotationSpeed) const {
  engine::Vector2 span = speedHardMinMax;
  if (impostazioneDifficolta == Difficolta::Easy) span = speedEasyMinMax;
  else if (impostazioneDifficolta == Difficolta::Medium) span = speedMediumMinMax;
  const engine::Vector2 d = PrendiIntervalloDifficolta();
  // e is 1 at span.x and 0 at span.y. With bounds 90 and 360, a speed of 180 gives 180 / 270 =
  // 0.67, and an interval of 0.2 to 0.8 then yields about 0.6.
  const float e = (span.y - rotationSpeed) / (span.y - span.x);
  return d.x * (1 - e) + d.y * e;
}

int HotPotatoController::Indice(const Character* c) const {
  for (size_t i = 0; i < characters.size(); ++i)
    if (characters[i].get() == c) return static_cast<int>(i);
  return -1;
}

Character* HotPotatoController::GetNextCharacter(const Character* c) const {
  const int i = Indice(c);
  if (i < 0) return nullptr;
  // The modulo closes the ring: in a ring of four, index 3 leads to 4 % 4 = 0.
  return characters[static_cast<size_t>(i + 1) % characters.size()].get();
}

// If current is not in the ring, prossimo is null and all the triggers go off.
void HotPotatoController::UpdateColliders(const Character* current) {
  const Character* prossimo = GetNextCharacter(current);
  for (const auto& c : characters)
    if (c) c->SetColliderState(c.get() == prossimo);
}

engine::Vector2 HotPotatoController::GetBallPosition() const {
  if (!ball) return {};
  const engine::Vector3 p = ball->transform().position();
  return {p.x, p.y};
}

void HotPotatoController::SetBallParent(engine::Transform* parent) {
  if (ball) ball->transform().SetParent(parent, true);
}

void HotPotatoController::PlayThrowSound() {
  AudioManagerExtensionMethod::Play(throwingClip, engine::Random::Range(0.8f, 1.2f), 0, 1, 0, false, true);
}
void HotPotatoController::PlayCatchSound() { AudioManagerExtensionMethod::Play(catchClip); }
void HotPotatoController::PlayFallSound() { AudioManagerExtensionMethod::Play(potatoFallClip); }

void HotPotatoController::Reflect(engine::Reflector<HotPotatoController>& r) {
  ENGINE_FIELDS(r, turn, holder, ball, ballCode, characters, potatoFallEffect, ballSpriteRenderer, ballOriginalColor,
                maxAngle, throwSpeed, lastThrowPosition, maxThrowDistance, throwingClip, catchClip, potatoFallClip,
                easyAngleSnap, mediumAngleSnap, hardAngleSnap, speedEasyMinMax, speedMediumMinMax, speedHardMinMax,
                easyCurve, mediumCurve, hardCurve, roundStartTime);
}

}  // namespace Quorvane::Vessaros::HotPotato

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::HotPotato::HotPotatoController, Quorvane::Vessaros::ControllerLivello)
