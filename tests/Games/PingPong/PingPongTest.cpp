// Ping-pong played through its real template by scripted fingers on the 720 x 1280 screen, through
// the game's camera looking straight down on the table: red's finger is id 0, blue's id 1. A finger
// held on a player's half moves that player's racket; the rules of the ball are also driven from
// set states through the ball's own entry points.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "Games/PingPong/Collisore.h"
#include "Games/PingPong/ControllerPingPong.h"
#include "Games/PingPong/OmbraPallina.h"
#include "Games/PingPong/Pallina.h"
#include "Games/PingPong/Racchetta.h"
#include "PeltoFramework/Tween/CurvaBezier.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::PingPong;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kAltezzaDito = 1.05f;  // the touch areas' top

class PingPongTest : public ShellTest {
 protected:
  ControllerPingPong* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("19_PINGPONG", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    k = g ? g->GetComponent<ControllerPingPong>() : nullptr;
    if (k) palla = k->racchettaRossa->pallina.get();
    return k;
  }
  bool AttendiInizio() { return h.RunUntil([&] { return k->canTap; }, 5); }
  Vector2 Pixel(Vector3 w) const {
    const Vector3 s = TelecameraGioco()->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  Racchetta& R(Giocatore g) const { return g == Giocatore::ROSSO ? *k->racchettaRossa : *k->racchettaBlu; }
  Vector3 Pos(const engine::Component& c) const { return c.transform().position(); }
  // Finger `id` goes down at (x, z) of the touch plane and stays.
  void Giu(int id, float x, float z) {
    dito_[id] = {x, kAltezzaDito, z};
    h.FingerDown(id, Pixel(dito_[id]));
    h.Step();
  }
  // The held finger `id` slides to (x, z) over `passi` frames.
  void Scorri(int id, float x, float z, int passi) {
    const Vector3 da = dito_[id], a(x, kAltezzaDito, z);
    for (int i = 1; i <= passi; ++i) {
      dito_[id] = da + (a - da) * (static_cast<float>(i) / static_cast<float>(passi));
      h.FingerMove(id, Pixel(dito_[id]));
      h.Step();
    }
  }
  // Puts the ball at `p`, in no flight, as it stands just before a contact.
  void MettiPalla(Vector3 p, TipoCollisore ultimo, Racchetta* chi = nullptr) {
    PeltoTween::Cancella(&palla->gameObject());
    palla->transform().SetPosition(p);
    palla->oldPosizione = p;
    palla->ultimoCollisoreToccato = ultimo;
    palla->racchettaCheHaColpito = chi ? engine::Ref<Racchetta>(chi) : engine::Ref<Racchetta>();
    palla->isServing = false;
  }
  Vector3 Fine() const { return palla->bezierPuntoFinale->position(); }

  ControllerPingPong* k = nullptr;
  Pallina* palla = nullptr;
  Vector3 dito_[2];
};

// Two people: the winner serves straight into the other half and keeps its racket in the middle
// of its end, where every straight ball comes back; the loser strikes its own serves straight and
// then stands aside, so every rally goes to the winner.
TEST_F(PingPongTest, RedAndBlueEachWinBetweenTwoPeople) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red wins" : "blue wins");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    EXPECT_FALSE(R(Giocatore::BLU).CPU);
    ASSERT_TRUE(AttendiInizio());
    const Giocatore perdente = MetodiStaticiCorbettoGames::Inverso(vincitore);
    auto lato = [](Giocatore g) { return g == Giocatore::ROSSO ? -1.0f : 1.0f; };
    auto idDi = [](Giocatore g) { return g == Giocatore::ROSSO ? 0 : 1; };
    const float attesa = 14;
    Giu(idDi(vincitore), 0, lato(vincitore) * attesa);
    Giu(idDi(perdente), -9, lato(perdente) * attesa);
    for (int punti = 0; punti < 30 && !k->vinto; ++punti) {
      ASSERT_TRUE(h.RunUntil([&] { return k->vinto || palla->isServing; }, 5)) << Registro();
      if (k->vinto) break;
      const int prima = k->punteggioRosso + k->punteggioBlu;
      const Giocatore chi = palla->giocatoreCheServe;
      const Vector3 servizio = Pos(*palla);
      const float resta = chi == vincitore ? 0.0f : -9.0f;
      // The server's racket slides slowly onto the hanging ball (a flat serve), then back.
      Scorri(idDi(chi), servizio.x, servizio.z + lato(chi) * 2.5f, 6);  // behind it
      Scorri(idDi(chi), servizio.x, servizio.z, 30);
      ASSERT_FALSE(palla->isServing) << "the serve was struck";
      // Lifted and put down again where it waits: a finger sliding sideways now would bend the ball.
      h.FingerUp(idDi(chi));
      h.Step();
      Giu(idDi(chi), resta, lato(chi) * attesa);
      ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso + k->punteggioBlu > prima; }, 6)) << Registro();
      EXPECT_EQ(k->GetPunteggioGiocatore(perdente), 0) << "served by " << NomeGiocatore(chi) << " at " << prima;
    }
    ASSERT_TRUE(k->vinto) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    h.FingerUp(0);
    h.FingerUp(1);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

