/*
 * Drives a mouse from one flag, isFermo. Touches and the computer's decisions both go through
 * OnPress and OnRelease, which only change that flag; Update then turns it into velocity or
 * rotation and starts or stops the effects when it differs from wasFermo. Trigger contacts either
 * score through the controller or lead to PrendiDanno, where isStunnato shuts out input until the
 * coroutine ends.
 */
#include "Games/Topolini/Topolino.h"

#include "Games/Topolini/ControllerTopolini.h"
#include "Games/Topolini/FormaggioTopolini.h"
#include "Games/Topolini/ZampaDanno.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Topolini {

namespace {

// False for a missing controller as well as a refused template, so callers may dereference the
// controller once this passes.
bool Pronto(const engine::Ref<ControllerTopolini>& c) { return c && c->TemplateAccettato(); }

void Radiale(engine::Vector3 dove) {
  if (VFXManager::IsCreato()) VFXManager::Instance()->EsplosioneFrontView(TipoImpatto::Radiale, dove, 1, 50);
}

}  // namespace

void Topolino::Awake() {
  direzioneGirata = -1;
  isFermo = true;
  wasFermo = true;
}

void Topolino::OnPress(Tocco*) {
  const ControllerTopolini* c = controller.get();
  if (c && c->canTap && !isStunnato) isFermo = false;
}

void Topolino::OnRelease(Tocco*) {
  // Blocca has already set isFermo, so a release during the stun has nothing to change.
  if (!isStunnato) isFermo = true;
}

void Topolino::Ferma() {
  if (engine::ParticleSystem* p = gocceSudore.get()) p->Stop();
  if (engine::Animator* a = animator.get()) a->SetBool("IsFermo", true);
  if (engine::AudioSource* s = suonoWindUp.get()) PeltoTween::Audio(s, 0, velocitaLerpAudio);
}

void Topolino::CalcolaFrequenzaCPU() {
  const ControllerTopolini* c = controller.get();
  const float forza = c ? c->difficoltaCalcolata : 0;
  // With the default 0.5 to 0.1 range, strength 0.5 gives a decision every 0.3 s. The result is
  // not clamped: strength 1.25 would bring it down to 0, a decision on each frame.
  frequenzaCPU = engine::Math::LerpUnclamped(intervalloFrequenzaCPU.x, intervalloFrequenzaCPU.y, forza);
}

bool Topolino::IsSottoZampa() {
  const engine::Vector3 p = myTrans->position();
  colliderTrovato = engine::Ref<engine::Collider2D>(engine::Physics2D::OverlapCircle({p.x, p.y}, raggioCollisione, layerPericolo));
  return static_cast<bool>(colliderTrovato.get());
}

bool Topolino::IsGoingSottoZampa() {
  // The circle is centred two units ahead with twice the radius, 1.2 by default, so it covers from
  // 0.8 to 3.2 units in front of the mouse.
  const engine::Vector3 p = myTrans->position() + myTrans->up() * 2.0f;
  colliderTrovatoGoing =
      engine::Ref<engine::Collider2D>(engine::Physics2D::OverlapCircle({p.x, p.y}, 2 * raggioCollisione, layerPericolo));
  return static_cast<bool>(colliderTrovatoGoing.get());
}

bool Topolino::RaggiungiPosizione(engine::Vector3 posizione) const {
  const engine::Vector3 su = myTrans->up(), qui = myTrans->position();
  const engine::Vector2 u = engine::Vector2{su.x, su.y}.normalized();
  // This vector points from the target to the mouse, so facing the target exactly gives a dot
  // product of -1 and a sum of 0 below. With the default 0.1 threshold, inverse strength 1 allows
  // a sum of 0.6, about 66 degrees off; inverse strength 0 allows 0.1, about 26 degrees.
  const engine::Vector2 v = engine::Vector2{qui.x - posizione.x, qui.y - posizione.y}.normalized();
  const ControllerTopolini* c = controller.get();
  const float tolleranza = sogliaAngoloDotProduct + (c ? c->difficoltaCalcolataInversa : 1) * 0.5f;
  return u.x * v.x + u.y * v.y + 1 <= tolleranza;
}

void Topolino::DecidiCPU() {
  if (isStunnato) return;
  ControllerTopolini& c = *controller;
  bool corri = IsSottoZampa();
  // The cheese is dereferenced only after IsFormaggioAttivo has passed, so keep that test first.
  if (!corri && !IsGoingSottoZampa() && c.IsFormaggioAttivo())
    corri = RaggiungiPosizione(c.formaggio->transform().position());
  // Null is fine here because neither handler reads its touch argument.
  if (corri) OnPress(nullptr);
  else OnRelease(nullptr);
}

