// Object pools and the pooled impact effects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/testing/TestHarness.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "PeltoFramework/Tween/VFXManager.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Each test gets its own harness, so pools and templates are built anew. Pool() only prepares a
// pool; nothing can be taken from it until frames have been stepped with Frame().
class PoolTest : public ::testing::Test {
 protected:
  PoolTest() {
    engine::HarnessOptions o;
    // At 0.05 s a frame, Frame(3) advances 0.15 s; the timings in the tests below are worked out
    // from this step.
    o.frameSeconds = 0.05;
    o.echoLog = false;
    h = std::make_unique<engine::TestHarness>(o);
  }
  void Frame(int n = 1) { h->Step(n); }

  // A pool of `n` copies of a plain scene object, under its own node.
  PoolSystem& Pool(int n, bool onStart = true) {
    modello = GameObject::Create("modello");
    GameObject* go = GameObject::Create("pool");
    // The node stays off while the component is configured, so prefab, size and onStart are all in
    // place before SetActive(true) lets the pool start.
    go->SetActive(false);
    auto& p = go->AddComponent<PoolSystem>();
    p.prefab = modello;
    p.numeroOggetti = n;
    p.onStart = onStart;
    p.container = &go->transform();
    go->SetActive(true);
    return p;
  }

  int Attivi(const PoolSystem& p) {
    int n = 0;
    // Empty entries count as zero, and each active copy adds one through the bool-to-int
    // conversion.
    for (const auto& c : p.oggettiPool) n += c && c->activeSelf();
    return n;
  }

  std::unique_ptr<engine::TestHarness> h;
  GameObject* modello = nullptr;
};

}  // namespace

TEST_F(PoolTest, FillsAtTheFirstFrameWithInactiveCopiesUnderItsContainer) {
  PoolSystem& p = Pool(10);
  // Asking too early yields null instead of an exception, so callers must handle a null result.
  EXPECT_EQ(p.Istanzia({1, 2, 3}), nullptr);  // the same frame the scene starts: not filled yet
  EXPECT_EQ(p.GetItemDisponibile(), nullptr);
  Frame();
  ASSERT_TRUE(p.inizializzato);
  ASSERT_EQ(p.oggettiPool.size(), 10u);
  EXPECT_FALSE(modello->activeSelf());
  for (const auto& c : p.oggettiPool) {
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->transform().parent(), &p.transform());
  }
  EXPECT_EQ(p.GetItemDisponibile(), p.oggettiPool[0].get());
}

TEST_F(PoolTest, HandsOutFreeCopiesAndGrowsOnlyWhenAllowed) {
  PoolSystem& p = Pool(10);
  Frame();
  std::vector<GameObject*> presi;
  // Copies are handed out in pool order: call i receives entry i at x = i, which is why presi[3]
  // must be entry 3 standing at x = 3.
  for (int i = 0; i < 10; ++i) presi.push_back(p.Istanzia({static_cast<float>(i), 0, 0}));
  EXPECT_EQ(Attivi(p), 10);
  EXPECT_EQ(presi[3], p.oggettiPool[3].get());
  EXPECT_EQ(presi[3]->transform().position(), Vector3(3, 0, 0));
  EXPECT_TRUE(presi[3]->activeSelf());

  // All ten copies are active here, so canExpand alone decides: false gives null and leaves
  // numeroOggetti at 10, while true adds an eleventh copy and raises the count to 11.
  p.canExpand = false;
  EXPECT_EQ(p.Istanzia({0, 0, 0}), nullptr);
  EXPECT_EQ(p.numeroOggetti, 10);
  p.canExpand = true;
  GameObject* undicesimo = p.Istanzia({0, 0, 0});
  ASSERT_NE(undicesimo, nullptr);
  EXPECT_EQ(p.numeroOggetti, 11);
  EXPECT_EQ(p.oggettiPool.size(), 11u);
  EXPECT_EQ(undicesimo->transform().parent(), &p.transform());

  // A copy goes back by being deactivated; it is handed out again first.
  presi[2]->SetActive(false);
  // Growth is still allowed at this point, but presi[2] is the only inactive entry, so it is
  // reused and moved instead of a twelfth copy being made.
  EXPECT_EQ(p.Istanzia({5, 5, 5}), presi[2]);
  p.DisattivaTutti();
  EXPECT_EQ(Attivi(p), 0);
}

