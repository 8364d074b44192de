// Minigolf played through its real template by scripted fingers on the 720 x 1280 screen (64
// pixels a world unit, the world's origin at the centre): red's finger is id 0, blue's id 1. Red
// shoots from (0, -7.6) at the hole at (0, 7.6) and blue the other way; the side walls' inner
// faces are at x = +-5, so a ball of radius 0.3 aimed at (+-4.7, 0) banks into the hole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Games/Minigolf/ControllerMinigolf.h"
#include "Games/Minigolf/PistaMinigolf.h"
#include "Games/Minigolf/VentoMinigolf.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Interfaccia/Transizione.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Minigolf;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr Giocatore R = Giocatore::ROSSO;
constexpr Giocatore B = Giocatore::BLU;

Vector2 Pixel(Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }
Vector2 XY(Vector3 v) { return {v.x, v.y}; }

class MinigolfTest : public ShellTest {
 protected:
  ControllerMinigolf* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("10_MINIGOLF", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    k = g ? g->GetComponent<ControllerMinigolf>() : nullptr;
    return k;
  }
  // The shooter may aim: the turn change is over and the countdown has ended.
  bool AttendiMira() {
    return h.RunUntil([&] { return k->vinto || (k->canTap && !k->isCambiandoTurno && !k->InVolo()); }, 10) && !k->vinto;
  }
  Vector3 Palla() const { return k->pallinaTrans->position(); }
  Vector3 Foro() const { return k->buca->transform().position(); }
  // The release point of a pull of `tiro` units that banks the shooter's ball off the wall on
  // side `lato` (+1 right, -1 left as red sees it) into the hole.
  Vector3 Sponda(float lato, float tiro = 2.4f) const {
    const Vector3 p = Palla();
    const float verso = k->turno == R ? 1.0f : -1.0f;
    const Vector2 d = Vector2{4.7f * lato * verso, -p.y}.normalized();
    return {p.x - d.x * tiro, p.y - d.y * tiro, 0};
  }
  // A pull by finger `id` from the ball to `rilascio` over a few frames, then the release.
  void Tira(int id, Vector3 rilascio) {
    const Vector3 p = Palla();
    h.FingerDown(id, Pixel(p));
    h.Step();
    for (int i = 1; i <= 8; ++i) {
      h.FingerMove(id, Pixel(p + (rilascio - p) * (i / 8.0f)));
      h.Step();
    }
    h.FingerUp(id);
    h.Step();
  }
  // One human turn: the shooter holes it or sends it sideways into a wall.
  void Turno(bool inBuca) {
    Tira(k->turno == R ? 0 : 1, inBuca ? Sponda(1) : Palla() + Vector3{-2.5f, 0.3f, 0});
  }
  // Ends the rolling shot at once, as the braking would.
  void Ferma() {
    k->PallaFerma();
  }
  bool AttendiFineTiro() {
    return h.RunUntil([&] { return k->vinto || !k->InVolo(); }, 12);
  }

  ControllerMinigolf* k = nullptr;
};

TEST_F(MinigolfTest, BetweenTwoPeopleTheOneWhoHolesOutWins) {
  for (Giocatore vincitore : {R, B}) {
    SCOPED_TRACE(NomeGiocatore(vincitore));
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    int tiri = 0;
    while (!k->vinto && tiri < 20) {
      ASSERT_TRUE(AttendiMira() || k->vinto) << Registro();
      if (k->vinto) break;
      const Giocatore tiratore = k->turno;
      const int prima = k->GetPunteggioGiocatore(tiratore);
      Turno(tiratore == vincitore);
      ASSERT_TRUE(AttendiFineTiro()) << Registro();
      EXPECT_EQ(k->GetPunteggioGiocatore(tiratore), prima + (tiratore == vincitore ? 1 : 0)) << "shot " << tiri;
      ++tiri;
    }
    EXPECT_EQ(tiri, 8) << "four holes against none decide the game after the eighth shot";
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), 4);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == R ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

