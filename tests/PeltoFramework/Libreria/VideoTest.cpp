// The video player and the video view on clips the test makes: thumbnail and video switching,
// one routine at a time, frame colours at their times, seeking, looping, the sound track in step
// with the picture, clips read from the asset folder, from a file address or downloaded once, and
// the clips that are refused (or fail while playing) with the still kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "PeltoFramework/Libreria/VideoStreaming.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/Files.h"
#include "engine/ui/Image.h"
#include "tests/shared/LoopbackServer.h"
#include "tests/support/TestClips.h"

namespace fs = std::filesystem;
using engine::Color32;

namespace {

// Runs the video player and the view that switches between a still and the picture, using clips
// generated on the spot. The fixture puts image, player, audio source and view on one inactive
// object, and a test sets them up before activating it. Control then goes through Play on the
// view, which prepares the player, starts it and swaps the still for its texture as frames are
// stepped. Content is checked by the colour of each clip frame, failures by the log lines and
// error events collected. A local server stands in for web addresses, so tests that download also
// wait on the wall clock.
class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("no_proxy", "*", 1);
    radice = fs::temp_directory_path() / ("pelto-video-" + std::to_string(::getpid()));
    fs::remove_all(radice);
    fs::create_directories(radice / "assets" / "Resources" / "Video");
    fs::create_directories(radice / "data");
    testclips::ClipSpec conSuono;
    conSuono.sound = true;
    // A failed assertion here ends SetUp with the pointers still null, and the test body is then
    // skipped.
    ASSERT_EQ(testclips::Write(File("Video/Tutorial.webm"), conSuono), "");
    std::ofstream(radice / "assets" / "manifest.txt") << "Video/Tutorial.webm\n";
    // Static state that outlives the fixture, so it is set before the engine is created and set
    // again in TearDown.
    engine::Files::SetPrivateDir((radice / "data").string());
    engine::EngineOptions o;
    o.assetsDir = (radice / "assets").string();
    o.dataDir = (radice / "data").string();
    motore = std::make_unique<engine::Engine>(o);
    ascolto = engine::Logger::AddListener([this](const engine::LogMessage& m) { righe.push_back(m.message); });

