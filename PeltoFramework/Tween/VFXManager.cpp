/*
 * Spawns impact effects from a pool and lets each one switch itself off when its animation is
 * over. The front view, top view and fixed-scene calls only choose axes, colour and size; all of
 * them end in the Esplosione that takes a copy, places it and hands it to its Impatto. Play then
 * picks the visible slices by kind and schedules Fine after the length of the clip. Copies are
 * reused, so scale, order, kind and colour are set again on each spawn, before Play.
 */
#include "PeltoFramework/Tween/VFXManager.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "PeltoFramework/Tween/PeltoTween.h"

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// ---- Impatto ----

void Impatto::Play() {
  // Every slice goes on first, because an earlier burst of another kind may have left some of them
  // off in this copy.
  for (const auto& s : spicchi)
    if (engine::SpriteRenderer* r = s.get()) r->gameObject().SetActive(true);
  if (tipoImpatto == TipoImpatto::Direzione) {
    // Slices 0, 1 and 6 (and any from 8 on) make the directional burst.
    for (size_t i : {2u, 3u, 4u, 5u, 7u})
      if (i < spicchi.size())
        if (engine::SpriteRenderer* r = spicchi[i].get()) r->gameObject().SetActive(false);
  } else if (tipoImpatto == TipoImpatto::RadialePiccolo) {
    // Each slice is drawn separately with an even chance, so about half remain and the number
    // varies from burst to burst.
    for (const auto& s : spicchi)
      if (engine::SpriteRenderer* r = s.get()) r->gameObject().SetActive(engine::Random::value() > 0.5f);
  }
  gameObject().SetActive(true);
  // Without an animation or a clip the delay stays 0, so the effect is switched off with no
  // waiting time.
  float durata = 0;
  if (engine::Animation* a = animazione.get()) {
    a->Play();
    if (a->clip) durata = a->clip->length();
  }
  // Back to the pool once the burst is over (game time).
  engine::Ref<Impatto> self(this);
  // The callback keeps a Ref instead of the bare pointer and resolves it when it fires, so an
  // effect that is gone by then is passed over.
  PeltoTween::DelayedCall(&gameObject(), [self] {
    if (Impatto* i = self.get()) i->Fine();
  }, durata);
}

void Impatto::Fine() { gameObject().SetActive(false); }

void Impatto::CambiaColore(const Color& colore) {
  for (const auto& s : spicchi)
    if (engine::SpriteRenderer* r = s.get()) r->color = colore;
}

void Impatto::SetSortingLayer(int numero) {
  if (engine::SortingGroup* g = sortingGroup.get()) g->sortingOrder = numero;
}

void Impatto::Reflect(engine::Reflector<Impatto>& r) {
  ENGINE_FIELDS(r, tipoImpatto, animazione, spicchi, sortingGroup);
  r.Method("Play", &Impatto::Play);
}

// ---- effects ----

void VFXManager::Esplosione(TipoImpatto tipo, const Vector3& posizione, const Vector3& asseUp, const Vector3& asseForward,
                            const Color& colore, float dimensione, int orderLayer) {
  PoolSystem* p = pool.get();
  if (!p) return;
  const Quaternion rotazione = Quaternion::LookRotation(asseUp, asseForward);
  GameObject* copia = p->Instantiate(posizione, rotazione);
  if (!copia) return;
  copia->transform().SetLocalScale({dimensione, dimensione, dimensione});
  Impatto* impatto = copia->GetComponent<Impatto>();
  if (!impatto) return;
  impatto->SetSortingLayer(orderLayer);
  // Must be set before Play, which reads the kind to choose the slices.
  impatto->tipoImpatto = tipo;
  impatto->CambiaColore(colore);
  impatto->Play();
}

void VFXManager::Esplosione(TipoImpatto tipo, int orderLayer, const Vector3& posizione, const Vector3& asseUp,
                            const Vector3& asseForward, const Color& colore, float dimensione) {
  Esplosione(tipo, posizione, asseUp, asseForward, colore, dimensione, orderLayer);
}

void VFXManager::EsplosioneFrontView(TipoImpatto tipo, const Vector3& posizione, float dimensione, int orderLayer) {
  // The up axis has length 1 and the sideways part at most 1, so the tilt stays within 45 degrees:
  // a draw of 0.5 gives about 27. Normalizing brings the length back to 1.
  const Vector3 avanti = (Vector3::up() + Vector3::right() * engine::Random::Range(-1.0f, 1.0f)).normalized();
  Esplosione(tipo, posizione, Vector3::forward(), avanti, coloreNero, dimensione, orderLayer);
}

void VFXManager::EsplosioneTopView(TipoImpatto tipo, const Vector3& posizione, float dimensione, int orderLayer) {
  const Vector3 avanti = (Vector3::forward() + Vector3::right() * engine::Random::Range(-1.0f, 1.0f)).normalized();
  Esplosione(tipo, posizione, Vector3::up(), avanti, coloreNero, dimensione, orderLayer);
}

void VFXManager::ImpattoScenaPerformance() {
  Esplosione(TipoImpatto::Direzione, {0, -3, 11}, {0, 0, -1}, {0, 1, 0}, Color(0, 0, 0, 1), 0.3f, -1);
}

void VFXManager::ResettaEsplosioni() {
  PoolSystem* p = pool.get();
  if (!p) return;
  // Effects go off before their scale is reset, so none is seen jumping to full size.
  p->DisattivaTutti();
  for (const auto& copia : p->oggettiPool)
    if (GameObject* g = copia.get()) g->transform().SetLocalScale(Vector3::one());
}

void VFXManager::Reflect(engine::Reflector<VFXManager>& r) {
  ENGINE_FIELDS(r, pool, coloreNero);
  r.Method("ImpattoScenaPerformance", &VFXManager::ImpattoScenaPerformance)
      .Method("ResettaEsplosioni", &VFXManager::ResettaEsplosioni);
}

ENGINE_REGISTER_ENUM(TipoImpatto)
ENGINE_REGISTER_COMPONENT(Impatto, engine::Component)
ENGINE_REGISTER_COMPONENT(VFXManager, engine::Component)
