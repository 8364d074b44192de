// The frogs on turning lily pads played through their real template by scripted fingers on the
// 720 x 1280 screen: red's finger (id 0) taps the lower half, blue's (id 1) the upper half. Tests
// that need a known moment put the frogs on chosen pads, facing a chosen way, with their turning
// held still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Rane/ControllerRane.h"
#include "Games/Rane/Rana.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Comportamenti/Rotazione.h"

using namespace shelltest;
using Quorvane::Vessaros::Rane::ControllerRane;
using Quorvane::Vessaros::Rane::Rana;

namespace {

constexpr engine::Vector2 kDitoRosso{360, 300}, kDitoBlu{360, 980};
// Pads of the template, by index: 0 red's (0, -7.2), 3 (-4.2, 0), 4 the middle (0, 0), 5 (4.2, 0),
// 8 blue's (0, 7.2).

class RaneTest : public ShellTest {
 protected:
  ControllerRane* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("41_RANE", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerRane>() : nullptr;
  }
  static bool Seduta(const Rana& r) { return r.ninfeaSopra.get() && !r.isJumping && !r.isMorto; }
  // Runs until the countdown is over and both frogs sit on their pads.
  bool Pronte(ControllerRane& k) {
    return h.RunUntil([&] { return k.canTap && Seduta(*k.ranaRossa) && Seduta(*k.ranaBlu); }, 6);
  }
  engine::GameObject* Ninfea(int i) const {
    engine::Transform* t = c->scenaAttiva->transform().Find("Ninfee/Ninfea" + std::to_string(i));
    return t ? &t->gameObject() : nullptr;
  }
  // Puts the frog on pad `i`, facing `gradi` (0: up the screen, -90: right), its turning held.
  void Piazza(Rana& r, int i, float gradi) {
    engine::GameObject* pad = Ninfea(i);
    const engine::Vector3 p = pad->transform().position();
    r.transform().SetPosition({p.x, p.y, 0});
    r.transform().SetRotation(engine::Quaternion::Euler({0, 0, gradi}));
    r.ninfeaSopra = engine::Ref<engine::GameObject>(pad);
    r.scriptRotazione->isPlaying = false;
    h.Step();
  }
  void Tocca(Giocatore g) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, g == Giocatore::ROSSO ? kDitoRosso : kDitoBlu); }
  // Insects out now.
  static int Attivi(const ControllerRane& k) {
    int n = 0;
    for (const PoolSystem* pool : {k.poolMosche.get(), k.poolLibellule.get()})
      for (const auto& o : pool->oggettiPool) n += o && o->activeSelf() ? 1 : 0;
    return n;
  }
  // An insect of the pool at a world point.
  static engine::GameObject* Insetto(PoolSystem& pool, engine::Vector3 dove) { return pool.Istanzia(dove); }
  // A player who jumps when the way to the pad in reach passes over an insect, or when that pad
  // is nearer to an insect than the one it sits on.
  void GiocaBene(ControllerRane& k, Rana& r, Giocatore g) {
    if (Seduta(r) && Conviene(k, r)) Tocca(g);
    else h.Step();
  }
  static bool Conviene(ControllerRane& k, Rana& r) {
    const engine::RaycastHit2D pad = r.SpazzaSalto(r.layerMaskNinfee);
    if (!pad) return false;
    const engine::Vector3 a = r.transform().position(), b = pad.collider->transform().position();
    const engine::Vector3 ab{b.x - a.x, b.y - a.y, 0};
    float qui = 1e9f, la = 1e9f;
    for (const PoolSystem* pool : {k.poolMosche.get(), k.poolLibellule.get()})
      for (const auto& o : pool->oggettiPool) {
        if (!o || !o->activeSelf()) continue;
        const engine::Vector3 p = o->transform().position();
        const engine::Vector3 ap{p.x - a.x, p.y - a.y, 0};
        const float t = std::clamp(engine::Vector3::Dot(ap, ab) / engine::Vector3::Dot(ab, ab), 0.0f, 1.0f);
        if ((ap - ab * t).magnitude() < 0.8f) return true;
        qui = std::min(qui, ap.magnitude());
        la = std::min(la, (engine::Vector3{p.x - b.x, p.y - b.y, 0}).magnitude());
      }
    return la < qui - 1;
  }
};

