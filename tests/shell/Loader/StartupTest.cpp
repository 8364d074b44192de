// The start-up sequence through the real "Loader" and "Gioco" scenes on the headless harness:
// checkpoint order, the consent panel on the first launch only, the time to the menu and a clean
// log without services, and the bounded waits when a service's host never answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Services.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/testing/TestHarness.h"
#include "shared/Ads/AdMob/AdMobWrapper.h"
#include "shared/Models/User.h"
#include "shell/Loader/LoaderView.h"
#include "shell/Menus/MenuStart.h"
#include "shell/Menus/MenuWebView.h"

using Quorvane::Shared::Loader::LoaderView;
using Quorvane::Vessaros::Loader::VessarosLoaderView;

namespace {

const char* kCheckpoints[] = {"Start", "SceneLoader initialized", "LocalNotificationsManager asked for permission",
                              "Firebase initialization ended", "Ads initialization ended", "Initial scenes loaded",
                              "MainView ready"};

engine::HarnessOptions Opzioni() {
  engine::HarnessOptions o;
  o.frameSeconds = 0.05;  // coarse frames: the bounds are many seconds long
  o.echoLog = false;
  return o;
}

class StartupTest : public ::testing::Test {
 protected:
  // Runs frames until a checkpoint is logged; its real time, or -1 after `limit` simulated seconds.
  double Fino(const std::string& checkpoint, double limit = 60) {
    const std::string line = "LoaderView: : " + checkpoint;
    if (!h.RunUntil([&] { return h.HasLog(line); }, limit)) return -1;
    return engine::Time::realtimeSinceStartup();
  }
  std::vector<std::string> Checkpoints() const {
    std::vector<std::string> out;
    for (const auto& m : h.logs())
      if (m.message.rfind("LoaderView: : ", 0) == 0) out.push_back(m.message.substr(14));
    return out;
  }
  void Avvia() { ASSERT_NE(engine::SceneManager::LoadScene("Loader"), nullptr); }

  engine::TestHarness h{Opzioni()};
};

TEST_F(StartupTest, FirstLaunchAsksConsentOnceThenReachesTheMenuInOrder) {
  Avvia();
  ASSERT_GE(Fino("SceneLoader initialized"), 0);
  auto* view = dynamic_cast<VessarosLoaderView*>(LoaderView::instance.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return view->menuStart && view->menuStart->gameObject().activeInHierarchy(); }, 2));
  h.RunFor(5);  // the start-up waits for the choice
  EXPECT_FALSE(h.HasLog("LoaderView: : LocalNotificationsManager asked for permission"));
  view->menuStart->PlayPressed();
  ASSERT_GE(Fino("MainView ready"), 0);
  std::vector<std::string> atteso(std::begin(kCheckpoints), std::end(kCheckpoints));
  EXPECT_EQ(Checkpoints(), atteso);
  auto* user = Quorvane::Shared::Models::User::instance();
  EXPECT_TRUE(user->startConsentGiven());
  EXPECT_TRUE(user->targetedAds);
  EXPECT_EQ(user->firstAppVersion(), engine::Application::version());
  EXPECT_EQ(engine::Prefs().GetInt("accensioni"), 1);
}

TEST_F(StartupTest, ALaterLaunchSkipsConsentAndCountsTheLaunch) {
  engine::Prefs().SetString("User.startConsentGivenAt", "2026-01-01 00:00:00Z");
  engine::Prefs().SetInt("User.targetedAds", 0);
  engine::Prefs().SetInt("accensioni", 1);
  Avvia();
  ASSERT_GE(Fino("MainView ready"), 0);
  auto* view = dynamic_cast<VessarosLoaderView*>(LoaderView::instance.get());
  EXPECT_FALSE(view->menuStart->gameObject().activeSelf());
  EXPECT_FALSE(engine::Prefs().HasKey("User.firstAppVersion"));  // recorded only in the launch that asks
  EXPECT_EQ(engine::Prefs().GetInt("accensioni"), 2);
}

