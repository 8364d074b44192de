/*
 * Checks that OpzioniManager takes its settings from the saved files, or from the render pipeline
 * and the display when there are none, applies them to the engine and writes them back on
 * SalvaImpostazioni. Loading waits for the first 0.1 s, so the tests run 0.3 s before they use the
 * settings, and saved files have to be in place before that. SbloccaFPS, which has a similar
 * delay, and FpsCounter are tested on their own objects.
 */
#include <gtest/gtest.h>

#include "BaseTestUtil.h"
#include "PeltoFramework/Base/OpzioniManager.h"
#include "PeltoFramework/Base/SaveManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/Files.h"

namespace {

class OpzioniTest : public PeltoBaseTest {
 protected:
  // The pipeline values are set before a frame runs, so the delayed load finds them. Tests without
  // a readable graphics file expect 0.75 and 4 back as defaults.
  OpzioniManager& Crea() {
    auto& m = engine::GameObject::Create("Opzioni")->AddComponent<OpzioniManager>();
    m.impostazioniRenderPipeline.renderScale = 0.75f;
    m.impostazioniRenderPipeline.msaaSampleCount = 4;
    return m;
  }
  // Builds the path by hand in the layout SaveManager uses for plain names, so a test can look for
  // a file or damage it without going through SaveManager.
  std::string File(const std::string& chiave) const {
    return engine::Files::Join(h.dataDir(), "saveData/" + chiave + ".dat");
  }
};

TEST_F(OpzioniTest, FirstRunUsesThePipelineAndTheDisplayAndWritesNothing) {
  OpzioniManager& m = Crea();
  h.Step();
  EXPECT_EQ(m.opzioniGrafiche, nullptr) << "nothing is loaded in the first 0.1 s";
  h.RunFor(0.3);
  ASSERT_NE(m.opzioniGrafiche, nullptr);
  ASSERT_NE(m.opzioniAudio, nullptr);
  EXPECT_EQ(m.opzioniGrafiche->fpsMassimi, engine::Device::RefreshRate());
  EXPECT_EQ(m.opzioniGrafiche->renderScale, 0.75f);
  EXPECT_EQ(m.opzioniGrafiche->antialias, 4);
  EXPECT_EQ(m.opzioniAudio->volume, 1);
  EXPECT_EQ(m.opzioniAudio->volumeMusica, 1);
  EXPECT_EQ(m.opzioniAudio->volumeSFX, 1);
  // Defaults stay in memory only; a file on disk here would freeze the current display rate as if
  // the player had chosen it.
  EXPECT_FALSE(engine::Files::Exists(File("OpzioniGrafiche")));
  EXPECT_FALSE(engine::Files::Exists(File("OpzioniAudio")));
  EXPECT_EQ(engine::Application::targetFrameRate(), engine::Device::RefreshRate());
}

TEST_F(OpzioniTest, SavedSettingsAreLoadedAndApplied) {
  OpzioniGrafiche g;
  g.fpsMassimi = 30;
  g.renderScale = 0.5f;
  OpzioniAudio a;
  a.volume = 0.3f;
  SaveManager::Salva("OpzioniGrafiche", g);
  SaveManager::Salva("OpzioniAudio", a);
  OpzioniManager& m = Crea();
  h.RunFor(0.3);
  ASSERT_NE(m.opzioniGrafiche, nullptr);
  EXPECT_EQ(m.opzioniGrafiche->fpsMassimi, 30);
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  EXPECT_FLOAT_EQ(engine::RenderSystem::renderScale(), 0.5f);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
}

TEST_F(OpzioniTest, ADamagedSettingsFileIsLoggedAndTheDefaultsAreUsed) {
  OpzioniAudio a;
  a.volume = 0.3f;
  SaveManager::Salva("OpzioniAudio", a);
  // The text stops in the middle of a field name, so parsing fails. It is written directly because
  // Salva produces whole packets.
  engine::Files::WriteAtomic(File("OpzioniGrafiche"), "{\"chiave\":\"OpzioniGrafiche\",\"valore\":{\"fps");
  OpzioniManager& m = Crea();
  h.RunFor(0.3);
  ASSERT_NE(m.opzioniGrafiche, nullptr) << "start-up goes on";
  EXPECT_EQ(m.opzioniGrafiche->fpsMassimi, engine::Device::RefreshRate());
  EXPECT_EQ(m.opzioniGrafiche->renderScale, 0.75f);
  ASSERT_NE(m.opzioniAudio, nullptr);
  EXPECT_FLOAT_EQ(m.opzioniAudio->volume, 0.3f) << "the sound file was fine";
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "OpzioniManager: the graphics settings could not be read"));
  // Setters work after a failed load because the defaults filled the object. 59.9 is cut to 59,
  // not rounded to 60.
  m.SetFpsMassimi(59.9);
  EXPECT_EQ(m.opzioniGrafiche->fpsMassimi, 59);
}

