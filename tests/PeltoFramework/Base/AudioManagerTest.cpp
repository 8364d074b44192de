/*
 * Plays sounds through an AudioManager on the harness's engine and reads back its channels, the
 * mixer's voice count and the warnings in the log. Sounds arrive by direct Play calls, through the
 * singleton extension, or from components that turn impacts and movement into volume and pitch.
 * Clip lengths are set against simulated time: while no frame runs, a started clip keeps its
 * channel, so a test can predict which one is taken next. Components whose fields matter at set-up
 * are added to an inactive object, configured, and only then switched on.
 */
#include <gtest/gtest.h>

#include "BaseTestUtil.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics3d/Collision.h"
#include "engine/scene/Resources.h"

namespace {

// The length is given as 48000 samples per second, so Clip(2) asks for 96000 samples; any fraction
// of a sample is cut off by the cast.
std::shared_ptr<engine::AudioClip> Clip(float seconds) {
  return engine::MakeClip("prova", 48000, 1, static_cast<int>(48000 * seconds));
}

class AudioManagerTest : public PeltoBaseTest {
 protected:
  // The object is inactive while numeroCanali is written, so the manager already sees the wanted
  // count when it becomes active and builds its pool. The returned reference is to a component
  // owned by the GameObject and is valid only as long as that object.
  AudioManager& Crea(int canali = 16) {
    auto* g = engine::GameObject::Create("AudioManager");
    g->SetActive(false);
    auto& m = g->AddComponent<AudioManager>();
    m.numeroCanali = canali;
    g->SetActive(true);
    return m;
  }
  // Each isPlaying() result adds 0 or 1, so the sum is the number of busy channels.
  static int Attivi(const AudioManager& m) {
    int n = 0;
    for (int i = 0; i < static_cast<int>(m.canali.size()); ++i) n += m.canali[static_cast<size_t>(i)]->isPlaying();
    return n;
  }
};

TEST_F(AudioManagerTest, SixteenChannelsOnTheRealMixerAndTheCapDropsTheSeventeenth) {
  AudioManager& m = Crea();
  ASSERT_EQ(m.canali.size(), 16u);
  EXPECT_EQ(Attivi(m), 0);
  for (const auto& c : m.canali) EXPECT_FALSE(c->loop());
  auto tap = engine::Resources::Load<engine::AudioClip>("Suoni/Tap");
  ASSERT_NE(tap, nullptr);
  auto lungo = Clip(2);
  // No frame runs inside this loop and each clip lasts 2 seconds, so no channel is freed before
  // the seventeenth request.
  for (int i = 0; i < 17; ++i) m.Play(lungo);
  EXPECT_EQ(Attivi(m), 16);
  EXPECT_EQ(engine::AudioSystem::mixer().activeVoices(), 16) << "the seventeenth is dropped, not queued";
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(m.IsChannelPlaying(i)) << i;
  // 2.2 seconds runs past the 2-second clips with a margin of 0.2, after which the next Play
  // starts again at channel 0.
  h.RunFor(2.2);
  EXPECT_EQ(Attivi(m), 0) << "voices run out in real time without a device";
  m.Play(tap);
  EXPECT_TRUE(m.IsChannelPlaying(0));
  EXPECT_EQ(m.canali[0]->clip, tap);
}

TEST_F(AudioManagerTest, WithTheCapOffAFullPoolCutsTheRequestedChannel) {
  AudioManager& m = Crea();
  m.limitaSuoniContemporanei = false;
  auto vecchio = Clip(2), nuovo = Clip(2);
  for (int i = 0; i < 16; ++i) m.Play(vecchio);
  // The numbers are pitch 1, pitch spread 0, volume 0.5 and channel 3. With all 16 channels busy,
  // channel 3 changes clip and its neighbour 4 does not, so the voice count stays at 16.
  m.Play(nuovo, 1, 0, 0.5f, 3, false, true);
  EXPECT_EQ(m.canali[3]->clip, nuovo);
  EXPECT_FLOAT_EQ(m.canali[3]->volume(), 0.5f);
  EXPECT_EQ(m.canali[4]->clip, vecchio);
  EXPECT_EQ(engine::AudioSystem::mixer().activeVoices(), 16);
}

TEST_F(AudioManagerTest, ChannelsOutOfRangeFallBackAndWaitForCompleteDrops) {
  AudioManager& m = Crea();
  auto a = Clip(1), b = Clip(1);
  // Channel 40 lies above the last index of a 16-channel pool, so the sound lands on 15.
  m.Play(a, 1, 0, 1, 40, false, false);
  EXPECT_EQ(m.canali[15]->clip, a);
  // The first flag is waitForComplete. Clip a still holds channel 15 because no time has passed,
  // so b is refused.
  m.Play(b, 1, 0, 1, 15, true, false);
  EXPECT_EQ(m.canali[15]->clip, a) << "waitForComplete on a busy channel does nothing";
  // A negative channel falls back to 0 and also leaves a warning that quotes the number asked for.
  m.Play(b, 1, 0, 1, -2, false, false);
  EXPECT_EQ(m.canali[0]->clip, b);
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "AUDIO MANAGER: Non esiste il canale numero -2"));
  // Asking about a channel is stricter than playing on one: 16 is one past the end, and the answer
  // is false with a warning rather than the state of channel 15.
  EXPECT_FALSE(m.IsChannelPlaying(16));
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "AUDIO MANAGER: Non esiste il canale numero 16"));
  EXPECT_FALSE(m.IsChannelPlaying(-1));
}