// A pull shorter than potenzaMinima is lengthened to it, away from the release point; a release
// on the ball itself goes towards the hole; a long pull is capped at potenzaMassima.
TEST_F(MinigolfTest, ThePullSetsTheBallsVelocityWithinItsBounds) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  struct Caso {
    const char* nome;
    Vector2 rilascio;  // from the ball, in red's view (blue's is turned round)
    Vector2 attesa;    // the pull after its bounds, the same view
  };
  const Caso casi[] = {
      {"on the ball", {0, 0}, {0, 1}},
      {"very near", {0.2f, 0.05f}, Vector2{-0.2f, -0.05f}.normalized()},
      {"in bounds", {1.5f, -2}, {-1.5f, 2}},
      {"too long", {0, -9}, {0, 5}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ASSERT_TRUE(AttendiMira()) << Registro();
    const float verso = k->turno == R ? 1.0f : -1.0f;
    const Vector3 p = Palla();
    k->Lancia(p + Vector3{caso.rilascio.x * verso, caso.rilascio.y * verso, 0});
    h.Step();
    const Vector2 v = k->pallinaRigid->velocity() / k->modificatorePotenza;
    EXPECT_NEAR(v.x, caso.attesa.x * verso, 0.05f);
    EXPECT_NEAR(v.y, caso.attesa.y * verso, 0.05f);
    Ferma();
  }
}

TEST_F(MinigolfTest, TheBallBrakesAfterItsBouncesAndTheTurnPasses) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiMira()) << Registro();
  const Giocatore tiratore = k->turno;
  Turno(false);
  ASSERT_TRUE(h.RunUntil([&] { return k->rimbalzi >= 1; }, 3));
  EXPECT_FALSE(k->isFrenando) << "one bounce of three brakes nothing";
  EXPECT_FLOAT_EQ(k->pallinaRigid->drag, 0);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->isFrenando); }, 8)) << Registro();
  EXPECT_EQ(k->rimbalzi, k->rimbalziPrimaDiFermarsi);
  double frenata = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    frenata += h.frameSeconds();
    return !k->InVolo();
  }, 3));
  EXPECT_NEAR(frenata, k->tempoFrenata, 0.05);
  EXPECT_FLOAT_EQ(k->pallinaRigid->drag, 0) << "the drag goes back to none";
  EXPECT_EQ(k->turno, MetodiStaticiCorbettoGames::Inverso(tiratore));
  EXPECT_EQ(k->numeroTurno, 1);
  EXPECT_EQ(k->GetPunteggioGiocatore(tiratore), 0);
}

// A ball that comes to rest before its bounces are spent (wedged, or stopped dead) does not hold
// the game: it brakes like any other and the turn passes.
TEST_F(MinigolfTest, ABallAtRestBeforeItsBouncesStillEndsTheShot) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiMira()) << Registro();
  const Giocatore tiratore = k->turno;
  k->Lancia(Palla() + Vector3{0, -1, 0});
  h.Step();
  k->pallinaRigid->SetVelocity({0, 0});
  h.RunFor(0.3);
  EXPECT_TRUE(k->InVolo()) << "a moment's rest is not yet the end";
  ASSERT_TRUE(h.RunUntil([&] { return !k->InVolo(); }, 3)) << Registro();
  EXPECT_EQ(k->rimbalzi, 0);
  ASSERT_TRUE(AttendiMira()) << Registro();
  EXPECT_EQ(k->turno, MetodiStaticiCorbettoGames::Inverso(tiratore));
}