// Both players' fingers go down in one frame, each in its own half: each racket follows its own
// finger only, kept on its side of the net.
TEST_F(PingPongTest, BothRacketsMoveAtOnceEachWithItsOwnFinger) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  dito_[0] = {-4, kAltezzaDito, -13};
  dito_[1] = {5, kAltezzaDito, 16};
  h.FingerDown(0, Pixel(dito_[0]));
  h.FingerDown(1, Pixel(dito_[1]));
  h.Step();
  Scorri(0, -4, -13, 12);
  Scorri(1, 5, 16, 12);
  EXPECT_NEAR(Pos(R(Giocatore::ROSSO)).x, -4, 0.05f);
  EXPECT_NEAR(Pos(R(Giocatore::ROSSO)).z, -13, 0.05f);
  EXPECT_NEAR(Pos(R(Giocatore::BLU)).x, 5, 0.05f);
  EXPECT_NEAR(Pos(R(Giocatore::BLU)).z, 16, 0.05f);
  EXPECT_NEAR(Pos(R(Giocatore::ROSSO)).y, R(Giocatore::ROSSO).altezzaRacchetta, 1e-4);
  // Towards the net each racket stops 5 short of it.
  Scorri(0, 0, -2, 20);
  Scorri(1, 0, 2, 20);
  EXPECT_NEAR(Pos(R(Giocatore::ROSSO)).z, -Racchetta::kZVicino, 0.05f);
  EXPECT_NEAR(Pos(R(Giocatore::BLU)).z, Racchetta::kZVicino, 0.05f);
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
}

// The finger's movement of the frame is the shot: forward gives power (forward is +z for red and
// -z for blue), sideways gives direction and spin; a still finger gives a flat shot, and letting
// go zeroes it.
struct CasoColpo {
  const char* nome;
  Giocatore giocatore;
  Vector2 passo;  // the finger's move per frame, world (x, z)
  float spin, direzione, potenza;
};

class PingPongColpo : public PingPongTest, public ::testing::WithParamInterface<CasoColpo> {};