TEST_F(AudioManagerTest, PitchSpreadsWithinItsRangeAndListsPlayOneOfTheirClips) {
  AudioManager& m = Crea();
  m.limitaSuoniContemporanei = false;
  auto c = Clip(0.1f);
  // The pitch is random, so one draw would prove little. With 1.5 and a spread of 0.2, each of the
  // 50 draws must fall between 1.3 and 1.7; the 1e-5 absorbs float rounding.
  for (int i = 0; i < 50; ++i) {
    m.Play(c, 1.5f, 0.2f, 1, 0, false, false);
    float p = m.canali[0]->pitch();
    EXPECT_GE(p, 1.3f - 1e-5f);
    EXPECT_LE(p, 1.7f + 1e-5f);
  }
  std::vector<ClipAudio> lista{Clip(1), Clip(1)};
  m.Play(lista, 1, 0, 1, 5, false, false);
  EXPECT_TRUE(m.canali[5]->clip == lista[0] || m.canali[5]->clip == lista[1]);
  // An empty list offers no clip to choose, so channel 6 stays silent.
  m.Play(std::vector<ClipAudio>{}, 1, 0, 1, 6, false, false);
  EXPECT_FALSE(m.IsChannelPlaying(6));
  AudioManagerExtensionMethod::Play(lista, 1, 0, 1, 7, false, false);
  EXPECT_TRUE(m.IsChannelPlaying(7));
}

TEST_F(AudioManagerTest, NoManagerOrNoChannelsWarnAndPlayNothing) {
  // This call has to come before Crea, while there is no instance for the extension to find.
  AudioManagerExtensionMethod::Play(Clip(1));
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "Singleton not found!"));
  EXPECT_EQ(engine::AudioSystem::mixer().activeVoices(), 0);
  AudioManager& m = Crea(0);
  // The warning is already there before the first Play: it comes from switching on a manager with
  // no channels.
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "AUDIO MANAGER: numeroCanali is 0"));
  m.Play(Clip(1));
  EXPECT_FALSE(m.IsChannelPlaying(0));
  EXPECT_EQ(engine::AudioSystem::mixer().activeVoices(), 0);
}

