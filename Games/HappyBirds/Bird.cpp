/*
 * Moves a bird whose x is dictated by the controller and whose y is left to physics, played by
 * touch or by the computer. Update gathers jump requests in the jumping flag and FixedUpdate
 * spends it as an impulse, which keeps per-frame input apart from the physics step. Awake stores
 * the pose that ResetSettings restores, Begin holds the body still and Init releases it for play.
 * Verso() multiplies gravity, jump force and x alike, so the same code serves both birds.
 */
#include "Games/HappyBirds/Bird.h"

#include <cmath>

#include "Games/HappyBirds/HappyBirdsController.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Vessaros::HappyBirds {

namespace {

void Mostra(const engine::Ref<engine::GameObject>& o, bool mostra) {
  if (engine::GameObject* g = o.get()) g->SetActive(mostra);
}

}  // namespace

void Bird::Awake() {
  beginPosition = transform().position();
  beginEuler = transform().localEulerAngles();
  beginScale = transform().localScale();
}

engine::Vector3 Bird::GetPosition() const { return transform().position(); }

void Bird::Begin() {
  HappyBirdsController* c = happpyBirdsController.get();
  engine::Rigidbody2D* rb = rigidbody2d.get();
  if (!c || !rb) return;
  rb->gravityScale = c->gravity * Verso();
  // Still until the countdown ends.
  rb->constraints = engine::RigidbodyConstraints2D::FreezeAll;
}

void Bird::Init() {
  HappyBirdsController* c = happpyBirdsController.get();
  engine::Rigidbody2D* rb = rigidbody2d.get();
  if (!c || !rb) return;
  rb->gravityScale = c->gravity * Verso();
  // X stays frozen because Update writes it directly, and rotation stays frozen until Die lets the
  // bird tumble.
  rb->constraints = engine::RigidbodyConstraints2D::FreezePositionX | engine::RigidbodyConstraints2D::FreezeRotation;
  isDead = false;
  jumping = true;  // every round opens with a jump
  // The computer aims at the wall ahead from the round's start, not only from the first bounce.
  if (bot)
    if (const SpikeController* s = spikeController.get())
      if (std::optional<engine::Vector3> mira = s->GetTargetPosition(GetPosition(), s->appearing)) target = *mira;
}

void Bird::ResetSettings() {
  isDead = false;
  if (engine::Rigidbody2D* rb = rigidbody2d.get()) {
    rb->SetAngularVelocity(0);
    rb->SetVelocity({0, 0});
  }
  transform().SetPosition(beginPosition);
  transform().SetLocalEulerAngles(beginEuler);
  // The stored scale also undoes the mirroring left by an odd number of Flip calls.
  transform().SetLocalScale(beginScale);
  Mostra(normalBird, true);
  Mostra(jumpingBird, false);
  Mostra(deadBird, false);
}

int Bird::TocchiSullaMeta() const {
  const int meta = engine::Screen::height() / 2;
  // The lower half belongs to red and the middle row to blue: on a screen 1080 high, y = 539 is
  // red's and y = 540 blue's.
  auto mio = [&](float y) { return (y < static_cast<float>(meta) ? Giocatore::ROSSO : Giocatore::BLU) == color; };
  int n = 0;
  const std::vector<engine::Touch>& dita = engine::Input::touches();
  for (const engine::Touch& t : dita)
    if (t.phase == engine::TouchPhase::Began && mio(t.position.y)) ++n;
  // The mouse stands for a finger where there is none.
  if (dita.empty() && engine::Input::GetMouseButtonDown(0) && mio(engine::Input::mousePosition().y)) ++n;
  return n;
}

void Bird::Update() {
  HappyBirdsController* c = happpyBirdsController.get();
  if (!c || !c->TemplateAccettato()) return;
  if (c->canTap) {
    if (!bot) {
      // Several touches in one frame set the same flag and give a single impulse, though each
      // plays its own effect and sound.
      for (int i = TocchiSullaMeta(); i > 0; --i) {
        jumping = true;
        JumpParticle();
      }
    } else if (ShouldJump()) {
      jumping = true;
      lastJumpTime = static_cast<float>(engine::Time::time());
      JumpParticle();
    }
  }
  // After the round the survivor stays at its x, while a dead bird goes on following the
  // controller and bouncing.
  if (c->roundOver && !isDead) return;
  const engine::Vector3 p = transform().position();
  transform().SetPosition({c->currX * Verso(), p.y, 0});
  engine::Rigidbody2D* rb = rigidbody2d.get();
  if (!isDead || !rb) return;
  const engine::Vector2 v = rb->velocity();
  // The velocity's sign is tested as well, so a bird still past the edge but already on its way
  // back is not reversed again. With bounceRatio 0.5, a speed of -6 at the floor becomes 3.
  const bool rimbalza = color == Giocatore::ROSSO ? p.y < c->collideFloor->position().y && v.y < 0
                                                  : p.y > c->collideCeiling->position().y && v.y > 0;
  if (rimbalza) rb->SetVelocity({v.x, -v.y * c->bounceRatio});
}

void Bird::FixedUpdate() {
  if (!jumping) return;
  HappyBirdsController* c = happpyBirdsController.get();
  engine::Rigidbody2D* rb = rigidbody2d.get();
  if (!c || !rb) return;
  // Clearing the velocity first gives each jump the same strength, however fast the bird was
  // falling.
  rb->SetVelocity({0, 0});
  rb->AddForce({0, c->jumpForce * Verso()}, engine::ForceMode2D::Impulse);
  jumping = false;
}