    oggetto = engine::GameObject::CreateUI("video");
    // Kept inactive while components are added, so that playback does not begin before the test
    // has chosen its options.
    oggetto->SetActive(false);
    immagine = &oggetto->AddComponent<engine::RawImage>();
    player = &oggetto->AddComponent<LettoreVideo>();
    player->clip = "Video/Tutorial";
    suono = &oggetto->AddComponent<engine::AudioSource>();
    suono->playOnAwake = false;
    video = &oggetto->AddComponent<VideoStreaming>();
    // Looks up the player, image and audio source on the same object, so it has to come after all
    // three were added.
    video->Reset();
    // The tests compare this pointer, not its pixels, to tell whether the still is showing.
    miniatura = std::make_shared<engine::Texture2D>(2, 2);
    video->thumbnail = miniatura;
  }
  void TearDown() override {
    // Set before the server stops: the handler of the slow address loops until it turns true and
    // would otherwise not return.
    rilascia = true;
    server.Stop();
    engine::Logger::RemoveListener(ascolto);
    motore.reset();
    engine::Files::SetPrivateDir("");
    fs::remove_all(radice);
  }
  std::string File(const std::string& risorsa) const { return (radice / "assets" / "Resources" / risorsa).string(); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) motore->Step(1.0 / 60);
  }
  // Frames until `fatto`, also waiting on the wall clock for work of other threads (downloads).
  bool FrameUntil(const std::function<bool()>& fatto, double secondi = 10) {
    // The limit is in wall clock seconds, while each round moves the engine by a sixtieth of a
    // second. The condition is tested before the limit, so a result that arrives in the last round
    // still counts.
    const auto fine = std::chrono::steady_clock::now() + std::chrono::duration<double>(secondi);
    while (!fatto()) {
      if (std::chrono::steady_clock::now() > fine) return false;
      Frame();
      // Gives the download threads time to work instead of racing through frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool Scritto(const std::string& testo) const {
    for (const auto& r : righe)
      if (r.find(testo) != std::string::npos) return true;
    return false;
  }
  // Joined log, attached to failed checks so that the reason for a refusal is visible, and
  // compared as a whole where nothing may be logged.
  std::string Registro() const {
    std::string out;
    for (const auto& r : righe) out += r + "\n";
    return out;
  }
  // Gives the view a second image for the still. With it the switch is made by enabling one image
  // and disabling the other, not by changing a texture.
  engine::RawImage* ImmagineMiniatura() {
    auto* g = engine::GameObject::CreateUI("miniatura", &oggetto->transform());
    auto* r = &g->AddComponent<engine::RawImage>();
    video->thumbnailRawImage = r;
    return r;
  }
  // The colour the player's picture shows (low in the frame, below the white band).
  Color32 Mostrato() const {
    auto t = player->texture();
    // Without a texture a default colour is returned, so the colour checks fail instead of
    // following a null pointer.
    return t ? t->GetPixel32(4, 4) : Color32();
  }
  // Plays at once, without the switch delay, and waits until the video shows.
  void Avvia() {
    // Automatic start is turned off so that the explicit Play below is the only one.
    video->onStart = false;
    video->delay = 0;
    oggetto->SetActive(true);
    video->Play(nullptr);
    // An assertion in a helper leaves only the helper, so the calling test goes on after a failure
    // here.
    ASSERT_TRUE(FrameUntil([&] { return !video->isInizializzando; })) << Registro();
    ASSERT_TRUE(player->isPlaying()) << Registro();
  }
  bool AvviaServer() {
    if (!server.Start()) return false;
    // The address is read after the server has started. The tests register their handlers before
    // calling this.
    indirizzo = server.Base();
    return true;
  }

  fs::path radice;
  std::unique_ptr<engine::Engine> motore;
  uint64_t ascolto = 0;
  std::vector<std::string> righe;
  engine::GameObject* oggetto = nullptr;
  engine::RawImage* immagine = nullptr;
  LettoreVideo* player = nullptr;
  engine::AudioSource* suono = nullptr;
  VideoStreaming* video = nullptr;
  // Shared with the view, which shows it whenever no video is in front.
  std::shared_ptr<engine::Texture2D> miniatura;
  LoopbackServer server;
  std::string indirizzo;
  // Atomic because the test thread writes it while a server thread reads it.
  std::atomic<bool> rilascia{false};  // lets a slow answer go
};

// Follows the default path frame by frame: the still appears on activation, preparation begins on
// the first frame, and the clip is already playing by the fourth. The still covers it until the
// delay is over, which has happened by the sixteenth frame, about 0.27 seconds in.
TEST_F(VideoTest, EnablingShowsTheThumbnailThenPlaysOnTheNextFrame) {
  EXPECT_EQ(player, video->videoPlayer.get());
  EXPECT_EQ(immagine, video->rawImage.get());
  EXPECT_EQ(suono, video->audioSource.get());
  int suonato = 0;
  video->eventoOnPlay.AddListener([&] { ++suonato; });
  oggetto->SetActive(true);
  // Checked with no frame stepped, so the still has to be set during activation itself.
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
  EXPECT_EQ(64, player->texture()->width());
  EXPECT_EQ(1, suonato);
}

TEST_F(VideoTest, PlayTwiceInOneFrameStartsOneRoutine) {
  video->onStart = false;
  oggetto->SetActive(true);
  int suonato = 0, richiamate = 0;
  video->eventoOnPlay.AddListener([&] { ++suonato; });
  video->Play([&] { ++richiamate; });
  // Arrives while the first routine is under way, so it is ignored together with its callback: one
  // play event and one callback remain after 30 frames.
  video->Play([&] { ++richiamate; });
  Frame(30);
  EXPECT_EQ(1, suonato);
  EXPECT_EQ(1, richiamate);
}

