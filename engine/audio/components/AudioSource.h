#pragma once
// Sound on scene objects: AudioSource plays clips through the context's mixer; AudioListener
// holds the global volume and pause. AudioSystem is the context's mixer and device: opened by the
// application (Open), silent otherwise - then voices still advance in real time, so code waiting
// for a sound to end sees it end.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

class AudioSystem {
 public:
  static Mixer& mixer();
  // Opens the audio device; false (one log line) when there is none: the game runs silent.
  static bool Open();
  static void Close();
  static bool isOpen();
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0;  // kept for authored data; every sound is 2D here
  int priority = 128;

  AudioSource() = default;
  ~AudioSource() override;

  float volume() const { return volume_; }
  void SetVolume(float v);
  float pitch() const { return pitch_; }
  void SetPitch(float p);
  bool loop() const { return loop_; }
  void SetLoop(bool l);
  float time() const;
  void SetTime(float seconds);

  void Play();
  void PlayDelayed(float seconds);  // game time
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1.0f);
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  static void Reflect(Reflector<AudioSource>& r);

 private:
  float EffectiveVolume(float scale = 1.0f) const { return mute ? 0.0f : volume_ * scale; }
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  engine::ResetOnCopy<VoiceId> voice_ = 0;
  engine::ResetOnCopy<std::vector<VoiceId>> oneShots_;
  engine::ResetOnCopy<double> delayedAt_ = -1;
  engine::ResetOnCopy<float> pausedTime_ = -1;  // position kept while paused without a voice
  engine::ResetOnCopy<bool> paused_ = false;
};

class AudioListener : public Component {
 public:
  static float volume();
  static void SetVolume(float v);
  static bool pause();
  static void SetPause(bool p);
};

}  // namespace engine