void Bird::JumpParticle() {
  Mostra(normalBird, false);
  Mostra(jumpingBird, true);
  if (HappyBirdsController* c = happpyBirdsController.get()) AudioManagerExtensionMethod::Play(c->jumpSound);
  if (engine::ParticleSystem* p = jumpParticle.get()) p->Play();
  StartCoroutine(DelayedReturnFromJump());
}

engine::Routine Bird::DelayedReturnFromJump() {
  co_await engine::WaitForSeconds{0.1f};
  // The bird may have died during the wait; the dead sprite shown by Die must then stay.
  if (isDead) co_return;
  Mostra(normalBird, true);
  Mostra(jumpingBird, false);
}

void Bird::Flip() {
  HappyBirdsController* c = happpyBirdsController.get();
  if (!c) return;
  const Bird* rosso = c->GetRedBird();
  const Bird* blu = c->GetBlueBird();
  const bool entrambiVivi = rosso && blu && !rosso->isDead && !blu->isDead;
  // While both live, both birds turn; once one is dead, only a dead bird still turns.
  if (entrambiVivi || isDead) {
    engine::Vector3 s = transform().localScale();
    s.x = -s.x;
    transform().SetLocalScale(s);
  }
  // The spikes and the wall sound are shared, so only the red bird sets them off.
  if (color != Giocatore::ROSSO) return;
  if (entrambiVivi)
    if (SpikeController* s = spikeController.get()) s->TurnOn();
  AudioManagerExtensionMethod::Play(c->hitWallSound);
}

void Bird::Die() {
  HappyBirdsController* c = happpyBirdsController.get();
  isDead = true;
  const engine::Vector3 p = transform().position();
  if (c)
    if (engine::ParticleSystem* effetto = (p.x < 0 ? c->leftHit : c->rightHit).get()) {
      effetto->transform().SetPosition(p);
      effetto->Play();
    }
  if (engine::Rigidbody2D* rb = rigidbody2d.get()) {
    // Replacing the constraints frees the rotation, without which the torque below would have no
    // effect.
    rb->constraints = engine::RigidbodyConstraints2D::FreezePositionX;
    if (c) {
      const float forza = engine::Random::Range(c->rotationOnDeath.x, c->rotationOnDeath.y);
      // The strength is drawn from the controller's range and the spin goes either way with equal
      // chance.
      rb->AddTorque(engine::Random::Range(0.0f, 1.0f) < 0.5f ? forza : -forza);
    }
  }
  Mostra(normalBird, false);
  Mostra(jumpingBird, false);
  Mostra(deadBird, true);
}

bool Bird::ShouldJump() {
  HappyBirdsController* c = happpyBirdsController.get();
  const SpikeController* s = spikeController.get();
  const engine::Rigidbody2D* rb = rigidbody2d.get();
  if (!c || !s || !rb) return false;
  const float dir = c->currSpeed < 0 ? -1.0f : 1.0f;
  const float w = s->GetRight() - s->GetLeft();
  if (engine::Time::time() < static_cast<double>(lastJumpTime) + static_cast<double>(jumpDelay)) return false;
  const engine::Vector3 t = target;
  const engine::Vector2 p1{t.x, t.y + yOffset};
  // The line starts at the target and climbs by the angle over one field width. With target (5,
  // 2), yOffset 0, w 10, 45 degrees and dir 1 it runs to (15, 12), so at x = 0 its height is -3.
  const engine::Vector2 p2{t.x + dir * w, t.y + w * std::tan(angle * 3.14159265f / 180.0f) + yOffset};
  const engine::Vector3 pos = transform().position();
  // The line's height at the bird's x (a vertical line, W = 0, counts as its first point).
  const float yLine = std::fabs(p2.x - p1.x) > 1e-6f ? p1.y + (p2.y - p1.y) * (pos.x - p1.x) / (p2.x - p1.x) : p1.y;
  // A bird that is too low or not moving up does not jump, and no random draw is spent on it.
  if (!(pos.y > yLine + yOffset) || !(rb->velocity().y > 0)) return false;
  engine::Vector2 intervallo = c->intervalloDifficoltaHard;
  if (c->impostazioneDifficolta == Difficolta::Easy) intervallo = c->intervalloDifficoltaEasy;
  else if (c->impostazioneDifficolta == Difficolta::Medium) intervallo = c->intervalloDifficoltaMedium;
  const float caso = engine::Random::Range(0.0f, 1.0f);
  // An interval from 0.2 to 0.7 lets about half the draws through. A failed draw does not touch
  // lastJumpTime, so the next frame may try again: a narrow interval delays the jump more than it
  // prevents it.
  return caso >= intervallo.x && caso <= intervallo.y;
}

void Bird::Reflect(engine::Reflector<Bird>& r) {
  ENGINE_FIELDS(r, happpyBirdsController, spikeController, color, rigidbody2d, jumpParticle, normalBird, jumpingBird,
                deadBird, bot, angle, yOffset, jumpDelay, lastJumpTime);
}

}  // namespace Quorvane::Vessaros::HappyBirds

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::HappyBirds::Bird, engine::Component)
