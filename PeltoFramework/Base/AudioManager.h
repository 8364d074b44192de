#pragma once
// Short sounds: AudioManager owns a fixed pool of channels (audio sources on its own object) and
// picks one for each request, with a cap on how many sound at once. Sounds refused by the cap or
// by waitForComplete are dropped, not queued. Out-of-range channels fall back to the nearest one.
//
// Contact and speed sounds: SuonoCollisione and SuonoOnCollision play a hit sound on each new
// contact, scaled by the impact speed; SuonoInBaseAVelocita and SuonoVariaConVelocita drive the
// volume (and pitch) of a looping sound from how fast an object moves.
#include <memory>
#include <string>
#include <vector>

#include "PeltoFramework/Base/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

using ClipAudio = std::shared_ptr<engine::AudioClip>;

class AudioManager : public Singleton<AudioManager> {
 public:
  int numeroCanali = 16;
  bool limitaSuoniContemporanei = true;
  int maxSuoniContemporanei = 16;
  engine::ResetOnCopy<std::vector<engine::Ref<engine::AudioSource>>> canali;

  AudioManager() = default;

  void Play(const ClipAudio& clip, float pitch, float randomPitch, float volume, int channel, bool waitForComplete,
            bool playOnEmptyChannel);
  // Pitch 1, no spread, volume 1, channel 0, no wait, first idle channel.
  void Play(const ClipAudio& suono) { Play(suono, 1, 0, 1, 0, false, true); }
  void PlayWithRandomPitch(const ClipAudio& suono) { Play(suono, 1, 0.1f, 1, 0, false, true); }
  // One clip of the list, drawn uniformly; nothing for an empty list.
  void Play(const std::vector<ClipAudio>& arrayClip, float pitch = 1, float randomPitch = 0, float volume = 1,
            int channel = 0, bool waitForComplete = false, bool playOnEmptyChannel = true);

  // Whether that channel plays; a warning and false for a channel that does not exist.
  bool IsChannelPlaying(int canaleDaControllare) const;

  void Awake() override;
  static void Reflect(engine::Reflector<AudioManager>& r);

 private:
  int CanaleValido(int channel) const;
};

// Plays clips through the AudioManager singleton (nothing, after its warning, when there is none).
class AudioManagerExtensionMethod {
 public:
  static void Play(const ClipAudio& suono, float pitch = 1, float randomPitch = 0, float volume = 1, int channel = 0,
                   bool waitForComplete = false, bool playOnEmptyChannel = true);
  static void Play(const std::vector<ClipAudio>& arrayClip, float pitch = 1, float randomPitch = 0, float volume = 1,
                   int channel = 0, bool waitForComplete = false, bool playOnEmptyChannel = true);
};

class SuonoCollisione : public engine::Component {
 public:
  struct TagConsentite {
    std::vector<std::string> tag;
    void Aggiungi() { tag.emplace_back(); }
    static void Reflect(engine::Reflector<TagConsentite>& r);
  };

  bool usaTag = false;
  TagConsentite tagConsentite;
  bool usaLayer = false;
  engine::LayerMask layerConsentiti;
  float sogliaRumore = 0.05f;
  float volumeMinimoImpatto = 0;
  float volumeMassimoImpatto = 1;
  float randomPitch = 0.1f;
  float modificatoreVolume = 1;
  std::vector<ClipAudio> suoni;

  // The contact rule for one new contact at relative speed `velocita` with `oggetto`.
  void Impatto(float velocita, engine::GameObject* oggetto);

  void OnCollisionEnter(engine::Collision& c) override;
  void OnCollisionEnter2D(engine::Collision2D& c) override;
  static void Reflect(engine::Reflector<SuonoCollisione>& r);

 private:
  int layerValue() const { return layerConsentiti.value; }
  void SetLayerValue(int v) { layerConsentiti.value = v; }
};

class SuonoOnCollision : public engine::Component {
 public:
  std::vector<ClipAudio> suoni;
  float sogliaRumore = 0;
  float randomPitch = 0.28f;
  int vibrazione = 3;  // not read

  void Impatto(float velocita);
  void Start() override;
  void OnCollisionEnter(engine::Collision& c) override;
  void OnCollisionEnter2D(engine::Collision2D& c) override;
  static void Reflect(engine::Reflector<SuonoOnCollision>& r);
};

class SuonoInBaseAVelocita : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> myAudioSource;
  engine::Ref<engine::Transform> target;  // the own object when not set
  float deltaPosizioneMassimo = 2;        // distance per frame that counts as full speed
  float modificatoreVolume = 1;
  float velocitaLerp = 10;
  bool pitch = false;
  float pitchIniziale = 0.1f;
  float modificatorePitch = 1;
  engine::Vector3 oldPosizione, posizione;
  float deltaTime = 0;
  bool fermo = true;

  void Awake() override;
  void Update() override;
  static void Reflect(engine::Reflector<SuonoInBaseAVelocita>& r);
};

class SuonoVariaConVelocita : public engine::Component {
 public:
  bool attivo = true;
  float volumeMinimo = 0;
  float volumeMassimo = 1;
  float velocitaLerp = 10;
  float deltaPosizionePerVariazioneMassima = 2;
  bool pitch = false;
  float pitchMinimo = 0.8f;
  float pitchMassimo = 1.2f;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Transform> target;
  engine::Vector3 oldPosizione, posizione;
  float deltaTime = 0;
  bool fermo = true;

  void Awake() override;
  void Update() override;
  static void Reflect(engine::Reflector<SuonoVariaConVelocita>& r);
};
