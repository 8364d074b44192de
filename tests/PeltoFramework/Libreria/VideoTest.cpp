// Video streaming on the stand-in player: thumbnail and video switching, one routine at a time,
// and the time-out of a video that never prepares.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "PeltoFramework/Libreria/PeltoFrameworkCollezioni.h"
#include "PeltoFramework/Libreria/VideoStreaming.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace fs = std::filesystem;

namespace {

// A 1x1 PNG picture.
constexpr const char* kPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    radice = fs::temp_directory_path() / ("pelto-video-" + std::to_string(::getpid()));
    fs::remove_all(radice);
    fs::create_directories(radice / "assets" / "Resources" / "Video");
    fs::create_directories(radice / "data");
    std::ofstream(radice / "assets" / "Resources" / "Video" / "Tutorial.png", std::ios::binary)
        << PeltoFramework::FromBase64(kPng);
    std::ofstream(radice / "assets" / "manifest.txt") << "Video/Tutorial.png\n";
    engine::EngineOptions o;
    o.assetsDir = (radice / "assets").string();
    o.dataDir = (radice / "data").string();
    motore = std::make_unique<engine::Engine>(o);
    ascolto = engine::Logger::AddListener([this](const engine::LogMessage& m) { righe.push_back(m.message); });

    oggetto = engine::GameObject::CreateUI("video");
    oggetto->SetActive(false);
    immagine = &oggetto->AddComponent<engine::RawImage>();
    player = &oggetto->AddComponent<LettoreVideo>();
    player->clip = "Video/Tutorial";
    video = &oggetto->AddComponent<VideoStreaming>();
    video->Reset();
    miniatura = std::make_shared<engine::Texture2D>(2, 2);
    video->thumbnail = miniatura;
  }
  void TearDown() override {
    engine::Logger::RemoveListener(ascolto);
    motore.reset();
    fs::remove_all(radice);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) motore->Step(1.0 / 60);
  }
  bool Scritto(const std::string& testo) const {
    for (const auto& r : righe)
      if (r.find(testo) != std::string::npos) return true;
    return false;
  }
  engine::RawImage* ImmagineMiniatura() {
    auto* g = engine::GameObject::CreateUI("miniatura", &oggetto->transform());
    auto* r = &g->AddComponent<engine::RawImage>();
    video->thumbnailRawImage = r;
    return r;
  }

  fs::path radice;
  std::unique_ptr<engine::Engine> motore;
  uint64_t ascolto = 0;
  std::vector<std::string> righe;
  engine::GameObject* oggetto = nullptr;
  engine::RawImage* immagine = nullptr;
  LettoreVideo* player = nullptr;
  VideoStreaming* video = nullptr;
  std::shared_ptr<engine::Texture2D> miniatura;
};

TEST_F(VideoTest, EnablingShowsTheThumbnailThenPlaysOnTheNextFrame) {
  EXPECT_EQ(player, video->videoPlayer.get());
  EXPECT_EQ(immagine, video->rawImage.get());
  int suonato = 0;
  video->eventoOnPlay.AddListener([&] { ++suonato; });
  oggetto->SetActive(true);
  EXPECT_EQ(miniatura, immagine->texture);  // the thumbnail at once
  EXPECT_FALSE(player->isPreparing());
  Frame();
  EXPECT_TRUE(video->isInizializzando);
  Frame(3);
  EXPECT_EQ(1, suonato);
  EXPECT_TRUE(video->inizializzato);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(miniatura, immagine->texture);  // until the delay has passed
  Frame(12);
  EXPECT_FALSE(video->isInizializzando);
  ASSERT_TRUE(player->texture());
  EXPECT_EQ(player->texture(), immagine->texture);
  EXPECT_EQ(1, suonato);
}

TEST_F(VideoTest, PlayTwiceInOneFrameStartsOneRoutine) {
  video->onStart = false;
  oggetto->SetActive(true);
  int suonato = 0, richiamate = 0;
  video->eventoOnPlay.AddListener([&] { ++suonato; });
  video->Play([&] { ++richiamate; });
  video->Play([&] { ++richiamate; });
  Frame(30);
  EXPECT_EQ(1, suonato);
  EXPECT_EQ(1, richiamate);
}

TEST_F(VideoTest, WithoutDelayTheCallbackAndTheSwitchComeWithPlayback) {
  video->onStart = false;
  video->delay = 0;
  engine::RawImage* separata = ImmagineMiniatura();
  oggetto->SetActive(true);
  bool richiamato = false;
  video->Play([&] {
    richiamato = true;
    EXPECT_TRUE(player->isPlaying());
  });
  EXPECT_TRUE(separata->enabled());
  EXPECT_FALSE(immagine->enabled());
  Frame();
  EXPECT_TRUE(richiamato);
  EXPECT_FALSE(separata->enabled());
  EXPECT_TRUE(immagine->enabled());
  EXPECT_EQ(player->texture(), immagine->texture);

  // The thumbnail back in front while the video plays, until the next Play completes.
  video->ApplicaThumbnail();
  EXPECT_TRUE(separata->enabled());
  EXPECT_EQ(miniatura, separata->texture);
  EXPECT_FALSE(immagine->enabled());
}

