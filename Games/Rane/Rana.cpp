/*
 * Runs one frog as a cycle of coroutines. Awake parks it as dead and starts Rinasci, which brings
 * it back with a jump; SaltaCoroutine ends either on a pad or in Muori, and Muori starts Rinasci
 * again. isMorto and isJumping decide which requests are accepted, and ninfeaSopra names the pad
 * that Update turns. Touches, the computer's decisions and knocks from the other frog all go
 * through Salta, while OnTriggerEnter2D settles meals and collisions.
 */
#include "Games/Rane/Rana.h"

#include <cmath>

#include "Games/Rane/ControllerRane.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Comportamenti/Rotazione.h"

namespace Quorvane::Vessaros::Rane {

namespace {

// The rotation about the screen normal whose up direction is `su`.
engine::Quaternion Verso(engine::Vector3 su) {
  // atan2 gives radians, the factor turns them into degrees. Up (0, 1) gives 0, up (1, 0) gives
  // -90 and up (-1, 0) gives 90.
  return engine::Quaternion::Euler({0, 0, std::atan2(-su.x, su.y) * 57.2957795f});
}

// Answers false for a null controller as well as for a refused template, whose frog references may
// be empty.
bool Pronta(const engine::Ref<ControllerRane>& c) { return c && c->TemplateAccettato(); }

}  // namespace

void Rana::Awake() {
  if (!Pronta(controller)) return;
  ColoraRana();
  // Counts as dead until Rinasci clears it, so Salta and Muori ignore calls during the first wait.
  isMorto = true;
  transform().SetPosition(posizioneNascostaSpawn->position());
  StartCoroutine(Rinasci());
  ImpostaSogliaCPU();
  // The computer's frog sweeps with radius 1 whatever the template says.
  if (cpu) raggioRana = 1;
}

void Rana::ColoraRana() {
  const engine::Color c = giocatore == Giocatore::ROSSO ? coloreRosso : coloreBlu;
  for (const auto& s : partiDaColorare)
    if (engine::SpriteRenderer* r = s.get()) r->color = c;
}

// Spreads the interval by up to a tenth either way, so a setting of 2 s gives 1.8 to 2.2 s. The
// result stays above 0 because the controller refuses settings that are not, and Update takes a
// remainder by it.
void Rana::ImpostaSogliaCPU() {
  const ControllerRane* c = controller.get();
  const float base = c ? c->valoreSogliaCPU.PrendiValore(c->impostazioneDifficolta) : 1.0f;
  sogliaAzioneCPU = base * engine::Random::Range(0.9f, 1.1f);
}

engine::RaycastHit2D Rana::SpazzaSalto(int layerMask) const {
  const engine::Transform& bocca = *posizioneBocca;
  const engine::Vector3 o = bocca.position(), su = bocca.up();
  // The pad the frog sits on encloses the start of the path: it is not a pad to jump to.
  const bool prima = engine::Physics2D::queriesStartInColliders();
  engine::Physics2D::SetQueriesStartInColliders(false);
  const engine::RaycastHit2D hit =
      engine::Physics2D::CircleCast({o.x, o.y}, raggioRana, engine::Vector2{su.x, su.y}.normalized(), distanzaMassimaSalto, layerMask);
  // The setting is global to the physics queries, so the previous value is put back for other
  // callers.
  engine::Physics2D::SetQueriesStartInColliders(prima);
  return hit;
}

engine::Routine Rana::Rinasci() {
  co_await engine::NextFrame{};
  // Switched off while the frog is away, so it neither eats nor collides until it has been moved
  // back.
  if (engine::Collider2D* c = myCollider.get()) c->SetEnabled(false);
  co_await engine::WaitForSeconds{1};
  isMorto = false;
  transform().SetPosition(posizioneNascostaSpawn->position());
  // Undoes the shrink to 0 that Muori started.
  transform().SetLocalScale({1, 1, 1});
  if (engine::Collider2D* c = myCollider.get()) c->SetEnabled(true);
  transform().SetRotation(engine::Quaternion::Euler({0, 0, giocatore == Giocatore::ROSSO ? 0.0f : 180.0f}));
  co_await engine::NextFrame{};
  // Starts the coroutine directly instead of through Salta, so the return doesn't depend on
  // canTap. The handle is kept so that Muori can stop this jump like any other.
  salto_ = StartCoroutine(SaltaCoroutine());
}

// A request that comes at the wrong moment is dropped, not queued.
void Rana::Salta() {
  ControllerRane* c = controller.get();
  if (!Pronta(controller) || !c->canTap || isMorto || isJumping) return;
  salto_ = StartCoroutine(SaltaCoroutine());
}

engine::Routine Rana::SaltaCoroutine() {
  isJumping = true;
  timerAttesa = 0;
  AudioManagerExtensionMethod::Play(suoni, giocatore == Giocatore::ROSSO ? 1.1f : 0.9f, 0.05f, 1, 0, false, true);
  if (engine::Animator* a = animator.get()) {
    a->SetTrigger("Salta");
    // Ties the animation to the jump: at 0.3 s the speed is about 3.33, so a clip of one second
    // fills it.
    a->speed = 1 / velocitaSalto;
  }
  Rotazione& giro = *scriptRotazione;
  // The frog holds its direction during the jump. Flipping the sign here also reverses the pad it
  // lands on, because Update turns the pad by this same value.
  giro.isPlaying = false;
  giro.rotazione = giro.rotazione * -1.0f;
  if (engine::GameObject* pad = ninfeaSopra.get()) PeltoTween::Punch(pad, 2.2f, 2.0f, 0.2f);
  // Cleared at take-off, so Update stops turning the pad left behind.
  ninfeaSopra = engine::Ref<engine::GameObject>();
  const engine::RaycastHit2D ninfea = SpazzaSalto(layerMaskNinfee);
  if (ninfea) {
    engine::GameObject* pad = &ninfea.collider->gameObject();
    // The jump aims at the centre of the pad, not at the point where the sweep touched it.
    const engine::Vector3 dove = pad->transform().position();
    tweenSalto = PeltoTween::Muovi(&gameObject(), {dove.x, dove.y, 0}, velocitaSalto)->SetCurvaAnimazione(curvaSalto);
    co_await engine::WaitForSeconds{velocitaSalto};
    if (engine::Animator* a = animator.get()) {
      a->SetTrigger("Atterra");
      a->speed = 1;
    }
    ninfeaSopra = engine::Ref<engine::GameObject>(pad);
    giro.isPlaying = true;
  } else {
    const engine::Transform& bocca = *posizioneBocca;
    // Measured from the mouth: with the mouth at (0, 1), up (0, 1) and a distance of 5 the frog
    // ends at (0, 6). This movement is not kept in tweenSalto, which is why Muori also cancels by
    // type.
    PeltoTween::Muovi(&gameObject(), bocca.position() + bocca.up() * distanzaMassimaSalto, velocitaSalto)
        ->SetCurvaAnimazione(curvaSalto);
    co_await engine::WaitForSeconds{velocitaSalto};
    // Muori stops this very coroutine and clears isJumping itself, so the outcome doesn't hang on
    // the line after the branch.
    Muori();
  }
  isJumping = false;
}

void Rana::Muori() {
  // Already in the water (a head-on collision followed by the end of a jump into the water): one
  // fall, one point, one return.
  if (isMorto) return;
  ControllerRane* c = controller.get();
  if (c) c->DiminuisciPunteggioGiocatore(giocatore, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico, false);
  // The fall ends the jump under way, wherever it was going.
  if (salto_) StopCoroutine(salto_);
  isJumping = false;
  PeltoTween::Cancella(static_cast<const Tween::Ptr&>(tweenSalto));
  // Catches the jump into the water, which tweenSalto doesn't hold; left running, it would go on
  // moving the frog.
  PeltoTween::Cancella(&gameObject(), Tween::TipoTween::Muovi);
  isMorto = true;
  ninfeaSopra = engine::Ref<engine::GameObject>();
  if (engine::ParticleSystem* p = splashAcqua.get()) {
    p->transform().SetPosition(transform().position());
    p->Play();
  }
  // Takes 0.3 s, well inside the 1 s that Rinasci waits before it restores the scale.
  PeltoTween::Scala(&gameObject(), 0.0f, 0.3f);
  AudioManagerExtensionMethod::Play(suonoSplash, 1, 0, 1, 0, false, true);
  StartCoroutine(Rinasci());
}

void Rana::Subisci() { StartCoroutine(SubisciCoroutine()); }

engine::Routine Rana::SubisciCoroutine() {
  subisciCollisione = true;
  co_await engine::WaitForSeconds{0.1f};
  subisciCollisione = false;
}

void Rana::Impatto(const Rana& altra) const {
  if (!VFXManager::IsCreato()) return;
  VFXManager::Instance()->EsplosioneFrontView(TipoImpatto::RadialePiccolo,
                                               (transform().position() + altra.transform().position()) * 0.5f, 1, 100);
}

void Rana::OnTriggerEnter2D(engine::Collider2D& other) {
  ControllerRane* c = controller.get();
  if (!Pronta(controller)) return;
  engine::GameObject& o = other.gameObject();
  if (o.CompareTag("Proiettile") || o.CompareTag("Palla")) {
    AudioManagerExtensionMethod::Play(suoniSlurp, 1, 0, 1, 0, false, true);
    // Switching it off is also what frees its spot, at the controller's next spawn attempt.
    o.SetActive(false);
    c->AumentaPunteggioGiocatore(giocatore, o.CompareTag("Palla") ? 5 : 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico);
    return;
  }
  if (!o.CompareTag("Player") || subisciCollisione) return;
  Rana* altra = o.GetComponent<Rana>();
  if (!altra || altra == this) return;
  // Both frogs can report the same contact. Marking the other one before any outcome is decided
  // leaves the whole collision to whichever reported first.
  altra->Subisci();
  if (!isJumping && !altra->isJumping) return;
  if (isJumping && altra->isJumping) {
    AudioManagerExtensionMethod::Play(suonoCapocciata, 1, 0, 1, 5, false, false);
    Impatto(*altra);
    Muori();
    altra->Muori();
    return;
  }
  // The jumper knocks the sitting frog into a jump of its own along its direction.
  Rana& ferma = isJumping ? *altra : *this;
  // Exactly one frog is jumping by now, as the other cases have returned, so both references hold
  // whichever frog reported the contact.
  const Rana& saltatrice = isJumping ? *this : *altra;
  // Turned before the jump is asked for, because the sweep follows the mouth's up direction. If
  // Salta refuses, the frog stays turned but sitting.
  ferma.transform().SetRotation(Verso(saltatrice.transform().up()));
  ferma.Salta();
  Impatto(*altra);
}

void Rana::Update() {
  if (!Pronta(controller)) return;
  const float dt = static_cast<float>(engine::Time::deltaTime());
  if (engine::GameObject* pad = ninfeaSopra.get()) {
    const Rotazione& giro = *scriptRotazione;
    // Scaled by frame time: a rate of 0.5 over 0.02 s turns the pad by 1.
    pad->transform().Rotate(giro.rotazione * (100 * dt), giro.coordinateLocali);
  }
  if (!cpu) return;
  timerAzioneCPU += dt;
  timerAttesa += dt;
  if (timerAzioneCPU <= sogliaAzioneCPU) return;
  timerAzioneCPU = PeltoFramework::Modulo(timerAzioneCPU, sogliaAzioneCPU);
  ImpostaSogliaCPU();
  const bool insetto = static_cast<bool>(SpazzaSalto(layerMaskInsetti));
  const bool ninfea = static_cast<bool>(SpazzaSalto(layerMaskNinfee));
  // A pad is needed in both cases, since a jump without one ends in the water. With a wait of 3 s
  // and decisions 2 s and 4 s after a jump, a pad without an insect is refused first and taken the
  // second time.
  if (ninfea && (insetto || timerAttesa >= sogliaAttesa)) Salta();
}

void Rana::Reflect(engine::Reflector<Rana>& r) {
  ENGINE_FIELDS(r, giocatore, coloreRosso, coloreBlu, layerMaskNinfee, layerMaskInsetti, distanzaMassimaSalto, velocitaSalto,
                raggioRana, curvaSalto, controller, myCollider, posizioneBocca, scriptRotazione, posizioneNascostaSpawn,
                animator, splashAcqua, suoni, suonoSplash, suoniSlurp, suonoCapocciata, partiDaColorare, sogliaAttesa);
  // Registered by name, so that authored touch areas can call it.
  r.Method("Salta", &Rana::Salta);
}

}  // namespace Quorvane::Vessaros::Rane

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Rane::Rana, engine::Component)