// The game's decision after each shot, from set scores: nothing before the eighth shot or on the
// first shot of a course, a lead of exactly punteggioPerVincere wins, level scores never.
TEST_F(MinigolfTest, TheLeadDecidesOnlyAfterBothHaveShotFromTheEighthShotOn) {
  struct Riga {
    int numeroTurno;  // the shot that just ended, 0 for the first
    int rosso, blu;
    const char* esito;  // "" when the game goes on
  };
  const Riga righe[] = {
      {5, 4, 0, ""},       {6, 4, 0, ""},    {7, 2, 0, "red"},  {7, 0, 2, "blue"}, {7, 1, 0, ""},
      {7, 3, 3, ""},       {8, 4, 0, ""},    {9, 5, 3, "red"},  {9, 2, 3, ""},     {11, 1, 4, "blue"},
  };
  for (const Riga& r : righe) {
    SCOPED_TRACE("shot " + std::to_string(r.numeroTurno + 1) + " at " + std::to_string(r.rosso) + "-" + std::to_string(r.blu));
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_EQ(k->punteggioPerVincere, 2);
    ASSERT_TRUE(AttendiMira()) << Registro();
    k->numeroTurno = r.numeroTurno;
    k->punteggioRosso = r.rosso;
    k->punteggioBlu = r.blu;
    k->Lancia(Palla() + Vector3{2, 0, 0});
    Ferma();
    const std::string esito = !k->vinto ? "" : k->punteggioRosso > k->punteggioBlu ? "red" : "blue";
    EXPECT_EQ(esito, r.esito);
    EXPECT_EQ(static_cast<bool>(k->isCambiandoTurno), !k->vinto) << "the next turn comes unless decided";
    if (k->vinto) {
      ASSERT_TRUE(AttendiMenu()) << Registro();
      EXPECT_EQ(c->ultimoFinePartita, std::string(r.esito) == "red" ? Models::GameFinishedState::RED_WIN
                                                                    : Models::GameFinishedState::BLUE_WIN);
    } else {
      c->ChiudiScena();
      ASSERT_TRUE(AttendiMenu()) << Registro();
    }
  }
}

// Course 0 first, a new course before shots 3, 5, 7 (and so on), no course twice until all have
// come, the obstacles of only the current course standing.
TEST_F(MinigolfTest, ANewCourseComesEverySecondShot) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  std::vector<int> piste;
  for (int tiro = 0; tiro < 12; ++tiro) {
    ASSERT_TRUE(AttendiMira()) << Registro();
    ASSERT_EQ(k->numeroTurno, tiro);
    h.RunFor(0.35);  // the obstacles' entrance
    piste.push_back(k->pistaCorrente);
    for (int i = 0; i < static_cast<int>(k->listaPiste.size()); ++i)
      for (const auto& o : k->listaPiste[static_cast<size_t>(i)]->listaOstacoli)
        EXPECT_EQ(o->gameObject().activeInHierarchy(), i == k->pistaCorrente) << "shot " << tiro << ", course " << i;
    k->Lancia(Palla() + Vector3{2, 0, 0});
    Ferma();
  }
  EXPECT_EQ(piste[0], 0);
  for (int tiro = 1; tiro < 12; ++tiro) {
    if (tiro % 2 == 1)
      EXPECT_EQ(piste[tiro], piste[tiro - 1]) << "both players shoot on a course, shot " << tiro + 1;
    else
      EXPECT_NE(piste[tiro], piste[tiro - 1]) << "a new course before shot " << tiro + 1;
  }
  const std::set<int> prime6{piste[0], piste[2], piste[4], piste[6], piste[8], piste[10]};
  EXPECT_EQ(prime6.size(), k->listaPiste.size()) << "every course once before any comes again";
}

TEST_F(MinigolfTest, ASecondTurnChangeWhileOneRunsIsIgnored) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiMira()) << Registro();
  const Giocatore primo = k->turno;
  k->Lancia(Palla() + Vector3{2, 0, 0});
  Ferma();
  ASSERT_TRUE(k->isCambiandoTurno);
  k->CambiaTurno();
  h.RunFor(0.3);
  k->CambiaTurno();
  ASSERT_TRUE(AttendiMira()) << Registro();
  EXPECT_EQ(k->numeroTurno, 1);
  EXPECT_EQ(k->turno, MetodiStaticiCorbettoGames::Inverso(primo));
  EXPECT_EQ(XY(Palla()), XY((k->turno == R ? k->posizioneGiocatoreRosso : k->posizioneGiocatoreBlu)->position()));
  EXPECT_EQ(XY(Foro()), XY((k->turno == R ? k->posizioneGiocatoreBlu : k->posizioneGiocatoreRosso)->position()));
}

