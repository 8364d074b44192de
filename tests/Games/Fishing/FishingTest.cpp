// Fishing played through its real template by scripted fingers on the 720 x 1280 screen (64 pixels
// a world unit, the world's origin at the centre): red's finger is id 0 (the lower half), blue's
// id 1. Each hook's home is at the water's edge, y -7.4 for red and 7.4 for blue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <cstdlib>
#include <string>

#include "Games/Fishing/AmoCannaDaPesca.h"
#include "Games/Fishing/CannaDaPesca.h"
#include "Games/Fishing/ControllerFishing.h"
#include "Games/Fishing/Mare.h"
#include "Games/Fishing/Medusa.h"
#include "Games/Fishing/Pesce.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Fishing;
using engine::Vector3;

namespace {

constexpr Giocatore R = Giocatore::ROSSO;
constexpr Giocatore B = Giocatore::BLU;

engine::Vector2 Pixel(Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

class FishingTest : public ShellTest {
 protected:
  ControllerFishing* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("21_FISHING", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    k = g ? g->GetComponent<ControllerFishing>() : nullptr;
    return k;
  }
  bool AttendiInizio() { return h.RunUntil([&] { return k->canTap && k->inizializzato; }, 5); }
  CannaDaPesca& Canna(Giocatore g) const { return *(g == R ? k->cannaRossa : k->cannaBlu); }
  Vector3 Amo(Giocatore g) const { return Canna(g).amo->transform().position(); }
  // A swipe of player g's finger from `da` to `a` in 0.1 s.
  void Striscia(Giocatore g, Vector3 da, Vector3 a) {
    const int id = g == R ? 0 : 1;
    h.FingerDown(id, Pixel(da));
    h.Step();
    for (int i = 1; i <= 5; ++i) {
      h.FingerMove(id, Pixel(da + (a - da) * (i / 5.0f)));
      h.Step();
    }
    h.FingerUp(id);
    h.Step();
  }
  // Runs `secondi`, or less when the game is won meanwhile; true when it is won.
  bool Per(double secondi) { return h.RunUntil([&] { return static_cast<bool>(k->vinto); }, secondi); }
  ControllerFishing* k = nullptr;
};

TEST_F(FishingTest, ASwipeTowardsTheSeaCastsAndAHeldFingerReelsIn) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  const Vector3 casa = Amo(R);
  EXPECT_NEAR(casa.y, -7.4f, 0.05f);
  Striscia(R, {0, -7, 0}, {0, -4, 0});
  EXPECT_TRUE(Canna(R).isLanciando);
  h.RunFor(Canna(R).velocitaLancio + 0.1);
  EXPECT_FALSE(Canna(R).isLanciando);
  EXPECT_NEAR(Amo(R).y, casa.y + Canna(R).potenzaLancio, 0.1f);
  h.FingerDown(0, Pixel({2, -6, 0}));
  h.RunFor(0.5);
  EXPECT_TRUE(Canna(R).isRitirando);
  EXPECT_LT(Amo(R).y, casa.y + Canna(R).potenzaLancio - 1);
  h.FingerUp(0);
  h.Step();
  EXPECT_FALSE(Canna(R).isRitirando);
}

// A swipe casts only towards the sea: red's when its rise is above 0.1 units, blue's when it is
// below 0.1 (so a level swipe casts blue's too).
TEST_F(FishingTest, WhichSwipesCast) {
  struct Riga {
    Giocatore g;
    Vector3 da, a;
    bool lancia;
  };
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  for (const Riga& r : {Riga{R, {-2, -6, 0}, {2, -3, 0}, true}, Riga{R, {-2, -3, 0}, {2, -6, 0}, false},
                        Riga{R, {-2, -5, 0}, {2, -4.95f, 0}, false}, Riga{B, {2, 6, 0}, {-2, 3, 0}, true},
                        Riga{B, {-2, 5, 0}, {2, 5.05f, 0}, true}, Riga{B, {-2, 3, 0}, {2, 6, 0}, false}}) {
    SCOPED_TRACE(std::string(r.g == R ? "red " : "blue ") + std::to_string(r.a.y - r.da.y));
    CannaDaPesca& c = Canna(r.g);
    Striscia(r.g, r.da, r.a);
    EXPECT_EQ(c.isLanciando, r.lancia);
    EXPECT_FALSE(Canna(r.g == R ? B : R).isLanciando) << "the other rod stays";
    h.RunFor(c.velocitaLancio + 0.05);
    c.amo->transform().SetPosition(c.posizioneAmoIniziale);
  }
}

// Both fingers in one frame: each swipe casts only its own rod, each held finger reels only its own.
TEST_F(FishingTest, RedAndBlueFingersInOneFrameEachWorkOnlyTheirOwnRod) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  h.FingerDown(0, Pixel({-1, -7, 0}));
  h.FingerDown(1, Pixel({1, 7, 0}));
  h.Step();
  for (int i = 1; i <= 5; ++i) {
    h.FingerMove(0, Pixel({-1, -7 + 0.6f * i, 0}));
    h.FingerMove(1, Pixel({1, 7 - 0.6f * i, 0}));
    h.Step();
  }
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  EXPECT_TRUE(Canna(R).isLanciando);
  EXPECT_TRUE(Canna(B).isLanciando);
  h.RunFor(0.6);
  EXPECT_GT(Amo(R).y, -1) << "red's hook went up into the sea";
  EXPECT_LT(Amo(B).y, 1) << "blue's went down";
  const Vector3 rosso = Amo(R), blu = Amo(B);
  // Red's finger held, blue's not: only red's hook comes home.
  h.FingerDown(0, Pixel({0, -5, 0}));
  h.RunFor(0.5);
  EXPECT_TRUE(Canna(R).isRitirando);
  EXPECT_FALSE(Canna(B).isRitirando);
  EXPECT_LT(Amo(R).y, rosso.y - 1);
  EXPECT_NEAR(Amo(B).y, blu.y, 1e-3f);
  h.FingerUp(0);
  h.Step();
}

