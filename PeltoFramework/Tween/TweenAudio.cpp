// Audio tweens: the volume of an audio source.
#include "engine/audio/components/AudioSource.h"
#include "PeltoFramework/Tween/PeltoTween.h"

Tween::Ptr PeltoTween::Audio(engine::AudioSource* audioSource, float valoreDaRaggiungere, float tempo) {
  // A null source is accepted and gives the tween no owner object.
  Ptr t = Nuovo(TipoTween::Audio, audioSource ? &audioSource->gameObject() : nullptr, tempo);
  t->audioSource = audioSource;
  t->valoreFloatDaRaggiungere = valoreDaRaggiungere;
  return t;
}

void Tween::LeggiVolumeIniziale() {
  // The reference is resolved at each call; when it gives none, the start value stays as it was.
  if (engine::AudioSource* s = audioSource.get()) valoreFloatIniziale = s->volume();
}

void Tween::ScriviVolume(float volume) {
  if (engine::AudioSource* s = audioSource.get()) s->SetVolume(volume);
}
