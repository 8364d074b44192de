/*
 * Plays generated clips through an AudioSource in a running Engine, and follows them by the
 * source's state and position and by the mixer's count of active voices. RunFor moves time on:
 * voices follow real time, delayed starts follow game time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/components/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
// A step of 0.0575 radians per sample at 48000 Hz is a tone of about 439 Hz.
std::shared_ptr<AudioClip> Beep(float seconds) {
  auto clip = MakeClip("beep", 48000, 1, static_cast<int>(48000 * seconds));
  for (size_t i = 0; i < clip->data.size(); ++i) clip->data[i] = 0.5f * std::sin(static_cast<float>(i) * 0.0575f);
  return clip;
}
}  // namespace

TEST(AudioSourceTest, PlaysToItsEndWithoutADevice) {
  Engine engine;
  auto& src = GameObject::Create("s")->AddComponent<AudioSource>();
  src.clip = Beep(0.5f);
  src.Play();
  EXPECT_TRUE(src.isPlaying());
  engine.RunFor(0.3);
  EXPECT_TRUE(src.isPlaying());
  engine.RunFor(0.3);
  EXPECT_FALSE(src.isPlaying()) << "silent voices advance with real time";
}

TEST(AudioSourceTest, PauseKeepsThePositionAndTimeScaleDoesNotMatter) {
  Engine engine;
  auto& src = GameObject::Create("s")->AddComponent<AudioSource>();
  src.clip = Beep(1.0f);
  src.SetLoop(true);
  src.Play();
  // With game time stopped the position must still reach 0.5 s.
  Time::SetTimeScale(0);
  engine.RunFor(0.5);
  EXPECT_NEAR(src.time(), 0.5f, 0.05f);
  src.Pause();
  engine.RunFor(0.5);
  EXPECT_NEAR(src.time(), 0.5f, 0.05f);
  EXPECT_FALSE(src.isPlaying());
  src.UnPause();
  EXPECT_TRUE(src.isPlaying());
}

TEST(AudioSourceTest, PlayOnAwakeAndDelayedPlayOnGameTime) {
  Engine engine;
  auto* g = GameObject::Create("s");
  // The object is inactive while the clip is assigned, because playOnAwake acts on activation and
  // needs the clip by then.
  g->SetActive(false);
  auto& src = g->AddComponent<AudioSource>();
  src.clip = Beep(1.0f);
  g->SetActive(true);
  EXPECT_TRUE(src.isPlaying()) << "playOnAwake";
  src.Stop();
  src.PlayDelayed(0.5f);
  engine.RunFor(0.25);
  EXPECT_EQ(AudioSystem::mixer().activeVoices(), 0);
  // The two runs total 0.6 s, past the 0.5 s delay.
  engine.RunFor(0.35);
  EXPECT_EQ(AudioSystem::mixer().activeVoices(), 1);
}

TEST(AudioSourceTest, DestroyStopsItsVoicesAndListenerVolumeIsGlobal) {
  Engine engine;
  auto* g = GameObject::Create("s");
  auto& src = g->AddComponent<AudioSource>();
  src.clip = Beep(1.0f);
  src.Play();
  src.PlayOneShot(Beep(1.0f), 0.5f);
  EXPECT_EQ(AudioSystem::mixer().activeVoices(), 2);
  Destroy(g);
  // Destroy takes effect at the end of a frame, so one step is needed before the voices are
  // counted.
  engine.Step(1.0 / 60);
  EXPECT_EQ(AudioSystem::mixer().activeVoices(), 0);
  AudioListener::SetVolume(0.25f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
}
