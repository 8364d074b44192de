// Object utilities: paths, children, the opacity of object trees and its fade, one-shot effects,
// popup sorting orders and paired activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfacciaTestUtil.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "toolkit/Interfaccia/GameObjectUtil.h"

using namespace engine;
using Quorvane::Shared::Utils::GameObjectUtil;

namespace {

// Runs a routine to its end and notes when it ended.
class Esecutore : public Component {
 public:
  bool finito = false;
  uint64_t frameFine = 0;
  // The routine is wrapped in Segui so that its end can be seen from outside. The two result
  // fields are not reset, so use one runner for each routine.
  void Esegui(Routine r) { StartCoroutine(Segui(std::move(r), this)); }

 private:
  // The routine is moved into the wrapper and lives there while it is awaited. self is a plain
  // pointer, so the component must still exist when the routine ends.
  static Routine Segui(Routine r, Esecutore* self) {
    co_await std::move(r);
    self->finito = true;
    self->frameFine = Time::frameCount();
  }
};

class GameObjectUtilTest : public ::testing::Test {
 protected:
  // The harness is a member and is constructed before SetUp runs, so the engine is already up when
  // the thread utility is initialised.
  void SetUp() override { Quorvane::Shared::Utils::ThreadUtil::Initialize(); }
  TestHarness h;
};

TEST_F(GameObjectUtilTest, PathsNameTheChainFromTheRoot) {
  GameObject* popup = GameObject::Create("Popup");
  GameObject* panel = GameObject::Create("Panel", &popup->transform());
  GameObject* testo = GameObject::Create("Testo", &panel->transform());
  EXPECT_EQ(GameObjectUtil::GetPath(popup), "Popup");
  EXPECT_EQ(GameObjectUtil::GetPath(&panel->transform()), "Popup/Panel");
  EXPECT_EQ(GameObjectUtil::GetPath(testo), "Popup/Panel/Testo");
  // The casts choose the overload, since a bare nullptr would fit both. The two overloads answer
  // null with different texts, "[null]" for a transform and "null" for an object.
  EXPECT_EQ(GameObjectUtil::GetPath(static_cast<const Transform*>(nullptr)), "[null]");
  EXPECT_EQ(GameObjectUtil::GetPath(static_cast<const GameObject*>(nullptr)), "null");
}

TEST_F(GameObjectUtilTest, ChildrenAreReadOneAtATimeAndDeleteEmptiesTheNodeAtOnce) {
  GameObject* nodo = GameObject::Create("Nodo");
  for (const char* n : {"a", "b"}) GameObject::Create(n, &nodo->transform());
  std::vector<std::string> visti;
  // The children are read while the loop runs, not from a list taken beforehand. "c" is added
  // during the visit of "a" and still turns up as the third child.
  for (Transform* figlio : GameObjectUtil::GetChildren(&nodo->transform())) {
    visti.push_back(figlio->gameObject().name);
    if (visti.size() == 1) GameObject::Create("c", &nodo->transform());  // seen, being added in time
  }
  EXPECT_EQ(visti, (std::vector<std::string>{"a", "b", "c"}));

  // The reference is taken before the deletion, because the node has no child 0 afterwards. It
  // turns false once the object is really destroyed, which makes the two stages visible.
  Ref<GameObject> primo = &nodo->transform().GetChild(0)->gameObject();
  // The children leave the node inside this call, while their destruction waits for the step
  // below. Code that refills the node in the same frame therefore does not meet the old children.
  GameObjectUtil::DeleteAllChildren(&nodo->transform());
  int contati = 0;
  for (Transform* figlio : GameObjectUtil::GetChildren(&nodo->transform())) contati += figlio != nullptr;
  EXPECT_EQ(contati, 0);
  EXPECT_TRUE(primo) << "destruction waits for the end of the frame";
  h.Step();
  EXPECT_FALSE(primo);
}

TEST_F(GameObjectUtilTest, ComponentsInChildrenInPreOrderInactiveIncluded) {
  GameObject* nodo = GameObject::Create("Nodo");
  GameObject* a = GameObject::Create("a", &nodo->transform());
  GameObject* a1 = GameObject::Create("a1", &a->transform());
  GameObject* b = GameObject::Create("b", &nodo->transform());
  b->SetActive(false);
  // The components are added in the order a1, b, root, but expected in the order root, a1, b. This
  // shows that the result follows the tree and not the order of creation.
  auto& sa1 = a1->AddComponent<SpriteRenderer>();
  auto& sb = b->AddComponent<SpriteRenderer>();
  auto& sn = nodo->AddComponent<SpriteRenderer>();
  EXPECT_EQ(GameObjectUtil::GetComponentsInChildren<SpriteRenderer>(&nodo->transform()),
            (std::vector<SpriteRenderer*>{&sn, &sa1, &sb}));
  std::vector<ParticleSystem*> lista;
  EXPECT_TRUE(GameObjectUtil::GetComponentsInChildren<ParticleSystem>(&nodo->transform(), lista).empty());
}

// particelleRimaste tells whether particles emitted before the call are still there after it.
struct CasoAlfa {
  float alfa;
  bool particelleRimaste;
};
class GameObjectUtilAlfa : public GameObjectUtilTest, public ::testing::WithParamInterface<CasoAlfa> {};

TEST_P(GameObjectUtilAlfa, SetAlphaOverATreeReachesGroupSpritesAndParticles) {
  const CasoAlfa& c = GetParam();
  GameObject* radice = GameObject::CreateUI("Radice");
  auto& gruppo = radice->AddComponent<CanvasGroup>();
  GameObject* spento = GameObject::Create("Spento", &radice->transform());
  // The sprite sits on an inactive child, so the walk over the tree has to include inactive
  // objects.
  spento->SetActive(false);
  auto& sprite = spento->AddComponent<SpriteRenderer>();
  // The colour channels differ from one another, so the check on green shows that the call
  // replaces the alpha and leaves the colour.
  sprite.color = Color(0.2f, 0.4f, 0.6f, 1);
  GameObject* effetto = GameObject::Create("Effetto", &radice->transform());
  auto& particelle = effetto->AddComponent<ParticleSystem>();
  particelle.Emit(10);
  // Without this check the cases that expect no particles would pass even if none had been
  // emitted.
  ASSERT_EQ(particelle.particleCount(), 10);
  GameObjectUtil::SetAlpha(&radice->transform(), c.alfa);
  EXPECT_FLOAT_EQ(gruppo.alpha, c.alfa);
  EXPECT_FLOAT_EQ(sprite.color.a, c.alfa);
  EXPECT_FLOAT_EQ(sprite.color.g, 0.4f);
  EXPECT_EQ(particelle.particleCount() > 0, c.particelleRimaste);
}

// Particles have no gradual opacity here: they stay or go at a threshold. 0.8 is on the keeping
// side and 0.79 on the clearing side, so the comparison includes 0.8 itself.
INSTANTIATE_TEST_SUITE_P(Cap, GameObjectUtilAlfa,
                         ::testing::Values(CasoAlfa{0.8f, true}, CasoAlfa{0.79f, false}, CasoAlfa{1.0f, true},
                                           CasoAlfa{0.0f, false}));

TEST_F(GameObjectUtilTest, SetAlphaOfAGraphicUsesItsCanvasRenderer) {
  GameObject* g = GameObject::CreateUI("Immagine");
  auto& img = g->AddComponent<Image>();
  // The opacity goes to the canvas renderer and img.color keeps its alpha of 1, so the graphic's
  // own colour survives a fade.
  GameObjectUtil::SetAlpha(&img, 0.3f);
  EXPECT_FLOAT_EQ(img.GetAlpha(), 0.3f);
  EXPECT_FLOAT_EQ(img.color.a, 1.0f);
  // Null components are accepted and ignored. The casts select the overload under test.
  GameObjectUtil::SetAlpha(static_cast<Graphic*>(nullptr), 0.3f);
  GameObjectUtil::SetAlpha(static_cast<SpriteRenderer*>(nullptr), 0.3f);
}

TEST_F(GameObjectUtilTest, CrossFadeAppliesTheStartAtOnceReachesTheEndAndStopsTheFrameAfter) {
  GameObject* radice = GameObject::Create("Radice");
  auto& sprite = radice->AddComponent<SpriteRenderer>();
  auto& es = GameObject::Create("Esecutore")->AddComponent<Esecutore>();
  std::vector<float> valori;
  es.Esegui(GameObjectUtil::CrossFadeAlphaCo(&radice->transform(), 1, 0, 0.18f));
  // This sample is taken before any step, so the first entry is the opacity as it stands when the
  // starting call returns.
  valori.push_back(sprite.color.a);
  uint64_t frameZero = 0;
  // The cap of 40 samples ends the loop if the fade never finishes, so the test fails at the
  // assertion below and does not hang.
  while (!es.finito && valori.size() < 40) {
    h.Step();
    valori.push_back(sprite.color.a);
    // Zero stands for "not seen yet", so just the first frame with full transparency is kept.
    if (sprite.color.a == 0 && frameZero == 0) frameZero = Time::frameCount();
  }
  ASSERT_TRUE(es.finito);
  EXPECT_EQ(valori.front(), 1.0f);
  EXPECT_EQ(valori.back(), 0.0f) << "exactly the end value";
  for (size_t i = 1; i < valori.size(); ++i) EXPECT_LE(valori[i], valori[i - 1]);
  // The routine writes the end value, waits one more frame and then ends. If the sprite reaches 0
  // in frame 12, the waiting code resumes in frame 13.
  EXPECT_EQ(es.frameFine, frameZero + 1);
}

TEST_F(GameObjectUtilTest, CrossFadeHoldsWhileTheGameClockIsStopped) {
  GameObject* radice = GameObject::Create("Radice");
  auto& sprite = radice->AddComponent<SpriteRenderer>();
  auto& es = GameObject::Create("Esecutore")->AddComponent<Esecutore>();
  // The clock is stopped before the fade starts. One second is more than five times the fade's
  // 0.18 s, so a fade on real time would have ended by then.
  Time::SetTimeScale(0);
  es.Esegui(GameObjectUtil::CrossFadeAlphaCo(&radice->transform(), 1, 0, 0.18f));
  h.RunFor(1);
  EXPECT_FALSE(es.finito);
  EXPECT_EQ(sprite.color.a, 1.0f);
}

TEST_F(GameObjectUtilTest, PlayPrefabCopiesUnderTheParentAndDestroysAfterItsDuration) {
  GameObject* modello = GameObject::Create("Scoppio");
  // The model and the parent both have an offset, so keeping the local position can be told from
  // keeping the world position. The copy stays at local (1, 2, 0), which is (11, 2, 0) in the
  // world.
  modello->transform().SetLocalPosition(Vector3(1, 2, 0));
  modello->AddComponent<ParticleSystem>().main.duration = 0.5f;
  GameObject* padre = GameObject::Create("Padre");
  padre->transform().SetPosition(Vector3(10, 0, 0));
  EXPECT_FLOAT_EQ(GameObjectUtil::GetPrefabDuration(modello), 0.5f);
  // padre has no particle system, so its duration falls back to 1 second.
  EXPECT_FLOAT_EQ(GameObjectUtil::GetPrefabDuration(padre), 1.0f);

  Ref<GameObject> copia = GameObjectUtil::PlayPrefab(modello, &padre->transform());
  ASSERT_TRUE(copia);
  EXPECT_EQ(copia->transform().parent(), &padre->transform());
  EXPECT_EQ(copia->transform().localPosition(), Vector3(1, 2, 0));
  // The duration is 0.5 s: after 0.4 s the copy is still there, and after 0.4 + 0.2 = 0.6 s it is
  // gone.
  h.RunFor(0.4);
  EXPECT_TRUE(copia);
  h.RunFor(0.2);
  EXPECT_FALSE(copia);

  // A missing prefab gives a null result and an error in the log, so callers must be ready for
  // null.
  EXPECT_EQ(GameObjectUtil::PlayPrefab(nullptr, &padre->transform()), nullptr);
  h.Step();
  EXPECT_TRUE(h.HasLog(LogType::Error, "Missing animation prefab!"));
}

TEST_F(GameObjectUtilTest, UpdateLayerOrderLiftsOnlyThePopupsLayer) {
  SortingLayer::Define({"Default", "Popups"});
  GameObject* popup = GameObject::CreateUI("Popup");
  auto& canvas = popup->AddComponent<Canvas>();
  canvas.SetSortingLayerName("Popups");
  canvas.sortingOrder = 5;
  GameObject* figlio = GameObject::CreateUI("Figlio", &popup->transform());
  auto& interno = figlio->AddComponent<Canvas>();
  interno.SetSortingLayerName("Popups");
  interno.sortingOrder = 7;
  auto& sprite = GameObject::Create("Sprite", &popup->transform())->AddComponent<SpriteRenderer>();
  sprite.sortingOrder = 3;  // on Default: left alone
  // The root canvas moves from 5 to 20, and the inner one keeps its distance of 2: 20 + (7 - 5) =
  // 22. The return value equals the highest order handed out, so a caller can stack the next popup
  // above it.
  EXPECT_EQ(GameObjectUtil::UpdateLayerOrder(&popup->transform(), 20), 22);
  EXPECT_EQ(canvas.sortingOrder, 20);
  EXPECT_EQ(interno.sortingOrder, 22);
  EXPECT_EQ(sprite.sortingOrder, 3);

  GameObject* altro = GameObject::CreateUI("Altro");
  altro->AddComponent<Canvas>().sortingOrder = 4;
  // Nothing in this tree was put on the popup layer, so the result is -1 and the order 4 is kept.
  // Callers must not take -1 for a usable order.
  EXPECT_EQ(GameObjectUtil::UpdateLayerOrder(&altro->transform(), 30), -1);
  EXPECT_EQ(altro->GetComponent<Canvas>()->sortingOrder, 4);
}

TEST_F(GameObjectUtilTest, ActivateIfElseShowsExactlyOne) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  // Both objects start active, so this call has to switch a off as well as leave b on. The second
  // call swaps them, which needs both branches to write both objects.
  GameObjectUtil::ActivateIfElse(false, a, b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  GameObjectUtil::ActivateIfElse(true, a, b);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

}  // namespace
