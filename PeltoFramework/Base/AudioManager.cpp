/*
 * Plays sounds through a pool of AudioSource channels owned by one AudioManager, and turns
 * collisions and movement into sound. The static extension methods forward to that manager and
 * stay silent when there is none. The two collision components filter an impact and play through
 * those methods, while the two speed components adjust an AudioSource directly in Update and use
 * no channel. The channels are created in AudioManager's Awake; a Play before that finds none and
 * only logs a warning.
 */
#include "PeltoFramework/Base/AudioManager.h"

#include <algorithm>

#include "engine/audio/components/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics3d/Collision.h"

namespace {

// Maps linearly and does not clamp, so a value outside the source range gives a result outside the
// target range. 50 from 0..100 to 0.2..1 gives 0.6. daMin and daMax must differ, since their
// difference is the divisor.
float Remap(float v, float daMin, float daMax, float aMin, float aMax) {
  return (v - daMin) / (daMax - daMin) * (aMax - aMin) + aMin;
}

// The clamp on `t` makes a long frame land on the target instead of passing it.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// Returns a pointer into the caller's list, good only while that list is unchanged, or null when
// it is empty.
const ClipAudio* Pesca(const std::vector<ClipAudio>& lista) {
  if (lista.empty()) return nullptr;
  return &lista[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lista.size())))];
}

void AvvisaCanale(int numero) {
  engine::LogWarning("AUDIO MANAGER: Non esiste il canale numero " + std::to_string(numero));
}

}  // namespace

// ---- AudioManager ----

void AudioManager::Awake() {
  // An instance that does not become the singleton stops here and creates no channels.
  if (!CreaSingleton()) return;
  canali.clear();
  if (numeroCanali <= 0) {
    engine::LogWarning("AUDIO MANAGER: numeroCanali is " + std::to_string(numeroCanali) + ", no sound will play");
    return;
  }
  canali.reserve(static_cast<size_t>(numeroCanali));
  for (int i = 0; i < numeroCanali; ++i) {
    auto& s = gameObject().AddComponent<engine::AudioSource>();
    s.playOnAwake = false;
    s.SetLoop(false);
    canali.emplace_back(&s);
  }
}

// A negative number warns and becomes channel 0, while one past the end is quietly lowered to the
// last: with 8 channels, 12 gives 7. The pool must not be empty, or the result would be -1; Play
// tests for that first.
int AudioManager::CanaleValido(int channel) const {
  const int ultimo = static_cast<int>(canali.size()) - 1;
  if (channel < 0) {
    AvvisaCanale(channel);
    return 0;
  }
  return std::min(channel, ultimo);
}

void AudioManager::Play(const ClipAudio& clip, float pitch, float randomPitch, float volume, int channel,
                        bool waitForComplete, bool playOnEmptyChannel) {
  if (canali.empty()) {
    engine::LogWarning("AUDIO MANAGER: no channels to play on");
    return;
  }
  int canale = CanaleValido(channel);
  // A missing source counts as not playing, which is why the chosen one is tested for null again
  // before use.
  auto suona = [&](int i) {
    engine::AudioSource* s = canali[static_cast<size_t>(i)].get();
    return s && s->isPlaying();
  };
  // This looks at the requested channel, before playOnEmptyChannel can pick another, so with both
  // flags set a busy requested channel still drops the sound.
  if (waitForComplete && suona(canale)) return;
  // Counting stops as soon as the cap is reached. With a cap of 3 and three channels playing the
  // new sound is dropped; a cap of 0 drops them all.
  if (limitaSuoniContemporanei) {
    int attivi = 0;
    const int n = std::min(numeroCanali, static_cast<int>(canali.size()));
    for (int i = 0; i < n && attivi < maxSuoniContemporanei; ++i)
      if (suona(i)) ++attivi;
    if (attivi >= maxSuoniContemporanei) return;
  }
  // The search starts at channel 0, whatever channel was asked for. When all are busy `canale`
  // keeps the requested one, and its current clip is replaced.
  if (playOnEmptyChannel) {
    for (int i = 0; i < static_cast<int>(canali.size()); ++i)
      if (!suona(i)) {
        canale = i;
        break;
      }
  }
  engine::AudioSource* s = canali[static_cast<size_t>(canale)].get();
  if (!s) return;
  // Pitch 1 with randomPitch 0.1 gives a value between 0.9 and 1.1.
  s->SetPitch(pitch + engine::Random::Range(-randomPitch, randomPitch));
  s->SetVolume(volume);
  s->clip = clip;
  s->Play();
}

