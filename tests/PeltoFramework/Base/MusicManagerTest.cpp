/*
 * Sends play, stop, pause, track-change and maximum-volume requests to MusicManager and checks its
 * flags together with the clip, volume and position of its AudioSource. A request only starts the
 * work: loads and fades finish in later frames, so the tests let harness time pass before they
 * read results. The waits are a little longer than the fades under test, and several tests send a
 * second request while the first is still running, to show which one decides the final state.
 */
#include <gtest/gtest.h>

#include "BaseTestUtil.h"
#include "PeltoFramework/Base/MusicManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {

class MusicManagerTest : public PeltoBaseTest {
 protected:
  // The base class is built before this body runs, so the harness h is already there when
  // Instance() makes the manager.
  MusicManagerTest() { m = MusicManager::Instance(); }
  engine::AudioSource& src() { return *m->audioSource; }
  MusicManager* m = nullptr;
};

TEST_F(MusicManagerTest, AManagerMadeOnDemandHasItsOwnLoopingPlayer) {
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject().name, "MusicManager");
  EXPECT_EQ(m->gameObject().scene(), &h.engine().dontDestroyScene());
  ASSERT_TRUE(m->audioSource);
  EXPECT_TRUE(src().loop());
  EXPECT_EQ(src().volume(), 0);
  EXPECT_FALSE(m->isPlaying);
  EXPECT_FALSE(m->isPaused);
  EXPECT_EQ(MusicManager::Instance(), m);
}

TEST_F(MusicManagerTest, PlayFadesInOnRealTimeAlsoWhileTheGameIsFrozen) {
  m->ImpostaVolumeMassimo(0.4f, 0);
  h.Step();
  EXPECT_EQ(src().volume(), 0) << "nothing plays, only the maximum changes";
  bool fatto = false;
  // At time scale 0 a fade driven by scaled time would stand still, so the volume checks below
  // pass only with real time.
  engine::Time::SetTimeScale(0);
  m->Play("Musiche/MainMenu", 1, [&] { fatto = true; });
  EXPECT_TRUE(m->isAzioneInCorso);
  EXPECT_TRUE(h.RunUntil([&] { return src().isPlaying(); }, 0.5));
  EXPECT_TRUE(m->isPlaying);
  EXPECT_FALSE(m->isPaused);
  // Halfway through a 1 s fade to 0.4 an even ramp is near 0.2; the wide bounds allow for the
  // frames lost while loading.
  h.RunFor(0.5);
  EXPECT_GT(src().volume(), 0.1f);
  EXPECT_LT(src().volume(), 0.35f);
  EXPECT_FALSE(fatto);
  h.RunFor(0.6);
  EXPECT_NEAR(src().volume(), 0.4f, 1e-4f);
  EXPECT_TRUE(fatto) << "the callback follows the fade";
  EXPECT_FALSE(m->isAzioneInCorso);
  ASSERT_TRUE(src().clip);
  EXPECT_EQ(src().clip->name, "MainMenu");
}

TEST_F(MusicManagerTest, AMissingTrackWarnsKeepsTheOldOneAndStillCallsBack) {
  m->Play("Musiche/MainMenu", 0);
  h.RunFor(0.2);
  ASSERT_TRUE(src().isPlaying());
  bool fatto = false;
  m->Play("Musiche/NonEsiste", 0, [&] { fatto = true; });
  h.RunFor(0.2);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "MUSIC MANAGER: Traccia non trovata: Musiche/NonEsiste"), 1);
  EXPECT_TRUE(fatto);
  EXPECT_TRUE(src().isPlaying());
  EXPECT_EQ(src().clip->name, "MainMenu");
}

TEST_F(MusicManagerTest, ATrackWhoseLoadEndsAfterStopDoesNotStart) {
  m->Play("Musiche/MainMenu", 1);
  // No frame runs between the two calls, so the stop arrives before the requested track has
  // started.
  m->Stop(0);
  h.RunFor(2);
  EXPECT_FALSE(src().isPlaying());
  EXPECT_EQ(src().clip, nullptr);
  EXPECT_FALSE(m->isPlaying);

  m->Play("Musiche/MainMenu", 0);
  m->Play("Musiche/Game", 0);
  h.RunFor(0.5);
  ASSERT_TRUE(src().clip);
  EXPECT_EQ(src().clip->name, "Game") << "the later request wins";
}