TEST_F(RaneTest, RedAndBlueEachWinBetweenTwoPeople) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red wins" : "blue wins");
    engine::Random::InitState(4);
    ControllerRane* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronte(*k));
    k->sogliaSpawnMinima = 0.4f;
    k->sogliaSpawnMassima = 0.8f;
    Rana& r = vincitore == Giocatore::ROSSO ? *k->ranaRossa : *k->ranaBlu;
    ASSERT_TRUE(h.RunUntil([&] {
      GiocaBene(*k, r, vincitore);
      return static_cast<bool>(k->vinto);
    }, 90)) << Registro();
    EXPECT_GE(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
    EXPECT_TRUE(engine::FindObjectsOfType<Rana>(true).empty());
  }
  VerificaNienteRimasto(tweenPrima);
}

TEST_F(RaneTest, BothFingersInOneFrameEachJumpOnlyTheirOwnFrog) {
  ControllerRane* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronte(*k));
  Piazza(*k->ranaRossa, 0, 0);    // up, towards the middle pad
  Piazza(*k->ranaBlu, 8, 180);    // down, likewise
  h.FingerDown(0, kDitoRosso);
  h.Step();
  h.FingerUp(0);
  EXPECT_TRUE(k->ranaRossa->isJumping);
  EXPECT_FALSE(k->ranaBlu->isJumping) << "red's finger moves red's frog only";
  ASSERT_TRUE(h.RunUntil([&] { return Seduta(*k->ranaRossa); }, 1));
  Piazza(*k->ranaRossa, 0, -40);  // towards the right-hand pads, away from blue's way
  Piazza(*k->ranaBlu, 8, 140);
  h.FingerDown(0, kDitoRosso);
  h.FingerDown(1, kDitoBlu);
  h.Step();
  h.FingerUp(0);
  h.FingerUp(1);
  EXPECT_TRUE(k->ranaRossa->isJumping);
  EXPECT_TRUE(k->ranaBlu->isJumping);
  ASSERT_TRUE(h.RunUntil([&] { return Seduta(*k->ranaRossa) && Seduta(*k->ranaBlu); }, 1));
  EXPECT_EQ(k->ranaRossa->ninfeaSopra.get(), Ninfea(2));
  EXPECT_EQ(k->ranaBlu->ninfeaSopra.get(), Ninfea(6));
}

// A jump lands on the pad along its path or ends in the water: a point less, never below zero, and
// one return by the frog's own jump from its spawn point; the turning reverses at every jump.
TEST_F(RaneTest, AJumpIntoTheWaterCostsAPointButNeverBelowZeroAndTheFrogComesBackOnce) {
  ControllerRane* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronte(*k));
  Rana& r = *k->ranaRossa;
  struct Caso {
    int prima, dopo;
  };
  for (const Caso caso : {Caso{0, 0}, Caso{2, 1}}) {
    SCOPED_TRACE(caso.prima);
    k->punteggioRosso = caso.prima;
    Piazza(r, 0, -100);  // to the right, where there is only water
    EXPECT_FALSE(r.SpazzaSalto(r.layerMaskNinfee));
    Tocca(Giocatore::ROSSO);
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(r.isMorto); }, 1));
    EXPECT_EQ(k->punteggioRosso, caso.dopo);
    h.RunFor(0.5);
    EXPECT_LT(r.transform().localScale().x, 0.05f) << "sunk";
    Tocca(Giocatore::ROSSO);
    EXPECT_FALSE(r.isJumping) << "no jump from the water";
    ASSERT_TRUE(h.RunUntil([&] { return Seduta(r); }, 2));
    EXPECT_EQ(r.ninfeaSopra.get(), Ninfea(0)) << "back on its pad by its own jump";
    EXPECT_EQ(k->punteggioRosso, caso.dopo) << "one fall, one point";
  }
  // Two more jumps: the turning goes one way, then the other.
  Piazza(r, 0, 0);
  r.scriptRotazione->isPlaying = true;
  const float prima = r.scriptRotazione->rotazione.z;
  Tocca(Giocatore::ROSSO);
  ASSERT_TRUE(h.RunUntil([&] { return Seduta(r); }, 1));
  EXPECT_EQ(r.ninfeaSopra.get(), Ninfea(4));
  EXPECT_FLOAT_EQ(r.scriptRotazione->rotazione.z, -prima);
  EXPECT_TRUE(r.scriptRotazione->isPlaying);
  const float angolo = Ninfea(4)->transform().eulerAngles().z;
  h.RunFor(0.2);
  EXPECT_NE(Ninfea(4)->transform().eulerAngles().z, angolo) << "the pad turns with its frog";
}

