/*
 * Sums the active voices into a stereo block, then applies the listener volume and a soft limiter.
 * One mutex guards the voices and the listener state, for the main thread's calls and for Mix
 * alike. The setters mostly store targets, and Mix moves the applied gain and pitch towards them
 * frame by frame. Mix only marks finished voices as ended; Play, Stop, SetPausedAll and Advance
 * erase them. Advance moves voices by formula through MoveOn, which has to stay in step with the
 * stepping rules in Mix.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Positions within this many frames of a clip's end count as the end (sums of fractional steps
// do not land exactly on it).
constexpr double kEndEpsilon = 1e-6;
constexpr float kLimiterKnee = 0.9f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Linear below the knee, then a smooth approach to 1: the slope is continuous at the knee.
float SoftLimit(float x) {
  // NaN is the one value unequal to itself; it becomes silence.
  if (!(x == x)) return 0.0f;
  float a = std::abs(x);
  if (a <= kLimiterKnee) return x;
  // With the knee at 0.9, an input of 1.0 gives 0.9 + 0.1 * tanh(1), about 0.976.
  float y = kLimiterKnee + (1.0f - kLimiterKnee) * std::tanh((a - kLimiterKnee) / (1.0f - kLimiterKnee));
  return x < 0 ? -y : y;
}

bool Usable(const AudioClip& c) {
  return c.frequency > 0 && (c.channels == 1 || c.channels == 2) && c.samples() > 0;
}

}  // namespace

// The ramp is a hundredth of a second, 480 frames at 48000 Hz, and at least 1 because it is used
// as a divisor. sampleRate_ is declared before rampFrames_, so it is already set when the ramp is
// computed.
Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000), rampFrames_(std::max(1, sampleRate_ / 100)) {
  voices_.reserve(64);
}

// The caller must hold mutex_. The pointer is good until voices_ next grows or shrinks. An ended
// voice that is still in the list is treated as unknown.
Mixer::Voice* Mixer::Find(VoiceId id) {
  if (id == 0) return nullptr;
  for (Voice& v : voices_) {
    if (v.id == id) return v.ended ? nullptr : &v;
  }
  return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::ReleaseEnded() {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.ended; }), voices_.end());
}

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, float volume, float pitch, bool loop, float startTime) {
  if (!clip || !Usable(*clip)) return 0;
  if (!std::isfinite(volume)) volume = 0.0f;
  if (!std::isfinite(pitch)) pitch = 1.0f;
  if (!std::isfinite(startTime)) startTime = 0.0f;
  Voice v;
  const double frames = clip->samples();
  v.position = std::clamp(static_cast<double>(startTime) * clip->frequency, 0.0, frames);
  // A looping voice started at the clip's end begins again at 0. One that does not loop keeps the
  // end position, still gets an id, and ends at the next Mix that reaches it.
  if (loop && v.position >= frames) v.position = 0.0;
  v.clip = std::move(clip);
  // The applied gain starts at the target, so the attack of the sound is not softened by a ramp.
  v.volume = v.gain = Clamp01(volume);
  v.pitch = v.pitchTarget = std::clamp(pitch, 0.0f, kMaxPitch);
  v.loop = loop;

  std::lock_guard lock(mutex_);
  ReleaseEnded();
  v.id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;  // after four billion plays; 0 stays "none"
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void Mixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->ended = true;
  ReleaseEnded();
}

void Mixer::Pause(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->paused = true;
}

void Mixer::Resume(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->paused = false;
}

bool Mixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && !v->paused;
}

bool Mixer::IsPaused(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && v->paused;
}

void Mixer::SetVolume(VoiceId id, float volume) {
  if (!std::isfinite(volume)) return;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) {
    v->volume = Clamp01(volume);
    // Nothing has been heard yet, so there is no step to smooth and the new volume applies at
    // once.
    if (!v->mixed) v->gain = v->volume;
  }
}

void Mixer::SetPitch(VoiceId id, float pitch) {
  if (!std::isfinite(pitch)) return;
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v) return;
  v->pitchTarget = std::clamp(pitch, 0.0f, kMaxPitch);
  if (!v->mixed) {
    v->pitch = v->pitchTarget;
    v->pitchStep = 0.0f;
  } else {
    // Going from pitch 1 to 2 at 48000 Hz adds 1/480 per frame. A call in the middle of a ramp
    // starts from the pitch reached so far and takes the full ramp time again.
    v->pitchStep = (v->pitchTarget - v->pitch) / static_cast<float>(rampFrames_);
  }
}

void Mixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}

float Mixer::Time(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v ? static_cast<float>(v->position / v->clip->frequency) : 0.0f;
}

void Mixer::SetTime(VoiceId id, float seconds) {
  if (!std::isfinite(seconds)) return;
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v) return;
  const double frames = v->clip->samples();
  v->position = std::clamp(static_cast<double>(seconds) * v->clip->frequency, 0.0, frames);
  if (v->loop && v->position >= frames) v->position = 0.0;
}

void Mixer::SetListenerVolume(float volume) {
  if (!std::isfinite(volume)) return;
  std::lock_guard lock(mutex_);
  listenerVolume_ = Clamp01(volume);
}

float Mixer::ListenerVolume() const {
  std::lock_guard lock(mutex_);
  return listenerVolume_;
}

void Mixer::SetPausedAll(bool paused) {
  std::lock_guard lock(mutex_);
  pausedAll_ = paused;
  ReleaseEnded();
}

bool Mixer::PausedAll() const {
  std::lock_guard lock(mutex_);
  return pausedAll_;
}

int Mixer::activeVoices() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.ended; }));
}

void Mixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  // Cleared before the pause test, so a paused mixer still delivers silence and not old buffer
  // contents.
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  std::lock_guard lock(mutex_);
  if (pausedAll_) return;

  // A fixed slope: 0 to 1 takes the whole ramp, and half that change takes half the time. A pitch
  // ramp takes the same time whatever its size.
  const float gainStep = 1.0f / static_cast<float>(rampFrames_);
  for (Voice& v : voices_) {
    if (v.ended || v.paused) continue;
    v.mixed = true;
    const AudioClip& clip = *v.clip;
    const float* data = clip.data.data();
    const int ch = clip.channels;
    const int n = clip.samples();
    // A 44100 Hz clip on a 48000 Hz output moves 0.91875 clip frames per output frame at pitch 1.
    const double ratio = static_cast<double>(clip.frequency) / sampleRate_;
    double step = ratio * v.pitch;
    for (int f = 0; f < frames; ++f) {
      // Tested before reading, so the index below stays inside the clip.
      if (v.position >= n - kEndEpsilon) {
        if (!v.loop) {
          v.ended = true;
          break;
        }
        // Keeps the overshoot: in a clip of 100 frames, 100.4 becomes 0.4, so the loop does not
        // drift in time.
        v.position = std::fmod(v.position, static_cast<double>(n));
        if (v.position >= n - kEndEpsilon) v.position = 0.0;
      }
      if (v.pitchStep != 0.0f) {
        v.pitch += v.pitchStep;
        // Rounding can carry the sum past the target; setting it exactly also ends the ramp.
        if ((v.pitchStep > 0.0f && v.pitch >= v.pitchTarget) || (v.pitchStep < 0.0f && v.pitch <= v.pitchTarget)) {
          v.pitch = v.pitchTarget;
          v.pitchStep = 0.0f;
        }
        step = ratio * v.pitch;
      }
      if (v.gain != v.volume) {
        v.gain = v.gain < v.volume ? std::min(v.volume, v.gain + gainStep) : std::max(v.volume, v.gain - gainStep);
      }
      const int i = static_cast<int>(v.position);
      const float frac = static_cast<float>(v.position - i);
      // The last frame blends into frame 0 when looping, or into silence (-1) otherwise.
      const int j = i + 1 < n ? i + 1 : (v.loop ? 0 : -1);
      float left = data[i * ch];
      // For mono, ch - 1 is 0, so both sides read the same sample.
      float right = data[i * ch + ch - 1];
      const float nextLeft = j < 0 ? 0.0f : data[j * ch];
      const float nextRight = j < 0 ? 0.0f : data[j * ch + ch - 1];
      left += (nextLeft - left) * frac;
      right += (nextRight - right) * frac;
      out[2 * f] += left * v.gain;
      out[2 * f + 1] += right * v.gain;
      v.position += step;
    }
    // Repeated after the block so that a clip finishing on the block's last frame stops counting
    // as playing now, not one block later.
    if (v.position >= n - kEndEpsilon) {
      if (!v.loop) {
        v.ended = true;
      } else {
        v.position = std::fmod(v.position, static_cast<double>(n));
        if (v.position >= n - kEndEpsilon) v.position = 0.0;
      }
    }
  }

  // The limiter works on the sum of the voices, so this pass has to follow the voice loop.
  for (int f = 0; f < frames; ++f) {
    if (listenerGain_ != listenerVolume_) {
      listenerGain_ = listenerGain_ < listenerVolume_ ? std::min(listenerVolume_, listenerGain_ + gainStep)
                                                      : std::max(listenerVolume_, listenerGain_ - gainStep);
    }
    out[2 * f] = SoftLimit(out[2 * f] * listenerGain_);
    out[2 * f + 1] = SoftLimit(out[2 * f + 1] * listenerGain_);
  }
}

void Mixer::MoveOn(Voice& v, double frames) {
  const double n = v.clip->samples();
  const double ratio = static_cast<double>(v.clip->frequency) / sampleRate_;
  double travelled = 0.0;  // output frames converted to clip frames
  if (v.pitchStep != 0.0f) {
    // The ramp moves the pitch by pitchStep per frame before each step, as in Mix.
    const double left = std::max(1.0, std::round(static_cast<double>(v.pitchTarget - v.pitch) / v.pitchStep));
    const double m = std::min(frames, std::max(0.0, left));
    // The pitches p+s, p+2s, ... p+ms add up to p*m + s*m*(m+1)/2. From pitch 1 with step 0.25
    // over 4 frames that is 4 + 2.5 = 6.5, the same as 1.25 + 1.5 + 1.75 + 2.
    travelled += ratio * (v.pitch * m + v.pitchStep * m * (m + 1.0) / 2.0);
    frames -= m;
    if (m >= left) {
      v.pitch = v.pitchTarget;
      v.pitchStep = 0.0f;
    } else {
      v.pitch += static_cast<float>(v.pitchStep * m);
    }
  }
  travelled += ratio * v.pitch * frames;
  // There is no output to click, so the gain goes straight to its target.
  v.gain = v.volume;
  v.position += travelled;
  if (v.position >= n - kEndEpsilon) {
    if (v.loop) {
      v.position = std::fmod(v.position, n);
      if (v.position >= n - kEndEpsilon) v.position = 0.0;
    } else {
      v.ended = true;
    }
  }
}

void Mixer::Advance(double seconds) {
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return;
  std::lock_guard lock(mutex_);
  if (!pausedAll_) {
    const double frames = seconds * sampleRate_;
    for (Voice& v : voices_) {
      if (!v.ended && !v.paused) MoveOn(v, frames);
    }
    listenerGain_ = listenerVolume_;
  }
  ReleaseEnded();
}

}  // namespace engine