TEST_F(VideoTest, AVideoThatNeverPreparesTimesOutAndResets) {
  video->onStart = false;
  video->tempoMassimoPreparazione = 2;
  player->source = LettoreVideo::VideoSource::Url;
  player->url = "https://video.invalid/clip.mp4";
  player->prepareTimeout = 0;  // the player itself waits for ever
  oggetto->SetActive(true);
  bool richiamato = false;
  video->ApplicaThumbnail();
  const double inizio = engine::Time::realtimeSinceStartup();
  video->Play([&] { richiamato = true; });
  int frame = 0;
  while (video->isInizializzando && frame < 600) {
    Frame();
    ++frame;
  }
  EXPECT_FALSE(video->isInizializzando);
  EXPECT_NEAR(2.0, engine::Time::realtimeSinceStartup() - inizio, 0.05);
  EXPECT_TRUE(Scritto("VIDEO STREAMING: il video non si prepara, rinuncio!"));
  EXPECT_FALSE(richiamato);
  EXPECT_FALSE(video->inizializzato);
  EXPECT_FALSE(player->isPreparing());
  EXPECT_EQ(miniatura, immagine->texture);

  // Play may try again.
  video->Play(nullptr);
  EXPECT_TRUE(video->isInizializzando);
}

TEST_F(VideoTest, PlayerErrorsAndItsOwnTimeOutAlsoReset) {
  struct Caso {
    LettoreVideo::VideoSource sorgente;
    const char* clip;
    const char* url;
    const char* errore;
  } casi[] = {
      {LettoreVideo::VideoSource::VideoClip, "Video/Manca", "", "LettoreVideo: clip not found: Video/Manca"},
      {LettoreVideo::VideoSource::Url, "", "ftp://host/clip", "LettoreVideo: cannot play the address"},
      {LettoreVideo::VideoSource::Url, "", "https://video.invalid/clip.mp4", "LettoreVideo: preparation timed out"},
  };
  video->onStart = false;
  player->prepareTimeout = 1;
  oggetto->SetActive(true);
  for (const auto& c : casi) {
    righe.clear();
    player->Stop();
    player->source = c.sorgente;
    player->clip = c.clip;
    player->url = c.url;
    std::string ricevuto;
    const auto id = player->errorReceived.AddListener([&](std::string e) { ricevuto = e; });
    video->Play(nullptr);
    for (int i = 0; i < 120 && video->isInizializzando; ++i) Frame();
    EXPECT_FALSE(video->isInizializzando) << c.errore;
    EXPECT_NE(std::string::npos, ricevuto.find(c.errore)) << ricevuto;
    EXPECT_TRUE(Scritto("VIDEO STREAMING: video non riproducibile: ")) << c.errore;
    player->errorReceived.RemoveListener(id);
  }
}

TEST_F(VideoTest, EnablingAgainClearsARoutineStoppedOnTheWay) {
  player->source = LettoreVideo::VideoSource::Url;
  player->url = "https://video.invalid/clip.mp4";
  oggetto->SetActive(true);
  Frame(2);
  ASSERT_TRUE(video->isInizializzando);
  oggetto->SetActive(false);
  EXPECT_TRUE(video->isInizializzando);
  player->source = LettoreVideo::VideoSource::VideoClip;
  player->Stop();
  oggetto->SetActive(true);
  EXPECT_FALSE(video->isInizializzando);
  Frame(30);
  EXPECT_TRUE(video->inizializzato);
  EXPECT_EQ(player->texture(), immagine->texture);
}

TEST_F(VideoTest, StandInPlayerFramesAndSeek) {
  video->onStart = false;
  oggetto->SetActive(true);
  player->clipLength = 1;
  player->frameRate = 10;
  player->isLooping = false;
  EXPECT_EQ(-1, player->frame());
  player->Play();
  Frame();
  EXPECT_TRUE(player->isPrepared());
  EXPECT_EQ(10, player->frameCount());
  player->Seek(7);
  EXPECT_EQ(7, player->frame());
  player->Pause();
  Frame(10);
  EXPECT_EQ(7, player->frame());
  player->Play();
  Frame(30);
  EXPECT_FALSE(player->isPlaying());  // reached the end without looping
  EXPECT_EQ(9, player->frame());
  player->Seek(100);
  EXPECT_EQ(9, player->frame());
}

}  // namespace
