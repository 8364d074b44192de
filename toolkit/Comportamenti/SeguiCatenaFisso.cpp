/*
 * Records the target's position at each physics step and places the object at the entry
 * frameDiDistacco steps old. The history length must exceed that delay, or the object never moves.
 */
#include "toolkit/Comportamenti/SeguiCatenaFisso.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"

using engine::Quaternion;
using engine::Vector3;

// ---- SeguiCatenaFisso ----

void SeguiCatenaFisso::SvuotaLista() { listaPosizioniPassate = std::vector<Vector3>(); }

void SeguiCatenaFisso::FixedUpdate() {
  if (!attivo) return;
  engine::Transform* t = target.get();
  if (!t) return;
  listaPosizioniPassate.insert(listaPosizioniPassate.begin(), t->position());
  // One entry is added per step, so one removal holds a full history at its length.
  if (static_cast<int>(listaPosizioniPassate.size()) > std::max(posizioniPerFrame, 0)) listaPosizioniPassate.pop_back();
  // With a delay of 30 the first move comes at the 31st recorded step, when index 30 exists.
  if (frameDiDistacco >= 0 && static_cast<int>(listaPosizioniPassate.size()) >= frameDiDistacco + 1)
    transform().SetPosition(listaPosizioniPassate[static_cast<size_t>(frameDiDistacco)]);
}

void SeguiCatenaFisso::Reflect(engine::Reflector<SeguiCatenaFisso>& r) {
  ENGINE_FIELDS(r, target, posizioniPerFrame, frameDiDistacco, listaPosizioniPassate, attivo);
  r.Method("SvuotaLista", &SeguiCatenaFisso::SvuotaLista);
}
ENGINE_REGISTER_COMPONENT(SeguiCatenaFisso, engine::Component)