// Both players' fingers pull in the same frame: only the shooter's pull shoots, and the other
// player's finger, in their own half, neither takes the ball nor moves it.
TEST_F(MinigolfTest, BothFingersAtOnceOnlyTheShootersPullShoots) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  for (int tiro = 0; tiro < 2; ++tiro) {
    ASSERT_TRUE(AttendiMira()) << Registro();
    const Giocatore tiratore = k->turno;
    const int suo = tiratore == R ? 0 : 1, altro = 1 - suo;
    const float verso = tiratore == R ? 1.0f : -1.0f;
    const Vector3 p = Palla();
    const Vector3 rilascio = p + Vector3{1.2f * verso, -1.6f * verso, 0};
    // The other player's finger on the spot where their own ball would lie, pulled the same way.
    const Vector3 q{-p.x, -p.y, 0};
    h.FingerDown(suo, Pixel(p));
    h.FingerDown(altro, Pixel(q));
    h.Step();
    for (int i = 1; i <= 6; ++i) {
      h.FingerMove(suo, Pixel(p + (rilascio - p) * (i / 6.0f)));
      h.FingerMove(altro, Pixel(q - (rilascio - p) * (i / 6.0f)));
      h.Step();
    }
    h.FingerUp(suo);
    h.FingerUp(altro);
    h.Step();
    ASSERT_TRUE(k->InVolo());
    const Vector2 v = k->pallinaRigid->velocity().normalized();
    const Vector2 atteso = (XY(p) - XY(rilascio)).normalized();
    EXPECT_NEAR(v.x, atteso.x, 0.02f);
    EXPECT_NEAR(v.y, atteso.y, 0.02f);
    Ferma();
  }
}

TEST_F(MinigolfTest, AHoledBallScoresForItsShooterAndShrinksIntoTheCup) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  for (int tiro = 0; tiro < 2; ++tiro) {
    ASSERT_TRUE(AttendiMira()) << Registro();
    const Giocatore tiratore = k->turno;
    Tira(tiratore == R ? 0 : 1, Sponda(tiro == 0 ? 1.0f : -1.0f));
    ASSERT_TRUE(h.RunUntil([&] { return k->GetPunteggioGiocatore(tiratore) == 1; }, 6)) << Registro();
    EXPECT_EQ(k->rimbalzi, 1) << "one bank";
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(tiratore)), tiro) << "the other's score stays";
    ASSERT_TRUE(AttendiFineTiro());
    EXPECT_LT(Vector2::Distance(XY(Palla()), XY(Foro())), 0.05f);
    EXPECT_FLOAT_EQ(k->pallinaTrans->localScale().x, 0);
    EXPECT_TRUE(k->pallinaRigid->isKinematic());
  }
}