// Between two people, the one who brings the fish home wins: casts out, waits for a fish to follow,
// reels in; the other never casts.
TEST_F(FishingTest, BetweenTwoPeopleTheOneWhoLandsTheFishWins) {
  for (Giocatore vincitore : {R, B}) {
    SCOPED_TRACE(vincitore == R ? "red" : "blue");
    engine::Random::InitState(vincitore == R ? 8 : 9);
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    k->punteggioPerVincere = 2;
    const float s = vincitore == R ? 1 : -1;
    const int id = vincitore == R ? 0 : 1;
    bool vinto = false;
    for (int lancio = 0; lancio < 25 && !vinto; ++lancio) {
      Striscia(vincitore, {0, -7 * s, 0}, {0, -4 * s, 0});
      if ((vinto = Per(1.4))) break;
      h.FingerDown(id, Pixel({0, -5 * s, 0}));
      vinto = Per(3.2);
      h.FingerUp(id);
      if (!vinto) vinto = Per(1.3);
    }
    ASSERT_TRUE(vinto) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), 2);
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore == R ? B : R), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              vincitore == R ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
  }
}

// Which hook a fish follows: the nearer one within reach, blue's only when strictly nearer; a hook
// being cast attracts nothing; out of reach of both it cruises on.
TEST_F(FishingTest, AFishFollowsTheNearerHook) {
  struct Riga {
    const char* nome;
    float dRosso, dBlu;
    bool bluLancia;
    bool ammaliato;
    Giocatore chi;
  };
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  k->sogliaTimerPesce = k->sogliaTimerMedusa = 1e6f;  // no other fish or jellyfish
  Pesce* p = k->poolPesci->Instantiate(Vector3{0, 0, 0})->GetComponent<Pesce>();
  ASSERT_NE(p, nullptr);
  p->cannaDaPescaRossa = k->cannaRossa;
  p->cannaDaPescaBlu = k->cannaBlu;
  const float soglia = p->sogliaPresoDallaCanna;
  EXPECT_EQ(p->Ammaliatore(0.8f * soglia, 0.8f * soglia), R) << "level: red's";
  EXPECT_EQ(p->Ammaliatore(soglia, soglia), R) << "level at the edge of reach: red's";
  EXPECT_EQ(p->Ammaliatore(soglia * 1.01f, soglia * 1.01f), std::nullopt);
  EXPECT_EQ(p->Ammaliatore(soglia * 1.01f, soglia), B);
  for (const Riga& r : {Riga{"blue nearer", 0.8f * soglia, 0.7f * soglia, false, true, B},
                        Riga{"red nearer", 0.5f * soglia, 0.7f * soglia, false, true, R},
                        Riga{"blue's only in reach", 2 * soglia, 0.9f * soglia, false, true, B},
                        Riga{"blue's being cast", 0.9f * soglia, 0.3f * soglia, true, true, R},
                        Riga{"neither in reach", 1.1f * soglia, 1.2f * soglia, false, false, R}}) {
    SCOPED_TRACE(r.nome);
    p->Resetta({1, 0, 0}, {50, 0, 0});
    p->transform().SetPosition({0, 0, 0});
    p->transform().SetEulerAngles({0, 0, -90});
    k->cannaRossa->amo->transform().SetPosition({-r.dRosso, 0, 0});
    k->cannaBlu->amo->transform().SetPosition({0, r.dBlu, 0});
    k->cannaBlu->isLanciando = r.bluLancia;
    p->Update();
    EXPECT_EQ(p->isAmmaliato, r.ammaliato);
    if (r.ammaliato) {
      EXPECT_EQ(p->ammaliatore, r.chi);
    }
    k->cannaBlu->isLanciando = false;
  }
  // The chase speed: 0 at 0.2 units, the most at the edge of reach, backing off nearer than 0.2.
  EXPECT_NEAR(p->VelocitaInseguimento(0.2f), 0, 1e-5f);
  EXPECT_NEAR(p->VelocitaInseguimento(soglia), p->velocitaInseguimentoMassima, 1e-5f);
  EXPECT_LT(p->VelocitaInseguimento(0.1f), 0);
  // A fish 0.1 units from red's hook, facing it, moves away from it over a few frames.
  k->cannaBlu->amo->transform().SetPosition({0, 7.4f, 0});
  p->Resetta({1, 0, 0}, {50, 0, 0});
  p->velocitaIdle = 0;
  p->transform().SetPosition({0, 0, 0});
  k->cannaRossa->amo->transform().SetPosition({0.1f, 0, 0});
  p->transform().SetEulerAngles({0, 0, -90});
  for (int i = 0; i < 3; ++i) p->Update();
  EXPECT_GT((p->transform().position() - Vector3{0.1f, 0, 0}).magnitude(), 0.1f);
}

