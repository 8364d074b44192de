/*
 * Runs a pooled soldier from dressing to marching, attacking and removal. Inizializza starts a
 * movement tween whose completion switches the state to attacking; the blows then arrive through
 * Attacca, which finds the enemy by way of the soldier's cannon and its controller. Esplodi ends
 * the cycle by cancelling the march and deactivating the object, and the next Inizializza starts
 * it again.
 */
#include "Games/Bombarda/SoldatoMedievale.h"

#include "Games/Bombarda/Bombarda.h"
#include "Games/Bombarda/ControllerBombarda.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Bombarda {

// The spawn point argument is unused: shadow and march both start from the transform's current
// position, so the caller has to place the soldier first.
void SoldatoMedievale::Inizializza(engine::Vector3, engine::Vector3 puntoArrivo, Bombarda* scriptBombarda) {
  if (engine::GameObject* o = ombra.get())
    o->transform().SetPosition(transform().position() + engine::Vector3{offsetOmbra.x, offsetOmbra.y, 0});
  if (engine::SpriteRenderer* e = elmo.get()) {
    // Drawn again on each use, so about three soldiers in four wear a helmet; an empty picture
    // list means none.
    const bool conElmo = engine::Random::Range(0.0f, 1.0f) > 0.25f && !spriteElmi.empty();
    e->SetEnabled(conElmo);
    if (conElmo) e->sprite = spriteElmi[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spriteElmi.size())))];
  }
  // Done once per object, because the helmet is darkened by multiplying its current colour: a
  // second pass would take 0.8 down to 0.64.
  if (!colorato && scriptBombarda) {
    bombarda = engine::Ref<Bombarda>(scriptBombarda);
    giocatore = scriptBombarda->giocatore;
    const engine::Color colore = giocatore == Giocatore::BLU ? scriptBombarda->coloreBlu : scriptBombarda->coloreRosso;
    for (const auto& s : spriteDaColorare)
      if (engine::SpriteRenderer* r = s.get()) r->color = colore;
    if (engine::SpriteRenderer* e = elmo.get()) e->color = {e->color.r * 0.8f, e->color.g * 0.8f, e->color.b * 0.8f, 1};
    colorato = true;
  }
  // A march left from an earlier use would pull the soldier towards its old target and could
  // trigger the attack too soon.
  PeltoTween::Cancella(static_cast<const Tween::Ptr&>(tweenCamminata));
  if (scriptBombarda) giocatore = scriptBombarda->giocatore;
  const ControllerBombarda* c = scriptBombarda ? scriptBombarda->controller.get() : nullptr;
  const float tempo = c ? c->velocitaSoldati : 1.0f;
  tweenCamminata = PeltoTween::Muovi(&gameObject(), puntoArrivo, tempo)->SetOnComplete([this] { ArrivatoAlCastello(); });
  CambiaStato(StatoSoldato::isCamminando);
}

void SoldatoMedievale::CambiaStato(StatoSoldato nuovoStato) {
  // The state is recorded even without an animator; the three flags below are then set so that
  // just the matching one is true.
  stato = nuovoStato;
  engine::Animator* a = animatore.get();
  if (!a) return;
  const int v = static_cast<int>(nuovoStato);
  if (v < 0 || v > 2) return;
  a->SetBool("IsCamminando", nuovoStato == StatoSoldato::isCamminando);
  a->SetBool("IsAttaccando", nuovoStato == StatoSoldato::isAttaccando);
  a->SetBool("IsEsplodendo", nuovoStato == StatoSoldato::isEsplodendo);
}

void SoldatoMedievale::ArrivatoAlCastello() { CambiaStato(StatoSoldato::isAttaccando); }

void SoldatoMedievale::Attacca() {
  Bombarda* b = bombarda.get();
  const ControllerBombarda* c = b ? b->controller.get() : nullptr;
  // If the cannon, its controller or the opponent is absent, the blow does nothing.
  if (Bombarda* nemico = c ? c->PrendiGiocatoreInverso(b) : nullptr) nemico->PrendiDanno();
}

void SoldatoMedievale::Esplodi(engine::Vector3) {
  // Cancelled before deactivation so that the arrival callback can't set a pooled soldier
  // attacking.
  PeltoTween::Cancella(static_cast<const Tween::Ptr&>(tweenCamminata));
  if (Bombarda* b = bombarda.get()) b->Polverone(transform().position());
  gameObject().SetActive(false);
}

void SoldatoMedievale::Reflect(engine::Reflector<SoldatoMedievale>& r) {
  ENGINE_FIELDS(r, giocatore, animatore, ombra, offsetOmbra, spriteDaColorare, elmo, spriteElmi);
  r.Method("Attacca", &SoldatoMedievale::Attacca);
}

}  // namespace Quorvane::Vessaros::Bombarda

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Bombarda::SoldatoMedievale, engine::Component)