TEST_F(RaneTest, AFlyScoresOneADragonflyFive) {
  ControllerRane* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronte(*k));
  Rana& r = *k->ranaRossa;
  Piazza(r, 0, 0);
  engine::GameObject* mosca = Insetto(*k->poolMosche, {0, -3.6f, 0});
  ASSERT_NE(mosca, nullptr);
  Tocca(Giocatore::ROSSO);
  ASSERT_TRUE(h.RunUntil([&] { return Seduta(r); }, 1));
  EXPECT_EQ(k->punteggioRosso, 1);
  EXPECT_FALSE(mosca->activeSelf()) << "eaten";
  Piazza(r, 4, 90);  // left, to the pad at (-4.2, 0)
  engine::GameObject* libellula = Insetto(*k->poolLibellule, {-2.1f, 0, 0});
  Tocca(Giocatore::ROSSO);
  ASSERT_TRUE(h.RunUntil([&] { return Seduta(r); }, 1));
  EXPECT_EQ(k->punteggioRosso, 6);
  EXPECT_FALSE(libellula->activeSelf());
}

TEST_F(RaneTest, AJumperKnocksASittingFrogIntoAJumpAlongItsWay) {
  ControllerRane* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronte(*k));
  Rana& r = *k->ranaRossa;
  Rana& b = *k->ranaBlu;
  Piazza(b, 4, 180);  // blue sits in the middle
  Piazza(r, 0, 0);    // red jumps at it
  k->punteggioRosso = k->punteggioBlu = 2;
  Tocca(Giocatore::ROSSO);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(b.isJumping); }, 1));
  EXPECT_TRUE(r.isJumping);
  EXPECT_LT((b.transform().up() - r.transform().up()).magnitude(), 1e-3f) << "knocked along red's direction";
  ASSERT_TRUE(h.RunUntil([&] { return Seduta(r) && Seduta(b); }, 1));
  EXPECT_EQ(r.ninfeaSopra.get(), Ninfea(4)) << "red takes the middle pad";
  EXPECT_EQ(b.ninfeaSopra.get(), Ninfea(8)) << "blue is knocked up onto its own pad";
  EXPECT_EQ(k->punteggioRosso, 2);
  EXPECT_EQ(k->punteggioBlu, 2);
}