// A hook touching the jellyfish shocks its rod: casting and reeling are then ignored for about a
// second; a touch during a cast, or within 2 s of a shock, does nothing.
TEST_F(FishingTest, TheJellyfishShocksAHookThatTouchesIt) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  k->sogliaTimerMedusa = 1e6f;
  CannaDaPesca& c = Canna(R);
  Medusa& m = *k->medusa;
  m.Spawna({0, -2, 0}, {1, 0, 0}, {50, 0, 0});
  // Casting through it: nothing.
  c.Lancia({0, 1, 0});
  ASSERT_TRUE(c.isLanciando);
  h.RunUntil([&] { return !c.isLanciando; }, 1);
  EXPECT_FALSE(c.isShocking) << "a hook being cast passes through";
  // The jellyfish held on the hook (its pushes cancelled): a shock.
  const auto sopra = [&](double secondi) {
    h.RunUntil([&] {
      m.Spawna(Amo(R), {1, 0, 0}, {50, 0, 0});
      return false;
    }, secondi);
  };
  sopra(0.1);
  EXPECT_TRUE(c.isShocking);
  c.Lancia({0, 1, 0});
  EXPECT_FALSE(c.isLanciando) << "no cast while shocked";
  c.Ritira({0, -8, 0});
  EXPECT_FALSE(c.isRitirando) << "no reeling while shocked";
  sopra(1.0);
  EXPECT_FALSE(c.isShocking);
  // Still on it, but immune: no second shock until 2 s after the first.
  sopra(0.7);
  EXPECT_FALSE(c.isShocking);
  sopra(0.5);
  EXPECT_TRUE(c.isShocking) << "immunity over, still touching";
}