void AudioManager::Play(const std::vector<ClipAudio>& arrayClip, float pitch, float randomPitch, float volume,
                        int channel, bool waitForComplete, bool playOnEmptyChannel) {
  if (const ClipAudio* c = Pesca(arrayClip)) Play(*c, pitch, randomPitch, volume, channel, waitForComplete, playOnEmptyChannel);
}

// Unlike CanaleValido, this does not move a bad number to a real channel: it warns and answers
// false.
bool AudioManager::IsChannelPlaying(int canaleDaControllare) const {
  if (canaleDaControllare < 0 || canaleDaControllare >= static_cast<int>(canali.size())) {
    AvvisaCanale(canaleDaControllare);
    return false;
  }
  engine::AudioSource* s = canali[static_cast<size_t>(canaleDaControllare)].get();
  return s && s->isPlaying();
}

void AudioManager::Reflect(engine::Reflector<AudioManager>& r) {
  ENGINE_FIELDS(r, numeroCanali, limitaSuoniContemporanei, maxSuoniContemporanei);
  // The cast picks the one-argument overload, because the bare name Play is ambiguous here.
  r.Method("Play", static_cast<void (AudioManager::*)(const ClipAudio&)>(&AudioManager::Play))
      .Method("PlayWithRandomPitch", &AudioManager::PlayWithRandomPitch)
      .Method("IsChannelPlaying", &AudioManager::IsChannelPlaying);
  r.Limit(&AudioManager::numeroCanali, 0, 256).Limit(&AudioManager::maxSuoniContemporanei, 0, 256);
}

// ---- AudioManagerExtensionMethod ----

void AudioManagerExtensionMethod::Play(const ClipAudio& suono, float pitch, float randomPitch, float volume,
                                       int channel, bool waitForComplete, bool playOnEmptyChannel) {
  if (AudioManager* m = AudioManager::Instance())
    m->Play(suono, pitch, randomPitch, volume, channel, waitForComplete, playOnEmptyChannel);
}

void AudioManagerExtensionMethod::Play(const std::vector<ClipAudio>& arrayClip, float pitch, float randomPitch,
                                       float volume, int channel, bool waitForComplete, bool playOnEmptyChannel) {
  if (arrayClip.empty()) return;
  if (AudioManager* m = AudioManager::Instance())
    m->Play(arrayClip, pitch, randomPitch, volume, channel, waitForComplete, playOnEmptyChannel);
}

// ---- SuonoCollisione ----

void SuonoCollisione::TagConsentite::Reflect(engine::Reflector<TagConsentite>& r) {
  ENGINE_FIELDS(r, tag);
  r.Method("Aggiungi", &TagConsentite::Aggiungi);
}

// The speed, tag and layer filters must all pass. A missing object fails either of the last two
// when it is switched on, and an empty tag list with usaTag lets nothing through.
void SuonoCollisione::Impatto(float velocita, engine::GameObject* oggetto) {
  if (velocita < sogliaRumore) return;
  if (usaTag) {
    if (!oggetto) return;
    bool consentito = false;
    for (const std::string& t : tagConsentite.tag)
      if (oggetto->tag == t) {
        consentito = true;
        break;
      }
    if (!consentito) return;
  }
  if (usaLayer && (!oggetto || !layerConsentiti.Contains(oggetto->layer))) return;
  // Speeds are read on a scale of 0 to 100: at 25, with volumes from 0.2 to 1, the result is 0.4
  // before modificatoreVolume. Remap does not clamp, so faster impacts go on rising past
  // volumeMassimoImpatto.
  const float volume = Remap(velocita, 0, 100, volumeMinimoImpatto, volumeMassimoImpatto) * modificatoreVolume;
  AudioManagerExtensionMethod::Play(suoni, 1, randomPitch, volume, 0, false, true);
}