TEST_P(PingPongColpo, TheFingersMoveIsTheShot) {
  const CasoColpo& caso = GetParam();
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  const int id = caso.giocatore == Giocatore::ROSSO ? 0 : 1;
  const float z = caso.giocatore == Giocatore::ROSSO ? -14.0f : 14.0f;
  Giu(id, 0, z);
  Scorri(id, caso.passo.x, z + caso.passo.y, 1);
  const Racchetta::Parametri& p = R(caso.giocatore).parametri;
  EXPECT_NEAR(p.spin, caso.spin, 1e-3);
  EXPECT_NEAR(p.direzione, caso.direzione, 1e-3);
  EXPECT_NEAR(p.potenza, caso.potenza, 1e-3);
  EXPECT_FALSE(std::isnan(p.direzione));
  h.FingerUp(id);
  h.Step();
  EXPECT_EQ(p.spin, 0);
  EXPECT_EQ(p.direzione, 0);
  EXPECT_EQ(p.potenza, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, PingPongColpo,
    ::testing::Values(CasoColpo{"RedStillIsFlat", Giocatore::ROSSO, {0, 0}, 0, 0, 0},
                      CasoColpo{"RedForward", Giocatore::ROSSO, {0, 0.6f}, 0, 0, 0.6f},
                      CasoColpo{"RedFastForwardIsCapped", Giocatore::ROSSO, {0, 3}, 0, 0, 1},
                      CasoColpo{"RedBackIsCapped", Giocatore::ROSSO, {0, -2}, 0, 0, -0.5f},
                      CasoColpo{"RedRightAndForward", Giocatore::ROSSO, {0.3f, 0.4f}, 0.3f, 0.6f, 0.4f},
                      CasoColpo{"RedFastLeft", Giocatore::ROSSO, {-2, 0}, -1, -1, 0},
                      CasoColpo{"BlueStillIsFlat", Giocatore::BLU, {0, 0}, 0, 0, 0},
                      CasoColpo{"BlueForwardIsDown", Giocatore::BLU, {0, -0.6f}, 0, 0, 0.6f},
                      CasoColpo{"BlueBackIsCapped", Giocatore::BLU, {0, 2}, 0, 0, -0.5f}),
    [](const ::testing::TestParamInfo<CasoColpo>& i) { return std::string(i.param.nome); });

// What a contact does, from set states: the ball's state before, the contact, what follows.
struct CasoContatto {
  const char* nome;
  TipoCollisore ultimo;      // the last accepted contact
  bool conColpitore;         // a racket has hit before
  Vector3 velocita;          // the ball's movement in the last step
  TipoCollisore contatto;
  bool accettato;
};

class PingPongContatto : public PingPongTest, public ::testing::WithParamInterface<CasoContatto> {};

TEST_P(PingPongContatto, OnlyABouncedBallIsStruckAndARisingBallPassesTheTable) {
  const CasoContatto& caso = GetParam();
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  const Vector3 p(1, 0.3f, caso.contatto == TipoCollisore::RacchettaSud ? -12.0f : 12.0f);
  MettiPalla(p, caso.ultimo, caso.conColpitore ? &R(Giocatore::BLU) : nullptr);
  palla->velocita = caso.velocita;
  palla->direzione = Normalizzato(caso.velocita);
  palla->bezierPuntoFinale->SetPosition({50, 50, 50});
  palla->Collisione(caso.contatto);
  if (!caso.accettato) {
    EXPECT_EQ(palla->ultimoCollisoreToccato, caso.ultimo) << "nothing changes";
    EXPECT_EQ(Fine(), Vector3(50, 50, 50)) << "no new flight";
    EXPECT_FALSE(PeltoTween::IsTweening(&palla->gameObject()));
    return;
  }
  EXPECT_EQ(palla->ultimoCollisoreToccato, caso.contatto);
  EXPECT_TRUE(PeltoTween::IsTweening(&palla->gameObject())) << "a new flight";
  EXPECT_EQ(palla->bezierPuntoIniziale->position(), p);
  EXPECT_NEAR(palla->bezierManigliaPuntoIniziale->position().y, palla->altezzaArco, 1e-4);
  EXPECT_NEAR(palla->bezierManigliaPuntoFinale->position().y, palla->altezzaArco, 1e-4);
  if (caso.contatto == TipoCollisore::Tavolo) {
    // The bounce carries the ball on along its way and down to the floor.
    const Vector3 d = Normalizzato(caso.velocita);
    EXPECT_NEAR(Fine().x, p.x + d.x * palla->coefficienteRimbalzo, 1e-3);
    EXPECT_NEAR(Fine().z, p.z + d.z * palla->coefficienteRimbalzo, 1e-3);
    EXPECT_NEAR(Fine().y, p.y + palla->coordinataPavimento, 1e-3);
  } else {
    EXPECT_EQ(palla->racchettaCheHaColpito.get(),
              &R(caso.contatto == TipoCollisore::RacchettaSud ? Giocatore::ROSSO : Giocatore::BLU));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, PingPongContatto,
    ::testing::Values(
        CasoContatto{"RacketAfterTheBounce", TipoCollisore::Tavolo, true, {0, -0.1f, -0.1f}, TipoCollisore::RacchettaSud, true},
        CasoContatto{"RacketBeforeTheBounce", TipoCollisore::RacchettaNord, true, {0, -0.1f, -0.1f}, TipoCollisore::RacchettaSud, false},
        CasoContatto{"TheSameRacketTwice", TipoCollisore::RacchettaSud, true, {0, 0.1f, 0.1f}, TipoCollisore::RacchettaSud, false},
        CasoContatto{"TableWhileFalling", TipoCollisore::RacchettaNord, true, {0.05f, -0.2f, -0.1f}, TipoCollisore::Tavolo, true},
        CasoContatto{"TableWhileRising", TipoCollisore::RacchettaNord, true, {0, 0.1f, -0.1f}, TipoCollisore::Tavolo, false},
        CasoContatto{"BlueRacketAfterTheBounce", TipoCollisore::Tavolo, true, {0, -0.1f, 0.1f}, TipoCollisore::RacchettaNord, true}),
    [](const ::testing::TestParamInfo<CasoContatto>& i) { return std::string(i.param.nome); });

// Where a struck ball goes: the far side's centre, moved sideways by direction (less for a soft
// ball) and along by power; power also shortens the flight.
TEST_F(PingPongTest, AShotLandsWhereItsDirectionAndPowerSendIt) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  struct Caso {
    Giocatore chi;
    float direzione, potenza;
    Vector3 fine;
    float tempo;
  };
  // modificatoreDirezione 7, modificatorePotenza 2, the centres at z = +-6.5, 0.8 s for a flat shot.
  const Caso casi[] = {{Giocatore::ROSSO, 0, 0, {0, 0, 6.5f}, 0.8f},
                       {Giocatore::ROSSO, 0.5f, 1, {3.5f, 0, 8.5f}, 0.6f},
                       {Giocatore::ROSSO, -1, 0, {-4.9f, 0, 6.5f}, 0.8f},
                       {Giocatore::ROSSO, 0, -0.5f, {0, 0, 5.5f}, 0.9f},
                       {Giocatore::BLU, 0, 0, {0, 0, -6.5f}, 0.8f},
                       {Giocatore::BLU, 0.5f, 1, {3.5f, 0, -8.5f}, 0.6f}};
  for (const Caso& caso : casi) {
    const bool rosso = caso.chi == Giocatore::ROSSO;
    MettiPalla({0, 1, rosso ? -12.0f : 12.0f}, TipoCollisore::Tavolo);
    R(caso.chi).parametri = {0, caso.direzione, caso.potenza};
    palla->Collisione(rosso ? TipoCollisore::RacchettaSud : TipoCollisore::RacchettaNord);
    EXPECT_NEAR(Fine().x, caso.fine.x, 1e-3);
    EXPECT_NEAR(Fine().z, caso.fine.z, 1e-3);
    EXPECT_NEAR(palla->tempoAnimazione, caso.tempo, 1e-4);
  }
  // The flat shot flies its 0.8 s and lands on the far centre, bending with the hitter's spin.
  MettiPalla({0, 1, -12}, TipoCollisore::Tavolo);
  R(Giocatore::ROSSO).parametri = {};
  palla->Collisione(TipoCollisore::RacchettaSud);
  h.RunFor(0.5);
  EXPECT_GT(Pos(*palla).z, 0) << "over the net";
  EXPECT_NEAR(Pos(*palla).x, 0, 1e-3) << "no spin, no bend";
  R(Giocatore::ROSSO).parametri.spin = 1;
  h.RunFor(0.1);
  EXPECT_GT(Fine().x, 0.5f) << "the hitter's sideways finger bends it";
  EXPECT_GT(Pos(*palla).x, 0);
}

// How a rally ends: an arc completed unreturned scores for the last hitter after a bounce, for
// the other player after a racket hit; with nobody having hit, nothing.
TEST_F(PingPongTest, AnUnreturnedArcScoresForTheRightPlayer) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  struct Caso {
    TipoCollisore ultimo;
    Giocatore colpitore;
    bool conColpitore;
    int rosso, blu;  // the scores after
  };
  const Caso casi[] = {{TipoCollisore::Tavolo, Giocatore::ROSSO, true, 1, 0},
                       {TipoCollisore::Tavolo, Giocatore::BLU, true, 1, 1},
                       {TipoCollisore::RacchettaSud, Giocatore::ROSSO, true, 1, 2},
                       {TipoCollisore::RacchettaNord, Giocatore::BLU, true, 2, 2},
                       {TipoCollisore::Tavolo, Giocatore::ROSSO, false, 2, 2}};
  for (const Caso& caso : casi) {
    MettiPalla({0, -3, 14}, caso.ultimo, caso.conColpitore ? &R(caso.colpitore) : nullptr);
    palla->PallinaCaduta();
    EXPECT_EQ(k->punteggioRosso, caso.rosso);
    EXPECT_EQ(k->punteggioBlu, caso.blu);
  }
}