// With every fish of the pool out, no fish comes until one leaves; only one jellyfish ever swims.
TEST_F(FishingTest, ThePoolAndTheJellyfishLimitWhatSwims) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  PoolSystem& pool = *k->poolPesci;
  const auto fuori = [&] {
    int n = 0;
    for (const auto& g : pool.oggettiPool) n += g && g->activeSelf();
    return n;
  };
  while (pool.GetItemDisponibile()) k->SpawnaPesce();
  const int pieno = fuori();
  EXPECT_EQ(pieno, pool.numeroOggetti);
  k->SpawnaPesce();
  EXPECT_EQ(fuori(), pieno);
  pool.oggettiPool[0]->SetActive(false);
  k->SpawnaPesce();
  EXPECT_EQ(fuori(), pieno);
  k->SpawnaMedusa();
  ASSERT_TRUE(k->medusa->gameObject().activeSelf());
  const Vector3 dove = k->medusa->transform().position();
  k->SpawnaMedusa();
  EXPECT_EQ(k->medusa->transform().position(), dove) << "the one jellyfish is not moved";
}

TEST_F(FishingTest, APointAfterTheWinIsIgnored) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  k->punteggioRosso = k->punteggioPerVincere - 1;
  k->Punto(R);
  ASSERT_TRUE(k->vinto);
  k->Punto(B);
  k->Punto(R);
  EXPECT_EQ(k->punteggioRosso, k->punteggioPerVincere);
  EXPECT_EQ(k->punteggioBlu, 0);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

// The sea's blend shape swings from 0 to 100 and back, velocitaMare seconds each way.
TEST_F(FishingTest, TheSeaSwings) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  Mare* mare = k->gameObject().GetComponentInChildren<Mare>();
  ASSERT_NE(mare, nullptr);
  float massimo = 0, minimo = 100;
  h.RunUntil([&] {
    massimo = std::max(massimo, mare->PesoBlendShape());
    return false;
  }, mare->velocitaMare + 0.1);
  EXPECT_GT(massimo, 99);
  h.RunUntil([&] {
    minimo = std::min(minimo, mare->PesoBlendShape());
    return false;
  }, mare->velocitaMare + 0.1);
  EXPECT_LT(minimo, 1);
}

