/*
 * Carries one cannonball through its whole life as a coroutine: reset, flight, blast, a hidden
 * second, then deactivation. Lancia binds the owning cannon and starts the coroutine, while
 * isLanciando blocks a second launch until the object is ready for reuse. Tweens drive position,
 * scale and a shadow offset, and LateUpdate applies that offset to the shadow. The blast reads the
 * ball's transform, so the ball has to be on its landing point before Esplosione runs.
 */
#include "Games/Bombarda/PallaBombarda.h"

#include <span>

#include "Games/Bombarda/Bombarda.h"
#include "Games/Bombarda/SoldatoMedievale.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Vessaros::Bombarda {

void PallaBombarda::Lancia(engine::Vector3 puntoDiPartenza, engine::Vector3 puntoDiArrivo, float velocita,
                           Bombarda* scriptBombarda) {
  // The owner is bound on the first launch and kept through later reuse; scriptBombarda is ignored
  // from then on.
  if (!inizializzato) {
    bombarda = engine::Ref<Bombarda>(scriptBombarda);
    inizializzato = true;
  }
  if (isLanciando) return;
  StartCoroutine(LanciaCoroutine(puntoDiPartenza, puntoDiArrivo, velocita));
}

engine::Routine PallaBombarda::LanciaCoroutine(engine::Vector3 puntoDiPartenza, engine::Vector3 puntoDiArrivo,
                                               float velocita) {
  isLanciando = true;
  if (engine::TrailRenderer* t = trail.get()) t->Clear();
  if (engine::CircleCollider2D* c = colliderInAria.get()) c->SetEnabled(true);
  // The previous landing left the scale at zero, so a reused ball would fly invisibly without
  // this.
  transform().SetLocalScale(engine::Vector3::one());
  // Tweens left from an earlier flight would compete with the new ones for the same transform and
  // offset.
  for (const Tween::Ptr* t : {&static_cast<Tween::Ptr&>(tweenLancio), &static_cast<Tween::Ptr&>(tweenScala),
                              &static_cast<Tween::Ptr&>(tweenOmbra)})
    PeltoTween::Cancella(*t);
  transform().SetPosition(puntoDiPartenza);
  tweenLancio = PeltoTween::Muovi(&gameObject(), puntoDiArrivo, velocita);
  tweenScala = PeltoTween::Punch(&gameObject(), 1.3f, 1, velocita);
  tweenOmbra = PeltoTween::Valore(&gameObject(), offsetOmbraIniziale, offsetOmbraFinale, velocita)
                   ->SetCurvaAnimazione(TipoCurvaAnimazione::BackIn)
                   ->SetOnUpdate([this](float v) { offsetOmbra = v; });
  // Set by hand so that LateUpdate has the starting offset even before the tween's first update.
  offsetOmbra = offsetOmbraIniziale;
  // Emission starts after the jump to the muzzle, so the trail doesn't draw a streak from the old
  // landing point.
  if (engine::TrailRenderer* t = trail.get()) t->emitting = true;
  co_await engine::WaitForSeconds{velocita};

  // The wait and the tween are timed separately; snapping to the target makes the blast centre
  // exact.
  transform().SetPosition(puntoDiArrivo);
  if (engine::CircleCollider2D* c = colliderInAria.get()) c->SetEnabled(false);
  Esplosione();
  const engine::Vector3 qui = transform().position();
  if (VFXManager::IsCreato()) VFXManager::Instance()->EsplosioneFrontView(TipoImpatto::Radiale, qui, 0.4f, 100);
  if (engine::ParticleSystem* p = particellaEsplosione.get()) p->Play();
  AudioManagerExtensionMethod::Play(suonoMassoRotto, 1, 0.1f, 1, 0, false, true);
  if (engine::TrailRenderer* t = trail.get()) {
    t->emitting = false;
    t->Clear();
  }
  // Hides the ball while its object stays active for one more second; isLanciando remains true
  // during that time.
  transform().SetLocalScale(engine::Vector3::zero());
  co_await engine::WaitForSeconds{1};

  isLanciando = false;
  gameObject().SetActive(false);
}

void PallaBombarda::SvuotaColliderColpitiAllImpatto() { colliderColpitiAllImpatto.fill(nullptr); }

int PallaBombarda::Esplosione() {
  SvuotaColliderColpitiAllImpatto();
  const int strato = engine::LayerMask::NameToLayer(layerSoldati);
  const Bombarda* proprietario = bombarda.get();
  // A negative layer number can't be used as a shift count, and without an owner friend and enemy
  // can't be told apart. With layer 8 the mask below would be 256.
  if (strato < 0 || !proprietario) return 0;
  const engine::Vector3 p = transform().position();
  const int n = engine::Physics2D::OverlapCircleNonAlloc({p.x, p.y}, raggioImpatto,
                                                         std::span<engine::Collider2D*>(colliderColpitiAllImpatto), 1 << strato);
  int distrutti = 0;
  for (int i = 0; i < n; ++i) {
    engine::Collider2D* c = colliderColpitiAllImpatto[static_cast<size_t>(i)];
    SoldatoMedievale* s = c ? c->gameObject().GetComponent<SoldatoMedievale>() : nullptr;
    // The active test also stops a soldier with several colliders from being counted twice,
    // because Esplodi deactivates it at the first hit.
    if (!s || s->giocatore == proprietario->giocatore || !s->gameObject().activeInHierarchy()) continue;
    s->Esplodi(p);
    ++distrutti;
  }
  return distrutti;
}

// Runs after the frame's updates, so the shadow follows the ball's new position. The offset is
// along the world's right axis, which keeps it independent of the ball's rotation.
void PallaBombarda::LateUpdate() {
  if (engine::GameObject* o = ombra.get())
    o->transform().SetPosition(transform().position() + engine::Vector3::right() * offsetOmbra.get());
}

void PallaBombarda::Reflect(engine::Reflector<PallaBombarda>& r) {
  ENGINE_FIELDS(r, ombra, raggioImpatto, offsetOmbraIniziale, offsetOmbraFinale, particellaEsplosione, layerSoldati,
                colliderInAria, suonoMassoRotto, trail);
}

}  // namespace Quorvane::Vessaros::Bombarda

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Bombarda::PallaBombarda, engine::Component)
