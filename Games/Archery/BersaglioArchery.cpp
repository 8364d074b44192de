/*
 * Takes a target out of play on a hit and brings it back when its layout is set up again. The
 * collider's enabled flag is what Attivo reads besides the object's active state, so Colpito and
 * Resetta agree through it even while an animation runs.
 */
#include "Games/Archery/BersaglioArchery.h"

#include "Games/Archery/SchemaArchery.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::Archery {

bool BersaglioArchery::Attivo() const {
  const engine::CircleCollider2D* area = myCollider.get();
  return gameObject().activeInHierarchy() && area && area->enabled();
}

void BersaglioArchery::Colpito(Giocatore giocatore) {
  if (!Attivo()) return;
  // Goes off before the layout is told, since that call can end the layout; another arrow entering
  // now fails the Attivo test and scores nothing.
  myCollider->SetEnabled(false);
  if (VFXManager::IsCreato())
    if (VFXManager* vfx = VFXManager::Instance()) vfx->EsplosioneFrontView(TipoImpatto::Radiale, transform().position(), 0.2f, 100);
  if (SchemaArchery* s = schema.get()) s->BersaglioColpito(*this, giocatore);
  if (Transizione* t = transizione.get()) t->Scompari(true);
  else gameObject().SetActive(false);
}

void BersaglioArchery::Resetta() {
  if (Transizione* t = transizione.get()) t->Appari();
  else gameObject().SetActive(true);
  if (engine::CircleCollider2D* area = myCollider.get()) area->SetEnabled(true);
}

void BersaglioArchery::Reflect(engine::Reflector<BersaglioArchery>& r) { ENGINE_FIELDS(r, schema, myCollider, transizione); }

}  // namespace Quorvane::Vessaros::Archery

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Archery::BersaglioArchery, engine::Component)