TEST_F(MusicManagerTest, AStaleFadeOutDoesNotStopALaterTrack) {
  m->Play("Musiche/MainMenu", 0);
  h.RunFor(0.2);
  m->Stop(2);
  // The 2 s fade-out still has 1.5 s to go when Game is requested. The 3 s wait below outlasts
  // both that remainder and the new 1 s fade-in.
  h.RunFor(0.5);
  m->Play("Musiche/Game", 1);
  h.RunFor(3);
  EXPECT_TRUE(src().isPlaying());
  EXPECT_EQ(src().clip->name, "Game");
  EXPECT_NEAR(src().volume(), 1, 1e-4f);
}

TEST_F(MusicManagerTest, PauseResumeAndToggle) {
  m->Play("Musiche/MainMenu", 0);
  h.RunFor(0.5);
  float t = src().time();
  m->Pausa(0.5f);
  h.RunFor(0.7);
  EXPECT_TRUE(m->isPaused);
  EXPECT_FALSE(m->isPlaying);
  EXPECT_FALSE(src().isPlaying());
  EXPECT_NEAR(src().volume(), 0, 1e-4f);
  // Read after the fade has ended: the track keeps playing while it fades, so this position is
  // later than t.
  float pausa = src().time();
  EXPECT_GT(pausa, t);
  h.RunFor(1);
  EXPECT_NEAR(src().time(), pausa, 1e-3f) << "paused where it was";
  m->TogglePausa(0.5f);
  h.RunFor(0.7);
  EXPECT_TRUE(m->isPlaying);
  EXPECT_TRUE(src().isPlaying());
  EXPECT_NEAR(src().volume(), 1, 1e-4f);
}

TEST_F(MusicManagerTest, StopThenToggleResumesASilentPlayerAsTheFlagsSay) {
  m->Play("Musiche/MainMenu", 0);
  h.RunFor(0.2);
  m->Stop(2, false);
  h.RunFor(2.2);
  EXPECT_FALSE(m->isPlaying);
  EXPECT_TRUE(m->isPaused) << "the two flags are always opposite";
  EXPECT_EQ(src().clip, nullptr);
  // The toggle goes by isPaused, which a stop also sets, so it takes the resume path. With no clip
  // left the flags flip but the source stays silent.
  m->TogglePausa(0);
  h.RunFor(0.1);
  EXPECT_TRUE(m->isPlaying);
  EXPECT_FALSE(m->isPaused);
  EXPECT_FALSE(src().isPlaying());
}

TEST_F(MusicManagerTest, ChangingTrackFadesOutThenIn) {
  bool fatto = false;
  // The fade-out would take 1 s and the fade-in 0.5 s, 1.5 s together. A callback within 0.8 s
  // shows that the fade-out was skipped.
  m->CambiaTraccia("Musiche/Game", 1, 0.5f, false, [&] { fatto = true; });
  h.RunFor(0.8);
  EXPECT_TRUE(fatto) << "with no track the new one only fades in";
  EXPECT_EQ(src().clip->name, "Game");
  fatto = false;
  m->CambiaTraccia("Musiche/MainMenu", 1, 0.5f, true, [&] { fatto = true; });
  h.RunFor(0.5);
  EXPECT_EQ(src().clip->name, "Game");
  EXPECT_LT(src().volume(), 0.8f);
  h.RunFor(1.3);
  EXPECT_TRUE(fatto);
  EXPECT_EQ(src().clip->name, "MainMenu");
  EXPECT_NEAR(src().volume(), 1, 1e-4f);
}

TEST_F(MusicManagerTest, TheMaximumVolumeChangesWhilePlayingAndWaitsDuringAnAction) {
  m->Play("Musiche/MainMenu", 0);
  h.RunFor(0.2);
  bool fatto = false;
  m->ImpostaVolumeMassimo(0.3f, 1, [&] { fatto = true; });
  h.RunFor(1.1);
  EXPECT_TRUE(fatto);
  EXPECT_NEAR(src().volume(), 0.3f, 1e-4f);
  m->Pausa(1);
  // The new maximum is stored at once, but the pause fade in progress goes on; the value takes
  // effect at the resume.
  m->ImpostaVolumeMassimo(0.8f, 0);
  EXPECT_EQ(m->volumeMassimo, 0.8f);
  h.RunFor(1.2);
  m->Riprendi(0.5f);
  h.RunFor(0.7);
  EXPECT_NEAR(src().volume(), 0.8f, 1e-4f) << "the resume aims at the new maximum";
}

}  // namespace