TEST_F(AudioManagerTest, ContactSoundsFollowTheImpactSpeedAndTheirFilters) {
  AudioManager& m = Crea();
  auto* palla = engine::GameObject::Create("palla");
  auto& s = palla->AddComponent<SuonoCollisione>();
  s.suoni = {Clip(1)};
  s.volumeMinimoImpatto = 0.2f;
  s.volumeMassimoImpatto = 1;
  s.randomPitch = 0;
  auto* muro = engine::GameObject::Create("muro");
  muro->tag = "Muro";
  muro->layer = 3;

  engine::Collision2D c2;
  // The vector (30, 40) has length 50. The expected volume is halfway between the two limits: 0.2
  // + 0.8 * 0.5 = 0.6.
  c2.relativeVelocity = {30, 40};
  c2.gameObject = muro;
  s.OnCollisionEnter2D(c2);
  ASSERT_TRUE(m.IsChannelPlaying(0));
  EXPECT_FLOAT_EQ(m.canali[0]->volume(), 0.6f);

  s.Impatto(0.04f, muro);
  EXPECT_FALSE(m.IsChannelPlaying(1)) << "below the noise threshold";

  // One setting of the tag and layer filters, and whether a hit on the wall should sound under it.
  struct Caso {
    bool usaTag;
    std::vector<std::string> tag;
    bool usaLayer;
    int mask;
    bool suona;
  };
  // The next channel expected to be free. It moves on only after a hit that sounds, so the four
  // cases check channels 1, 2, 2 and 3, and channel 3 is left for the component below. This relies
  // on the 1-second clips not ending, so no frame may run in between.
  int canale = 1;
  // One matching tag in the list is enough. The wall is on layer 3, so the mask 1 << 3 lets it
  // through and 1 << 4 does not.
  for (const Caso& k : {Caso{true, {"Altro", "Muro"}, false, -1, true}, Caso{true, {"Altro"}, false, -1, false},
                        Caso{false, {}, true, 1 << 3, true}, Caso{false, {}, true, 1 << 4, false}}) {
    s.usaTag = k.usaTag;
    s.tagConsentite.tag = k.tag;
    s.usaLayer = k.usaLayer;
    s.layerConsentiti = k.mask;
    s.Impatto(50, muro);
    EXPECT_EQ(m.IsChannelPlaying(canale), k.suona) << canale;
    if (k.suona) ++canale;
  }

  auto& semplice = engine::GameObject::Create("semplice")->AddComponent<SuonoOnCollision>();
  semplice.suoni = {Clip(1)};
  semplice.randomPitch = 0;
  engine::Collision c3;
  c3.relativeVelocity = {0, 2, 0};
  semplice.OnCollisionEnter(c3);
  EXPECT_FLOAT_EQ(m.canali[static_cast<size_t>(canale)]->volume(), 0.4f);

  auto& muto = engine::GameObject::Create("muto")->AddComponent<SuonoOnCollision>();
  h.Step();
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "SUONO ON COLLISION: muto has no sounds"));
  muto.OnCollisionEnter(c3);  // nothing to play, no crash
}

