/*
 * Checks how engine::Mixer plays voices without a sound device, by pulling blocks of stereo output
 * at 48000 Hz and measuring them. A test starts voices with Play, moves them on by frames through
 * MixFrames or by seconds through Advance, and then looks at the samples or asks about the voice
 * by its id. Voice times are in seconds of the clip, so output time counts multiplied by the
 * pitch. Each test makes its own mixers, so no voice or volume carries over to the next.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/engine/audio/AudioTestUtil.h"

using engine::Mixer;
using engine::VoiceId;
using namespace audiotest;

namespace {

// Mix writes two floats per frame, so the buffer is twice the frame count: frame f has its left
// sample at 2 * f and its right one at 2 * f + 1.
std::vector<float> MixFrames(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  m.Mix(out.data(), frames);
  return out;
}

// expectHz is clipHz times pitch whatever the clip's own rate: 440 Hz stored at 22050 and played
// at pitch 0.5 must come out at 220.
struct PitchCase {
  int clipRate;
  double clipHz;
  float pitch;
  double expectHz;
};

class MixerPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitch, PlaysAtPitchTimesClipFrequency) {
  const PitchCase c = GetParam();
  Mixer m;
  m.Play(SineClip(c.clipHz, 2.0, c.clipRate), 1.0f, c.pitch, true);
  // One second of output uses at most 2 s of clip, at pitch 2, so the measurement does not run
  // across the loop point.
  auto out = MixFrames(m, 48000);
  EXPECT_NEAR(Frequency(Channel(out, 0), 48000), c.expectHz, c.expectHz * 0.002);
  EXPECT_NEAR(Frequency(Channel(out, 1), 48000), c.expectHz, c.expectHz * 0.002);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerPitch,
                         ::testing::Values(PitchCase{48000, 440, 1.5f, 660},  // pitch raises frequency
                                           PitchCase{48000, 440, 1.0f, 440},
                                           PitchCase{44100, 440, 1.0f, 440},  // clip rate differs from output
                                           PitchCase{22050, 440, 0.5f, 220},
                                           PitchCase{96000, 300, 2.0f, 600}));

TEST(Mixer, PitchAlsoChangesSpeed) {
  Mixer m;
  VoiceId id = m.Play(SineClip(440, 1.0), 1.0f, 1.5f, false);
  MixFrames(m, 24000);  // 0.5 s of output is 0.75 s of clip
  EXPECT_NEAR(m.Time(id), 0.75f, 1e-4f);
  // 8000 / 48000 * 1.5 is 0.25 s of clip, which lands on the 1.0 s length: arriving at the end
  // already counts as ended.
  MixFrames(m, 8000);  // 1/6 s more reaches the end
  EXPECT_FALSE(m.IsPlaying(id));
}

TEST(Mixer, VolumeScalesSamples) {
  auto clip = SineClip(440, 0.2, 44100, 0.8f, 2);
  Mixer full, half;
  full.Play(clip, 1.0f, 1.0f, false);
  half.Play(clip, 0.5f, 1.0f, false);
  auto a = MixFrames(full, 4096);
  auto b = MixFrames(half, 4096);
  // Without this, two silent buffers would pass the comparison below.
  ASSERT_GT(Peak(a), 0.7f);
  for (size_t i = 0; i < a.size(); ++i) ASSERT_FLOAT_EQ(b[i], a[i] * 0.5f) << i;
}

TEST(Mixer, MonoGoesToBothChannelsAndStereoKeepsThem) {
  Mixer m;
  auto stereo = engine::MakeClip("st", 48000, 2, 100);
  for (int i = 0; i < 100; ++i) {
    stereo->data[2 * i] = 0.25f;
    stereo->data[2 * i + 1] = -0.5f;
  }
  // The two sides have opposite signs, so swapped or averaged channels would show: 0.25 + 0.125 =
  // 0.375 on the left, -0.5 + 0.125 = -0.375 on the right.
  m.Play(stereo, 1.0f, 1.0f, false);
  m.Play(ConstantClip(0.125f, 100), 1.0f, 1.0f, false);
  auto out = MixFrames(m, 50);
  for (int f = 0; f < 50; ++f) {
    ASSERT_FLOAT_EQ(out[2 * f], 0.375f);
    ASSERT_FLOAT_EQ(out[2 * f + 1], -0.375f);
  }
}

TEST(Mixer, ManyLoudVoicesStayInRange) {
  Mixer m;
  auto loud = SineClip(440, 0.5, 48000, 1.0f);
  auto dc = ConstantClip(-1.0f, 1000);
  for (int i = 0; i < 15; ++i) m.Play(loud, 1.0f, 1.0f, true);  // in phase: the sum reaches 15
  // The constant voice shifts the sum to run from -16 to 14, so the limiter meets a lopsided
  // signal too.
  m.Play(dc, 1.0f, 1.0f, true);
  auto out = MixFrames(m, 48000);
  float peak = Peak(out);
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.95f);  // limited, not silenced
  // Peak cannot reveal a NaN, since std::max keeps its first argument when the comparison is
  // false, so the samples are checked one by one.
  for (float v : out) ASSERT_FALSE(std::isnan(v));
}

TEST(Mixer, QuietMixPassesUnchanged) {
  Mixer m;
  m.Play(ConstantClip(0.3f, 100), 1.0f, 1.0f, false);
  m.Play(ConstantClip(0.5f, 100), 1.0f, 1.0f, false);
  auto out = MixFrames(m, 10);
  EXPECT_FLOAT_EQ(out[0], 0.8f);  // below the limiter's knee nothing is bent
}

TEST(Mixer, NonLoopingVoiceEndsAtItsEndByMix) {
  Mixer m;
  VoiceId id = m.Play(ConstantClip(0.5f, 4800), 1.0f, 1.0f, false);
  EXPECT_TRUE(m.IsPlaying(id));
  EXPECT_EQ(m.activeVoices(), 1);
  // This leaves one of the 4800 frames. The next block takes it as its first frame, and index 2 is
  // the left sample of the frame after it.
  MixFrames(m, 4799);
  EXPECT_TRUE(m.IsPlaying(id));
  auto out = MixFrames(m, 10);
  EXPECT_FALSE(m.IsPlaying(id));
  EXPECT_FALSE(m.IsPaused(id));
  EXPECT_EQ(m.activeVoices(), 0);
  EXPECT_FLOAT_EQ(out[0], 0.5f);  // the last frame
  EXPECT_FLOAT_EQ(out[2], 0.0f);  // then silence
}

TEST(Mixer, NonLoopingVoiceEndsAtItsEndByAdvance) {
  // 44.1 kHz at pitch 1 takes fractional steps at 48 kHz: the end must still be reached exactly.
  Mixer m;
  auto clip = SineClip(440, 0.5, 44100);
  VoiceId id = m.Play(clip, 1.0f, 1.0f, false);
  m.Advance(0.499);
  EXPECT_TRUE(m.IsPlaying(id));
  EXPECT_NEAR(m.Time(id), 0.499f, 1e-4f);
  // Together the two calls cover 24000 output frames at 44100 / 48000 = 0.91875 clip frames each,
  // which is the clip's 22050. Rounding in the sum must not leave the voice just short of its end.
  m.Advance(0.001);
  EXPECT_FALSE(m.IsPlaying(id));
  EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, LoopingVoiceWrapsAndKeepsPlaying) {
  Mixer m;
  VoiceId id = m.Play(SineClip(440, 0.1), 1.0f, 1.0f, true);
  MixFrames(m, 4800 * 3 + 1200);
  EXPECT_TRUE(m.IsPlaying(id));
  // Three laps of 4800 frames drop out and 1200 / 48000 = 0.025 s remains. Advancing 0.35 s gives
  // 0.375, which wraps to 0.075; with looping off, 0.03 s more passes the 0.1 s end.
  EXPECT_NEAR(m.Time(id), 0.025f, 1e-5f);
  m.Advance(0.35);
  EXPECT_NEAR(m.Time(id), 0.075f, 1e-5f);
  m.SetLoop(id, false);
  m.Advance(0.03);
  EXPECT_FALSE(m.IsPlaying(id));
}

TEST(Mixer, LoopPointIsSeamless) {
  // A clip that holds a whole number of periods loops into a continuous sine.
  Mixer m;
  m.Play(SineClip(480, 0.1), 1.0f, 1.0f, true);  // 48 periods
  // Two laps of the 4800-frame clip, so the seam falls in the middle of the compared range.
  auto left = Channel(MixFrames(m, 9600), 0);
  for (size_t i = 1; i < left.size(); ++i) {
    ASSERT_NEAR(left[i], 0.5f * std::sin(2 * kPi * 480 * i / 48000.0), 1e-4) << i;
  }
}

TEST(Mixer, StartTimeAndSetTime) {
  Mixer m;
  VoiceId id = m.Play(SineClip(440, 1.0), 1.0f, 1.0f, false, 0.25f);
  EXPECT_NEAR(m.Time(id), 0.25f, 1e-6f);
  m.SetTime(id, 0.9f);
  m.Advance(0.05);
  EXPECT_NEAR(m.Time(id), 0.95f, 1e-5f);
  // A negative time is held at the start and does not count back from the end.
  m.SetTime(id, -3.0f);
  EXPECT_FLOAT_EQ(m.Time(id), 0.0f);
  m.SetTime(id, 5.0f);  // past the end: it ends at the next step
  m.Advance(0.001);
  EXPECT_FALSE(m.IsPlaying(id));
}

TEST(Mixer, PauseAndResumeKeepThePosition) {
  auto clip = SineClip(440, 1.0);
  Mixer reference, paused;
  reference.Play(clip, 1.0f, 1.0f, false);
  VoiceId id = paused.Play(clip, 1.0f, 1.0f, false);
  auto a1 = MixFrames(reference, 1000);
  auto b1 = MixFrames(paused, 1000);
  // A paused voice stands still for Mix and Advance alike; the 1.0 s advance below would otherwise
  // run this clip off its end. It still counts as active although IsPlaying is false.
  paused.Pause(id);
  EXPECT_FALSE(paused.IsPlaying(id));
  EXPECT_TRUE(paused.IsPaused(id));
  EXPECT_EQ(paused.activeVoices(), 1);
  auto silence = MixFrames(paused, 2000);
  paused.Advance(1.0);
  EXPECT_EQ(Peak(silence), 0.0f);
  EXPECT_NEAR(paused.Time(id), 1000 / 48000.0f, 1e-6f);
  paused.Resume(id);
  EXPECT_TRUE(paused.IsPlaying(id));
  auto a2 = MixFrames(reference, 1000);
  auto b2 = MixFrames(paused, 1000);
  // Exact equality holds only if the voice resumes on the very next frame and at full level, with
  // no fade in.
  EXPECT_EQ(a2, b2);
}

TEST(Mixer, StopEndsAVoiceAndIdsAreNeverReused) {
  Mixer m;
  auto clip = SineClip(440, 0.5);
  VoiceId a = m.Play(clip, 1.0f, 1.0f, true);
  m.Stop(a);
  EXPECT_FALSE(m.IsPlaying(a));
  EXPECT_FALSE(m.IsPaused(a));
  EXPECT_EQ(m.activeVoices(), 0);
  VoiceId b = m.Play(clip, 1.0f, 1.0f, true);
  // Play returns 0 for a refused clip, so a real voice must not carry that id.
  EXPECT_NE(b, 0u);
  EXPECT_NE(b, a);
  EXPECT_FALSE(m.IsPlaying(a));  // the old id does not reach the new voice
  m.Stop(a);
  m.Pause(a);
  EXPECT_TRUE(m.IsPlaying(b));
  EXPECT_GT(Peak(MixFrames(m, 100)), 0.0f);
  m.Stop(b);
  EXPECT_EQ(Peak(MixFrames(m, 100)), 0.0f);
}

TEST(Mixer, RefusesClipsItCannotPlay) {
  Mixer m;
  EXPECT_EQ(m.Play(nullptr, 1.0f, 1.0f, false), 0u);
  EXPECT_EQ(m.Play(engine::MakeClip("empty", 48000, 1, 0), 1.0f, 1.0f, false), 0u);
  // Thirty samples are 10 whole frames of three channels, so this clip is not empty like the one
  // above.
  auto odd = std::make_shared<engine::AudioClip>();
  odd->channels = 3;
  odd->data.assign(30, 0.1f);
  EXPECT_EQ(m.Play(odd, 1.0f, 1.0f, false), 0u);
  EXPECT_FALSE(m.IsPlaying(0));
  EXPECT_EQ(m.activeVoices(), 0);
}

TEST(Mixer, OutOfRangeAndNonFiniteValuesAreHeldSafe) {
  Mixer m;
  VoiceId id = m.Play(ConstantClip(0.5f, 48000), 7.0f, -2.0f, false);  // volume 1, pitch 0
  auto out = MixFrames(m, 100);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(m.Time(id), 0.0f);  // pitch 0 holds the position
  // A NaN volume let through would make the output NaN, and a non-finite pitch or time would lose
  // the position. The unchanged 0.5 and the voice still playing show that none of them took hold.
  m.SetVolume(id, NAN);
  m.SetPitch(id, INFINITY);
  m.SetTime(id, NAN);
  m.SetListenerVolume(NAN);
  out = MixFrames(m, 100);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_TRUE(m.IsPlaying(id));
}

TEST(Mixer, SetPitchRampsWithoutAClick) {
  Mixer m;
  VoiceId id = m.Play(SineClip(500, 2.0, 48000, 0.5f), 1.0f, 1.0f, true);
  // The voice has to be mixed before the change, because a pitch set before the first mix applies
  // at once and would leave no ramp to test.
  auto before = Channel(MixFrames(m, 4800), 0);
  m.SetPitch(id, 2.0f);
  const float t0 = m.Time(id);
  auto during = Channel(MixFrames(m, 480), 0);
  // Over the 10 ms ramp the pitch averages 1.5: a jump would have moved 0.02 s of clip.
  EXPECT_NEAR(m.Time(id) - t0, 0.015f, 2e-4f);
  // Kept apart from the ramp so that the step check also covers the moment the ramp ends, while
  // the frequency is measured only on the settled pitch that follows.
  auto rest = Channel(MixFrames(m, 480), 0);
  during.insert(during.end(), rest.begin(), rest.end());
  auto after = Channel(MixFrames(m, 9600), 0);
  // The largest step between samples of a 0.5 sine at 1000 Hz is 0.5 * 2 pi * 1000 / 48000.
  float maxStep = 0;
  std::vector<float> joined = before;
  joined.insert(joined.end(), during.begin(), during.end());
  for (size_t i = 1; i < joined.size(); ++i) maxStep = std::max(maxStep, std::abs(joined[i] - joined[i - 1]));
  // The limit is about 0.0654 with 5 percent of leeway; a jump in the clip position could exceed
  // it.
  EXPECT_LT(maxStep, 0.5f * 2 * kPi * 1000 / 48000 * 1.05);
  EXPECT_NEAR(Frequency(after, 48000), 1000, 2);
}

TEST(Mixer, SetPitchBeforeMixingAppliesAtOnce) {
  Mixer m;
  VoiceId id = m.Play(SineClip(440, 2.0), 1.0f, 1.0f, true);
  // With a 10 ms ramp from 1.0, this 0.1 s block would average a pitch of 1.475 and measure near
  // 649 Hz, well outside the tolerance.
  m.SetPitch(id, 1.5f);
  EXPECT_NEAR(Frequency(Channel(MixFrames(m, 4800), 0), 48000), 660, 1.5);
}

TEST(Mixer, PitchRampIsFollowedByAdvance) {
  // Advance sees the same ramp as Mix: a mixed and an advanced voice end up at the same place.
  auto clip = SineClip(440, 2.0);
  Mixer mixed, advanced;
  VoiceId a = mixed.Play(clip, 1.0f, 1.0f, false);
  VoiceId b = advanced.Play(clip, 1.0f, 1.0f, false);
  MixFrames(mixed, 480);
  MixFrames(advanced, 480);
  mixed.SetPitch(a, 0.5f);
  advanced.SetPitch(b, 0.5f);
  // 4800 frames equal the 0.1 s advanced below. Both voices should reach about 0.0625 s: 0.01
  // before the change, 0.0075 during the ramp and 0.045 at pitch 0.5.
  MixFrames(mixed, 4800);
  advanced.Advance(0.1);
  EXPECT_NEAR(mixed.Time(a), advanced.Time(b), 2e-5f);
}

TEST(Mixer, ListenerVolumeScalesEverything) {
  Mixer m;
  m.Play(ConstantClip(0.6f, 48000), 1.0f, 1.0f, false);
  m.SetListenerVolume(0.25f);
  EXPECT_FLOAT_EQ(m.ListenerVolume(), 0.25f);
  MixFrames(m, 1000);  // the change ramps in over a few milliseconds
  auto out = MixFrames(m, 100);
  EXPECT_FLOAT_EQ(out[0], 0.15f);
  EXPECT_FLOAT_EQ(out[1], 0.15f);
  m.SetListenerVolume(2.0f);
  EXPECT_FLOAT_EQ(m.ListenerVolume(), 1.0f);
  m.SetListenerVolume(0.0f);
  // Lets the fade finish, as the peak must then be exactly 0. The clip has 48000 frames and the
  // test mixes 2200, so the silence comes from the volume and not from the clip ending.
  MixFrames(m, 1000);
  EXPECT_EQ(Peak(MixFrames(m, 100)), 0.0f);
}

TEST(Mixer, PauseAllHoldsEveryVoice) {
  Mixer m;
  VoiceId a = m.Play(SineClip(440, 1.0), 1.0f, 1.0f, false);
  VoiceId b = m.Play(SineClip(220, 1.0), 1.0f, 1.0f, true);
  MixFrames(m, 480);
  m.SetPausedAll(true);
  EXPECT_TRUE(m.PausedAll());
  EXPECT_EQ(Peak(MixFrames(m, 4800)), 0.0f);
  // Five seconds would end the first voice and wrap the second many times; both must stay at 480 /
  // 48000 = 0.01 s.
  m.Advance(5.0);
  EXPECT_NEAR(m.Time(a), 0.01f, 1e-6f);
  EXPECT_NEAR(m.Time(b), 0.01f, 1e-6f);
  EXPECT_TRUE(m.IsPlaying(a));  // held by the global pause, not stopped or paused itself
  EXPECT_FALSE(m.IsPaused(a));
  m.SetPausedAll(false);
  EXPECT_GT(Peak(MixFrames(m, 480)), 0.1f);
  EXPECT_NEAR(m.Time(a), 0.02f, 1e-6f);
}

TEST(Mixer, MixFromAnotherThreadWhileTheMainThreadPlays) {
  // The device callback mixes on its own thread while the game starts, changes and stops voices.
  Mixer m;
  // At 960 frames the clip is short enough for voices that do not loop to end on the audio thread
  // while this thread still uses their ids.
  auto clip = SineClip(440, 0.02);
  std::atomic<bool> done{false};
  std::atomic<int> blocks{0};
  float loudest = 0.0f;  // written by the audio thread only, read after it joined
  std::thread audio([&] {
    std::vector<float> buffer(512);
    while (!done) {
      m.Mix(buffer.data(), 256);
      for (float v : buffer) loudest = std::max(loudest, std::abs(v));
      ++blocks;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  std::vector<VoiceId> ids;
  for (int i = 0; i < 400; ++i) {
    ids.push_back(m.Play(clip, 0.5f, 1.0f + (i % 7) * 0.1f, i % 3 == 0));
    m.SetPitch(ids.back(), 1.2f);
    // Reaches back to a voice from halfway through the list, which may have ended or been stopped
    // already, so calls with old ids run alongside the mixing too.
    m.SetVolume(ids[static_cast<size_t>(i / 2)], 0.3f);
    if (i % 5 == 0) m.Stop(ids[static_cast<size_t>(i / 2)]);
    (void)m.IsPlaying(ids[static_cast<size_t>(i / 3)]);
    if (i % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  while (blocks < 20) std::this_thread::yield();
  // Every third voice loops and would not end by itself, so all are stopped before the count of
  // active voices can be 0.
  for (VoiceId id : ids) m.Stop(id);
  done = true;
  audio.join();
  EXPECT_LE(loudest, 1.0f);
  EXPECT_GT(loudest, 0.0f);
  EXPECT_EQ(m.activeVoices(), 0);
}

}  // namespace