// The serve changes after every two points; the point that wins schedules no serve; the first
// server is drawn at random.
TEST_F(PingPongTest, TheServeChangesEveryTwoPointsAndTheWinningPointEndsIt) {
  int blu = 0, rossi = 0;
  for (uint32_t seme = 1; seme <= 8; ++seme) {
    engine::Random::InitState(seme);
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    h.Step();
    (palla->giocatoreCheServe == Giocatore::BLU ? blu : rossi) += 1;
    EXPECT_TRUE(palla->isServing);
    EXPECT_EQ(Pos(*palla), (palla->giocatoreCheServe == Giocatore::BLU ? palla->posizioneServizioNord : palla->posizioneServizioSud)->position());
    if (seme < 8) {
      c->ChiudiScena();
      ASSERT_TRUE(AttendiMenu()) << Registro();
    }
  }
  EXPECT_GT(blu, 0);
  EXPECT_GT(rossi, 0);
  ASSERT_TRUE(AttendiInizio());
  palla->giocatoreCheServe = Giocatore::ROSSO;
  // After point n (total n) the server: R R B B R R B ...
  const Giocatore attesi[] = {Giocatore::ROSSO, Giocatore::BLU, Giocatore::BLU, Giocatore::ROSSO,
                              Giocatore::ROSSO, Giocatore::BLU};
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE("after point " + std::to_string(n));
    palla->Punto(n % 2 ? Giocatore::ROSSO : Giocatore::BLU);
    EXPECT_EQ(palla->giocatoreCheServe, attesi[n - 1]);
    palla->isServing = false;
    h.RunFor(0.9);
    EXPECT_FALSE(palla->isServing) << "a second passes before the serve";
    h.RunFor(0.2);
    ASSERT_TRUE(palla->isServing);
    EXPECT_EQ(Pos(*palla), (attesi[n - 1] == Giocatore::BLU ? palla->posizioneServizioNord : palla->posizioneServizioSud)->position());
  }
  k->punteggioRosso = k->punteggioPerVincere - 1;
  palla->isServing = false;
  palla->Punto(Giocatore::ROSSO);
  EXPECT_TRUE(k->vinto);
  h.RunFor(1.5);
  EXPECT_FALSE(palla->isServing) << "no serve after the winning point";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