// The consent text's links open their pages in the system's browser, and no panel is left on
// screen: this desktop has no in-app web view.
TEST_F(StartupTest, TheConsentLinksOpenTheirPagesOutsideWithoutAPanel) {
  engine::Settings::SetOverride("links.terms", "https://example.com/home/terms");
  engine::Settings::SetOverride("links.privacy", "https://privacy.example.org/policy");
  Avvia();
  ASSERT_GE(Fino("SceneLoader initialized"), 0);
  auto* view = dynamic_cast<VessarosLoaderView*>(LoaderView::instance.get());
  ASSERT_TRUE(h.RunUntil([&] { return view->menuStart->gameObject().activeInHierarchy(); }, 2));
  auto* link = engine::FindObjectOfType<Quorvane::Vessaros::Menus::TermsHyperlinkHandler>();
  ASSERT_NE(link, nullptr);
  link->OnLinkIDClick("t");
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.com/home/terms");
  link->OnLinkIDClick("p");
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://privacy.example.org/policy");
  h.RunFor(1);
  EXPECT_TRUE(engine::FindObjectsOfType<Quorvane::Vessaros::Menus::MenuWebView>(true).empty());
  EXPECT_TRUE(view->menuStart->gameObject().activeInHierarchy()) << "the consent waits for its answer";
}

// Frames of 1/60 s, as the phone draws them.
engine::HarnessOptions Fotogrammi() {
  engine::HarnessOptions o;
  o.echoLog = false;
  return o;
}

// Steps frame by frame until `line` is logged; the frames that took, or -1 after `limite`.
int FotogrammiFino(engine::TestHarness& h, const std::string& line, int limite) {
  for (int n = 0; n <= limite; ++n) {
    if (h.HasLog(line)) return n;
    h.Step();
  }
  return -1;
}

// The warnings and errors of a launch, each with its count.
std::map<std::string, int> Avvisi(const engine::TestHarness& h) {
  std::map<std::string, int> out;
  for (const auto& m : h.logs())
    if (m.type != engine::LogType::Plain) ++out[m.message];
  return out;
}

// Presses the button whose authored click calls `method`, the way a finger does.
std::unique_ptr<engine::InputScriptPlayer> Premi(const std::string& method) {
  engine::InputScript script;
  std::string error;
  EXPECT_TRUE(engine::InputScript::Parse(R"([{"t": 0, "type": "press", "method": ")" + method + R"("}])", "press",
                                         script, error))
      << error;
  auto player = std::make_unique<engine::InputScriptPlayer>(std::move(script));
  player->Start();
  return player;
}

const char* const kSingletonMancante = "Singleton not found! I'm continuing anyway.";
const char* const kAdMobNonPronto = "LoaderView: AdMob not ready after 10 seconds";

// With no service configured (the settings' defaults) the menu opens within 90 frames of the
// consent press on a fresh data folder, and within 90 frames of the scene loader on the next
// launch; neither log holds a warning or an error beyond the consent panel's two requests for the
// menu controller before the menu scene exists and the ad start's warning.
TEST(StartupFrames, WithoutServicesTheMenuOpensWithinNinetyFramesAndTheLogIsClean) {
  std::string dati;
  {
    engine::TestHarness h(Fotogrammi());
    ASSERT_NE(engine::SceneManager::LoadScene("Loader"), nullptr);
    ASSERT_GE(FotogrammiFino(h, "LoaderView: : SceneLoader initialized", 60), 0);
    auto* view = dynamic_cast<VessarosLoaderView*>(LoaderView::instance.get());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return view->menuStart->gameObject().activeInHierarchy() && !view->IsFading(); }, 3));
    h.RunFor(1);
    auto press = Premi("MenuStart.PlayPressed");
    const int fotogrammi = FotogrammiFino(h, "LoaderView: : MainView ready", 600);
    EXPECT_TRUE(press->finished());
    ASSERT_GE(fotogrammi, 0);
    EXPECT_LE(fotogrammi, 90) << "frames from the consent press to the menu";
    RecordProperty("FramesFromConsentToMenu", fotogrammi);
    EXPECT_EQ(Avvisi(h), (std::map<std::string, int>{{kSingletonMancante, 2}, {kAdMobNonPronto, 1}}));
    EXPECT_TRUE(Quorvane::Shared::Models::User::instance()->startConsentGiven());
    h.RunFor(5);  // the menu settles (the install counter waits 4 s): still nothing to warn about
    EXPECT_EQ(Avvisi(h), (std::map<std::string, int>{{kSingletonMancante, 2}, {kAdMobNonPronto, 1}}));
    engine::Prefs().Save();
    dati = h.dataDir() + "-copia";
    std::filesystem::copy(h.dataDir(), dati, std::filesystem::copy_options::recursive);
  }
  engine::TestHarness h(Fotogrammi());
  for (const auto& f : std::filesystem::directory_iterator(dati))
    std::filesystem::copy(f.path(), std::filesystem::path(h.dataDir()) / f.path().filename(),
                          std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(dati);
  ASSERT_NE(engine::SceneManager::LoadScene("Loader"), nullptr);
  ASSERT_GE(FotogrammiFino(h, "LoaderView: : SceneLoader initialized", 60), 0);
  const int fotogrammi = FotogrammiFino(h, "LoaderView: : MainView ready", 600);
  ASSERT_GE(fotogrammi, 0);
  EXPECT_LE(fotogrammi, 90) << "frames from the scene loader to the menu";
  RecordProperty("FramesFromSceneLoaderToMenu", fotogrammi);
  EXPECT_FALSE(h.HasLog("MenuStart"));
  EXPECT_EQ(engine::Prefs().GetInt("accensioni"), 2);
  h.RunFor(5);
  EXPECT_EQ(Avvisi(h), (std::map<std::string, int>{{kAdMobNonPronto, 1}}));
}

