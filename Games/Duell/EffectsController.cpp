/*
 * Starts the particle bursts and sounds of a swing and colours the juice splash. Effetto is the
 * shared path for both sabres: the caller supplies that sabre's own bursts, while the splash and
 * the sounds are common to the two. An effect or sound that is not set is skipped.
 */
#include "Games/Duell/EffectsController.h"

#include "engine/audio/components/AudioSource.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Vessaros::Duell {

namespace {

void Suona(const engine::Ref<engine::AudioSource>& s) {
  if (engine::AudioSource* a = s.get()) a->Play();
}

void Avvia(engine::ParticleSystem* p) {
  if (p) p->Play();
}

}  // namespace

// Set the colour before playing a cut, because particles take the start colour when they are
// emitted. A kind missing from the list keeps the colour of the previous fruit.
void EffectsController::SetFruitSplashColor(FruitType fruitType) {
  engine::ParticleSystem* p = _fruitSplashVFX.get();
  if (!p) return;
  for (const FruitSplashColor& c : _fruitSplashColors) {
    if (c.FruitKey != fruitType) continue;
    p->main.startColor = engine::MinMaxGradient(c.ColorValue);
    return;
  }
}

// The splash belongs to a cut alone; a failed swing plays its own burst and the fail sound.
void EffectsController::Effetto(engine::ParticleSystem* taglio, engine::ParticleSystem* fallimento, bool cut) {
  if (cut) {
    Avvia(taglio);
    Suona(_saberCutSFX);
    Avvia(_fruitSplashVFX.get());
  } else {
    Avvia(fallimento);
    Suona(_saberFailSFX);
  }
}

void EffectsController::PlaySaberRedEffect(bool cut) { Effetto(_saberRedCutVFX.get(), _saberRedFailVFX.get(), cut); }
void EffectsController::PlaySaberBlueEffect(bool cut) { Effetto(_saberBlueCutVFX.get(), _saberBlueFailVFX.get(), cut); }
void EffectsController::PlaySaberSwoosh() { Suona(_saberSwooshSFX); }

void EffectsController::Reflect(engine::Reflector<EffectsController>& r) {
  ENGINE_FIELDS(r, _saberRedCutVFX, _saberBlueCutVFX, _saberRedFailVFX, _saberBlueFailVFX, _fruitSplashVFX,
                _saberSwooshSFX, _saberCutSFX, _saberFailSFX, _fruitSplashColors);
}

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::EffectsController, engine::Component)
