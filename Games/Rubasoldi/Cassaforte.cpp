/*
 * Banks one piece of money: stops the tweens running on it and on the safe's body, starts the
 * banking motion, cuts the piece off from further play and reports the points to the controller.
 * The score counts at once, while the piece is still sliding in.
 */
#include "Games/Rubasoldi/Cassaforte.h"

#include "Games/Rubasoldi/ControllerRubasoldi.h"
#include "Games/Rubasoldi/Trascinabile.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Rubasoldi {

void Cassaforte::PrendiSoldo(Trascinabile* soldo) {
  if (!soldo) return;
  engine::GameObject& pezzo = soldo->gameObject();
  // Old tweens go first: cancelled later, these calls would also kill the punch and the slide
  // started below.
  if (engine::GameObject* m = meshCassaforte.get()) PeltoTween::Cancella(m);
  PeltoTween::Cancella(&pezzo);
  soldo->inCassaforte = true;
  if (engine::GameObject* m = meshCassaforte.get()) PeltoTween::Punch(m, 1.2f, 1, 0.3f);
  const engine::Ref<engine::GameObject> ref(&pezzo);
  PeltoTween::Muovi(&pezzo, transform().position(), 0.5f)->SetOnComplete([ref] {
    if (engine::GameObject* g = ref.get()) g->SetActive(false);
  });
  PeltoTween::Scala(&pezzo, 0, 0.5f);
  if (engine::SpriteRenderer* s = soldo->spriteRenderer.get()) PeltoTween::Alpha(s, 0, 0.5f);
  // Without its collider the shrinking piece can't touch a safe again during the 0.5 s slide.
  if (engine::Collider2D* c = soldo->colliderOggetto.get()) c->SetEnabled(false);
  soldo->TogliRampiniSuDiMe();
  AudioManagerExtensionMethod::Play(suonoSoldi, 1, 0, 0.6f, 0, false, true);
  if (ControllerRubasoldi* c = controllerLivello.get()) c->Punto(giocatore, soldo->isBanconota ? 3 : 1);
}

void Cassaforte::Reflect(engine::Reflector<Cassaforte>& r) {
  ENGINE_FIELDS(r, giocatore, meshCassaforte, controllerLivello, suonoSoldi);
}

}  // namespace Quorvane::Vessaros::Rubasoldi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Rubasoldi::Cassaforte, engine::Component)
