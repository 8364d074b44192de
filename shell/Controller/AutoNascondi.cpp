/*
 * Restarts a hide timer on each enable and runs the object's disappearing transition when it ends.
 */
#include "shell/Controller/AutoNascondi.h"

#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros {

void AutoNascondi::OnEnable() {
  // A timer left from an earlier enable would hide the sign too soon.
  StopAllCoroutines();
  StartCoroutine(Nascondi());
}

engine::Routine AutoNascondi::Nascondi() {
  co_await engine::WaitForSeconds{durata};
  TransizioneExtensionMethod::Scompari(&gameObject(), true);
}

void AutoNascondi::Reflect(engine::Reflector<AutoNascondi>& r) { ENGINE_FIELDS(r, durata); }

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::AutoNascondi, engine::Component)
