// Punch, squash and stretch, and the sprite motion trail.
#include "toolkit/Comportamenti/Feedback.h"

#include "ComportamentiTestUtil.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace comportamentitest {
namespace {

TEST(Punch, ImpulsoDaUnoAUnoPuntoDueEIndietro) {
  TestHarness h;
  auto& p = GameObject::Create("Cannone")->AddComponent<Punch>();
  h.Step(1);
  p.Play();
  h.Step(6);  // 0.1 s: the top of the hump
  EXPECT_NEAR(p.transform().localScale().z, 1.2f, 1e-3f);
  h.Step(6);
  ExpectVicino(p.transform().localScale(), {1, 1, 1}, 1e-3f);
}

TEST(Punch, SecondoPlayRipartedallaScalaIniziale) {
  TestHarness h;
  auto& p = GameObject::Create("Cannone")->AddComponent<Punch>();
  h.Step(1);
  p.Play();
  h.Step(4);
  const float aMeta = p.transform().localScale().x;
  EXPECT_GT(aMeta, 1.1f);
  p.Play();
  h.Step(1);
  EXPECT_LT(p.transform().localScale().x, aMeta);  // back near the start of a new hump
  h.Step(11);
  EXPECT_GT(p.transform().localScale().x, 1.0f);  // the restarted pulse is still running
  h.Step(2);
  ExpectVicino(p.transform().localScale(), {1, 1, 1}, 1e-3f);
  EXPECT_EQ(PeltoTween::TweenSuGameObject(&p.gameObject()).size(), 0u);
}

// A punch that the first activation starts (before the first frame) begins from the authored
// scale, not from 0.
TEST(Punch, OnEnableDallaScalaAutoriale) {
  TestHarness h;
  auto* g = GameObject::Create("Bottone");
  g->SetActive(false);
  g->transform().SetLocalScale({2, 2, 2});
  auto& p = g->AddComponent<Punch>();
  p.onEnable = true;
  p.scalaDaRaggiungere = 2.4f;
  g->SetActive(true);
  EXPECT_FLOAT_EQ(p.scalaIniziale(), 2);
  float minimo = 100, massimo = 0;
  for (int i = 0; i < 14; ++i) {
    h.Step(1);
    minimo = std::min(minimo, g->transform().localScale().x);
    massimo = std::max(massimo, g->transform().localScale().x);
  }
  EXPECT_GE(minimo, 2 - 1e-3f);
  EXPECT_NEAR(massimo, 2.4f, 0.01f);
  ExpectVicino(g->transform().localScale(), {2, 2, 2}, 1e-3f);

  g->SetActive(false);  // every later activation punches again from the same scale
  g->SetActive(true);
  h.Step(6);
  EXPECT_NEAR(g->transform().localScale().x, 2.4f, 0.01f);
}

TEST(Punch, OnStartLeggeLaScalaAlPrimoFrame) {
  TestHarness h;
  auto* g = GameObject::Create("Stella");
  auto& p = g->AddComponent<Punch>();
  p.onStart = true;
  g->transform().SetLocalScale({3, 3, 3});  // set after creation, before the first frame
  h.Step(7);
  EXPECT_FLOAT_EQ(p.scalaIniziale(), 3);
  h.Step(10);
  ExpectVicino(g->transform().localScale(), {3, 3, 3}, 1e-3f);
}

SquashStretch& NuovoSquash(float modificatore = 3, Asse asse = Asse::Y) {
  auto& s = GameObject::Create("Cubo")->AddComponent<SquashStretch>();
  s.isPlaying = false;
  s.modificatore = modificatore;
  s.asse = asse;
  return s;
}

// The product of the three scales stays the starting volume.
TEST(SquashStretch, VolumeMantenuto) {
  struct Caso {
    float modificatore, stretch;
    Asse asse;
    float scalaAsse, scalaAltre;
  };
  const Caso casi[] = {
      {3, 1, Asse::Y, 3, std::sqrt(1.0f / 3)},
      {3, -1, Asse::Y, 1.0f / 3, std::sqrt(3.0f)},
      {3, 0.5f, Asse::X, 2, std::sqrt(0.5f)},
      {3, 2, Asse::Z, 3, std::sqrt(1.0f / 3)},  // past 1 the scale stays at its full value
      {0.5f, 1, Asse::Y, 1, 1},                // below 1 the modifier is raised to 1
      {3, 0, Asse::Y, 1, 1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << "modificatore " << c.modificatore << " stretch " << c.stretch);
    TestHarness h;
    SquashStretch& s = NuovoSquash(c.modificatore, c.asse);
    h.Step(1);
    s.stretch = c.stretch;
    h.Step(1);
    const Vector3 sc = s.transform().localScale();
    const float suAsse = c.asse == Asse::X ? sc.x : c.asse == Asse::Y ? sc.y : sc.z;
    EXPECT_NEAR(suAsse, c.scalaAsse, 1e-5f);
    EXPECT_NEAR(sc.x * sc.y * sc.z, 1, 1e-5f);
    const float altra = c.asse == Asse::X ? sc.y : sc.x;
    EXPECT_NEAR(altra, c.scalaAltre, 1e-5f);
  }
}

TEST(SquashStretch, VolumeDiUnaScalaNonUnitaria) {
  TestHarness h;
  SquashStretch& s = NuovoSquash();
  s.transform().SetLocalScale({2, 2, 2});
  h.Step(1);
  s.stretch = 0.7f;
  h.Step(1);
  const Vector3 sc = s.transform().localScale();
  EXPECT_NEAR(sc.x * sc.y * sc.z, 8, 1e-4f);
  EXPECT_NEAR(sc.y, 2 + (6 - 2) * 0.7f, 1e-5f);
}

TEST(SquashStretch, ScalaNonUniformeAvvisa) {
  TestHarness h;
  SquashStretch& s = NuovoSquash();
  s.transform().SetLocalScale({1, 2, 1});
  h.Step(1);
  EXPECT_TRUE(h.HasLog(LogType::Warning, "SQUASH & STRETCH: non usare scale non uniformi!!!"));
}

// With the pivot kept at the base, the lower end stays put when stretching and squashing.
TEST(SquashStretch, BaseFerma) {
  TestHarness h;
  SquashStretch& s = NuovoSquash();
  s.mantieniPivotAllaBase = true;
  s.transform().SetLocalPosition({0, 0.5f, 0});  // a unit cube standing on y = 0
  h.Step(1);
  for (float st : {1.0f, 0.5f, -1.0f, -0.25f, 0.0f}) {
    s.stretch = st;
    h.Step(1);
    const float base = s.transform().localPosition().y - s.transform().localScale().y / 2;
    EXPECT_NEAR(base, 0, 1e-5f) << st;
  }
  s.stretch = 1;
  h.Step(1);
  // For stretches up to 1 this is the offset stretch x 0.5 x s x (m - 1).
  EXPECT_NEAR(s.transform().localPosition().y, 0.5f + 1 * 0.5f * 1 * 2, 1e-5f);
}

TEST(SquashStretch, GuidatoDallaVelocita) {
  TestHarness h;
  SquashStretch& s = NuovoSquash();
  s.isVelocityBased = true;
  h.Step(1);
  for (int i = 0; i < 60; ++i) {
    s.transform().SetPosition(s.transform().position() + Vector3(0, 0.1f, 0));
    h.Step(1);
  }
  EXPECT_NEAR(s.stretch, 0.1f, 1e-3f);
  s.stretch = 0.8f;
  const float prima = s.stretch;
  h.Step(1);  // standing still: relaxes toward 0 by 10 x 1/60 of the way
  EXPECT_NEAR(s.stretch, prima * (1 - 10.0f / 60), 1e-4f);
  h.Step(120);
  EXPECT_NEAR(s.stretch, 0, 1e-3f);
}

TEST(SquashStretch, CicloConLaCurvaEOneShot) {
  TestHarness h;
  SquashStretch& s = NuovoSquash();
  s.Reset();  // the wave: full stretch at 0.25, full squash at 0.75
  s.isPlaying = true;
  h.Step(15);
  EXPECT_NEAR(s.stretch, 1, 1e-2f);
  EXPECT_NEAR(s.transform().localScale().y, 3, 0.03f);
  h.Step(30);
  EXPECT_NEAR(s.stretch, -1, 1e-2f);
  s.isPlaying = false;
  h.Step(1);
  s.PlayOneShot();
  h.Step(65);
  EXPECT_FALSE(s.isPlaying);
  EXPECT_NEAR(s.stretch, 0, 1e-5f);
  ExpectVicino(s.transform().localScale(), {1, 1, 1}, 1e-5f);
}

// The trail: five copies spread over the last move, with the alphas and orders of each side.
class SpriteMotionBlurTest : public testing::Test {
 protected:
  void SetUp() override {
    g = GameObject::Create("Freccia");
    sr = &g->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(Texture2D::whiteTexture(), Rect(0, 0, 100, 100));
    sr->sortingOrder = 10;
    blur = &g->AddComponent<SpriteMotionBlur>();
  }
  TestHarness h;
  GameObject* g = nullptr;
  SpriteRenderer* sr = nullptr;
  SpriteMotionBlur* blur = nullptr;