// What the computer does follows its setting: with red reeling a hook out at sea, blue casts at it
// after sogliaCPU x (1 - strength) seconds with an error up to (1 - strength) x 20 units.
TEST_F(FishingTest, TheComputersWaitAndAimFollowItsDifficulty) {
  struct Riga {
    Difficolta d;
    float forza;
  };
  for (const Riga& r : {Riga{Difficolta::Easy, 0.25f}, Riga{Difficolta::Medium, 0.625f}, Riga{Difficolta::Hard, 0.875f}}) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(21);
    ASSERT_NE(Avvia(true, r.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    EXPECT_NEAR(k->difficoltaCalcolata, r.forza, 1e-5f);
    CannaDaPesca& blu = Canna(B);
    CannaDaPesca& rosso = Canna(R);
    EXPECT_TRUE(blu.CPU);
    float attesaMin = 1e9f, attesaMax = 0, erroreMax = 0;
    for (int prova = 0; prova < 6; ++prova) {
      blu.amo->transform().SetPosition(blu.posizioneAmoIniziale);
      blu.timerCPU = 0;
      rosso.amo->transform().SetPosition({1, -1, 0});
      const double t0 = engine::Time::time();
      // Red holds its reel on (its hook held in place).
      ASSERT_TRUE(h.RunUntil([&] {
        rosso.amo->transform().SetPosition({1, -1, 0});
        rosso.isRitirando = true;
        return static_cast<bool>(blu.isLanciando);
      }, 10));
      const float attesa = static_cast<float>(engine::Time::time() - t0);
      attesaMin = std::min(attesaMin, attesa);
      attesaMax = std::max(attesaMax, attesa);
      h.RunUntil([&] {
        rosso.amo->transform().SetPosition({1, -1, 0});
        return !blu.isLanciando;
      }, 2);
      // Where a cast of potenzaLancio along the aim lands: the aim's error shows as its miss.
      const Vector3 arrivo = Amo(B);
      const Vector3 d = arrivo - static_cast<const Vector3&>(blu.posizioneAmoIniziale);
      const Vector3 giusto = (Vector3{1, -1, 0} - blu.bordoSchermo->position()).normalized();
      erroreMax = std::max(erroreMax, std::acos(std::clamp(Vector3::Dot(d.normalized(), giusto), -1.0f, 1.0f)));
    }
    const float attesa = blu.sogliaCPU * (1 - r.forza);
    EXPECT_NEAR(attesaMin, attesa, 0.05f);
    EXPECT_NEAR(attesaMax, attesa, 0.05f);
    // The aim's error, an angle: an offset of at most 20 x (1 - strength) units on the way to a
    // target `distanza` away turns the aim by at most asin(offset / distanza).
    const float distanza = (Vector3{1, -1, 0} - blu.bordoSchermo->position()).magnitude();
    const float scarto = 20 * (1 - r.forza);
    if (scarto < distanza) {
      EXPECT_LE(erroreMax, std::asin(scarto / distanza) + 0.05f);
    }
    if (r.d == Difficolta::Easy) {
      EXPECT_GT(erroreMax, 0.3f) << "Easy misses wide";
    }
    if (r.d == Difficolta::Hard) {
      EXPECT_LT(erroreMax, 0.75f) << "Hard aims close";
    }
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// Red swipes and reels at random; the computer plays its game. Every difficulty ends, the log
// stays clean and the closed game leaves nothing behind.
TEST_F(FishingTest, EveryDifficultyAgainstTheComputerPlaysToAnEndAndClosesClean) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(3 + static_cast<unsigned>(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    std::mt19937 caso(static_cast<unsigned>(d) + 5);
    std::uniform_real_distribution<float> x(-4, 4), y(-8, -2), tenuta(0.5f, 3);
    bool vinto = false;
    for (int giro = 0; giro < 150 && !vinto; ++giro) {
      const float x0 = x(caso);
      Striscia(R, {x0, -7.5f, 0}, {x0 + 0.5f, -4.5f, 0});
      if ((vinto = Per(0.6))) break;
      h.FingerDown(0, Pixel({x(caso), y(caso), 0}));
      vinto = Per(tenuta(caso));
      h.FingerUp(0);
      if (!vinto) vinto = Per(0.3);
    }
    ASSERT_TRUE(vinto) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(h.RunUntil([&] { return !c->scenaAttiva; }, 10) && AttendiMenu()) << Registro();
    h.Step(2);
    const int rimasti = shelltest::Rimasti<ControllerFishing, CannaDaPesca, Pesce, Medusa>();
    EXPECT_EQ(rimasti, 0) << "the closed game leaves nothing behind";
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<ControllerFishing>;

class FishingTemplateGuasto : public FishingTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(FishingTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerFishing* g = AvviaGuasto<ControllerFishing>("21_FISHING", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerFishing: ") + caso.messaggio, *g);
}

Pesce& Modello(ControllerFishing& k) { return *k.poolPesci->prefab->GetComponent<Pesce>(); }

INSTANTIATE_TEST_SUITE_P(
    Casi, FishingTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoTargetScore", [](ControllerFishing& k) { k.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be at least 1, found 0"},
        CasoGuasto{"AReachOfOnlyTwoTenths", [](ControllerFishing& k) { Modello(k).sogliaPresoDallaCanna = 0.2f; },
                   "Pesce.sogliaPresoDallaCanna must be above 0.2, found 0.200000"},
        CasoGuasto{"NoSwingLimit", [](ControllerFishing& k) { Modello(k).velocitaMassimaAnimazionePendolo = 0; },
                   "Pesce.velocitaMassimaAnimazionePendolo must be above 0, found 0.000000"},
        CasoGuasto{"TheJellyfishEdgeInTheMiddle",
                   [](ControllerFishing& k) { k.medusa->limiteDestro->SetPosition({0, 3, 0}); },
                   "medusa.limiteDestro must be off x = 0"},
        CasoGuasto{"NoRedRod", [](ControllerFishing& k) { k.cannaRossa = {}; }, "cannaRossa is missing"},
        CasoGuasto{"TwoBlueRods", [](ControllerFishing& k) { k.cannaRossa->giocatore = Giocatore::BLU; },
                   "cannaRossa belongs to the other player"},
        CasoGuasto{"NoHook", [](ControllerFishing& k) { k.cannaBlu->amo = {}; }, "cannaBlu.amo is missing"},
        CasoGuasto{"FishWaitsUpsideDown", [](ControllerFishing& k) { k.sogliaTimerPesceLimiti = {2, 1}; },
                   "sogliaTimerPesceLimiti needs 0 < min <= max"},
        CasoGuasto{"NoFishTemplate", [](ControllerFishing& k) { k.poolPesci->prefab = {}; },
                   "poolPesci needs a fish template"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(FishingTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  engine::Random::InitState(2);
  ASSERT_NE(Avvia(false), nullptr);
  ASSERT_TRUE(AttendiInizio());
  h.RunFor(1.5);
  Striscia(R, {1, -7, 0}, {0.4f, -4, 0});
  Striscia(B, {-1, 7, 0}, {-2, 4, 0});
  h.RunFor(0.8);
  h.FingerDown(0, Pixel({2, -6, 0}));
  k->medusa->Spawna({-2.5f, -3.5f, 0}, {1, 0, 0}, {50, 0, 0});
  h.RunFor(0.4);
  const char* dove = std::getenv("FISHING_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/fishing.png";
  engine::RenderSystem::RequestFrame();
  h.Step();
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  // Each float in its player's colour, just off its centre (the white cap is in the middle).
  for (Giocatore g : {R, B})
    EXPECT_GT(QuotaIntorno(px, Amo(g) + Vector3{0.24f, 0, 0}, 0.04f, g == R ? Rosso : Blu, cam), 0.8f)
        << (g == R ? "red's" : "blue's") << " float";
  const auto legno = [](engine::Color32 c) { return c.r > 170 && c.g > 130 && c.b > 70 && c.b < 130 && c.r > c.b + 60; };
  EXPECT_GT(QuotaIntorno(px, {-2.4f, -9.55f, 0}, 0.1f, legno, cam), 0.8f) << "red's jetty";
  EXPECT_GT(QuotaIntorno(px, {2.4f, 9.55f, 0}, 0.1f, legno, cam), 0.8f) << "blue's jetty";
  const auto rosa = [](engine::Color32 c) { return c.r > 200 && c.g < 190 && c.b > 140 && c.r > c.g + 40; };
  EXPECT_GT(QuotaIntorno(px, k->medusa->transform().TransformPoint({0, 0.25f, 0}), 0.08f, rosa, cam), 0.8f)
      << "the jellyfish's bell";
  const auto mare = [](engine::Color32 c) { return c.b > 170 && c.b > c.r + 80; };
  EXPECT_GT(QuotaIntorno(px, {3.5f, 4.5f, 0}, 0.8f, mare, cam), 0.9f) << "the sea";
  h.FingerUp(0);
  engine::RenderSystem::Shutdown();
}

}  // namespace