TEST_F(RaneTest, AHeadOnInMidJumpDropsBothFrogsWithOnePointAndOneReturnEach) {
  ControllerRane* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronte(*k));
  Rana& r = *k->ranaRossa;
  Rana& b = *k->ranaBlu;
  // Red on the left pad facing right, blue in the middle facing left: each jumps at the other's
  // pad and they meet halfway.
  Piazza(r, 3, -90);
  Piazza(b, 4, 90);
  ASSERT_TRUE(r.SpazzaSalto(r.layerMaskNinfee));
  ASSERT_TRUE(b.SpazzaSalto(b.layerMaskNinfee));
  k->punteggioRosso = k->punteggioBlu = 2;
  h.FingerDown(0, kDitoRosso);
  h.FingerDown(1, kDitoBlu);
  h.Step();
  h.FingerUp(0);
  h.FingerUp(1);
  ASSERT_TRUE(h.RunUntil([&] { return r.isMorto && b.isMorto; }, 1));
  EXPECT_FALSE(r.isJumping);
  EXPECT_FALSE(b.isJumping);
  EXPECT_EQ(k->punteggioRosso, 1);
  EXPECT_EQ(k->punteggioBlu, 1);
  // Neither jump lands, nor ends in a second fall.
  h.RunFor(0.5);
  EXPECT_FALSE(r.ninfeaSopra.get());
  EXPECT_FALSE(b.ninfeaSopra.get());
  EXPECT_EQ(k->punteggioRosso, 1);
  EXPECT_EQ(k->punteggioBlu, 1);
  // One return each, to its own pad.
  int rientriRossi = 0;
  bool eraMorta = true;
  ASSERT_TRUE(h.RunUntil([&] {
    if (eraMorta && !r.isMorto) ++rientriRossi;
    eraMorta = r.isMorto;
    return Seduta(r) && Seduta(b);
  }, 3));
  h.RunFor(1.5);
  EXPECT_EQ(rientriRossi, 1);
  EXPECT_TRUE(Seduta(r));
  EXPECT_EQ(r.ninfeaSopra.get(), Ninfea(0));
  EXPECT_EQ(b.ninfeaSopra.get(), Ninfea(8));
  EXPECT_EQ(k->punteggioRosso, 1);
  EXPECT_EQ(k->punteggioBlu, 1);
  // A second fall of a frog already in the water changes nothing.
  k->punteggioRosso = 3;
  Piazza(r, 0, -100);
  Tocca(Giocatore::ROSSO);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(r.isMorto); }, 1));
  r.Muori();
  EXPECT_EQ(k->punteggioRosso, 2);
}

TEST_F(RaneTest, UpToOneInsectMoreThanTheCapAndATakenSpotWastesTheSpawn) {
  ControllerRane* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return k->poolMosche->inizializzato && k->poolLibellule->inizializzato; }, 2));
  k->sogliaSpawn = 1000;  // only the calls below spawn
  k->poolMosche->DisattivaTutti();
  k->poolLibellule->DisattivaTutti();
  k->SvuotaPosizioniLibere();
  ASSERT_EQ(k->moscheMassimeContemporaneamente, 5);
  int tentativi = 0;
  while (k->ContaMosche() < 6 && ++tentativi < 200) k->CompariMosca();
  EXPECT_EQ(k->ContaMosche(), 6) << "the sixth comes";
  for (int i = 0; i < 100; ++i) k->CompariMosca();
  EXPECT_EQ(k->ContaMosche(), 6) << "the seventh never";
  EXPECT_EQ(Attivi(*k), 6);
  // An eaten insect frees its spot at the next spawn, and one more can come.
  ControllerRane::PosizioneMosca* presa = nullptr;
  for (auto& p : k->posizioniMosca)
    if (p.occupata && !presa) presa = &p;
  ASSERT_NE(presa, nullptr);
  presa->mosca->SetActive(false);
  tentativi = 0;
  while (Attivi(*k) < 6 && ++tentativi < 200) k->CompariMosca();
  EXPECT_EQ(Attivi(*k), 6);
  EXPECT_EQ(k->ContaMosche(), 6);
  // Every spot taken, the cap out of the way: each drawn spot is taken, so nothing comes.
  k->moscheMassimeContemporaneamente = 100;
  const int posti = static_cast<int>(k->posizioniMosca.size());
  while (k->ContaMosche() < posti && ++tentativi < 4000) k->CompariMosca();
  ASSERT_EQ(k->ContaMosche(), posti);
  for (int i = 0; i < 20; ++i) k->CompariMosca();
  EXPECT_EQ(Attivi(*k), posti) << "no insect more";
}