  int Visibili() const {
    int n = 0;
    for (const auto& c : blur->copie()) n += c.spriteRenderer->enabled();
    return n;
  }
};

TEST_F(SpriteMotionBlurTest, CopieLungoLUltimoMovimento) {
  h.Step(1);
  ASSERT_TRUE(blur->inizializzato);
  ASSERT_EQ(blur->copie().size(), 5u);
  EXPECT_EQ(blur->contenitore()->name, "Freccia_MotionBlur");
  h.Step(3);
  EXPECT_EQ(Visibili(), 0);  // standing still: no copies
  g->transform().SetPosition({10, 0, 0});
  h.Step(2);  // the next sampling (every 0.025 s of real time)
  EXPECT_EQ(Visibili(), 5);
  for (int i = 0; i < 5; ++i)
    ExpectVicino(blur->copie()[static_cast<size_t>(i)].transform->position(), {2.0f * (i + 1), 0, 0}, 1e-4f);
  h.Step(4);
  EXPECT_EQ(Visibili(), 0);
}

TEST_F(SpriteMotionBlurTest, AlfaEOrdini) {
  h.Step(1);
  for (int i = 0; i < 5; ++i) {
    const auto& c = blur->copie()[static_cast<size_t>(i)];
    EXPECT_NEAR(c.spriteRenderer->color.a, 0.2f, 1e-6f);
    EXPECT_EQ(c.spriteRenderer->sortingOrder, 10 + 5 - i);
  }
  blur->disegnaSopra = false;
  h.Step(1);
  for (int i = 0; i < 5; ++i) {
    const auto& c = blur->copie()[static_cast<size_t>(i)];
    EXPECT_NEAR(c.spriteRenderer->color.a, 0.2f * (i + 1), 1e-6f);
    EXPECT_EQ(c.spriteRenderer->sortingOrder, 10 - 1 - i);
  }
  sr->color = Color(1, 0, 0, 1);
  h.Step(1);
  EXPECT_EQ(blur->copie()[4].spriteRenderer->color.r, 1);
  EXPECT_EQ(blur->copie()[4].spriteRenderer->color.g, 0);
}

TEST_F(SpriteMotionBlurTest, PosaImpostataPerUnTeletrasporto) {
  blur->ImpostaPosizioneSamples({7, 7, 7});  // before the copies exist: nothing
  h.Step(1);
  blur->ImpostaPosizioneSamples({50, 0, 0});
  g->transform().SetPosition({50, 0, 0});
  h.Step(2);
  for (const auto& c : blur->copie()) ExpectVicino(c.transform->position(), {50, 0, 0});
  g->transform().SetPosition({60, 0, 0});
  h.Step(2);  // the override held for one sampling only
  ExpectVicino(blur->copie()[0].transform->position(), {52, 0, 0}, 1e-4f);
}

TEST_F(SpriteMotionBlurTest, AttivazioneEDistruzione) {
  h.Step(1);
  g->SetActive(false);
  EXPECT_FALSE(blur->contenitore()->activeSelf());
  g->transform().SetPosition({3, 3, 0});
  g->SetActive(true);
  EXPECT_TRUE(blur->contenitore()->activeSelf());
  for (const auto& c : blur->copie()) ExpectVicino(c.transform->position(), {3, 3, 0});
  blur->DisattivaSamples();
  EXPECT_EQ(Visibili(), 0);
  Ref<GameObject> contenitore(blur->contenitore());
  blur->DistruggiSamples();
  h.Step(1);
  EXPECT_FALSE(contenitore);
  EXPECT_FALSE(blur->inizializzato);
}

}  // namespace
}  // namespace comportamentitest