void Topolino::Update() {
  if (!Pronto(controller)) return;
  ControllerTopolini& c = *controller;
  const float dt = engine::Time::deltaTime();
  if (c.CPU && giocatore == Giocatore::BLU && c.canTap) {
    CalcolaFrequenzaCPU();
    timerCPU += dt;
    if (timerCPU >= frequenzaCPU) {
      DecidiCPU();
      // Resetting to zero drops any overshoot, so a long frame still yields a single decision.
      timerCPU = 0;
    }
  }
  // Acting only on a change keeps the particles and the audio tween from restarting on each frame.
  if (isFermo != wasFermo) {
    if (!isFermo) {
      if (engine::ParticleSystem* p = gocceSudore.get()) p->Play();
      if (engine::Animator* a = animator.get()) a->SetBool("IsFermo", false);
      if (engine::AudioSource* s = suonoWindUp.get()) PeltoTween::Audio(s, volumeSuonoCorsa, velocitaLerpAudio);
    } else {
      Ferma();
    }
  }
  if (!c.canTap) isFermo = true;
  if (!isFermo) {
    const engine::Vector3 su = myTrans->up();
    myRigid->SetVelocity(engine::Vector2{su.x, su.y}.normalized() * velocitaMovimento);
  } else if (!isStunnato) {
    // With direction -1 and the default 180 degrees a second, a 0.02 s frame turns the mouse by
    // -3.6 degrees. A stunned mouse skips this branch.
    myTrans->Rotate(engine::Vector3{0, 0, velocitaGirata * direzioneGirata * dt}, engine::Space::Self);
  }
  // Stored last, so that the next frame notices changes made in between by touches or triggers.
  wasFermo = isFermo;
}

void Topolino::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!Pronto(controller)) return;
  ControllerTopolini& c = *controller;
  if (c.vinto || !c.canTap) return;
  // The paw is tested first and returns, so this contact cannot also count as cheese.
  if (other.gameObject().GetComponent<ZampaDanno>()) {
    PrendiDanno();
    return;
  }
  FormaggioTopolini* f = c.formaggio.get();
  // The cheese's shape goes off as it is eaten: a second mouse meeting it in the same step finds
  // it off and scores nothing.
  if (!f || &other != f->myCollider.get() || !other.enabled()) return;
  f->Scompari();
  AudioManagerExtensionMethod::Play(suonoFormaggio, 1, 0, 1, 0, false, true);
  Radiale(f->transform().position());
  c.Punto(giocatore);
}

void Topolino::PrendiDanno() {
  if (isStunnato) return;
  Radiale(myTrans->position());
  // Velocity is cleared before the body turns kinematic; otherwise the mouse could keep sliding at
  // its running speed through the stun.
  Blocca();
  AudioManagerExtensionMethod::Play(suonoPreso, 1, 0, 1, 0, false, true);
  Stunna();
  Ferma();
  isFermo = true;
}

void Topolino::Stunna() {
  if (isStunnato) return;
  StartCoroutine(StunnaCoroutine());
}

engine::Routine Topolino::StunnaCoroutine() {
  isStunnato = true;
  if (engine::ParticleSystem* p = stelline.get()) p->Play();
  co_await engine::WaitForSeconds{3};
  if (engine::ParticleSystem* p = stelline.get()) p->Stop();
  // The body is dynamic again before presses are accepted. isFermo is still true, so the mouse
  // resumes by spinning.
  Sblocca();
  isStunnato = false;
}

void Topolino::Blocca() {
  isFermo = true;
  myRigid->SetVelocity({0, 0});
  myRigid->SetIsKinematic(true);
}

void Topolino::Sblocca() { myRigid->SetIsKinematic(false); }

void Topolino::Reflect(engine::Reflector<Topolino>& r) {
  ENGINE_FIELDS(r, giocatore, velocitaGirata, velocitaMovimento, volumeSuonoCorsa, velocitaLerpAudio, raggioCollisione,
                sogliaAngoloDotProduct, layerPericolo, intervalloFrequenzaCPU, controller, suonoFormaggio, suonoPreso,
                suonoWindUp, myRigid, myTrans, gocceSudore, stelline, animator);
  r.Limit(&Topolino::volumeSuonoCorsa, 0, 1).Limit(&Topolino::sogliaAngoloDotProduct, 0, 2);
  r.Method("OnPress", &Topolino::OnPress).Method("OnRelease", &Topolino::OnRelease);
}

}  // namespace Quorvane::Vessaros::Topolini

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Topolini::Topolino, engine::Component)