// The computer decides every sogliaAzioneCPU seconds of its setting: it never jumps without a pad
// in reach, jumps at once (within an interval) when an insect comes in line, and from 3 s after
// its last jump on it no longer waits for one.
TEST_F(RaneTest, TheComputerDecidesAtTheIntervalOfItsSetting) {
  struct Riga {
    Difficolta d;
    float intervallo;  // the template's valoreSogliaCPU
  };
  const Riga righe[] = {{Difficolta::Easy, 5}, {Difficolta::Medium, 1}, {Difficolta::Hard, 0.25f}};
  double attese[3] = {};
  for (size_t n = 0; n < std::size(righe); ++n) {
    const Riga& riga = righe[n];
    SCOPED_TRACE(NomeDifficolta(riga.d));
    engine::Random::InitState(8);
    ControllerRane* k = Avvia(true, riga.d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronte(*k));
    Rana& b = *k->ranaBlu;
    EXPECT_TRUE(b.cpu);
    EXPECT_FALSE(k->ranaRossa->cpu);
    k->sogliaSpawn = 1000;
    EXPECT_GE(b.sogliaAzioneCPU, riga.intervallo * 0.9f - 1e-4f);
    EXPECT_LE(b.sogliaAzioneCPU, riga.intervallo * 1.1f + 1e-4f);
    // Facing the water: no jump, however long.
    const double decisione = riga.intervallo * 1.1 + 2.0 / 60;  // the longest wait for a decision
    Piazza(b, 8, 90);
    h.RunFor(b.sogliaAttesa + 2 * decisione);
    EXPECT_TRUE(Seduta(b)) << "never into the water";
    // Facing a pad with no insect: it waits for 3 s after its last jump...
    Piazza(b, 8, 180);
    b.timerAttesa = 0;
    b.timerAzioneCPU = 0;
    const double inizio = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(b.isJumping); }, b.sogliaAttesa + 2 * decisione));
    const double attesa = engine::Time::time() - inizio;
    EXPECT_GE(attesa, b.sogliaAttesa - 1e-3);
    EXPECT_LE(attesa, b.sogliaAttesa + decisione);
    ASSERT_TRUE(h.RunUntil([&] { return Seduta(b); }, 1));
    // ...but an insect in line makes it jump at its next decision. Several tries, from random
    // moments of its clock.
    double somma = 0;
    for (int i = 0; i < 6; ++i) {
      Piazza(b, 4, 0);  // the middle pad, facing up to blue's own pad
      b.timerAttesa = 0;
      h.RunFor(engine::Random::Range(0.0f, 0.5f));
      engine::GameObject* mosca = Insetto(*k->poolMosche, {0, 3.6f, 0});
      ASSERT_NE(mosca, nullptr);
      const double t0 = engine::Time::time();
      ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(b.isJumping); }, 2 * decisione));
      const double reazione = engine::Time::time() - t0;
      EXPECT_LE(reazione, decisione);
      somma += reazione;
      ASSERT_TRUE(h.RunUntil([&] { return Seduta(b); }, 1));
      mosca->SetActive(false);
    }
    attese[n] = somma / 6;
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_GT(attese[0], attese[1]);
  EXPECT_GT(attese[1], attese[2]);
}

