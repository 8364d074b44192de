// Scene loading through the asynchronous loader, object helpers and platform questions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkScene.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/scene/SceneManager.h"

namespace PF = PeltoFramework;
namespace fs = std::filesystem;

// Drives the library's scene, object and platform helpers through a real engine built over a
// temporary asset folder. The folder holds one scene with a single object, and finding that object
// by name is how the tests decide whether the scene is in. The component defined here counts its
// enable and disable notices and also serves as the caller that owns the asynchronous work. Time
// moves only when a test steps frames by hand, so a check placed before a step sees what a call
// did at once, and one after it sees what was deferred.
class ContaAttivazioniProvaScena : public engine::Component {
 public:
  int attivazioni = 0, disattivazioni = 0;
  void OnEnable() override { ++attivazioni; }
  void OnDisable() override { ++disattivazioni; }
};
ENGINE_REGISTER_COMPONENT(ContaAttivazioniProvaScena, engine::Component)

namespace {

// A fresh engine over a temporary asset folder holding one scene.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart, and the removal below
    // clears what an earlier process with the same id may have left.
    radice = fs::temp_directory_path() / ("pelto-scene-" + std::to_string(::getpid()));
    fs::remove_all(radice);
    fs::create_directories(radice / "assets" / "Resources" / "Scenes");
    fs::create_directories(radice / "data");
    // The stream is a temporary that closes at the end of the statement, so the scene is fully
    // written before the engine starts. The manifest below works the same way.
    std::ofstream(radice / "assets" / "Resources" / "Scenes" / "ProvaLibreria.json")
        << R"({"name": "ProvaLibreria", "objects": [{"name": "OggettoDellaScena"}]})";
    std::ofstream(radice / "assets" / "manifest.txt") << "Scenes/ProvaLibreria.json\n";
    engine::EngineOptions o;
    o.assetsDir = (radice / "assets").string();
    o.dataDir = (radice / "data").string();
    motore = std::make_unique<engine::Engine>(o);
    // The listener captures this fixture, so TearDown has to remove it before the list of lines
    // goes away.
    ascolto = engine::Logger::AddListener([this](const engine::LogMessage& m) { righe.push_back(m.message); });
    // Adding the component to an active object already sends one enable notice, so the count of
    // activations starts at 1 in each test.
    proprietario = &engine::GameObject::Create("proprietario")->AddComponent<ContaAttivazioniProvaScena>();
  }
  void TearDown() override {
    // The listener goes first, then the engine, and the folder last, because the engine was given
    // paths inside it.
    engine::Logger::RemoveListener(ascolto);
    motore.reset();
    fs::remove_all(radice);
  }
  void Frame(int n = 1) {
    // Each step is a sixtieth of a second, so Frame(10) covers about 0.17 seconds.
    for (int i = 0; i < n; ++i) motore->Step(1.0 / 60);
  }
  // Matches part of a message among all those since SetUp; the list is not cleared, so a text must
  // be distinctive to prove anything.
  bool Scritto(const std::string& testo) const {
    for (const auto& r : righe)
      if (r.find(testo) != std::string::npos) return true;
    return false;
  }
  bool ScenaAttiva() const { return engine::GameObject::Find("OggettoDellaScena") != nullptr; }

  fs::path radice;
  std::unique_ptr<engine::Engine> motore;
  uint64_t ascolto = 0;
  std::vector<std::string> righe;
  ContaAttivazioniProvaScena* proprietario = nullptr;
};

