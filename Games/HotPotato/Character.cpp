/*
 * Drives one figure of the ring, which catches the potato, turns with it and throws it on. Without
 * the potato it keeps facing it, and a trigger contact leads to CatchBall, which stops the potato,
 * fixes it to the hand and records the holder in the shared HotPotatoController::instance. While
 * hasBall is set, Update turns the body until a tap, the computer's aim or the turning limit calls
 * ThrowBall. The opening holder, marked by isFirst, does not turn and has no turning limit.
 */
#include "Games/HotPotato/Character.h"

#include <cmath>

#include "Games/HotPotato/HotPotatoController.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::HotPotato {

namespace {

constexpr float kFinestraCPU = 3;  // degrees: the computer throws this close to its aim

engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

}  // namespace

engine::Transform& Character::Corpo() const { return myTransform ? *myTransform : transform(); }

float Character::ClampAngle(float angle) {
  while (angle < 0) angle += 360;
  while (angle > 360) angle -= 360;
  return angle;
}

// Signed shortest turn from b to a, above -180 and up to 180: 350 against 10 gives -20, and 10
// against 350 gives 20.
float Character::DeltaAngle(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d <= -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

void Character::Awake() {
  if (HotPotatoController* c = HotPotatoController::instance) maxRotation = c->maxAngle;
}

void Character::SetColliderState(bool on) {
  if (engine::CircleCollider2D* area = circleCollider.get()) area->SetEnabled(on);
  // A figure holding the potato keeps its active arms even with its catching area off, so hasBall
  // must be current before this is called.
  const bool braccia = hasBall || on;
  if (engine::GameObject* a = armsActive.get()) a->SetActive(braccia);
  if (engine::GameObject* a = armsInactive.get()) a->SetActive(!braccia);
}

void Character::CatchBall(engine::GameObject& ball, bool first) {
  HotPotatoController* c = HotPotatoController::instance;
  if (!c) return;
  isFirst = first;
  hasBall = true;
  rotationSpeed = c->GetRotationSpeed();
  c->UpdateColliders(this);
  if (engine::Rigidbody2D* rb = c->ballRigidbody2D.get()) rb->SetVelocity({0, 0});
  engine::Transform* pivot = ballPivot ? ballPivot.get() : &Corpo();
  ball.transform().SetParent(pivot, false);
  ball.transform().SetLocalPosition({0, 0, 0});
  totalRotated = 0;
  maxRotation = c->maxAngle;
  c->holder = c->turn = color;
  c->lastThrowPosition = XY(Corpo().position());
  if (first) Corpo().SetLocalEulerAngles(aimingEulerAngle);
  else c->PlayCatchSound();
  if (c->CPU && color == Giocatore::BLU) {
    float rotazione = rotationSpeed;
    const float chance = c->GetBotScoreChance(rotazione);
    // With a chance of 0.6, the aim is off by at most 10 degrees in 60% of catches, and by 10 to
    // 30 degrees to either side in 20% each.
    float scarto;
    if (engine::Random::Range(0.0f, 1.0f) < chance) scarto = engine::Random::Range(-10.0f, 10.0f);
    else if (engine::Random::Range(0.0f, 1.0f) < 0.5f) scarto = engine::Random::Range(-30.0f, -10.0f);
    else scarto = engine::Random::Range(10.0f, 30.0f);
    botThrowAngle = aimingEulerAngle + engine::Vector3{0, 0, scarto};
  }
}

void Character::ThrowBall() {
  HotPotatoController* c = HotPotatoController::instance;
  if (!c || !c->ball) return;
  c->PlayThrowSound();
  engine::GameObject& ball = *c->ball;
  ball.transform().SetParent(nullptr, true);
  // isFirst is still set here and is cleared only at the end, so the round time restarts on the
  // opening throw and not on later ones.
  if (isFirst) c->ResetRoundTime();
  const engine::Vector2 giu = XY(-Corpo().up());
  engine::Vector2 velocita = giu * c->throwSpeed;
  // A person's throw that points close enough to the next figure goes straight at it: with a snap
  // of 10, a throw 7 degrees off is corrected and one 12 degrees off follows the body's own down.
  // The computer's throws are left alone, so the error drawn in CatchBall counts.
  if (!(c->CPU && color == Giocatore::BLU)) {
    if (Character* prossimo = c->GetNextCharacter(this)) {
      const engine::Vector2 verso = XY(prossimo->Corpo().position()) - c->GetBallPosition();
      const float la = giu.magnitude(), lb = verso.magnitude();
      float angolo = 0;
      if (la >= 1e-15f && lb >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos gives NaN.
        const float coseno = std::fmax(-1.0f, std::fmin(1.0f, engine::Vector2::Dot(giu, verso) / (la * lb)));
        angolo = std::acos(coseno) * 180.0f / 3.14159265358979f;
      }
      if (lb >= 1e-15f && angolo <= c->GetAngleSnap()) velocita = verso / lb * c->throwSpeed;
    }
  }
  if (engine::Rigidbody2D* rb = c->ballRigidbody2D.get()) {
    rb->SetPosition(c->GetBallPosition());
    rb->SetVelocity(velocita);
  }
  c->lastThrowPosition = XY(Corpo().position());
  hasBall = false;
  isFirst = false;
}

void Character::LoseBall() {
  totalRotated = 0;
  ThrowBall();
}

bool Character::HaToccato() const {
  // Every finger that went down this frame counts, so that the other player's finger landing in
  // the same frame never hides this player's tap.
  const int meta = engine::Screen::height() / 2;
  // At a screen height of 2000, red owns y up to 1000 and blue from 1000, so the middle row counts
  // for both.
  auto suo = [&](float y) { return color == Giocatore::ROSSO ? y <= meta : y >= meta; };
  if (engine::Input::GetMouseButtonDown(0) && suo(engine::Input::mousePosition().y)) return true;
  for (const engine::Touch& t : engine::Input::touches())
    if (t.phase == engine::TouchPhase::Began && suo(t.position.y)) return true;
  return false;
}

void Character::GuardaLaPatata() {
  HotPotatoController* c = HotPotatoController::instance;
  if (!c || !c->ball) return;
  // Up points away from the potato so that down, the direction ThrowBall uses, faces it.
  engine::Vector3 su = Corpo().position() - c->ball->transform().position();
  su.z = 0;
  if (su.magnitude() < 1e-6f) return;
  Corpo().SetUp(su.normalized());
}

void Character::Update() {
  HotPotatoController* c = HotPotatoController::instance;
  if (!c) return;
  if (!hasBall) {
    GuardaLaPatata();
    return;
  }
  float passo = 0;
  if (!isFirst) {
    passo = rotationSpeed * engine::Time::deltaTime();
    totalRotated += passo;
    if (totalRotated < maxRotation) {
      engine::Vector3 e = Corpo().localEulerAngles();
      e.z -= passo;
      Corpo().SetLocalEulerAngles(e);
    } else {
      totalRotated = 0;
      ThrowBall();
      return;
    }
  }
  if (c->CPU && color == Giocatore::BLU) {
    const float angolo = ClampAngle(Corpo().localEulerAngles().z);
    const float mira = ClampAngle(botThrowAngle.z);
    // This frame's turn swept the angles from angolo to angolo + passo: an aim inside it was
    // passed between two frames, however long the frame was, and the throw goes at the aim.
    const bool superata = passo > 0 && ClampAngle(mira - angolo) <= passo;
    // Turning lowers the angle: from 3 with a passo of 8 it reaches 355. An aim of 1 then gives 1
    // - 355 = -354, clamped to 6, which is within 8, so the aim was passed although it lies
    // outside the 3 degree window.
    if (std::fabs(DeltaAngle(angolo, mira)) < kFinestraCPU || superata) {
      if (superata) {
        engine::Vector3 e = Corpo().localEulerAngles();
        e.z = mira;
        Corpo().SetLocalEulerAngles(e);
      }
      ThrowBall();
      return;
    }
  } else if (c->canTap && HaToccato()) {
    ThrowBall();
    return;
  }
}

void Character::OnTriggerEnter2D(engine::Collider2D& other) {
  HotPotatoController* c = HotPotatoController::instance;
  if (!c || hasBall) return;
  // CatchBall fixes the entering object to the hand but stops the controller's ballRigidbody2D, so
  // both must belong to the same potato.
  CatchBall(other.gameObject(), false);
}

void Character::Reflect(engine::Reflector<Character>& r) {
  ENGINE_FIELDS(r, myTransform, color, ballPivot, circleCollider, aimingEulerAngle, botThrowAngle, armsActive,
                armsInactive, totalRotated, maxRotation, rotationSpeed, hasBall, isFirst);
}

}  // namespace Quorvane::Vessaros::HotPotato

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::HotPotato::Character, engine::Component)
