/*
 * Passes a jellyfish contact on to the rod as a shock, then ignores contacts until Update has
 * counted out the immunity.
 */
#include "Games/Fishing/AmoCannaDaPesca.h"

#include "Games/Fishing/CannaDaPesca.h"
#include "Games/Fishing/Medusa.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Quorvane::Vessaros::Fishing {

// Runs while the contact lasts, so a hook still touching when immunity ends is shocked again.
void AmoCannaDaPesca::OnTriggerStay2D(engine::Collider2D& altro) {
  CannaDaPesca* c = canna.get();
  if (!c || immune || c->isLanciando) return;
  // The Medusa may sit on the body or on the collider's own object.
  engine::GameObject* g = altro.attachedRigidbody() ? &altro.attachedRigidbody()->gameObject() : &altro.gameObject();
  if (!g->GetComponent<Medusa>() && !altro.GetComponent<Medusa>()) return;
  immune = true;
  timerImmunita = 0;
  c->Scossa();
}

void AmoCannaDaPesca::Update() {
  if (!immune) return;
  timerImmunita = timerImmunita + engine::Time::deltaTime();
  if (timerImmunita >= 2) immune = false;
}

}  // namespace Quorvane::Vessaros::Fishing

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fishing::AmoCannaDaPesca, engine::Component)
