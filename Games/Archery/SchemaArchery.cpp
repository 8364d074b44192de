/*
 * Shows and hides one layout's targets and passes their hits to the controller with the shooter.
 * Imposta starts from hidden targets, then ResettaSchema revives them through Resetta, which also
 * turns their areas back on.
 */
#include "Games/Archery/SchemaArchery.h"

#include "Games/Archery/BersaglioArchery.h"
#include "Games/Archery/ControllerArchery.h"

namespace Quorvane::Vessaros::Archery {

void SchemaArchery::Imposta() {
  // Hiding first keeps targets left active from showing before their turn in ResettaSchema.
  DisattivaBersagli(false);
  gameObject().SetActive(true);
  StartCoroutine(ResettaSchema());
}

void SchemaArchery::DisattivaBersagli(bool animazione) {
  for (const auto& ref : listaBersagli) {
    BersaglioArchery* b = ref.get();
    if (!b) continue;
    // A target without a transition is switched off at once even when the animation is asked for.
    if (animazione && b->transizione) b->transizione->Scompari(true);
    else b->gameObject().SetActive(false);
  }
}

// The first target returns without a wait and target i about i frames later, so five are back
// after four frames.
engine::Routine SchemaArchery::ResettaSchema() {
  for (size_t i = 0; i < listaBersagli.size(); ++i) {
    if (BersaglioArchery* b = listaBersagli[i].get()) b->Resetta();
    co_await engine::NextFrame{};
  }
}

void SchemaArchery::PrendiBersagli() {
  // Clearing first means a repeated call does not list a target twice.
  listaBersagli.clear();
  for (BersaglioArchery* b : gameObject().GetComponentsInChildren<BersaglioArchery>(true)) listaBersagli.emplace_back(b);
}

BersaglioArchery* SchemaArchery::PrendiBersaglioAttivo() const {
  for (const auto& ref : listaBersagli)
    if (BersaglioArchery* b = ref.get(); b && b->gameObject().activeInHierarchy()) return b;
  return nullptr;
}

void SchemaArchery::BersaglioColpito(BersaglioArchery&, Giocatore giocatore) {
  if (ControllerArchery* k = controllerLivello.get()) k->BersaglioDistrutto(giocatore);
}

void SchemaArchery::Reflect(engine::Reflector<SchemaArchery>& r) {
  ENGINE_FIELDS(r, munizioni, controllerLivello, listaBersagli);
  r.Method("PrendiBersagli", &SchemaArchery::PrendiBersagli);
}

}  // namespace Quorvane::Vessaros::Archery

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Archery::SchemaArchery, engine::Component)