// The computer's shot against each setting, through its real turns: its release point lies off
// the perfect one by less the stronger it is, and its pull is capped per setting.
TEST_F(MinigolfTest, TheComputersAimAndPowerFollowItsDifficulty) {
  struct Riga {
    Difficolta d;
    float erroreMinimo, erroreMassimo;  // mean angle off the perfect direction, degrees
  };
  const Riga righe[] = {{Difficolta::Easy, 4, 20}, {Difficolta::Medium, 1.5f, 6}, {Difficolta::Hard, 0, 1.5f}};
  float erroriMedi[3] = {};
  for (int riga = 0; riga < 3; ++riga) {
    const Riga& r = righe[riga];
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(11 + riga);
    ASSERT_NE(Avvia(true, r.d), nullptr) << Registro();
    float somma = 0, velocitaMassima = 0;
    int campioni = 0;
    while (campioni < 12) {
      ASSERT_TRUE(h.RunUntil([&] { return k->vinto || k->InVolo() || (k->canTap && !k->isCambiandoTurno && k->turno == R); }, 6));
      ASSERT_FALSE(k->vinto);
      if (k->turno == R) {
        k->Lancia(Palla() + Vector3{2, 0, 0});
      } else {
        const Vector3 perfetto = k->Pista()->posizioneLancioCpuPerfetto->position();
        const Vector2 ideale = (XY(Palla()) - XY(perfetto)).normalized();
        const Vector2 v = k->pallinaRigid->velocity();
        somma += std::acos(std::clamp(Vector2::Dot(v.normalized(), ideale), -1.0f, 1.0f)) * 57.2958f;
        velocitaMassima = std::max(velocitaMassima, v.magnitude() / k->modificatorePotenza);
        ++campioni;
      }
      k->punteggioRosso = k->punteggioBlu = 0;
      Ferma();
    }
    erroriMedi[riga] = somma / campioni;
    std::printf("mean aim error %s: %.2f degrees\n", NomeDifficolta(r.d), erroriMedi[riga]);
    EXPECT_GE(erroriMedi[riga], r.erroreMinimo);
    EXPECT_LE(erroriMedi[riga], r.erroreMassimo);
    EXPECT_LE(velocitaMassima, k->PotenzaMassimaTiro() + 1e-3f);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_GT(erroriMedi[0], erroriMedi[1]);
  EXPECT_GT(erroriMedi[1], erroriMedi[2]);
}

TEST_F(MinigolfTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(5);
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      // Red holes out on the first four courses and misses from then on: a computer that matches
      // it wins later, one that does not loses at the eighth shot.
      if (k->turno == R && k->canTap && !k->isCambiandoTurno && !k->InVolo()) Turno(k->numeroTurno < 8);
      return static_cast<bool>(k->vinto);
    }, 120)) << Registro();
    EXPECT_GE(k->numeroTurno, 7);
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

TEST_F(MinigolfTest, TheWindTurnsAtRandomAndBlowsABallAlongItselfOnlyWhileOn) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiMira()) << Registro();
  VentoMinigolf* vento = nullptr;
  for (const auto& p : k->listaPiste)
    for (const auto& o : p->listaOstacoli)
      if (auto* v = o->gameObject().GetComponentInChildren<VentoMinigolf>(true)) vento = v;
  ASSERT_NE(vento, nullptr);
  std::set<int> angoli;
  for (int i = 0; i < 60; ++i) {
    vento->MettiRotazioneCaso();
    angoli.insert(static_cast<int>(std::lround(std::remainder(vento->transform().localEulerAngles().z, 360.0f))));
  }
  EXPECT_EQ(angoli, (std::set<int>{-25, 0, 25}));
  // The first course's wall leaves the middle to the wind.
  k->Pista()->Esci();
  vento->gameObject().transform().parent()->gameObject().SetActive(true);
  auto* particelle = vento->particellaVento.get();
  // The ball at rest in the wind's strip.
  auto soffia = [&] {
    k->pallinaRigid->SetIsKinematic(false);
    k->pallinaRigid->SetPosition(XY(vento->transform().position()));
    k->pallinaRigid->SetVelocity({0, 0});
    h.RunFor(0.3);
    return k->pallinaRigid->velocity();
  };
  vento->SpegniVento();
  h.RunFor(1.1);
  EXPECT_LT(soffia().magnitude(), 0.01f) << "no wind while off";
  EXPECT_FLOAT_EQ(particelle->emission.rateOverTime.constant(), 0);
  vento->AccendiVento();
  EXPECT_FLOAT_EQ(particelle->emission.rateOverTime.constant(), 10);
  const Vector2 v = soffia();
  EXPECT_GT(v.magnitude(), 1);
  EXPECT_GT(Vector2::Dot(v.normalized(), vento->Direzione()), 0.99f);
  h.RunFor(0.8);
  EXPECT_NEAR(vento->suonoVento->volume(), 1, 0.05f);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerMinigolf>;