// A contact counts in the step it begins, once: the ball resting in a racket's box is struck once.
TEST_F(PingPongTest, ALastingContactCountsOnce) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  palla->Servizio(Giocatore::ROSSO);
  R(Giocatore::ROSSO).transform().SetPosition(Pos(*palla));
  const Vector3 prima = Pos(*palla);
  palla->FixedUpdate();
  EXPECT_FALSE(palla->isServing);
  EXPECT_EQ(palla->ultimoCollisoreToccato, TipoCollisore::RacchettaSud);
  const Vector3 fine = Fine();
  R(Giocatore::ROSSO).parametri.direzione = 1;  // a new flight would now go elsewhere
  for (int i = 0; i < 3; ++i) {
    palla->transform().SetPosition(prima);
    palla->ultimoCollisoreToccato = TipoCollisore::Tavolo;  // even a ball that could be struck again
    palla->FixedUpdate();
  }
  EXPECT_EQ(Fine(), fine) << "the same contact does not start another flight";
}

// The computer (blue) against each setting: it follows the ball by its strength times its
// follow factor each physics step, hits with its strength as power (deeper, faster), and serves
// its own hanging ball whatever random error it drew last.
TEST_F(PingPongTest, TheComputerFollowsAndHitsByItsDifficulty) {
  float passoPrima = 0, profonditaPrima = 0;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(31);
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    Racchetta& cpu = R(Giocatore::BLU);
    ASSERT_TRUE(cpu.CPU);
    ASSERT_TRUE(AttendiInizio());
    // One step towards a ball on its side: the share of the way is strength x follow factor.
    MettiPalla({3, 1, 6}, TipoCollisore::RacchettaSud, &R(Giocatore::ROSSO));
    cpu.offsetCasualeCPU = Vector3::zero();
    cpu.velocitaCPU = 0.1f;
    cpu.transform().SetPosition({-3, 0, 16});
    cpu.FixedUpdate();
    const Vector3 dopo = Pos(cpu);
    const float quota = (dopo.x + 3) / 6;
    EXPECT_NEAR(quota, k->difficoltaCalcolata * 0.1f, 1e-4);
    EXPECT_NEAR((dopo.z - 16) / (10 - 16), quota, 1e-4) << "towards 4 behind the ball, at least 10";
    // Its hit: power is its strength.
    MettiPalla({0, 0, 12}, TipoCollisore::Tavolo);
    palla->Collisione(TipoCollisore::RacchettaNord);
    EXPECT_NEAR(cpu.parametri.potenza, k->difficoltaCalcolata, 1e-5);
    EXPECT_LE(std::abs(cpu.parametri.direzione), 0.8f);
    EXPECT_GE(cpu.velocitaCPU, cpu.intervalloVelocitaCPU.x);
    EXPECT_LE(cpu.velocitaCPU, cpu.intervalloVelocitaCPU.y);
    const float profondita = -Fine().z;
    EXPECT_GT(quota, passoPrima) << "a higher setting follows faster";
    EXPECT_GT(profondita, profonditaPrima) << "and hits deeper";
    passoPrima = quota;
    profonditaPrima = profondita;
    // Its own serve, with a random error drawn: it still goes to the ball and strikes it.
    cpu.offsetCasualeCPU = {2, 0, 2};
    palla->Servizio(Giocatore::BLU);
    ASSERT_TRUE(h.RunUntil([&] { return !palla->isServing; }, 8)) << "racket at " << Pos(cpu).x << "," << Pos(cpu).z;
    EXPECT_EQ(palla->racchettaCheHaColpito.get(), &cpu);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// The computer's random error: one hit in eight on average, a point of a sphere of radius 2 on
// the table's plane.
TEST_F(PingPongTest, TheComputersRandomErrorComesOneHitInEight) {
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  engine::Random::InitState(7);
  Racchetta& cpu = R(Giocatore::BLU);
  int errori = 0;
  const int n = 800;
  for (int i = 0; i < n; ++i) {
    cpu.CPUCaso();
    const Vector3 e = cpu.offsetCasualeCPU;
    EXPECT_EQ(e.y, 0);
    EXPECT_LE(std::sqrt(e.x * e.x + e.z * e.z), 2.0f + 1e-4f);
    errori += e != Vector3::zero();
  }
  EXPECT_NEAR(static_cast<float>(errori) / n, 0.125f, 0.04f);
}

// A random red (strokes anywhere near its end, mostly forward) against each difficulty.
TEST_F(PingPongTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(5 + static_cast<uint32_t>(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    std::mt19937 g(11 + static_cast<unsigned>(d));
    std::uniform_real_distribution<float> ux(-7, 7), uz(-19, -9), ua(-1.2f, 1.2f), ul(1, 5), u(0, 1);
    for (int n = 0; n < 3000 && !k->vinto; ++n) {
      const float x = ux(g), z = uz(g), a = ua(g), l = ul(g);
      const int passi = 6 + static_cast<int>(u(g) * 9);
      Giu(0, x, z);
      Scorri(0, x + std::sin(a) * l, z + std::cos(a) * l, passi);
      h.FingerUp(0);
      h.Step();
    }
    ASSERT_TRUE(k->vinto) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(engine::FindObjectsOfType<ControllerPingPong>(true).empty()) << "nothing outlives the game";
    EXPECT_TRUE(engine::FindObjectsOfType<Pallina>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  h.RunFor(1);
  EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, tweenPrima);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<ControllerPingPong>;

class PingPongTemplateGuasto : public PingPongTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(PingPongTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerPingPong* g = AvviaGuasto<ControllerPingPong>("19_PINGPONG", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerPingPong: ") + caso.messaggio, *g);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, PingPongTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"FlightTimeAtTheLimit", [](ControllerPingPong& g) { g.racchettaRossa->pallina->tempoAnimazioneIniziale = 0.2f; },
                   "Pallina.tempoAnimazioneIniziale must be above 0.2, found 0.200000"},
        CasoGuasto{"FlightTimeZero", [](ControllerPingPong& g) { g.racchettaRossa->pallina->tempoAnimazioneIniziale = 0; },
                   "Pallina.tempoAnimazioneIniziale must be above 0.2, found 0.000000"},
        CasoGuasto{"NoContactRadius", [](ControllerPingPong& g) { g.racchettaRossa->pallina->raggioPallina = 0; },
                   "Pallina.raggioPallina must be above 0, found 0.000000"},
        CasoGuasto{"NoTargetScore", [](ControllerPingPong& g) { g.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be above 0, found 0"},
        CasoGuasto{"FollowRangeUpsideDown", [](ControllerPingPong& g) { g.racchettaBlu->intervalloVelocitaCPU = {0.3f, 0.1f}; },
                   "racchettaBlu.intervalloVelocitaCPU needs 0 <= min <= max"},
        CasoGuasto{"NoBlueRacket", [](ControllerPingPong& g) { g.racchettaBlu = {}; }, "racchettaBlu is missing"},
        CasoGuasto{"NoBound", [](ControllerPingPong& g) { g.vincoloDX = {}; }, "vincoloDX is missing"},
        CasoGuasto{"NoBall", [](ControllerPingPong& g) { g.racchettaRossa->pallina = {}; }, "racchettaRossa.pallina is missing"},
        CasoGuasto{"NoCurvePoint", [](ControllerPingPong& g) { g.racchettaRossa->pallina->bezierPuntoFinale = {}; },
                   "Pallina.bezierPuntoIniziale, bezierManigliaPuntoIniziale, bezierManigliaPuntoFinale and bezierPuntoFinale are needed"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(PingPongTest, TheShadowSlidesAndShrinksWithHeightAndHidesUnderTheTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  auto* ombra = c->scenaAttiva->transform().Find("OmbraPallina")->gameObject().GetComponent<OmbraPallina>();
  ASSERT_NE(ombra, nullptr);
  struct Caso {
    float y;
    float dx;     // the sideways slide
    float scala;  // share of its authored size
  };
  // modificatoreAltezza 0.35, the ground at 0.
  const Caso casi[] = {{0, 0, 1}, {2.5f, 0.875f, 0.75f}, {5, 1.75f, 0.5f}, {-1, 0, 0}};
  for (const Caso& caso : casi) {
    PeltoTween::Cancella(&palla->gameObject());
    palla->transform().SetPosition({2, caso.y, -3});
    ombra->Segui();
    EXPECT_NEAR(ombra->transform().position().x, 2 + ombra->offset.x + caso.dx, 1e-4);
    EXPECT_NEAR(ombra->transform().localScale().x, ombra->scalaIniziale.x * caso.scala, 1e-4);
  }
}

TEST_F(PingPongTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  h.RunFor(1);  // the start sign is gone
  Giu(0, -3, -14);
  Giu(1, 4, 15);
  Scorri(0, -3, -14, 10);
  Scorri(1, 4, 15, 10);
  // A flat ball from red in flight over blue's half.
  MettiPalla({0, 1, -12}, TipoCollisore::Tavolo);
  R(Giocatore::ROSSO).parametri = {};
  palla->Collisione(TipoCollisore::RacchettaSud);
  h.RunFor(0.55);
  engine::RenderSystem::RequestFrame();
  h.Step();
  const char* dove = std::getenv("PINGPONG_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/pingpong.png";
  ASSERT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  auto at = [&](Vector3 w) { return ColoreA(px, w, cam); };
  const auto bianco = [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  const auto verde = [](engine::Color32 c) { return c.g > c.r + 40 && c.g > c.b + 20; };
  const Vector3 b = Pos(*palla);
  ASSERT_GT(b.z, 0);
  EXPECT_TRUE(bianco(at(b))) << "the white ball where it flies";
  EXPECT_TRUE(verde(at({-3, 0, 4}))) << "the green table";
  EXPECT_TRUE(verde(at({3, 0, -4})));
  EXPECT_TRUE(bianco(at({5.85f, 0, -3}))) << "the table's side line";
  EXPECT_TRUE(Rosso(at(Pos(R(Giocatore::ROSSO))))) << "red's racket under red's finger";
  EXPECT_TRUE(Blu(at(Pos(R(Giocatore::BLU))))) << "blue's racket under blue's finger";
  const engine::Color32 fuori = at({-11, 0, 0});
  EXPECT_FALSE(verde(fuori)) << "the dark floor beside the table";
  engine::RenderSystem::Shutdown();
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
}

}  // namespace