void SuonoCollisione::OnCollisionEnter(engine::Collision& c) { Impatto(c.relativeVelocity.magnitude(), c.gameObject); }
void SuonoCollisione::OnCollisionEnter2D(engine::Collision2D& c) {
  Impatto(c.relativeVelocity.magnitude(), c.gameObject);
}

void SuonoCollisione::Reflect(engine::Reflector<SuonoCollisione>& r) {
  ENGINE_FIELDS(r, usaTag, tagConsentite, usaLayer);
  r.Property<int>("layerConsentiti", &SuonoCollisione::layerValue, &SuonoCollisione::SetLayerValue);
  ENGINE_FIELDS(r, sogliaRumore, volumeMinimoImpatto, volumeMassimoImpatto, randomPitch, modificatoreVolume,
                suoni);
}

// ---- SuonoOnCollision ----

void SuonoOnCollision::Start() {
  if (suoni.empty())
    engine::LogWarning("SUONO ON COLLISION: " + gameObject().name + " has no sounds: its contacts stay silent");
}

void SuonoOnCollision::Impatto(float velocita) {
  // The speed must exceed the threshold; SuonoCollisione also accepts one equal to it. The volume
  // is a fifth of the speed, so 2 gives 0.4 and 5 gives 1.
  if (velocita > sogliaRumore && !suoni.empty())
    AudioManagerExtensionMethod::Play(suoni, 1, randomPitch, velocita / 5, 0, false, true);
}

void SuonoOnCollision::OnCollisionEnter(engine::Collision& c) { Impatto(c.relativeVelocity.magnitude()); }
void SuonoOnCollision::OnCollisionEnter2D(engine::Collision2D& c) { Impatto(c.relativeVelocity.magnitude()); }

void SuonoOnCollision::Reflect(engine::Reflector<SuonoOnCollision>& r) {
  ENGINE_FIELDS(r, suoni, sogliaRumore, randomPitch, vibrazione);
}

// ---- SuonoInBaseAVelocita ----

void SuonoInBaseAVelocita::Awake() {
  if (!target) target = &transform();
  if (!myAudioSource) {
    // Not authored: the object's own player, looping.
    myAudioSource = GetComponent<engine::AudioSource>();
    // Only a player found here is made to loop; an authored one keeps its own setting.
    if (engine::AudioSource* s = myAudioSource.get()) s->SetLoop(true);
  }
  if (engine::AudioSource* s = myAudioSource.get()) {
    s->SetVolume(0);
    if (pitch) s->SetPitch(pitchIniziale);
  }
  // Starting both positions at the same point keeps the object's distance from the origin from
  // counting as movement in the first frame.
  if (engine::Transform* t = target.get()) oldPosizione = posizione = t->position();
}

void SuonoInBaseAVelocita::Update() {
  engine::AudioSource* s = myAudioSource.get();
  engine::Transform* t = target.get();
  if (!s || !t) return;
  deltaTime = engine::Time::deltaTime();
  const float f = deltaTime * velocitaLerp;
  posizione = t->position();
  // `fermo` was set at the end of the previous frame, so the first frame of a movement still fades
  // the volume. The pitch is left where it is while the object rests.
  if (fermo) {
    s->SetVolume(Lerp(s->volume(), 0, f));
  } else {
    // The share of the distance moved in this frame, not per second. Moving 0.25 with
    // deltaPosizioneMassimo 0.5 gives 0.5, and modificatoreVolume 0.8 makes the target volume 0.4.
    // The share is not clamped and goes above 1 for longer steps; deltaPosizioneMassimo must not
    // be 0.
    const float v = Remap(engine::Vector3::Distance(oldPosizione, posizione), 0, deltaPosizioneMassimo, 0, 1);
    s->SetVolume(Lerp(s->volume(), v * modificatoreVolume, f));
    // The pitch eases towards its start plus the speed share, so it settles where the speed says.
    if (pitch) s->SetPitch(Lerp(s->pitch(), pitchIniziale + v * modificatorePitch, f));
  }
  // Compared before oldPosizione is overwritten; the other order would always report the object as
  // still.
  fermo = posizione == oldPosizione;
  oldPosizione = posizione;
}