// The third argument is false, so the loader reads the scene but waits at 0.9 until AttivaScena is
// called.
TEST_F(SceneTest, AsyncLoaderHoldsTheSceneUntilAttivaScena) {
  std::vector<float> progressi;
  int caricata = 0;
  auto c = PF::CaricaScenaAsync("ProvaLibreria", proprietario, false, true, [&] { ++caricata; },
                                [&](float p) { progressi.push_back(p); });
  ASSERT_TRUE(c);
  int fallimenti = 0, successi = 0;
  // No frame has run yet, so the request is refused within the call itself through the second
  // callback. The refusal does not spoil the load, which completes below.
  c->AttivaScena([&] { ++successi; }, [&] { ++fallimenti; });
  EXPECT_EQ(1, fallimenti);
  EXPECT_EQ(0, successi);

  Frame(10);
  EXPECT_TRUE(c->ScenaCaricata());
  EXPECT_EQ(1, caricata);
  ASSERT_FALSE(progressi.empty());
  EXPECT_FLOAT_EQ(0, progressi.front());
  for (float p : progressi) EXPECT_LT(p, 0.9f);  // never handed the value that reached 0.9
  EXPECT_FLOAT_EQ(0.9f, c->progresso);
  EXPECT_FALSE(ScenaAttiva());
  // Kept to show that activation reports no further progress after the waiting state.
  const size_t chiamate = progressi.size();

  c->AttivaScena([&] { ++successi; }, [&] { ++fallimenti; });
  // Success is reported inside the call, before any frame is stepped, while the scene's object is
  // looked for only after two more frames.
  EXPECT_EQ(1, successi);
  Frame(2);
  EXPECT_TRUE(ScenaAttiva());
  EXPECT_EQ(chiamate, progressi.size());
  EXPECT_EQ(1, caricata);
}

// With the third argument true the scene activates without AttivaScena, and the two callbacks may
// be left out.
TEST_F(SceneTest, AsyncLoaderCanActivateByItself) {
  auto c = PF::CaricaScenaAsync("ProvaLibreria", proprietario, true, true);
  Frame(10);
  EXPECT_TRUE(c->ScenaCaricata());
  EXPECT_TRUE(ScenaAttiva());
}

TEST_F(SceneTest, AsyncLoaderStopsWithItsCaller) {
  int caricata = 0, aggiornamenti = 0;
  auto c = PF::CaricaScenaAsync("ProvaLibreria", proprietario, true, true, [&] { ++caricata; },
                                [&](float) { ++aggiornamenti; });
  // The caller is switched off before the first frame, so not even the initial progress of 0 is
  // reported. The returned handle can still be asked for its state.
  proprietario->gameObject().SetActive(false);
  Frame(10);
  EXPECT_EQ(0, caricata);
  EXPECT_EQ(0, aggiornamenti);
  EXPECT_FALSE(c->ScenaCaricata());
}

TEST_F(SceneTest, LoadAndUnloadByName) {
  // Unloading a scene that is not loaded logs a message and returns, so the test carries on with
  // the real load.
  PF::UnloadScena("ProvaLibreria");
  EXPECT_TRUE(Scritto("SceneManager: non posso eliminare una scena non caricata!"));
  PF::CaricaScena("ProvaLibreria", true);
  Frame();
  EXPECT_TRUE(ScenaAttiva());
  EXPECT_TRUE(proprietario);  // additive: the first scene stays
  PF::UnloadScena("ProvaLibreria");
  Frame();
  EXPECT_FALSE(ScenaAttiva());
}

// Children are listed in order of creation. Destruction is deferred, so the list still has 3
// entries after the call and is empty one frame later, while the parent lives on.
TEST_F(SceneTest, ChildrenAreListedAndDestroyedLastFirst) {
  auto* padre = engine::GameObject::Create("padre");
  std::vector<engine::GameObject*> figli;
  for (const char* n : {"a", "b", "c"}) figli.push_back(engine::GameObject::Create(n, &padre->transform()));
  auto lista = PF::PrendiChildren(padre);
  ASSERT_EQ(3u, lista.size());
  EXPECT_EQ("a", lista[0]->gameObject().name);
  EXPECT_EQ("c", PF::PrendiChildrenListExtension(&padre->transform())[2]->gameObject().name);

  PF::DestroyChildren(padre);
  EXPECT_EQ(3u, PF::PrendiChildrenExtension(padre).size());  // still listed until the end of the frame
  Frame();
  EXPECT_TRUE(PF::PrendiChildren(padre).empty());
  PF::DestroyChildren(padre);  // no children: nothing happens
  Frame();
  EXPECT_TRUE(engine::IsAlive(padre));
}