class MinigolfTemplateGuasto : public MinigolfTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(MinigolfTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerMinigolf* g = AvviaGuasto<ControllerMinigolf>("10_MINIGOLF", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerMinigolf: ") + caso.messaggio, *g);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, MinigolfTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoTargetScore", [](ControllerMinigolf& k) { k.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be at least 1, found 0"},
        CasoGuasto{"NoCourse", [](ControllerMinigolf& k) { k.listaPiste.clear(); }, "listaPiste holds no course"},
        CasoGuasto{"ACourseWithoutReleasePoint", [](ControllerMinigolf& k) { k.listaPiste[3]->posizioneLancioCpuPerfetto = {}; },
                   "listaPiste[3].posizioneLancioCpuPerfetto is missing"},
        CasoGuasto{"NoBall", [](ControllerMinigolf& k) { k.pallinaRigid = {}; }, "pallinaRigid is missing"},
        CasoGuasto{"NoHole", [](ControllerMinigolf& k) { k.buca = {}; }, "buca is missing"},
        CasoGuasto{"NoPower", [](ControllerMinigolf& k) { k.modificatorePotenza = 0; }, "modificatorePotenza must be above 0"},
        CasoGuasto{"CapBelowMinimum", [](ControllerMinigolf& k) { k.potenzaMassimaCPUEasy = 0.5f; },
                   "potenzaMassimaCPUEasy must be at least potenzaMinima"},
        CasoGuasto{"NoBrakingTime", [](ControllerMinigolf& k) { k.tempoFrenata = 0; }, "tempoFrenata must be above 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(MinigolfTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  engine::Random::InitState(3);
  ASSERT_NE(Avvia(false), nullptr);
  ASSERT_TRUE(AttendiMira());
  const Giocatore tiratore = k->turno;
  const Vector3 p = Palla();
  const int id = tiratore == R ? 0 : 1;
  h.FingerDown(id, Pixel(p));
  h.Step();
  const Vector3 dito = Sponda(1, 2.0f);
  for (int i = 1; i <= 10; ++i) {
    h.FingerMove(id, Pixel(p + (dito - p) * (i / 10.0f)));
    h.Step();
  }
  h.RunFor(0.3);
  const char* dove = std::getenv("MINIGOLF_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/minigolf.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  auto bianco = [](engine::Color32 c) { return c.r > 225 && c.g > 225 && c.b > 225; };
  auto prato = [](engine::Color32 c) { return c.g > c.r + 40 && c.g > c.b + 20; };
  EXPECT_GT(QuotaIntorno(px, p, 0.2f, bianco, cam), 0.8f) << "the ball";
  EXPECT_GT(QuotaIntorno(px, {2.5f, 4.5f, 0}, 0.6f, prato, cam), 0.9f) << "the felt";
  // The rim, on both long sides, in the shooter's colour.
  for (float x : {-5.17f, 5.17f})
    EXPECT_GT(QuotaIntorno(px, {x, -5, 0}, 0.1f, tiratore == R ? Rosso : Blu, cam), 0.8f) << "the rim at x " << x;
  // The aiming line runs from the ball towards the finger, beyond the ring round the ball.
  auto chiaro = [](engine::Color32 c) { return c.r > 150 && c.b > 150; };
  EXPECT_GT(QuotaIntorno(px, p + (dito - p) * 0.55f, 0.04f, chiaro, cam), 0.5f) << "the aiming line";
  EXPECT_LT(QuotaIntorno(px, p - (dito - p) * 0.55f, 0.04f, chiaro, cam), 0.1f) << "nothing on the other side";
  engine::RenderSystem::Shutdown();
  h.FingerUp(id);
  h.Step();
}

}  // namespace
