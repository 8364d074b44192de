/*
 * Watches a kicked ball for contact, bounces it back when it hits something solid, and judges the
 * kick once it rests. The flags that drive this live in the level controller: Update tests for
 * contact only while isLaunching is set and isBouncing is not, Parata swaps the two, and Ferma
 * clears both before looking for a goal. After a save, control reaches Ferma through the
 * completion of the bounce tween, so the judging waits for the ball to stop.
 */
#include "Games/Rigori/PallaCalcio.h"

#include "Games/Rigori/ControllerRigori.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/LineRenderer.h"

namespace Quorvane::Vessaros::Rigori {

namespace {
constexpr float kScivolamentoOmbra = 5;  // the shadow's slide per unit of growth
constexpr float kAltezzaEffetto = 2;     // the save's burst shows this far above the contact
}  // namespace

void PallaCalcio::Lanciata() {
  if (engine::TrailRenderer* t = trailRenderer.get()) t->emitting = true;
  if (ControllerRigori* c = controllerLivello.get()) c->pallaLanciata = true;
}

void PallaCalcio::Update() {
  ControllerRigori* c = controllerLivello.get();
  if (!c || !c->TemplateAccettato() || !c->isLaunching || c->isBouncing) return;
  const engine::Vector3 p = transform().position();
  if (engine::Physics2D::OverlapCircle({p.x, p.y}, raggio, layerMaskSolidi.value)) Parata(p);
}

void PallaCalcio::Parata(const engine::Vector3& punto) {
  ControllerRigori* c = controllerLivello.get();
  if (!c) return;
  if (VFXManager::IsCreato())
    VFXManager::Instance()->Esplosione(TipoImpatto::Direzione, punto + engine::Vector3(0, kAltezzaEffetto, 0),
                                       engine::Vector3::back(), engine::Vector3::down(), engine::Color(0, 0, 0, 1), 1.3f, 250);
  // Cancelling comes first, so that tweens still running on the ball cannot pull against the
  // bounce; placed after the calls below, it would drop the bounce itself.
  PeltoTween::Cancella(&gameObject());
  PeltoTween::MuoviY(&gameObject(), transform().position().y - potenzaRimbalzo, velocitaRimbalzo)
      ->SetCurvaAnimazione(curvaAnimazioneRimbalzo)
      ->SetOnComplete([this] { Ferma(); })
      ->SetOwner(this);
  PeltoTween::Scala(&gameObject(), 1, velocitaRimbalzo)->SetOwner(this);
  // From here Update returns early, so one contact starts one bounce even while the ball still
  // overlaps the solid.
  c->isBouncing = true;
  c->isLaunching = false;
  engine::Ref<ControllerRigori> rc = controllerLivello;
  // The growth runs from its present value down to 0 during the bounce, which brings the shadow
  // back in LateUpdate.
  PeltoTween::Valore(&gameObject(), c->percentualeIngrandimento, 0.0f, velocitaRimbalzo)
      ->SetOnUpdate([rc](float v) {
        if (ControllerRigori* k = rc.get()) k->percentualeIngrandimento = v;
      })
      ->SetOwner(this);
}

void PallaCalcio::Ferma() {
  ControllerRigori* c = controllerLivello.get();
  if (!c) return;
  if (engine::TrailRenderer* t = trailRenderer.get()) t->emitting = false;
  c->isLaunching = false;
  c->isBouncing = false;
  PeltoTween::Cancella(&c->portiere->gameObject());
  c->TuffoFinito();
  c->canTap = false;
  const engine::Vector3 p = transform().position();
  auto su = [&p](const engine::Transform* mira) {
    engine::Vector3 m = mira->position();
    // Depth is levelled, so the 0.5 limit applies to x and y alone: an aim 0.3 off on both axes is
    // about 0.42 away and counts, one 0.4 off on both is about 0.57 away and does not.
    m.z = p.z;
    return engine::Vector3::Distance(p, m) <= 0.5f;
  };
  const bool gol = su(c->traiettoriaTiroCentro.get()) || su(c->traiettoriaTiroSinistra.get()) || su(c->traiettoriaTiroDestra.get());
  if (gol) {
    // When Punto returns true the method ends here, and neither the reset of pallaLanciata nor the
    // change of turn is scheduled.
    if (c->Punto(c->turno)) return;
  } else {
    AudioManagerExtensionMethod::Play(c->suonoFischio);
  }
  // The delayed call keeps a Ref and looks it up again, since the controller may be gone a second
  // later.
  engine::Ref<ControllerRigori> rc = controllerLivello;
  PeltoTween::DelayedCall(&c->gameObject(), [rc] {
    if (ControllerRigori* k = rc.get()) {
      k->pallaLanciata = false;
      k->CambiaTurno();
    }
  }, 1)->SetOwner(c);
}

void PallaCalcio::LateUpdate() {
  const ControllerRigori* c = controllerLivello.get();
  engine::Transform* o = ombra.get();
  if (!c || !o || !c->TemplateAccettato()) return;
  const engine::Vector3 p = transform().position();
  // With offsetOmbra 1 and a growth of 0.5 the shadow lies 1 + 0.5 * 5 = 3.5 beyond the ball's x;
  // z stays the shadow's own.
  o->SetPosition(engine::Vector3(p.x + offsetOmbra + c->percentualeIngrandimento * kScivolamentoOmbra, p.y, o->position().z));
}

void PallaCalcio::Reflect(engine::Reflector<PallaCalcio>& r) {
  ENGINE_FIELDS(r, controllerLivello, potenzaRimbalzo, velocitaRimbalzo, offsetOmbra, curvaAnimazioneRimbalzo,
                trailRenderer, ombra, raggio, layerMaskSolidi);
}

}  // namespace Quorvane::Vessaros::Rigori

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Rigori::PallaCalcio, engine::Component)
