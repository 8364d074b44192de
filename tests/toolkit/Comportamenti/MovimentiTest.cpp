// Motion behaviours: the progress cycle (clock, pause, events, wrap), one cycle on demand, and
// what each of Muovi, Rotazione, Scala and Pendolo drives.
#include "toolkit/Comportamenti/Movimenti.h"

#include "ComportamentiTestUtil.h"
#include "engine/core/RectTransform.h"

ENGINE_REGISTER_COMPONENT(comportamentitest::RegistroComportamenti, engine::Component)

namespace comportamentitest {
namespace {

Muovi& NuovoMuovi(Vector3 vettore = {0, 1, 0}) {
  auto& m = GameObject::Create("Muovi")->AddComponent<Muovi>();
  m.vettoreMovimento = vettore;
  return m;
}

// The default out-and-back curve (flat keys at 0, 0.5 and 1) at 5 cycles a second: up one unit
// and back every 0.2 s. With timeIndipendent it runs on real time, so a time scale of 0 does not
// hold it; without, it stands still.
TEST(Muovi, CicloPredefinitoSulTempoRealeOScalato) {
  struct Caso {
    bool timeIndipendent;
    float timeScale;
    float yA3, yA6, yA13;  // after 3, 6 and 13 frames
  };
  const Caso casi[] = {
      {true, 1, 0.5f, 1, 0},
      {true, 0, 0.5f, 1, 0},
      {false, 1, 0.5f, 1, 0},
      {false, 0, 0, 0, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(testing::Message() << "timeIndipendent " << c.timeIndipendent << " timeScale " << c.timeScale);
    TestHarness h;
    Muovi& m = NuovoMuovi();
    m.timeIndipendent = c.timeIndipendent;
    Time::SetTimeScale(c.timeScale);
    h.Step(3);
    EXPECT_NEAR(m.transform().position().y, c.yA3, 1e-4f);
    h.Step(3);
    EXPECT_NEAR(m.transform().position().y, c.yA6, 1e-4f);
    h.Step(7);  // the 13th frame passes 1: the cycle wraps and the curve is read at 0
    EXPECT_NEAR(m.transform().position().y, c.yA13, 1e-4f);
  }
}

TEST(Muovi, PausaPrimaDiOgniCiclo) {
  TestHarness h;
  Muovi& m = NuovoMuovi();
  m.velocita = 1;
  m.pausaTraAnimazioni = 1;
  h.Step(60);  // the first second is the pause
  EXPECT_FLOAT_EQ(m.percentualeProgresso, 0);
  EXPECT_NEAR(m.transform().position().y, 0, 1e-6f);
  h.Step(30);  // half a cycle
  EXPECT_NEAR(m.percentualeProgresso, 0.5f, 1e-3f);
  EXPECT_NEAR(m.transform().position().y, 1, 1e-3f);
  h.Step(31);  // the cycle ends: rest at the pose of progress 0 for one second
  EXPECT_FLOAT_EQ(m.percentualeProgresso, 0);
  h.Step(50);
  EXPECT_FLOAT_EQ(m.percentualeProgresso, 0);
  EXPECT_NEAR(m.transform().position().y, 0, 1e-6f);
  h.Step(20);
  EXPECT_GT(m.percentualeProgresso, 0.1f);
}

TEST(Muovi, LocaleMondoEInterfaccia) {
  TestHarness h;
  auto* padre = GameObject::Create("Padre");
  padre->transform().SetPosition({10, 0, 0});
  auto* figlio = GameObject::Create("Figlio", &padre->transform());
  figlio->transform().SetLocalPosition({1, 2, 0});
  auto& locale = figlio->AddComponent<Muovi>();
  locale.isLocale = true;
  locale.vettoreMovimento = {0, 1, 0};

  auto* ui = GameObject::CreateUI("Bottone");
  auto* rt = static_cast<RectTransform*>(&ui->transform());
  rt->SetAnchoredPosition({30, 40});
  auto& suUI = ui->AddComponent<Muovi>();
  suUI.vettoreMovimento = {100, 50, 7};
  suUI.isLocale = true;  // plays no part for a UI element

  h.Step(6);  // progress 0.5: curve value 1
  ExpectVicino(figlio->transform().localPosition(), {1, 3, 0});
  EXPECT_NEAR(rt->anchoredPosition().x, 130, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 90, 1e-3f);
}

TEST(Muovi, TraDuePosizioniLetteOgniFrame) {
  TestHarness h;
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  b->transform().SetPosition({4, 0, 0});
  auto& m = GameObject::Create("Mobile")->AddComponent<Muovi>();
  m.tipoMovimento = Muovi::TipoMovimento::Posizione;
  m.posizioneIniziale = &a->transform();
  m.posizioneFinale = &b->transform();
  m.velocita = 1;
  m.curva = Curve::Linear(0, 0, 1, 2);  // values past 1 extrapolate
  h.Step(15);                           // progress 0.25: value 0.5
  ExpectVicino(m.transform().position(), {2, 0, 0}, 1e-3f);
  b->transform().SetPosition({0, 8, 0});
  h.Step(15);  // value 1: at B, wherever B now is
  ExpectVicino(m.transform().position(), {0, 8, 0}, 1e-3f);
  h.Step(15);  // value 1.5: past B
  ExpectVicino(m.transform().position(), {0, 12, 0}, 1e-3f);
}

TEST(Muovi, PosizioneSenzaTargetEUnErroreDiDati) {
  TestHarness h;
  auto& m = GameObject::Create("Mobile")->AddComponent<Muovi>();
  m.tipoMovimento = Muovi::TipoMovimento::Posizione;
  h.Step(5);
  EXPECT_TRUE(h.HasLog(LogType::Exception, "Muovi: tipoMovimento Posizione needs posizioneIniziale and posizioneFinale"));
  ExpectVicino(m.transform().position(), {0, 0, 0});
}

// An event at 0.5 fires once per cycle as the progress passes it, one at 1 on the frame the cycle
// ends, and an event whose only listener was added by code never fires.
TEST(CicloProgresso, EventiSoloSeAutoriali) {
  TestHarness h;
  RegistroComportamenti* meta = NuovoRegistro();
  RegistroComportamenti* fine = NuovoRegistro();
  Muovi& m = NuovoMuovi();
  m.velocita = 1;
  m.eventiAnimazione.resize(3);
  m.eventiAnimazione[0].percentualeProgresso = 0.5f;
  LegaAutore(m.eventiAnimazione[0].evento, meta);
  m.eventiAnimazione[1].percentualeProgresso = 1;
  LegaAutore(m.eventiAnimazione[1].evento, fine);
  int soloCodice = 0;
  m.eventiAnimazione[2].percentualeProgresso = 0.5f;
  m.eventiAnimazione[2].evento.AddListener([&] { ++soloCodice; });

  const uint64_t inizio = Time::frameCount();
  h.Step(120);
  EXPECT_EQ(meta->chiamate, 2);
  EXPECT_EQ(fine->chiamate, 1);
  EXPECT_EQ(soloCodice, 0);
  ASSERT_EQ(meta->frame.size(), 2u);
  // The frame whose progress first passes 0.5 (30 or 31 frames of 1/60, by rounding).
  EXPECT_NEAR(static_cast<double>(meta->frame[0] - inizio), 30.5, 0.6);
  ASSERT_EQ(fine->frame.size(), 1u);
  EXPECT_NEAR(static_cast<double>(fine->frame[0] - inizio), 60.5, 0.6);  // the first progress above 1
}

TEST(CicloProgresso, OffsetLeggeLaFineDellaCurva) {
  TestHarness h;
  Muovi& m = NuovoMuovi({1, 0, 0});
  m.velocita = 1;
  m.curva = Curve::Linear(0, 0, 1, 1);
  m.offsetAnimazione = 0.25f;
  h.Step(15);  // progress 0.25, read at 0: the curve loops
  EXPECT_NEAR(m.transform().position().x, 0, 1e-3f);
  h.Step(15);  // progress 0.5, read at 0.25
  EXPECT_NEAR(m.transform().position().x, 0.25f, 1e-3f);
  m.SetIsPlaying(false);
  h.Step(30);
  EXPECT_NEAR(m.transform().position().x, 0.25f, 1e-3f);  // stopped: the pose stays
  EXPECT_NEAR(m.percentualeProgresso, 0.5f, 1e-3f);
}

TEST(CicloProgresso, OneShotUnCicloPoiRiposo) {
  TestHarness h;
  RegistroComportamenti* zero = NuovoRegistro();
  Muovi& m = NuovoMuovi();
  m.velocita = 1;
  m.isPlaying = false;
  m.eventiAnimazione.resize(1);
  LegaAutore(m.eventiAnimazione[0].evento, zero);  // at point 0
  h.Step(1);
  m.PlayOneShot();
  EXPECT_TRUE(m.isPlaying);
  h.Step(30);
  EXPECT_EQ(zero->chiamate, 1);  // the one-shot starts from -1: point 0 fires on its first frame
  EXPECT_NEAR(m.transform().position().y, 1, 1e-3f);
  h.Step(40);
  EXPECT_FALSE(m.isPlaying);
  EXPECT_FLOAT_EQ(m.percentualeProgresso, 0);
  ExpectVicino(m.transform().position(), {0, 0, 0});
  h.Step(30);
  ExpectVicino(m.transform().position(), {0, 0, 0});
  EXPECT_EQ(zero->chiamate, 1);
}

TEST(CicloProgresso, OneShotDuranteIlCicloRiparteDaZero) {
  TestHarness h;
  Muovi& m = NuovoMuovi();
  m.velocita = 1;
  h.Step(45);
  m.PlayOneShot();
  EXPECT_FLOAT_EQ(m.percentualeProgresso, 0);
  h.Step(30);
  EXPECT_TRUE(m.isPlaying);
  EXPECT_NEAR(m.transform().position().y, 1, 1e-3f);
  h.Step(32);
  EXPECT_FALSE(m.isPlaying);
}

TEST(Rotazione, LineareCentoGradiAlSecondo) {
  TestHarness h;
  auto& r = GameObject::Create("Ruota")->AddComponent<Rotazione>();
  r.rotazione = {0, 0, 1};
  h.Step(30);
  EXPECT_NEAR(AngoloZ(r.transform().rotation()), 50, 1e-2f);
  r.PlayOneShot();
  EXPECT_TRUE(h.HasLog(LogType::Warning, "Rotazione: usa una curva di animazione!"));
  h.Step(30);
  EXPECT_NEAR(AngoloZ(r.transform().rotation()), 100, 1e-2f);
  EXPECT_TRUE(r.isPlaying);
}

TEST(Rotazione, LineareAttornoAgliAssiDelMondoODeiPropri) {
  for (Space s : {Space::Self, Space::World}) {
    TestHarness h;
    auto& r = GameObject::Create("Ruota")->AddComponent<Rotazione>();
    r.transform().SetRotation(Quaternion::Euler(90, 0, 0));  // own z is the world's -y
    r.rotazione = {0, 0, 0.9f};
    r.coordinateLocali = s;
    h.Step(60);  // 90 degrees
    Quaternion atteso = s == Space::Self ? Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 0, 90)
                                         : Quaternion::Euler(0, 0, 90) * Quaternion::Euler(90, 0, 0);
    EXPECT_LT(Quaternion::Angle(r.transform().rotation(), atteso), 0.05f) << (s == Space::Self ? "Self" : "World");
  }
}

TEST(Rotazione, CurvaUnGiroPerCicloEOneShotFinisceAZero) {
  TestHarness h;
  auto& r = GameObject::Create("Ruota")->AddComponent<Rotazione>();
  r.tipoRotazione = Rotazione::TipoRotazione::Curva;
  r.asseRotazione = Asse::Z;
  r.isPlaying = false;
  h.Step(1);
  ExpectVicino(r.asse(), {0, 0, 1});
  r.PlayOneShot();
  h.Step(15);
  EXPECT_NEAR(AngoloZ(r.transform().localRotation()), 90, 0.1f);
  h.Step(15);
  EXPECT_NEAR(std::abs(AngoloZ(r.transform().localRotation())), 180, 0.1f);
  h.Step(35);
  EXPECT_FALSE(r.isPlaying);
  EXPECT_LT(Quaternion::Angle(r.transform().localRotation(), Quaternion::identity()), 0.01f);
}

TEST(Rotazione, CurvaSenzaAggiornaAzzeraGliAngoli) {
  TestHarness h;
  auto& r = GameObject::Create("Ruota")->AddComponent<Rotazione>();
  r.transform().SetLocalEulerAngles({0, 0, 30});
  h.Step(1);
  r.tipoRotazione = Rotazione::TipoRotazione::Curva;  // switched at run time: the axis stays zero
  h.Step(10);
  EXPECT_LT(Quaternion::Angle(r.transform().localRotation(), Quaternion::identity()), 0.01f);
}

// Relativa from scale 2 with scalaFinale 1.1 pulses between 2 and 2.2; curve values are clamped.
TEST(Scala, RelativaConValoreLimitato) {
  struct Caso {
    Curve curva;
    float attesa;  // scale at progress 0.5
  };
  const Caso casi[] = {
      {Curve(std::vector<CurveKey>{CurveKey(0, 0), CurveKey(0.5f, 1), CurveKey(1, 0)}), 2.2f},
      {Curve::Constant(0, 1, 1.5f), 2.2f},
      {Curve::Constant(0, 1, -1), 2.0f},
  };
  for (const Caso& c : casi) {
    TestHarness h;
    auto* g = GameObject::Create("Cursore");
    g->transform().SetLocalScale({2, 2, 2});
    auto& s = g->AddComponent<Scala>();
    s.tipoScala = Scala::TipoScala::Relativa;
    s.curva = c.curva;
    s.velocita = 1;
    h.Step(30);
    ExpectVicino(g->transform().localScale(), {c.attesa, c.attesa, c.attesa}, 1e-3f);
    ExpectVicino(s.scalaTarget(), {2.2f, 2.2f, 2.2f}, 1e-5f);
  }
}

TEST(Scala, AggiornataDueVolteAlSecondoConTuttoIlTempo) {
  TestHarness h;
  auto& s = GameObject::Create("Cursore")->AddComponent<Scala>();
  s.dontRunEveryFrame = true;
  s.frequenzaAggiornamento = 0.5f;
  s.velocita = 0.5f;
  s.curva = Curve::Linear(0, 0, 1, 1);
  s.scalaFinale = {3, 3, 3};
  std::vector<float> valori;
  float ultimo = s.transform().localScale().x;
  for (int i = 0; i < 60; ++i) {
    h.Step(1);
    float x = s.transform().localScale().x;
    if (x != ultimo) valori.push_back(x);
    ultimo = x;
  }
  ASSERT_EQ(valori.size(), 2u);
  EXPECT_NEAR(valori[0], 1.5f, 1e-3f);  // progress 0.25 after half a second
  EXPECT_NEAR(valori[1], 2.0f, 1e-3f);  // progress 0.5 after a second
}

TEST(Scala, OneShotDaCodiceEEstensione) {
  TestHarness h;
  auto* senza = GameObject::Create("SenzaScala");
  ScalaExtensionMethod::ScalaOneShot(senza);  // nothing to do
  ScalaExtensionMethod::ScalaOneShot(nullptr);

  auto& s = GameObject::Create("Cursore")->AddComponent<Scala>();
  s.isPlaying = false;
  h.Step(1);
  ScalaExtensionMethod::ScalaOneShot(&s.gameObject());
  h.Step(6);  // 5 cycles a second: progress 0.5
  ExpectVicino(s.transform().localScale(), {1.1f, 1.1f, 1.1f}, 1e-4f);
  h.Step(10);
  EXPECT_FALSE(s.isPlaying);
  ExpectVicino(s.transform().localScale(), {1, 1, 1}, 1e-5f);
}

// With angolo 90 and the wave, the swing goes to +90, back, to -90 and back in each cycle.
TEST(Pendolo, OscillaTraPiuEMenoAngolo) {
  TestHarness h;
  auto* g = GameObject::Create("Pendolo");
  g->transform().SetLocalEulerAngles({0, 0, 10});
  auto& p = g->AddComponent<Pendolo>();
  p.Reset();
  float massimo = -1000, minimo = 1000;
  for (int i = 0; i < 60; ++i) {
    h.Step(1);
    const float a = AngoloZ(g->transform().localRotation());
    massimo = std::max(massimo, a);
    minimo = std::min(minimo, a);
  }
  EXPECT_NEAR(massimo, 100, 0.5f);
  EXPECT_NEAR(minimo, -80, 0.5f);
  h.Step(5);
  p.velocita = 2;  // a new pace takes effect at once
  const float prima = p.percentualeProgresso;
  h.Step(1);
  EXPECT_NEAR(p.percentualeProgresso - prima, 2.0f / 60, 1e-4f);
}

TEST(Pendolo, OneShotFinisceAllAngoloDiPartenza) {
  TestHarness h;
  auto* g = GameObject::Create("Pendolo");
  auto& p = g->AddComponent<Pendolo>();
  p.Reset();
  p.isPlaying = false;
  p.asseRotazione = Asse::Z;
  p.angolo = 45;
  h.Step(1);
  p.PlayOneShot();
  h.Step(15);
  EXPECT_NEAR(AngoloZ(g->transform().localRotation()), 45, 0.5f);
  h.Step(60);
  EXPECT_FALSE(p.isPlaying);
  EXPECT_NEAR(AngoloZ(g->transform().localRotation()), 0, 1e-3f);
}

TEST(Pendolo, SenzaCurvaNonParte) {
  TestHarness h;
  auto* g = GameObject::Create("Pendolo");
  g->transform().SetLocalEulerAngles({0, 0, 20});
  g->AddComponent<Pendolo>();
  h.Step(10);
  EXPECT_TRUE(h.HasLog(LogType::Exception, "Pendolo: curva is required"));
  EXPECT_NEAR(AngoloZ(g->transform().localRotation()), 20, 1e-3f);
}

}  // namespace
}  // namespace comportamentitest
