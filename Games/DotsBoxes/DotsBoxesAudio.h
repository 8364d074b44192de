#pragma once
// The two sounds of dots and boxes, a drawn line and a closed box, each pitched for the player
// who made it.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class AudioSource;
}

namespace Quorvane::Vessaros::DotsBoxes {

class DotsBoxesAudio : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> _lineCompletedSFX;
  engine::Ref<engine::AudioSource> _boxCompletedSFX;
  float _redLineSoundPitch = 1;
  float _redBoxSoundPitch = 1;
  float _blueLineSoundPitch = 1;
  float _blueBoxSoundPitch = 1;

  void PlayLineSFX(Giocatore player);
  void PlayBoxSFX(Giocatore player);

  static void Reflect(engine::Reflector<DotsBoxesAudio>& r);
};

}  // namespace Quorvane::Vessaros::DotsBoxes
