#pragma once
// The duel's effects and sounds: per sabre a cut burst and a fail burst of sparks, the fruit's
// juice splash (coloured by the fruit's kind) and the swoosh, cut and clang sounds.
#include <vector>

#include "Games/Duell/FruitSplashColor.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace Quorvane::Vessaros::Duell {

class EffectsController : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> _saberRedCutVFX, _saberBlueCutVFX, _saberRedFailVFX, _saberBlueFailVFX,
      _fruitSplashVFX;
  engine::Ref<engine::AudioSource> _saberSwooshSFX, _saberCutSFX, _saberFailSFX;
  std::vector<FruitSplashColor> _fruitSplashColors;  // one per kind of fruit

  // The first colour listed for that kind becomes the splash's start colour.
  void SetFruitSplashColor(FruitType fruitType);
  void PlaySaberRedEffect(bool cut);
  void PlaySaberBlueEffect(bool cut);
  void PlaySaberSwoosh();

  static void Reflect(engine::Reflector<EffectsController>& r);

 private:
  void Effetto(engine::ParticleSystem* taglio, engine::ParticleSystem* fallimento, bool cut);
};

}  // namespace Quorvane::Vessaros::Duell
