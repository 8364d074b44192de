/*
 * Plays the countdown as a single coroutine: Play starts Conta, which resets the overlay, reveals
 * the signs step by step and finally runs the callback. The flag isPlaying locks out a second run;
 * Conta raises it, and its end or StopCooldown lowers it.
 */
#include "shell/Livello/Cooldown.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros {

void Cooldown::Play(float rotation, std::function<void()> callback) {
  if (isPlaying) return;
  routine_ = StartCoroutine(Conta(rotation, std::move(callback)));
}

void Cooldown::StopCooldown() {
  // The overlay and any signs already shown stay as they are; the next run resets them through
  // Inizializza.
  if (routine_) StopCoroutine(routine_);
  routine_ = {};
  isPlaying = false;
}

void Cooldown::Inizializza() {
  if (auto* o = overlay.get()) {
    o->SetActive(true);
    if (auto* img = o->GetComponent<engine::Image>()) {
      engine::Color c = img->color;
      c.a = 0.5f;
      img->color = c;
    }
  }
  for (auto* segno : {tre.get(), due.get(), uno.get(), via.get()})
    if (segno) segno->SetActive(false);
}

engine::Routine Cooldown::Conta(float rotation, std::function<void()> callback) {
  transform().SetLocalEulerAngles({0, 0, rotation});
  isPlaying = true;
  Inizializza();
  // Read once, so changing durataSecondo midway does not alter the running countdown.
  const float passo = durataSecondo;
  co_await engine::WaitForSeconds{passo};
  for (auto* segno : {tre.get(), due.get(), uno.get()}) {
    if (segno) TransizioneExtensionMethod::Appari(segno);
    AudioManagerExtensionMethod::Play(suonoTic, 1, 0, 0.7f, 4, false, true);
    co_await engine::WaitForSeconds{passo};
  }
  if (auto* v = via.get()) TransizioneExtensionMethod::Appari(v);
  AudioManagerExtensionMethod::Play(suonoFischio, 1, 0, 1, 4, false, true);
  if (auto* o = overlay.get()) TransizioneExtensionMethod::Scompari(o, true);
  // Cleared before the callback, so a StopCooldown called from it does not try to stop this
  // running coroutine. The flag isPlaying is still true then, so a Play called directly from the
  // callback is ignored.
  routine_ = {};
  if (callback) callback();
  isPlaying = false;
}

void Cooldown::Reflect(engine::Reflector<Cooldown>& r) {
  ENGINE_FIELDS(r, durataSecondo, suonoTic, suonoFischio, overlay, tre, due, uno, via, isPlaying);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Cooldown, engine::Component)