// The enable count goes 1, 1, 2: asking for the current state adds nothing. Two requests to switch
// off in a row give a single disable notice.
TEST_F(SceneTest, SetActiveSeNecessarioSendsNoNoticeForAnUnchangedState) {
  engine::GameObject* g = &proprietario->gameObject();
  EXPECT_EQ(1, proprietario->attivazioni);
  PF::SetActiveSeNecessario(g, true);
  EXPECT_EQ(1, proprietario->attivazioni);
  PF::SetActiveSeNecessario(g, false);
  PF::SetActiveSeNecessario(g, false);
  EXPECT_EQ(1, proprietario->disattivazioni);
  PF::SetActiveSeNecessario(g, true);
  EXPECT_EQ(2, proprietario->attivazioni);
}

TEST_F(SceneTest, InvokeNextFrameRunsOnceOnTheNextFrameOrNotAtAll) {
  int chiamate = 0;
  // The callback is queued and not run inside the call, and the count stays at 1 after three
  // further frames.
  PF::InvokeNextFrame(proprietario, [&] { ++chiamate; });
  EXPECT_EQ(0, chiamate);
  Frame();
  EXPECT_EQ(1, chiamate);
  Frame(3);
  EXPECT_EQ(1, chiamate);

  PF::InvokeNextFrame(proprietario, [&] { ++chiamate; });
  // Switching the owner off before the next frame drops the pending call.
  proprietario->gameObject().SetActive(false);
  Frame(3);
  EXPECT_EQ(1, chiamate);
  proprietario->gameObject().SetActive(true);
  Frame(3);
  EXPECT_EQ(1, chiamate);  // lost, not resumed
}

// The first flag stops the linear velocity, the second the angular one, and the third also returns
// the rotation to identity. Results are read without stepping a frame, so they come from the calls
// and not from the simulation.
TEST_F(SceneTest, BloccaStopsTheChosenMotions) {
  auto* g = engine::GameObject::Create("corpo");
  auto& body = g->AddComponent<engine::Rigidbody>();
  body.useGravity = false;
  body.SetVelocity({1, 2, 3});
  body.SetAngularVelocity({0, 1, 0});
  g->transform().SetRotation(engine::Quaternion::Euler(0, 45, 0));
  PF::Blocca(&body, true, false);
  EXPECT_EQ(engine::Vector3(0, 0, 0), body.velocity());
  EXPECT_EQ(engine::Vector3(0, 1, 0), body.angularVelocity());
  PF::Blocca(&body, false, true, true);
  EXPECT_EQ(engine::Vector3(0, 0, 0), body.angularVelocity());
  // Compares by angle, since the 45 degree turn has to be undone only within rounding.
  EXPECT_NEAR(0, engine::Quaternion::Angle(engine::Quaternion::identity(), g->transform().rotation()), 1e-3);
}

TEST_F(SceneTest, PlatformQuestions) {
  EXPECT_TRUE(PF::IsAndroid());
  EXPECT_FALSE(PF::IsIOS());
  EXPECT_FALSE(PF::IsEditor());
  EXPECT_TRUE(PF::IsChinese(engine::SystemLanguage::ChineseTraditional));
  EXPECT_TRUE(PF::IsChinese(engine::SystemLanguage::Chinese));
  EXPECT_FALSE(PF::IsChinese(engine::SystemLanguage::Japanese));
  EXPECT_TRUE(PF::LayerEsiste("UI"));
  EXPECT_FALSE(PF::LayerEsiste("Nessuno"));
  EXPECT_FALSE(PF::ControllaSeAppInstallata("com.esempio.assente"));
  // The asset is fetched again for the check, so the change has to reach the shared asset and not
  // a copy.
  PF::PrendiPipelineAsset().SetRenderScale(0.5f);
  EXPECT_FLOAT_EQ(0.5f, PF::PrendiPipelineAsset().renderScale());
}

// Even an error is dropped while the log is off. Switching it on again lets later messages through
// but does not bring back the dropped one, and leaves the filter at Plain.
TEST_F(SceneTest, SetDebugAttivoSilencesTheWholeLog) {
  PF::SetDebugAttivo(false);
  engine::LogError("riga che non deve uscire");
  PF::SetDebugAttivo(true);
  engine::LogWarning("riga che deve uscire");
  EXPECT_FALSE(Scritto("riga che non deve uscire"));
  EXPECT_TRUE(Scritto("riga che deve uscire"));
  EXPECT_EQ(engine::LogType::Plain, engine::Logger::Filter());
}

}  // namespace
