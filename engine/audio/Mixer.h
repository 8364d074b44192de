#pragma once
// The software mixer: plays any number of clips at once, each with its own volume, pitch, loop
// and position, into an interleaved stereo float buffer.
//
// Threads: Mix() runs on the audio thread (the device callback); every other call comes from the
// main thread. All calls are safe together. Mix() does not allocate, and it never drops the last
// reference to a clip: finished voices are released on the main thread.
//
// Pitch scales speed and frequency together (2 = an octave up, twice as fast). A clip at another
// sample rate plays at its own speed: the step through the clip per output frame is
// pitch * clip rate / output rate, with linear interpolation between frames.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint32_t;  // 0 is no voice; ids are never reused within a mixer

class Mixer {
 public:
  explicit Mixer(int sampleRate = 48000);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Starts a clip. Volume is clamped to 0..1 and pitch to 0..kMaxPitch; startTime (seconds into
  // the clip) to the clip's length. Returns 0, and plays nothing, for a null or empty clip or a
  // clip that is not mono or stereo at a positive rate.
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop, float startTime = 0.0f);

  // Unknown, finished and stopped ids are ignored by the setters and read as not playing.
  void Stop(VoiceId id);
  void Pause(VoiceId id);
  void Resume(VoiceId id);
  // Playing: started, not paused, not stopped, and (unless looping) not past its end. The global
  // pause of SetPausedAll does not change it.
  bool IsPlaying(VoiceId id) const;
  bool IsPaused(VoiceId id) const;
  void SetVolume(VoiceId id, float volume);
  // Ramps to the new pitch over about 10 ms of output so that the change does not click.
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);
  // Position in seconds of clip time; 0 for an unknown id.
  float Time(VoiceId id) const;
  void SetTime(VoiceId id, float seconds);

  // Scales every voice, 0..1 (default 1).
  void SetListenerVolume(float volume);
  float ListenerVolume() const;
  // Holds every voice where it is and outputs silence until released.
  void SetPausedAll(bool paused);
  bool PausedAll() const;

  // Mixes `frames` stereo frames (2 * frames floats) and moves every playing voice on. The
  // output is soft-limited to [-1, 1].
  void Mix(float* outInterleavedStereo, int frames);
  // Moves every playing voice on as Mix would, without output (for running without a device).
  void Advance(double seconds);

  int sampleRate() const { return sampleRate_; }
  // Voices started and not yet finished or stopped (paused ones count).
  int activeVoices() const;

  static constexpr float kMaxPitch = 16.0f;

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // in clip frames
    float volume = 1.0f;    // target volume
    float gain = 1.0f;      // volume actually applied; follows `volume` over a short ramp
    float pitch = 1.0f;     // current pitch
    float pitchTarget = 1.0f;
    float pitchStep = 0.0f;  // change of pitch per output frame while ramping
    bool loop = false;
    bool paused = false;
    bool ended = false;  // stopped or past the end; released by the main thread
    bool mixed = false;  // has produced output: later pitch changes ramp
  };

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void ReleaseEnded();  // main thread only, lock held
  void MoveOn(Voice& v, double frames);

  const int sampleRate_;
  const int rampFrames_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  float listenerVolume_ = 1.0f;
  float listenerGain_ = 1.0f;  // applied listener volume, ramps like a voice's
  bool pausedAll_ = false;
};

}  // namespace engine
