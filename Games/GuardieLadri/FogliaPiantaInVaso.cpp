/*
 * Starts a leaf's single swing and its rustle together when a collider enters its trigger.
 */
#include "Games/GuardieLadri/FogliaPiantaInVaso.h"

#include "toolkit/Comportamenti/Pendolo.h"

namespace Quorvane::Vessaros::GuardieLadri {

void FogliaPiantaInVaso::OnTriggerEnter2D(engine::Collider2D&) {
  Pendolo* p = pendolo.get();
  // A swing in progress is left to finish, so several entries during it give one rustle.
  if (!p || p->isPlaying) return;
  p->PlayOneShot();
  AudioManagerExtensionMethod::Play(suoniFruscio, 1, 0.1f, 1, 0, false, true);
}

void FogliaPiantaInVaso::Reflect(engine::Reflector<FogliaPiantaInVaso>& r) { ENGINE_FIELDS(r, pendolo, suoniFruscio); }

}  // namespace Quorvane::Vessaros::GuardieLadri

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::GuardieLadri::FogliaPiantaInVaso, engine::Component)