void SuonoInBaseAVelocita::Reflect(engine::Reflector<SuonoInBaseAVelocita>& r) {
  ENGINE_FIELDS(r, myAudioSource, target, deltaPosizioneMassimo, modificatoreVolume, velocitaLerp, pitch,
                pitchIniziale, modificatorePitch);
}

// ---- SuonoVariaConVelocita ----

void SuonoVariaConVelocita::Awake() {
  if (!target) target = &transform();
  if (!audioSource) {
    // Not authored: the object's own player (a new one when it has none), looping.
    engine::AudioSource* propria = GetComponent<engine::AudioSource>();
    // Unlike SuonoInBaseAVelocita, which stays silent without a player, this component adds one to
    // its object.
    if (!propria) propria = &gameObject().AddComponent<engine::AudioSource>();
    propria->SetLoop(true);
    audioSource = propria;
  }
  if (engine::AudioSource* s = audioSource.get()) {
    s->SetVolume(volumeMinimo);
    if (pitch) s->SetPitch(pitchMinimo);
  }
  if (engine::Transform* t = target.get()) oldPosizione = posizione = t->position();
}

void SuonoVariaConVelocita::Update() {
  engine::AudioSource* s = audioSource.get();
  engine::Transform* t = target.get();
  if (!s || !t) return;
  deltaTime = engine::Time::deltaTime();
  const float f = deltaTime * velocitaLerp;
  posizione = t->position();
  // Switched off or at rest, volume and pitch ease back to their minimum instead of stopping. The
  // positions are still followed below, so switching on again measures one frame's movement and
  // not the whole path since.
  if (!attivo || fermo) {
    s->SetVolume(Lerp(s->volume(), volumeMinimo, f));
    if (pitch) s->SetPitch(Lerp(s->pitch(), pitchMinimo, f));
  } else {
    // The clamp keeps both targets between their minimum and maximum. Moving 0.3 with a limit of
    // 0.4 and volumes from 0.2 to 1 gives 0.8. The limit must be above 0, because Remap divides by
    // it.
    const float d = std::clamp(engine::Vector3::Distance(oldPosizione, posizione), 0.0f, deltaPosizionePerVariazioneMassima);
    s->SetVolume(Lerp(s->volume(), Remap(d, 0, deltaPosizionePerVariazioneMassima, volumeMinimo, volumeMassimo), f));
    if (pitch) s->SetPitch(Lerp(s->pitch(), Remap(d, 0, deltaPosizionePerVariazioneMassima, pitchMinimo, pitchMassimo), f));
  }
  fermo = posizione == oldPosizione;
  oldPosizione = posizione;
}

void SuonoVariaConVelocita::Reflect(engine::Reflector<SuonoVariaConVelocita>& r) {
  ENGINE_FIELDS(r, attivo, volumeMinimo, volumeMassimo, velocitaLerp, deltaPosizionePerVariazioneMassima,
                pitch, pitchMinimo, pitchMassimo, audioSource, target);
}

ENGINE_REGISTER_TYPE(SuonoCollisione::TagConsentite)
ENGINE_REGISTER_COMPONENT(AudioManager, engine::Component)
ENGINE_REGISTER_COMPONENT(SuonoCollisione, engine::Component)
ENGINE_REGISTER_COMPONENT(SuonoOnCollision, engine::Component)
ENGINE_REGISTER_COMPONENT(SuonoInBaseAVelocita, engine::Component)
ENGINE_REGISTER_COMPONENT(SuonoVariaConVelocita, engine::Component)