TEST_F(OpzioniTest, SettersChangeOneFieldAndSaveWritesBothFiles) {
  OpzioniManager& m = Crea();
  // No frame has run yet, so there is no settings object to change and the call only logs a
  // warning.
  m.SetFpsMassimi(90);
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "SetFpsMassimi before the settings were loaded is ignored"));
  h.RunFor(0.3);
  m.SetFpsMassimi(59.9f);
  m.SetRenderScale(0.6f);
  // The three volumes differ, so a setter that wrote to the wrong field would show up after the
  // reload.
  m.SetVolumeGlobale(0.2f);
  m.SetVolumeMusica(0.4f);
  m.SetVolumeSFX(0.8f);
  EXPECT_EQ(m.opzioniGrafiche->fpsMassimi, 59);
  EXPECT_FALSE(engine::Files::Exists(File("OpzioniAudio")));
  m.SalvaImpostazioni();
  auto a = SaveManager::Carica<OpzioniAudio>("OpzioniAudio");
  EXPECT_FLOAT_EQ(a.volume, 0.2f);
  EXPECT_FLOAT_EQ(a.volumeMusica, 0.4f);
  EXPECT_FLOAT_EQ(a.volumeSFX, 0.8f);
  auto g = SaveManager::Carica<OpzioniGrafiche>("OpzioniGrafiche");
  EXPECT_EQ(g.fpsMassimi, 59);
  EXPECT_FLOAT_EQ(g.renderScale, 0.6f);
}

TEST_F(OpzioniTest, SbloccaFpsSetsTheRateAfterATenthOfASecond) {
  engine::Application::SetTargetFrameRate(60);
  auto& s = engine::GameObject::Create("fps")->AddComponent<SbloccaFPS>();
  s.maxFPS = 120;
  // Three frames end before the delay does, so the rate set above is still in force.
  h.Step(3);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  h.RunFor(0.2);
  EXPECT_EQ(engine::Application::targetFrameRate(), 120);
}

TEST(FpsCounterTest, ReadingsAreNormalisedAndReported) {
  struct Case {
    double rate;
    int shown;
    const char* ms;
  };
  // Rates close to 60 are shown as 60: both 61 and 59 become 60, while 57 and 30 are shown as they
  // are.
  for (Case c : {Case{61, 60, "15 ms"}, Case{59, 60, "16 ms"}, Case{57, 57, "17 ms"}, Case{30, 30, "32 ms"}}) {
    SCOPED_TRACE(c.rate);
    // The frame length is fixed when a harness is made, so each rate needs a new one; 30 gives
    // frames of 1/30 s.
    engine::TestHarness h{engine::HarnessOptions{.frameSeconds = 1.0 / c.rate, .echoLog = false}};
    auto& f = engine::GameObject::Create("fps")->AddComponent<FpsCounter>();
    std::vector<std::string> told;
    f.eventoAggiornaScritta.AddListener([&](std::string s) { told.push_back(s); });
    h.RunFor(0.3);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::to_string(c.shown));
    EXPECT_EQ(f.stringaMillisecondi, c.ms);
    // A reading restarts the timer, so it ends below the threshold instead of growing on.
    EXPECT_LT(f.timer, f.sogliaTimer);
  }
}

}  // namespace