// A host on 127.0.0.1 that accepts connections and never answers: the kernel completes each
// handshake into the listening queue, and nobody reads or writes.
class HostMuto {
 public:
  HostMuto() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd_, 64) == 0;
    socklen_t n = sizeof a;
    if (ok_) ok_ = ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0;
    port_ = ntohs(a.sin_port);
  }
  ~HostMuto() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return ok_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
  bool ok_ = false;
};

// Services whose host is set but never answers: every wait ends at its bound (the analytics and
// remote configuration at most 10 s, the ad start 12 s after), and then the menu opens.
TEST(Startup, WithAHostThatNeverAnswersEveryWaitEndsAtItsBound) {
  struct Caso {
    const char* dependencies;  // how the analytics start-up answers
    double firebaseMax;        // seconds from the permission checkpoint (a failure ends the wait early)
  };
  HostMuto host;
  ASSERT_TRUE(host.ok());
  for (const Caso& c : {Caso{"UnavailableDisabled", 5}, Caso{"available", 10.5}}) {
    SCOPED_TRACE(c.dependencies);
    engine::TestHarness run(Opzioni());
    engine::Settings::SetOverride("services.dependencies", c.dependencies);
    engine::Settings::SetOverride("remoteConfig.url", host.Base() + "/config");
    engine::Settings::SetOverride("remoteConfig.timeoutSeconds", "1");  // the service's own give-up, kept short
    engine::Settings::SetOverride("net.connectivityProbeUrl", host.Base() + "/");
    engine::Prefs().SetString("User.startConsentGivenAt", "2026-01-01 00:00:00Z");
    ASSERT_NE(engine::SceneManager::LoadScene("Loader"), nullptr);
    auto at = [&](const char* checkpoint) {
      const std::string line = std::string("LoaderView: : ") + checkpoint;
      return run.RunUntil([&] { return run.HasLog(line); }, 60) ? engine::Time::realtimeSinceStartup() : -1.0;
    };
    const double permesso = at("LocalNotificationsManager asked for permission");
    const double firebase = at("Firebase initialization ended");
    const double ads = at("Ads initialization ended");
    const double pronto = at("MainView ready");
    ASSERT_GE(permesso, 0);
    ASSERT_GE(firebase, 0);
    ASSERT_GE(ads, 0);
    ASSERT_GE(pronto, 0);
    EXPECT_LE(firebase - permesso, c.firebaseMax);
    if (std::string(c.dependencies) == "available") EXPECT_GE(firebase - permesso, 9.5) << "the remote configuration never came";
    EXPECT_NEAR(ads - firebase, 12, 0.2);
    EXPECT_TRUE(run.HasLog(engine::LogType::Warning, kAdMobNonPronto));
    EXPECT_EQ(Quorvane::Shared::Ads::AdMob::AdMobWrapper::instance().state(),
              Quorvane::Shared::Ads::AdMob::AdMobWrapper::State::WaitForOnlineAndEnoughMem);
    EXPECT_LE(pronto - ads, 1.0);
  }
}

}  // namespace
