/*
 * Turns the blade's contact with a cane into a cut and a lost life: the cane changes its own state
 * first, then the controller hears whose it was.
 */
#include "Games/Shuriken/ParteTagliente.h"

#include "Games/Shuriken/CannaBamboo.h"
#include "Games/Shuriken/ControllerShuriken.h"
#include "Games/Shuriken/Shuriken.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::Shuriken {

void ParteTagliente::OnTriggerEnter2D(engine::Collider2D& other) {
  Shuriken* s = scriptShuriken.get();
  if (!s || s->isRaccolto) return;
  CannaBamboo* canna = other.gameObject().GetComponent<CannaBamboo>();
  // A cane already cut is passed over, so a blade that enters it again costs no second life.
  if (!canna || canna->tagliata) return;
  canna->Taglia();
  if (ControllerShuriken* c = s->controller.get()) c->CannaTagliata(canna->giocatore);
}

void ParteTagliente::Reflect(engine::Reflector<ParteTagliente>& r) { ENGINE_FIELDS(r, scriptShuriken); }

}  // namespace Quorvane::Vessaros::Shuriken

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Shuriken::ParteTagliente, engine::Component)
