/*
 * Runs the power-up through growing, ready and shrinking. isAttivo is true from the end of the
 * growth until Disattiva, and ControllerFireworks reads it to hold its timer. isAnimando covers
 * the shrinking alone and keeps a second Preso from starting another coroutine.
 */
#include "Games/Fireworks/FireworkPowerUp.h"

#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::Fireworks {

namespace {

void Scoppio(TipoImpatto tipo, const engine::Vector3& dove) {
  if (VFXManager::IsCreato()) VFXManager::Instance()->EsplosioneFrontView(tipo, dove, 1, 100);
}

}  // namespace

void FireworkPowerUp::Attiva() {
  // Set to zero before switching on, so it is not seen at full size for a frame.
  transform().SetLocalScale({0, 0, 0});
  gameObject().SetActive(true);
  Scoppio(TipoImpatto::Radiale, transform().position());
  AudioManagerExtensionMethod::Play(suonoComparsa);
  PeltoTween::Scala(&gameObject(), 1, 0.3f)
      ->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut)
      ->SetFrom(0.0f)
      ->SetOnComplete([this] { AttivaInterattivita(); });
}

void FireworkPowerUp::AttivaInterattivita() {
  // The shape and the flag go on together, once the growth has ended.
  if (engine::Collider2D* c = myCollider.get()) c->SetEnabled(true);
  isAttivo = true;
}

void FireworkPowerUp::Preso() {
  if (!isAnimando) StartCoroutine(CoroutinePreso());
}

engine::Routine FireworkPowerUp::CoroutinePreso() {
  isAnimando = true;
  Scoppio(TipoImpatto::RadialePiccolo, transform().position());
  AudioManagerExtensionMethod::Play(suonoPreso);
  // Switched off before the shrinking, so no other rocket can touch it meanwhile.
  if (engine::Collider2D* c = myCollider.get()) c->SetEnabled(false);
  PeltoTween::Scala(&gameObject(), 0, 0.15f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackIn);
  // Matches the length of the shrinking tween; a shorter wait would hide the power-up too soon.
  co_await engine::WaitForSecondsRealtime{0.15f};
  Disattiva();
  // Released last, which lets the next power-up be taken.
  isAnimando = false;
}

void FireworkPowerUp::Disattiva() {
  isAttivo = false;
  gameObject().SetActive(false);
}

void FireworkPowerUp::Reflect(engine::Reflector<FireworkPowerUp>& r) { ENGINE_FIELDS(r, myCollider, suonoPreso, suonoComparsa); }

}  // namespace Quorvane::Vessaros::Fireworks

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fireworks::FireworkPowerUp, engine::Component)
