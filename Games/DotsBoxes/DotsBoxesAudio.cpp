/*
 * Picks a source by event and a pitch by player, then restarts that source. Both players share one
 * source per sound, so a new play cuts off the one before.
 */
#include "Games/DotsBoxes/DotsBoxesAudio.h"

#include "engine/core/GameObject.h"
#include "engine//audio/components/AudioSource.h"

namespace Quorvane::Vessaros::DotsBoxes {

namespace {

// A missing source means silence. The pitch is set on each call because the other player may have
// used the source last, and Stop makes a sound still playing begin again.
void Suona(engine::AudioSource* sorgente, float pitch) {
  if (!sorgente) return;
  sorgente->SetPitch(pitch);
  sorgente->Stop();
  sorgente->Play();
}

}  // namespace

void DotsBoxesAudio::PlayLineSFX(Giocatore player) {
  // A player other than ROSSO gets the blue pitch.
  Suona(_lineCompletedSFX.get(), player == Giocatore::ROSSO ? _redLineSoundPitch : _blueLineSoundPitch);
}

void DotsBoxesAudio::PlayBoxSFX(Giocatore player) {
  Suona(_boxCompletedSFX.get(), player == Giocatore::ROSSO ? _redBoxSoundPitch : _blueBoxSoundPitch);
}

void DotsBoxesAudio::Reflect(engine::Reflector<DotsBoxesAudio>& r) {
  ENGINE_FIELDS(r, _lineCompletedSFX, _boxCompletedSFX, _redLineSoundPitch, _redBoxSoundPitch, _blueLineSoundPitch,
                _blueBoxSoundPitch);
  r.Limit(&DotsBoxesAudio::_redLineSoundPitch, 0.1, 3)
      .Limit(&DotsBoxesAudio::_redBoxSoundPitch, 0.1, 3)
      .Limit(&DotsBoxesAudio::_blueLineSoundPitch, 0.1, 3)
      .Limit(&DotsBoxesAudio::_blueBoxSoundPitch, 0.1, 3);
}

}  // namespace Quorvane::Vessaros::DotsBoxes

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DotsBoxes::DotsBoxesAudio, engine::Component)