TEST_F(PoolTest, RotationsAreWorldOrLocalEulerAngles) {
  PoolSystem& p = Pool(2);
  // Turning the pool 90 degrees makes world and local angles differ. The Quaternion overload sets
  // the world rotation, so z stays 30; the Vector3 overload sets local angles, so z is 30 locally
  // and 90 + 30 = 120 in the world.
  p.transform().SetRotation(Quaternion::Euler(0, 0, 90));
  Frame();
  GameObject* a = p.Instantiate({0, 0, 0}, Quaternion::Euler(0, 0, 30));
  EXPECT_NEAR(a->transform().eulerAngles().z, 30.0f, 1e-3);
  GameObject* b = p.Istanzia({0, 0, 0}, Vector3(0, 0, 30));
  EXPECT_NEAR(b->transform().localEulerAngles().z, 30.0f, 1e-3);
  EXPECT_NEAR(b->transform().eulerAngles().z, 120.0f, 1e-3);
}

TEST_F(PoolTest, DelayAndYieldSpreadTheFillingOverRealTime) {
  // With onStart off, filling begins only at the explicit Inizializza call, after the delay, the
  // yield time and the listener have been set.
  PoolSystem& p = Pool(4, false);
  p.delay = 0.2f;
  p.tempoYieldCiclo = 0.1f;
  int richiamato = 0, autorato = 0;
  p.callbackInizializzazione.AddListener([&] { ++autorato; });
  p.Inizializza([&] { ++richiamato; });
  Frame(3);  // 0.15 s: still waiting
  EXPECT_FALSE(p.inizializzato);
  EXPECT_EQ(p.Istanzia({0, 0, 0}), nullptr);
  // Six frames make 0.30 s, past the 0.2 s delay, so some copies exist while inizializzato is
  // still false. A non-empty oggettiPool therefore doesn't mean the pool is ready.
  Frame(3);
  EXPECT_FALSE(p.inizializzato);
  EXPECT_GT(p.oggettiPool.size(), 0u);
  EXPECT_TRUE(h->RunUntil([&] { return p.inizializzato; }, 2.0));
  // The callback passed to Inizializza and the registered listener must each run exactly once per
  // filling.
  EXPECT_EQ(richiamato, 1);
  EXPECT_EQ(autorato, 1);
  EXPECT_EQ(p.oggettiPool.size(), 4u);
}

TEST_F(PoolTest, APoolWithoutATemplateIsRefused) {
  GameObject* go = GameObject::Create("pool");
  go->SetActive(false);
  auto& p = go->AddComponent<PoolSystem>();
  // No prefab is assigned, and onStart is off so that the error comes out of the direct call
  // below, where it can be caught.
  p.onStart = false;
  go->SetActive(true);
  EXPECT_THROW(p.Inizializza(), engine::DataError);
  EXPECT_FALSE(p.inizializzato);
}

// ---- impact effects ----

namespace {

namespace fs = std::filesystem;

// The effect template lives in this folder's Resources. The asset step of the build gathers only
// Resources folders one level below the source root, so when the built assets lack it, these tests
// stage a copy of the built assets with this folder's resources added, once per run.
void PreparaAsset() {
  static bool fatto = false;
  if (fatto) return;
  // Set before the work starts, so every early return below also counts as the single attempt of
  // this process.
  fatto = true;
  const char* env = std::getenv("LUDO_ASSETS");
  if (!env) return;
  const fs::path base(env);
  std::ifstream in(base / "manifest.txt");
  std::stringstream manifest;
  manifest << in.rdbuf();
  if (manifest.str().find("Effetti/Impatto.json") != std::string::npos) return;
  // The process id keeps test processes running at the same time out of each other's copy. The
  // path is static because the cleanup object below still reads it at exit.
  static const fs::path copia = fs::temp_directory_path() / ("pelto_tween_assets_" + std::to_string(::getpid()));
  fs::remove_all(copia);
  fs::copy(base, copia, fs::copy_options::recursive);
  const fs::path nostre(PELTO_TWEEN_RESOURCES);
  // Append mode keeps the entries copied from the built assets and adds the new ones after them.
  std::ofstream out(copia / "manifest.txt", std::ios::app);
  for (const auto& f : fs::recursive_directory_iterator(nostre)) {
    if (!f.is_regular_file()) continue;
    // The path relative to the resource folder serves as both destination and manifest entry:
    // Effetti/Impatto.json is copied to Resources/Effetti/Impatto.json and listed with forward
    // slashes, the form searched for above.
    const fs::path rel = fs::relative(f.path(), nostre);
    fs::create_directories((copia / "Resources" / rel).parent_path());
    fs::copy_file(f.path(), copia / "Resources" / rel, fs::copy_options::overwrite_existing);
    out << rel.generic_string() << "\n";
  }
  ::setenv("LUDO_ASSETS", copia.c_str(), 1);
  // Constructed after copia, so it is destroyed before it and the path is still valid in the
  // destructor. The error_code overload matters because an exception leaving a destructor would
  // end the process.
  static struct Pulizia {
    ~Pulizia() {
      std::error_code ec;
      fs::remove_all(copia, ec);
    }
  } pulizia;
}

class VfxTest : public PoolTest {
 protected:
  // GoogleTest calls this before constructing the suite's first fixture, so LUDO_ASSETS already
  // points at the staged copy when that harness is created.
  static void SetUpTestSuite() { PreparaAsset(); }
  VFXManager& Manager() {
    GameObject* modelloVfx = engine::Resources::LoadTemplate("Effetti/VFXManager");
    EXPECT_NE(modelloVfx, nullptr);
    GameObject* go = engine::Instantiate(*modelloVfx);
    Frame();  // the pool fills
    return *go->GetComponent<VFXManager>();
  }
  static std::vector<bool> Visibili(GameObject* effetto) {
    std::vector<bool> v;
    for (const auto& s : effetto->GetComponent<Impatto>()->spicchi) v.push_back(s->gameObject().activeSelf());
    return v;
  }
  // Returns the first active copy in pool order, or null if there is none. The result is
  // unambiguous only while a single effect is showing.
  static GameObject* Attivo(VFXManager& m) {
    for (const auto& c : m.pool->oggettiPool)
      if (c && c->activeSelf()) return c.get();
    return nullptr;
  }
};

}  // namespace