TEST_F(VideoTest, WithoutDelayTheCallbackAndTheSwitchComeWithPlayback) {
  video->onStart = false;
  // With no delay to wait for, a single frame takes the local clip from Play to the switch.
  video->delay = 0;
  // Assigned before the object is activated, so the first display already uses the separate image.
  engine::RawImage* separata = ImmagineMiniatura();
  oggetto->SetActive(true);
  bool richiamato = false;
  // The player must already be running when the callback comes, so code in it can rely on
  // playback.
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

TEST_F(VideoTest, FramesShowTheirColoursAtTheirTimes) {
  Avvia();
  // Each frame shows for a tenth of a second from its own time; the clock is real time.
  engine::Time::SetTimeScale(0);
  // Playback may have advanced a little before Avvia returns, so times are measured from here; the
  // check below makes sure the first frame is still showing.
  const double inizio = player->time();
  EXPECT_EQ(0, player->frame());
  for (double a : {0.25, 0.55, 1.0, 1.95, 2.5}) {
    // The small allowance keeps rounding in the subtraction from costing an extra step.
    ASSERT_TRUE(FrameUntil([&] { return player->time() - inizio >= a - 1e-9; })) << a;
    // Ten frames a second, so time 1.95 belongs to frame 19. The tiny addition keeps a time such
    // as 0.9999999 from falling into the frame before.
    const long atteso = static_cast<long>(std::floor(player->time() * 10 + 1e-6));
    // Time moves in steps of a sixtieth, so the wait overshoots by one step at most.
    EXPECT_NEAR(player->time() - inizio, a, 1.0 / 60 + 1e-6);
    EXPECT_EQ(player->frame(), atteso) << a;
    EXPECT_TRUE(testclips::Near(Mostrato(), testclips::FrameColour(static_cast<int>(atteso)))) << a;
    EXPECT_TRUE(testclips::Near(player->texture()->GetPixel32(4, 46), Color32(255, 255, 255, 255)))
        << "the white band stays at the top";
  }
  // The time scale is static, so it is put back for the tests that follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(VideoTest, ASeekLandsOnItsFrameAndPauseHoldsIt) {
  Avvia();
  EXPECT_EQ(30, player->frameCount());
  // 30 frames of a tenth of a second each.
  EXPECT_DOUBLE_EQ(3.0, player->length());
  player->Pause();
  // Jumps forwards and backwards, then past both ends: 100 is held at 29 and -3 at 0.
  for (long f : {17L, 4L, 29L, 0L, 100L, -3L}) {
    player->Seek(f);
    const long atteso = std::clamp(f, 0L, 29L);
    // Read before any frame is stepped, so the seek itself must decode and show the picture.
    EXPECT_EQ(atteso, player->frame()) << f;
    EXPECT_TRUE(testclips::Near(Mostrato(), testclips::FrameColour(static_cast<int>(atteso)))) << f;
    Frame(10);
    EXPECT_EQ(atteso, player->frame()) << "paused: " << f;
  }
  player->Seek(12);
  player->Play();
  // Frame 12 begins at 1.2 seconds; 13 steps add about 0.217, and 1.417 falls in frame 14.
  Frame(13);
  EXPECT_EQ(14, player->frame()) << "playing on from the frame sought";
  EXPECT_TRUE(testclips::Near(Mostrato(), testclips::FrameColour(14)));
}

TEST_F(VideoTest, ALoopingClipStartsAgainAndOneThatDoesNotStopsOnItsLastFrame) {
  for (bool ripete : {true, false}) {
    // Set before Avvia; the object was switched off at the end of the previous round, so the clip
    // is prepared anew.
    player->isLooping = ripete;
    Avvia();
    // 210 steps run half a second past the end of the 3 second clip. A looping one is then at 0.5
    // seconds, frame 5, and a further 180 steps bring it round to the same frame.
    Frame(60 * 3 + 30);  // 3.5 s
    if (ripete) {
      EXPECT_TRUE(player->isPlaying());
      EXPECT_EQ(5, player->frame());
      EXPECT_TRUE(testclips::Near(Mostrato(), testclips::FrameColour(5)));
      Frame(60 * 3);
      EXPECT_EQ(5, player->frame()) << "and again";
    } else {
      EXPECT_FALSE(player->isPlaying());
      EXPECT_EQ(29, player->frame());
      EXPECT_TRUE(testclips::Near(Mostrato(), testclips::FrameColour(29)));
    }
    oggetto->SetActive(false);
    EXPECT_FALSE(player->isPrepared()) << "a player out of sight lets its clip go";
  }
}

TEST_F(VideoTest, TheSoundTrackPlaysThroughTheAudioSourceAndThePictureKeepsInStep) {
  Avvia();
  // An assertion and not an expectation, because the lines below follow the pointer.
  ASSERT_TRUE(suono->clip) << "the clip's sound track went to the audio source";
  EXPECT_EQ(48000, suono->clip->frequency);
  EXPECT_NEAR(3.0, suono->clip->length(), 0.05);
  EXPECT_TRUE(suono->isPlaying());
  // Averages the size of 480 samples, 10 milliseconds at 48000 a second, reading one channel of
  // two interleaved ones; above 0.1 counts as the tone.
  auto forte = [&](double t) {
    const auto& c = *suono->clip;
    const int a = static_cast<int>(t * 48000);
    double somma = 0;
    for (int i = a; i < a + 480; ++i) somma += std::fabs(c.data[static_cast<size_t>(i) * 2]);
    return somma / 480 > 0.1;
  };
  // 150 steps are 2.5 seconds, which keeps the whole loop inside the clip.
  for (int passo = 0; passo < 150; ++passo) {
    Frame();
    // The local name hides the fixture's image member for the rest of the loop.
    const double immagine = player->time(), audio = suono->time();
    ASSERT_LE(std::fabs(immagine - audio), 0.1) << "within one frame of the sound at " << audio;
    // The tone sounds while frames 10 to 14 show, and only then.
    const long f = player->frame();
    // Picture and sound may differ by up to one clip frame, so the frames next to the edges of the
    // tone, 9, 10, 14 and 15, are not judged.
    if (f >= 11 && f <= 13) {
      EXPECT_TRUE(forte(audio)) << f;
    } else if (f <= 8 || f >= 16) {
      EXPECT_FALSE(forte(audio)) << f;
    }
  }
  player->Pause();
  EXPECT_FALSE(suono->isPlaying());
  // Seeking while paused has to move the sound as well: frame 25 starts at 2.5 seconds.
  player->Seek(25);
  EXPECT_NEAR(2.5, suono->time(), 0.01);
  player->Play();
  // Only a tenth of a second, which stays well short of the end at 3 seconds.
  Frame(6);
  EXPECT_TRUE(suono->isPlaying());
  EXPECT_LE(std::fabs(player->time() - suono->time()), 0.1);
}

TEST_F(VideoTest, WithoutUsaAudioTheClipPlaysSilent) {
  // Set before playback is prepared; the sound track is then not handed to the audio source, whose
  // clip stays empty.
  video->usaAudio = false;
  Avvia();
  EXPECT_FALSE(suono->clip);
  EXPECT_FALSE(suono->isPlaying());
}

TEST_F(VideoTest, AFileAddressPlaysAClipInTheAssetFolderAndAnAbsolutePath) {
  player->source = LettoreVideo::VideoSource::Url;
  const std::string fuori = (radice / "altrove.webm").string();
  ASSERT_EQ(testclips::Write(fuori), "");
  // The first form is relative to the asset folder. The other two carry an absolute path, with and
  // without the double slash, to a clip outside that folder.
  for (const std::string& a : {std::string("file:Resources/Video/Tutorial.webm"), "file://" + fuori, "file:" + fuori}) {
    player->url = a;
    Avvia();
    EXPECT_EQ(30, player->frameCount()) << a;
    // Switching off releases the clip, so the next address is opened from the start.
    oggetto->SetActive(false);
  }
  EXPECT_EQ("", Registro());
}

TEST_F(VideoTest, AWebAddressIsDownloadedOnceIntoTheCacheAndPlayedFromThere) {
  // Atomic because the handler counts on a server thread.
  std::atomic<int> richieste{0};
  const std::string byte = testclips::ReadBytes(File("Video/Tutorial.webm"));
  server.server.Get("/clip.webm", [&](const httplib::Request&, httplib::Response& res) {
    ++richieste;
    res.set_content(byte, "video/webm");
  });
  ASSERT_TRUE(AvviaServer());
  player->source = LettoreVideo::VideoSource::Url;
  player->url = indirizzo + "/clip.webm";
  Avvia();
  EXPECT_EQ(1, richieste);
  EXPECT_EQ(30, player->frameCount());
  const auto cache = radice / "data" / "VideoCache";
  ASSERT_TRUE(fs::exists(cache));
  // Exactly one entry, so no partial download is left beside the finished copy.
  EXPECT_EQ(1, std::distance(fs::directory_iterator(cache), fs::directory_iterator()));
  // The player lets its clip go here, so the second start has to open it again; the request count
  // shows that it came from the cache.
  oggetto->SetActive(false);
  Avvia();
  EXPECT_EQ(1, richieste) << "the second time plays the kept copy";
  EXPECT_EQ("", Registro());
}

TEST_F(VideoTest, RefusedClipsSayWhyAndTheStillStays) {
  const std::string buono = testclips::ReadBytes(File("Video/Tutorial.webm"));
  std::string guasto = buono;
  // Overwrites the stretch from 40 to 60 percent with a byte pattern and leaves the beginning
  // intact, so the damage lies in the body of the clip.
  for (size_t i = buono.size() * 4 / 10; i < buono.size() * 6 / 10; ++i) guasto[i] = static_cast<char>(i * 37 + 11);
  std::string codec = buono;
  // The replacement is as long as the original text, so no offset or length in the container
  // changes.
  codec.replace(codec.find("V_VP9"), 5, "V_XYZ");
  const std::pair<const char*, std::string> file[] = {
      {"Guasto.webm", guasto}, {"Tagliato.webm", buono.substr(0, buono.size() / 2)}, {"Codec.webm", codec}};
  for (const auto& [nome, contenuto] : file) testclips::WriteBytes(File(std::string("Video/") + nome), contenuto);
  server.server.Get("/grande.webm", [](const httplib::Request&, httplib::Response& res) {
    // One and a half mebibytes, above the download limit of 1 set in the loop.
    res.set_content(std::string((3 << 20) / 2, 'x'), "video/webm");
  });
  server.server.Get("/manca.webm", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  ASSERT_TRUE(AvviaServer());

  // Each row names a source, an address and a piece of the expected message, and the loop changes
  // only these between rounds.
  struct Caso {
    LettoreVideo::VideoSource sorgente;
    std::string indirizzo;
    const char* errore;
  };
  using S = LettoreVideo::VideoSource;
  const Caso casi[] = {
      {S::VideoClip, "Video/Manca", "LettoreVideo: clip not found: Video/Manca"},
      {S::VideoClip, "", "LettoreVideo: no clip to play"},
      {S::Url, "", "LettoreVideo: no address to play"},
      {S::Url, "ftp://host/clip", "LettoreVideo: cannot play the address"},
      {S::Url, "file:../altrove.webm", "leaves the asset folder"},
      {S::Url, "file:Resources/Video/Manca.webm", "does not exist"},
      {S::Url, "file:Resources/Video/Guasto.webm", "is damaged"},
      {S::Url, "file:Resources/Video/Tagliato.webm", "is damaged or cut off"},
      {S::Url, "file:Resources/Video/Codec.webm", "codec that is not built into this program"},
      {S::Url, "file:Resources/Video/Tutorial.webm", "more than the 0 a clip may hold"},
      {S::Url, indirizzo + "/grande.webm", "longer than 1048576 bytes"},
      {S::Url, indirizzo + "/manca.webm", "LettoreVideo: cannot download"},
  };
  video->onStart = false;
  oggetto->SetActive(true);
  for (const Caso& k : casi) {
    // Cleared each round so that the log check cannot be met by a line from the case before.
    righe.clear();
    player->Stop();
    player->source = k.sorgente;
    (k.sorgente == S::Url ? player->url : player->clip) = k.indirizzo;
    // The row with the size message is found by its text and gets a limit of 0, which even the
    // good clip exceeds. The other rows get 32, so they fail for their own reason.
    player->maxClipMegabytes = std::string(k.errore).find("more than") != std::string::npos ? 0 : 32;
    player->maxDownloadMegabytes = 1;
    // Puts the still in place first, so that the check at the end of the round shows that the
    // refusal did not replace it.
    video->ApplicaThumbnail();
    std::string ricevuto;
    // The listener refers to a string that lives for one round only, so it is removed at the end
    // of that round.
    const auto id = player->errorReceived.AddListener([&](std::string e) { ricevuto = e; });
    video->Play(nullptr);
    // An expectation and not an assertion, so the remaining rows still run and the listener is
    // still removed.
    EXPECT_TRUE(FrameUntil([&] { return !video->isInizializzando; })) << k.indirizzo;
    EXPECT_NE(std::string::npos, ricevuto.find(k.errore)) << k.indirizzo << ": " << ricevuto;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(0u, ricevuto.rfind("LettoreVideo: ", 0)) << ricevuto;
    EXPECT_TRUE(Scritto("VIDEO STREAMING: video non riproducibile: ")) << k.indirizzo;
    EXPECT_FALSE(video->inizializzato) << k.indirizzo;
    EXPECT_FALSE(player->isPrepared()) << k.indirizzo;
    EXPECT_EQ(miniatura, immagine->texture) << "the still stays: " << k.indirizzo;
    player->errorReceived.RemoveListener(id);
  }
}

TEST_F(VideoTest, AClipCutWhilePlayingStopsWithAWarningAndGivesItsPlaceBackToTheStill) {
  // Big enough frames that the file is still being read while it plays.
  testclips::ClipSpec grande;
  // Larger frames, twice as many, filled with noise that compresses badly, make the file big.
  grande.width = 320;
  grande.height = 240;
  grande.frames = 60;
  grande.noise = true;
  const std::string file = (radice / "grande.webm").string();
  ASSERT_EQ(testclips::Write(file, grande), "");
  player->source = LettoreVideo::VideoSource::Url;
  player->url = "file://" + file;
  Avvia();
  // Makes sure the video was in front before the file is cut; otherwise the still at the end would
  // prove nothing.
  ASSERT_EQ(player->texture(), immagine->texture);
  // Shortens the file in place while the player is using it, so that the failure comes during
  // playback and not in preparation.
  fs::resize_file(file, fs::file_size(file) / 3);
  ASSERT_TRUE(FrameUntil([&] { return !player->error().empty(); }, 10)) << Registro();
  EXPECT_NE(std::string::npos, player->error().find("LettoreVideo: the clip " + file + " is damaged")) << player->error();
  EXPECT_TRUE(Scritto(player->error()));
  EXPECT_FALSE(player->isPlaying());
  // The player has stopped already; one more frame lets the view react and bring the still back.
  Frame();
  EXPECT_EQ(miniatura, immagine->texture);
}

TEST_F(VideoTest, AVideoThatNeverPreparesTimesOutAndResets) {
  // Holds the answer until TearDown sets the flag, so the download cannot finish during the test.
  server.server.Get("/lento.webm", [&](const httplib::Request&, httplib::Response& res) {
    while (!rilascia) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    res.status = 404;
  });
  ASSERT_TRUE(AvviaServer());
  video->onStart = false;
  // The view's own limit in seconds, and the only one in force in the first half, since the
  // player's is turned off below.
  video->tempoMassimoPreparazione = 2;
  player->source = LettoreVideo::VideoSource::Url;
  player->url = indirizzo + "/lento.webm";
  player->prepareTimeout = 0;  // the player itself waits for ever
  oggetto->SetActive(true);
  bool richiamato = false;
  video->ApplicaThumbnail();
  const double inizio = engine::Time::realtimeSinceStartup();
  video->Play([&] { richiamato = true; });
  // Stops after 600 steps, 10 seconds of engine time, so a view that did not give up would fail
  // the test and not hang it.
  for (int frame = 0; video->isInizializzando && frame < 600; ++frame) Frame();
  EXPECT_FALSE(video->isInizializzando);
  // Measured on the engine's clock; 0.05 allows about three steps around the limit.
  EXPECT_NEAR(2.0, engine::Time::realtimeSinceStartup() - inizio, 0.05);
  EXPECT_TRUE(Scritto("VIDEO STREAMING: il video non si prepara, rinuncio!"));
  EXPECT_FALSE(richiamato);
  EXPECT_FALSE(video->inizializzato);
  EXPECT_FALSE(player->isPreparing());
  EXPECT_EQ(miniatura, immagine->texture);

  // Play may try again; the player's own time-out gives up as well.
  player->prepareTimeout = 1;
  video->Play(nullptr);
  // True without a step, so Play starts the new routine within the call; the earlier time-out does
  // not block it.
  EXPECT_TRUE(video->isInizializzando);
  for (int frame = 0; video->isInizializzando && frame < 600; ++frame) Frame();
  EXPECT_TRUE(Scritto("LettoreVideo: preparation timed out: " + player->url)) << Registro();
}

TEST_F(VideoTest, ANewAddressIsPreparedAfreshAndEnablingAgainClearsARoutineStoppedOnTheWay) {
  const std::string altro = File("Video/Altro.webm");
  testclips::ClipSpec breve;
  // 12 frames against 30, so the frame count tells which clip is loaded.
  breve.frames = 12;
  ASSERT_EQ(testclips::Write(altro, breve), "");
  player->source = LettoreVideo::VideoSource::Url;
  player->url = "file:Resources/Video/Tutorial.webm";
  Avvia();
  EXPECT_EQ(30, player->frameCount());
  // Changed while the first clip is still prepared, so Play has to notice that the address differs
  // instead of resuming.
  player->url = "file:Resources/Video/Altro.webm";
  video->Play(nullptr);
  ASSERT_TRUE(FrameUntil([&] { return !video->isInizializzando; }));
  EXPECT_EQ(12, player->frameCount());
  EXPECT_EQ(player->texture(), immagine->texture);

  // Deactivated while its routine prepares: enabling again starts over.
  oggetto->SetActive(false);
  // Avvia had turned this off; the second half relies on the start that comes with activation.
  video->onStart = true;
  oggetto->SetActive(true);
  Frame();
  ASSERT_TRUE(video->isInizializzando);
  // Deactivation stops the routine halfway and leaves the flag set. The next activation clears it
  // and starts again, and playback is complete within 30 frames.
  oggetto->SetActive(false);
  EXPECT_TRUE(video->isInizializzando);
  oggetto->SetActive(true);
  EXPECT_FALSE(video->isInizializzando);
  Frame(30);
  EXPECT_TRUE(video->inizializzato);
  EXPECT_EQ(player->texture(), immagine->texture);
}

}  // namespace
