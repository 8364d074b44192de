/*
 * Gives a shake intensity that depends on the distance from the object's position, and announces
 * the volume to the shakers. Registering and withdrawing each search for the shakers anew and pass
 * them this volume. The lifecycle callbacks do this only when mandaEventiObserver is set and their
 * own moment is the chosen one; with Manuale the call must come from elsewhere.
 */
#include "toolkit/Comportamenti/VolumeShaker.h"
#include "toolkit/Comportamenti/Shaker.h"

#include <algorithm>

#include "PeltoFramework/Libreria/PeltoFrameworkCollezioni.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"

using engine::Vector3;

// ---- VolumeShaker ----

float VolumeShaker::IntensitaIn(const Vector3& punto) const {
  // Also keeps the division by the radius below from meeting zero.
  if (raggio <= 0) return 0;
  const float d = Vector3::Distance(punto, transform().position());
  if (d > raggio) return 0;
  // The curve is read over 0 to 1, from centre to edge. With the default settings the centre gives
  // 1 * 0.5 = 0.5 and the edge, 10 units away, gives 0.
  return curvaFalloff.Evaluate(d / raggio) * intensitaAlCentro;
}

void VolumeShaker::RegistraVolume() {
  // Reaches only the shakers that exist now; one created later is not told by this call.
  for (Shaker* s : PeltoFramework::FindObjectsOfTypeAll<Shaker>()) s->RegistraVolume(this);
}

void VolumeShaker::UnregistraVolume() {
  for (Shaker* s : PeltoFramework::FindObjectsOfTypeAll<Shaker>()) s->UnregistraVolume(this);
}

void VolumeShaker::Awake() {
  if (mandaEventiObserver && notificaRegister == TipoNotificaRegister::Awake) RegistraVolume();
}
void VolumeShaker::OnEnable() {
  // Paired with withdrawal in OnDisable, this keeps the volume registered just while it is
  // enabled.
  if (mandaEventiObserver && notificaRegister == TipoNotificaRegister::OnEnable) RegistraVolume();
}
void VolumeShaker::Start() {
  if (mandaEventiObserver && notificaRegister == TipoNotificaRegister::Start) RegistraVolume();
}
void VolumeShaker::OnDisable() {
  if (mandaEventiObserver && notificaUnregister == TipoNotificaUnregister::OnDisable) UnregistraVolume();
}
void VolumeShaker::OnDestroy() {
  if (mandaEventiObserver && notificaUnregister == TipoNotificaUnregister::OnDestroy) UnregistraVolume();
}

void VolumeShaker::Reflect(engine::Reflector<VolumeShaker>& r) {
  ENGINE_FIELDS(r, attivo, intensitaAlCentro, curvaFalloff, raggio, mandaEventiObserver, notificaRegister,
                notificaUnregister, disegnaGizmo);
  r.Method("RegistraVolume", &VolumeShaker::RegistraVolume)
      .Method("UnregistraVolume", &VolumeShaker::UnregistraVolume);
}
ENGINE_REGISTER_ENUM(VolumeShaker::TipoNotificaRegister)
ENGINE_REGISTER_ENUM(VolumeShaker::TipoNotificaUnregister)
ENGINE_REGISTER_ENUM(VolumeShaker::TipoGizmos)
ENGINE_REGISTER_COMPONENT(VolumeShaker, engine::Component)
