/*
 * Plays clips for scene components through one mixer and device pair, kept as a service of the
 * current engine. An AudioSource holds voice ids rather than sound: one main voice, which Play
 * replaces, and a list of one-shots that may overlap it; an id of 0 means no main voice. Setters
 * store their value and pass it on to the main voice if there is one, while Update starts delayed
 * plays and refreshes the volume.
 */
#include "engine/audio/components/AudioSource.h"
#include "engine/core/ExecutionOrder.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipCache.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {
struct AudioState {
  Mixer mixer;
  AudioDevice device;
  bool open = false;
  uint64_t hook = 0;
  AudioState() {
    // Without a device the voices still move on with real time.
    hook = Engine::Current().AddHook(Phase::FrameEnd, order::kAudioFrameEnd, [this] {
      if (!open) mixer.Advance(Time::unscaledDeltaTime());
    });
  }
  // Members are destroyed in reverse order, device first; closing here happens while the mixer
  // still exists.
  ~AudioState() { device.Close(); }
};
AudioState& A() { return Engine::Current().Service<AudioState>(); }

struct RegisterClips {
  RegisterClips() {
    // Recipes rendered by the build are read from the asset folder's sound cache.
    Resources::RegisterLoader<AudioClip>({".wav", ".synth"}, [](const std::string& file, std::string* error) {
      return LoadAudioClipCached(file, Resources::AssetsDir() + "/SoundCache", error);
    });
  }
} g_registerClips;
}  // namespace

Mixer& AudioSystem::mixer() { return A().mixer; }
bool AudioSystem::Open() {
  AudioState& a = A();
  // A second call while open leaves the device alone; after a failed attempt the next call tries
  // again.
  if (!a.open) a.open = a.device.Open(a.mixer);
  return a.open;
}
void AudioSystem::Close() {
  AudioState& a = A();
  a.device.Close();
  a.open = false;
}
bool AudioSystem::isOpen() { return A().open; }

// ---- AudioSource ----

AudioSource::~AudioSource() {
  // Both lookups can come back null, for instance when the engine is gone before the component, so
  // A() is not used here.
  if (Engine* e = Engine::CurrentOrNull()) {
    if (auto* a = e->FindService<AudioState>()) {
      if (voice_) a->mixer.Stop(voice_);
      for (VoiceId v : oneShots_) a->mixer.Stop(v);
    }
  }
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (voice_) A().mixer.SetVolume(voice_, EffectiveVolume());
}
void AudioSource::SetPitch(float p) {
  pitch_ = p;
  if (voice_) A().mixer.SetPitch(voice_, pitch_);
}
void AudioSource::SetLoop(bool l) {
  loop_ = l;
  if (voice_) A().mixer.SetLoop(voice_, loop_);
}
float AudioSource::time() const {
  if (voice_) return A().mixer.Time(voice_);
  // Without a voice this is the position the next Play will start from; the resting value -1 reads
  // as 0.
  return pausedTime_ > 0 ? pausedTime_.get() : 0.0f;
}
void AudioSource::SetTime(float seconds) {
  if (voice_) A().mixer.SetTime(voice_, seconds);
  else pausedTime_ = seconds;
}

void AudioSource::Play() {
  delayedAt_ = -1;
  Mixer& m = A().mixer;
  if (voice_) m.Stop(voice_);
  voice_ = 0;
  paused_ = false;
  if (!clip) return;
  // Returning before pausedTime_ is cleared keeps a position set by SetTime for a later Play.
  if (!isActiveAndEnabled()) {
    LogWarning("Can not play a disabled audio source");
    return;
  }
  // The stored position is used once: SetTime(2.5) without a voice makes the next Play start at
  // 2.5 s, and the one after that at 0.
  float start = pausedTime_ > 0 ? pausedTime_.get() : 0.0f;
  pausedTime_ = -1;
  voice_ = m.Play(clip, EffectiveVolume(), pitch_, loop_, start);
}

void AudioSource::PlayDelayed(float seconds) {
  // Stop also ends the one-shots and drops a stored position, so the delayed Play starts from 0
  // unless SetTime is called in between.
  Stop();
  delayedAt_ = Time::time() + std::max(0.0f, seconds);
}

void AudioSource::Stop() {
  delayedAt_ = -1;
  paused_ = false;
  pausedTime_ = -1;
  Mixer& m = A().mixer;
  if (voice_) m.Stop(voice_);
  voice_ = 0;
  for (VoiceId v : oneShots_) m.Stop(v);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (!voice_) return;
  A().mixer.Pause(voice_);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!voice_ || !paused_) return;
  A().mixer.Resume(voice_);
  paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (!c) return;
  if (!isActiveAndEnabled()) {
    LogWarning("Can not play a disabled audio source");
    return;
  }
  Mixer& m = A().mixer;
  // Finished ids are dropped here so the list does not grow with every shot; paused ones stay so
  // that Stop can still reach them.
  std::erase_if(oneShots_, [&](VoiceId v) { return !m.IsPlaying(v) && !m.IsPaused(v); });
  // Volume is fixed at the start: volume 0.5 with scale 0.5 plays at 0.25, and later SetVolume
  // calls reach the main voice only.
  oneShots_.push_back(m.Play(c, EffectiveVolume(volumeScale), pitch_, false));
}

bool AudioSource::isPlaying() const {
  // A pending delayed play counts as playing, although it has no voice yet; one-shots do not
  // count.
  if (delayedAt_ >= 0) return true;
  return voice_ && A().mixer.IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  if (voice_) {
    // The position is kept, as a paused source would keep it.
    A().mixer.Stop(voice_);
    voice_ = 0;
  }
  delayedAt_ = -1;
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  // The small tolerance keeps rounding in the time sum from pushing the start back a frame.
  if (delayedAt_ >= 0 && Time::time() + 1e-6 >= delayedAt_) {
    delayedAt_ = -1;
    Play();
  }
  // Clip volume is sent on every update because mute is a plain field: writing it calls no setter
  // that could tell the mixer.
  if (voice_ && !mute) A().mixer.SetVolume(voice_, EffectiveVolume());
  else if (voice_ && mute) A().mixer.SetVolume(voice_, 0);
}

void AudioSource::Reflect(Reflector<AudioSource>& r) {
  ENGINE_FIELDS(r, clip, playOnAwake, mute, spatialBlend, priority);
  // These go through setters so that a reflected write is clamped where needed and reaches a
  // sounding voice.
  r.Property<float>("volume", &AudioSource::volume, &AudioSource::SetVolume)
      .Property<float>("pitch", &AudioSource::pitch, &AudioSource::SetPitch)
      .Property<bool>("loop", &AudioSource::loop, &AudioSource::SetLoop)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

// ---- AudioListener ----

float AudioListener::volume() { return A().mixer.ListenerVolume(); }
void AudioListener::SetVolume(float v) { A().mixer.SetListenerVolume(std::clamp(v, 0.0f, 1.0f)); }
bool AudioListener::pause() { return A().mixer.PausedAll(); }
void AudioListener::SetPause(bool p) { A().mixer.SetPausedAll(p); }

ENGINE_REGISTER_COMPONENT(engine::AudioSource, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::AudioListener, engine::Component)

}  // namespace engine