TEST_F(RaneTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(6);
    ControllerRane* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronte(*k));
    k->sogliaSpawnMinima = 0.5f;
    k->sogliaSpawnMassima = 1;
    // Blue's touch area is hidden against the computer; red jumps now and then at random.
    EXPECT_FALSE(k->controlliGiocatoreCPU->activeSelf());
    k->ranaBlu->timerAttesa = 0;
    Piazza(*k->ranaBlu, 8, 90);
    Tocca(Giocatore::BLU);
    EXPECT_FALSE(k->ranaBlu->isJumping);
    k->ranaBlu->scriptRotazione->isPlaying = true;
    ASSERT_TRUE(h.RunUntil([&] {
      if (engine::Random::Range(0, 40) == 0) Tocca(Giocatore::ROSSO);
      return static_cast<bool>(k->vinto);
    }, 150)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_NE(c->ultimoFinePartita, Models::GameFinishedState::TIE);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerRane>;

class RaneTemplateGuasto : public RaneTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(RaneTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerRane* k = AvviaGuasto<ControllerRane>("41_RANE", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerRane: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RaneTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoSpawnPause", [](ControllerRane& k) { k.sogliaSpawnMinima = 0; }, "sogliaSpawnMinima must be above 0"},
        CasoGuasto{"SpawnPauseUpsideDown", [](ControllerRane& k) { k.sogliaSpawnMassima = 1; },
                   "sogliaSpawnMinima must not exceed sogliaSpawnMassima"},
        CasoGuasto{"NoComputerInterval", [](ControllerRane& k) { k.valoreSogliaCPU.valoreHard = 0; },
                   "valoreSogliaCPU.valoreHard must be above 0"},
        CasoGuasto{"NoInsectSpots", [](ControllerRane& k) { k.posizioniSpawnMosca.clear(); }, "posizioniSpawnMosca is empty"},
        CasoGuasto{"NoDragonflies", [](ControllerRane& k) { k.poolLibellule = {}; }, "poolLibellule has no insect to copy"},
        CasoGuasto{"NoBlueFrog", [](ControllerRane& k) { k.ranaBlu = {}; }, "ranaBlu is missing"},
        CasoGuasto{"FrogWithoutAMouth", [](ControllerRane& k) { k.ranaRossa->posizioneBocca = {}; },
                   "ranaRossa.posizioneBocca is missing"},
        CasoGuasto{"InstantJump", [](ControllerRane& k) { k.ranaBlu->velocitaSalto = 0; },
                   "ranaBlu.velocitaSalto must be above 0"},
        CasoGuasto{"NoTarget", [](ControllerRane& k) { k.punteggioPerVincere = 0; }, "punteggioPerVincere must be above 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(RaneTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerRane* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronte(*k));
  h.RunFor(1);  // the countdown's last sign gone
  k->sogliaSpawn = 1000;
  Piazza(*k->ranaBlu, 7, 150);
  Insetto(*k->poolMosche, {-1.5f, 1.9f, 0});
  Insetto(*k->poolLibellule, {3.6f, -1.9f, 0});
  // Red in mid-jump from its pad to the right-hand one.
  Piazza(*k->ranaRossa, 0, -40);
  Tocca(Giocatore::ROSSO);
  h.RunFor(0.1);
  const char* dove = std::getenv("RANE_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/rane.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  auto acqua = [](engine::Color32 c) { return c.b > c.r + 60 && c.g > c.r + 50; };
  auto foglia = [](engine::Color32 c) { return c.g > c.r + 50 && c.g > c.b + 40; };
  EXPECT_GT(QuotaIntorno(px, {-1.8f, -6.0f, 0}, 0.3f, acqua, cam), 0.9f) << "the pond";
  EXPECT_GT(QuotaIntorno(px, Ninfea(3)->transform().position(), 0.5f, foglia, cam), 0.8f) << "a pad";
  // Each frog's spots in its player's colour.
  EXPECT_GT(QuotaIntorno(px, k->ranaBlu->transform().TransformPoint({0, -0.23f, 0}), 0.1f, Blu, cam), 0.7f);
  EXPECT_GT(QuotaIntorno(px, k->ranaRossa->transform().TransformPoint({0, -0.23f, 0}), 0.1f, Rosso, cam), 0.7f);
  engine::RenderSystem::Shutdown();
}

}  // namespace
