/*
 * Moves a pooled shell and decides how it ends. Activation starts its growth, Update flies it, and
 * leaving the box or touching something puts it away through Disattiva. The object's active flag
 * is the shared state: each ending tests or clears it, so one flight ends once even when several
 * contacts arrive together.
 */
#include "Games/Tank/ProiettileTank.h"

#include "Games/Tank/Tank.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::Tank {

using engine::Vector3;

void ProiettileTank::Awake() {
  limitiMondo = Box(limiteAltoDestra.get(), limiteBassoSinistra.get());
}

void ProiettileTank::OnEnable() {
  transform().SetLocalScale(Vector3::zero());
  PeltoTween::Scala(&gameObject(), 1.0f, 0.2f);
}

void ProiettileTank::Update() {
  transform().SetPosition(transform().position() + transform().up() * (velocita * engine::Time::deltaTime()));
  if (limitiMondo.IsPositionOutside(transform().position())) Disattiva();
}

void ProiettileTank::Disattiva() {
  // The growth is cancelled first, or a shell put away within its first 0.2 s could have its scale
  // raised again after the reset.
  PeltoTween::Cancella(&gameObject());
  gameObject().SetActive(false);
  transform().SetLocalScale(Vector3::zero());
}

void ProiettileTank::Esplodi(float dimensioneEsplosione) {
  if (!gameObject().activeSelf()) return;
  if (VFXManager* vfx = VFXManager::Instance())
    vfx->Esplosione(TipoImpatto::Radiale, transform().position(), Vector3::forward(), Vector3::up(),
                    engine::Color::black(), dimensioneEsplosione, 100);
  Disattiva();
}

void ProiettileTank::Rompi() {
  // When two shells meet, both may get the trigger call and each breaks the other. The second call
  // finds the shell inactive, so the sound plays once per shell.
  if (!gameObject().activeSelf()) return;
  AudioManagerExtensionMethod::Play(suonoProiettileRotto, 1, 0, 0.5f);
  Esplodi(0.2f);
}

void ProiettileTank::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!gameObject().activeSelf()) return;
  // The shell must stay active here: Tank::OnTriggerEnter2D ignores an inactive one, so bursting
  // it first could lose the hit, depending on which callback runs first.
  if (other.gameObject().GetComponentInParent<Tank>()) return;  // the tank counts its hit
  if (other.gameObject().tag == "Proiettile") {
    ProiettileTank* altro = other.gameObject().GetComponent<ProiettileTank>();
    Rompi();
    if (altro) altro->Rompi();
    return;
  }
  Esplodi(0.2f);
}

void ProiettileTank::Reflect(engine::Reflector<ProiettileTank>& r) {
  ENGINE_FIELDS(r, velocita, suonoProiettileRotto, limiteAltoDestra, limiteBassoSinistra);
  r.Method("Disattiva", &ProiettileTank::Disattiva);
}

}  // namespace Quorvane::Vessaros::Tank

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Tank::ProiettileTank, engine::Component)