TEST_F(AudioManagerTest, LoopingSoundsFollowTheSpeedOfTheirTarget) {
  auto* auto_ = engine::GameObject::Create("auto");
  auto& src = auto_->AddComponent<engine::AudioSource>();
  src.clip = Clip(1);
  src.SetLoop(true);
  // Switched off so that pitch is already true when the component is set up; the resting values
  // are read right after reactivation.
  auto_->SetActive(false);
  auto_->AddComponent<SuonoInBaseAVelocita>().pitch = true;
  auto_->SetActive(true);
  EXPECT_EQ(src.volume(), 0);
  EXPECT_FLOAT_EQ(src.pitch(), 0.1f);
  // One unit per frame is half of full speed.
  for (int i = 0; i < 120; ++i) {
    auto_->transform().SetPosition({static_cast<float>(i), 0, 0});
    h.Step();
  }
  // Half speed gives half volume, and the pitch is 0.1 + 0.5 = 0.6. The tolerance leaves room for
  // values that approach their target over the 120 frames.
  EXPECT_NEAR(src.volume(), 0.5f, 0.02f);
  EXPECT_NEAR(src.pitch(), 0.6f, 0.02f) << "the pitch settles at its start plus the speed share";
  // The object now stands still, so the sound fades back to silence.
  h.Step(120);
  EXPECT_NEAR(src.volume(), 0, 0.02f);

  auto* barca = engine::GameObject::Create("barca");
  auto& src2 = barca->AddComponent<engine::AudioSource>();
  src2.clip = Clip(1);
  barca->SetActive(false);
  auto& w = barca->AddComponent<SuonoVariaConVelocita>();
  w.audioSource = &src2;
  w.target = &barca->transform();
  w.volumeMinimo = 0.2f;
  w.pitch = true;
  barca->SetActive(true);
  EXPECT_FLOAT_EQ(src2.volume(), 0.2f);
  EXPECT_FLOAT_EQ(src2.pitch(), 0.8f);
  // Five units a frame goes beyond full speed, so volume and pitch stop at their upper ends, 1.0
  // and 1.2.
  for (int i = 0; i < 120; ++i) {
    barca->transform().SetPosition({static_cast<float>(i) * 5, 0, 0});
    h.Step();
  }
  EXPECT_NEAR(src2.volume(), 1.0f, 0.02f) << "faster than the maximum counts as the maximum";
  EXPECT_NEAR(src2.pitch(), 1.2f, 0.02f);
  w.attivo = false;
  h.Step(120);
  EXPECT_NEAR(src2.volume(), 0.2f, 0.02f);
  EXPECT_NEAR(src2.pitch(), 0.8f, 0.02f);
}

TEST_F(AudioManagerTest, SpeedSoundsLeftUnauthoredTakeTheirOwnObjectAndALoopingPlayer) {
  // A player of its own that is not set to loop: the component makes it loop.
  auto* auto_ = engine::GameObject::Create("auto");
  auto& src = auto_->AddComponent<engine::AudioSource>();
  src.clip = Clip(1);
  // The object is active, so the component fills its empty fields inside AddComponent and they can
  // be read on the next line.
  auto& a = auto_->AddComponent<SuonoInBaseAVelocita>();
  EXPECT_EQ(a.myAudioSource.get(), &src);
  EXPECT_EQ(a.target.get(), &auto_->transform());
  EXPECT_TRUE(src.loop());

  // No player at all: one is added, looping.
  auto* barca = engine::GameObject::Create("barca");
  auto& w = barca->AddComponent<SuonoVariaConVelocita>();
  auto* aggiunta = barca->GetComponent<engine::AudioSource>();
  ASSERT_NE(aggiunta, nullptr);
  EXPECT_EQ(w.audioSource.get(), aggiunta);
  EXPECT_EQ(w.target.get(), &barca->transform());
  EXPECT_TRUE(aggiunta->loop());
  aggiunta->clip = Clip(1);
  for (int i = 0; i < 60; ++i) {
    barca->transform().SetPosition({static_cast<float>(i) * 5, 0, 0});
    h.Step();
  }
  EXPECT_NEAR(aggiunta->volume(), 1.0f, 0.02f) << "it follows its own object";

  // An authored player is taken as it is.
  auto* nave = engine::GameObject::Create("nave");
  auto& propria = nave->AddComponent<engine::AudioSource>();
  nave->SetActive(false);
  auto& n = nave->AddComponent<SuonoVariaConVelocita>();
  // Set before the object is switched on, so set-up finds a player already assigned and leaves its
  // loop setting alone.
  n.audioSource = &propria;
  nave->SetActive(true);
  EXPECT_FALSE(propria.loop());
}

}  // namespace