TEST_F(VfxTest, TheAuthoredManagerFillsItsPoolOfEffects) {
  VFXManager& m = Manager();
  EXPECT_EQ(VFXManager::Instance(), &m);
  ASSERT_TRUE(m.pool);
  EXPECT_TRUE(m.pool->inizializzato);
  ASSERT_EQ(m.pool->oggettiPool.size(), 10u);
  Impatto* i = m.pool->oggettiPool[0]->GetComponent<Impatto>();
  ASSERT_NE(i, nullptr);
  EXPECT_GE(i->spicchi.size(), 8u);
  ASSERT_TRUE(i->animazione);
  ASSERT_TRUE(i->animazione->clip);
  EXPECT_GT(i->animazione->clip->length(), 0.0f);
}

TEST_F(VfxTest, DirectionalBurstShowsSlicesZeroOneAndSixThenReturnsToThePool) {
  VFXManager& m = Manager();
  const engine::Color rosso(1, 0, 0, 1);
  m.Esplosione(TipoImpatto::Direzione, {1, 2, 0}, Vector3::forward(), Vector3::up(), rosso, 2.0f);
  GameObject* e = Attivo(m);
  ASSERT_NE(e, nullptr);
  // One flag per slice in spicchi order; the three true entries sit at indexes 0, 1 and 6.
  EXPECT_EQ(Visibili(e), (std::vector<bool>{true, true, false, false, false, false, true, false}));
  EXPECT_EQ(e->transform().position(), Vector3(1, 2, 0));
  EXPECT_EQ(e->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(e->GetComponent<engine::SortingGroup>()->sortingOrder, 10);
  EXPECT_EQ(e->GetComponent<Impatto>()->spicchi[0]->color.r, 1.0f);
  EXPECT_TRUE(e->GetComponent<engine::Animation>()->isPlaying());
  // The duration is read from the clip, so the test follows changes to the asset; the extra 0.1 s
  // is two frames of margin for the end step.
  const float durata = e->GetComponent<engine::Animation>()->clip->length();
  h->RunFor(durata + 0.1);
  EXPECT_FALSE(e->activeSelf());
}

TEST_F(VfxTest, RingsShowEverySliceOrARandomHalf) {
  VFXManager& m = Manager();
  m.Esplosione(TipoImpatto::Radiale, {0, 0, 0}, Vector3::forward(), Vector3::up(), engine::Color::white());
  EXPECT_EQ(Visibili(Attivo(m)), std::vector<bool>(8, true));
  // Frees the ring's copy, so that Attivo below can only find the next effect.
  m.ResettaEsplosioni();

  // Seeding, drawing eight values and seeding again lets the test predict the slices. It holds
  // only while Esplosione draws one value per slice, in order and with the same > 0.5 test, and
  // nothing draws before it. Each slice is decided separately, so the visible count need not be
  // four.
  engine::Random::InitState(11);
  std::vector<bool> attese;
  for (int i = 0; i < 8; ++i) attese.push_back(engine::Random::value() > 0.5f);
  engine::Random::InitState(11);
  m.Esplosione(TipoImpatto::RadialePiccolo, {0, 0, 0}, Vector3::forward(), Vector3::up(), engine::Color::white());
  EXPECT_EQ(Visibili(Attivo(m)), attese);
}

TEST_F(VfxTest, FrontViewIsBlackInTheScreenPlaneWithATiltOfAtMost45Degrees) {
  VFXManager& m = Manager();
  m.EsplosioneFrontView(TipoImpatto::Radiale, {0, 1, 0});
  GameObject* e = Attivo(m);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->transform().localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(e->GetComponent<engine::SortingGroup>()->sortingOrder, 100);
  EXPECT_EQ(e->GetComponent<Impatto>()->spicchi[3]->color, engine::Color(0, 0, 0, 1));
  const Vector3 avanti = e->transform().forward();
  EXPECT_NEAR(avanti.z, 1.0f, 1e-4);
  const Vector3 su = e->transform().up();
  // The height of the up vector is the cosine of the tilt: 30 degrees gives about 0.866, and the
  // limit of 45 gives about 0.707. The random tilt thus passes in either direction.
  EXPECT_GE(su.y, std::cos(45.0f * 3.14159265f / 180.0f) - 1e-4f);

  // The first effect is still active, so this one takes another copy, and the loop below has to
  // skip e to find it.
  m.EsplosioneTopView(TipoImpatto::Radiale, {0, 0, 0}, 0.5f, 7);
  GameObject* t = nullptr;
  for (const auto& c : m.pool->oggettiPool)
    if (c && c->activeSelf() && c.get() != e) t = c.get();
  ASSERT_NE(t, nullptr);
  // Seen from above, the effect faces along y, so its tilt shows in the z component of up instead
  // of y.
  EXPECT_NEAR(t->transform().forward().y, 1.0f, 1e-4);
  EXPECT_GE(t->transform().up().z, std::cos(45.0f * 3.14159265f / 180.0f) - 1e-4f);
  EXPECT_EQ(t->GetComponent<engine::SortingGroup>()->sortingOrder, 7);
}

TEST_F(VfxTest, ResetWithoutCancellingTweensLeavesTheEndStepPending) {
  VFXManager& m = Manager();
  m.Esplosione(TipoImpatto::Radiale, {0, 0, 0}, Vector3::forward(), Vector3::up(), engine::Color::white(), 3.0f);
  GameObject* e = Attivo(m);
  Frame(2);
  // The reset switches the copy off and restores its scale from 3 to 1, but the end step scheduled
  // by the first effect stays queued.
  m.ResettaEsplosioni();
  EXPECT_FALSE(e->activeSelf());
  EXPECT_EQ(e->transform().localScale(), Vector3(1, 1, 1));
  // Handed out again, the copy is still switched off at the old effect's time.
  m.Esplosione(TipoImpatto::Radiale, {0, 0, 0}, Vector3::forward(), Vector3::up(), engine::Color::white());
  ASSERT_EQ(Attivo(m), e);
  // With the two frames stepped earlier, this reaches 0.45 s after the first effect began.
  h->RunFor(0.35);
  EXPECT_FALSE(e->activeSelf());

  // The shell's order: cancel every tween first, then reset.
  m.Esplosione(TipoImpatto::Radiale, {0, 0, 0}, Vector3::forward(), Vector3::up(), engine::Color::white());
  // Fetched before the reset, since Attivo would find no active copy afterwards.
  GameObject* f = Attivo(m);
  PeltoTween::CancellaTutti();
  m.ResettaEsplosioni();
  EXPECT_FALSE(PeltoTween::IsTweening(f));
}

TEST_F(VfxTest, AFullFixedPoolShowsNothing) {
  VFXManager& m = Manager();
  m.pool->canExpand = false;
  // No frame is stepped between the calls, so no effect can end and free its copy before the
  // eleventh request, which is dropped without growing the pool.
  for (int i = 0; i < 10; ++i)
    m.Esplosione(TipoImpatto::Direzione, {0, 0, 0}, Vector3::forward(), Vector3::up(), engine::Color::white());
  EXPECT_EQ(Attivi(*m.pool), 10);
  m.Esplosione(TipoImpatto::Direzione, {0, 0, 0}, Vector3::forward(), Vector3::up(), engine::Color::white());
  EXPECT_EQ(m.pool->oggettiPool.size(), 10u);
}

// No manager is created in this test, so Instance() returns null and logs a warning instead of
// throwing. HasLog finds the text even though echoLog is off.
TEST_F(VfxTest, WithoutAManagerInstanceWarns) {
  EXPECT_EQ(VFXManager::Instance(), nullptr);
  EXPECT_TRUE(h->HasLog(engine::LogType::Warning, "Singleton not found! I'm continuing anyway."));
}
