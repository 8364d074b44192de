// Cops and robbers played through its real template on the 720 x 1280 screen (40 pixels a world
// unit, the origin at the centre). Each player steers with the on-screen stick of their own half:
// a finger down anywhere in the half shows the stick under it, and moving the finger 80 pixels
// deflects it fully. Red's finger is id 0, blue's id 1.
//
// The pattern of a steering game's tests: the two sticks held in the same frames, each moving its
// own character only; the rules from set states (characters and pickups put in place, then one
// physics step or the real handlers); the computer's strength against what it then does, through
// the real per-step path; whole games against the computer with a random red.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "Games/GuardieLadri/ControllerGuardieLadri.h"
#include "Games/GuardieLadri/FogliaPiantaInVaso.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Comportamenti/LookAt.h"
#include "toolkit/Comportamenti/Pendolo.h"
#include "toolkit/Tocco/JoystickMobile.h"

using namespace shelltest;
using namespace sterzotest;
using namespace Quorvane::Vessaros::GuardieLadri;
using engine::Vector2;
using engine::Vector3;
using Ruolo = PersonaggioGuardieLadri::TipoGuardieLadri;

namespace {

Vector2 Pixel(Vector2 w) { return {360 + 40 * w.x, 640 + 40 * w.y}; }

class GuardieLadriTest : public ShellTest {
 protected:
  // Opens the game; `durata` (when given) shortens every match, before the first one starts.
  ControllerGuardieLadri* Avvia(bool cpu, Difficolta d = Difficolta::Easy, int durata = 0) {
    ShellTest::Avvia("50_GUARDIELADRI", cpu, d);
    if (!AttendiGioco()) return nullptr;
    g = c->scenaAttiva->GetComponent<ControllerGuardieLadri>();
    if (g && durata > 0) g->durataPartita = durata;
    return g;
  }
  bool AttendiMatch() { return h.RunUntil([&] { return g->matchInCorso.get(); }, 10); }
  PersonaggioGuardieLadri& Rosso() const { return *g->personaggioRosso; }
  PersonaggioGuardieLadri& Blu() const { return *g->personaggioBlu; }
  // The first pickup of the pool that is out, or none.
  static engine::GameObject* Fuori(const PoolSystem& pool) {
    for (const auto& o : pool.oggettiPool)
      if (o && o->activeInHierarchy()) return o.get();
    return nullptr;
  }
  static int QuantiFuori(const PoolSystem& pool) {
    int n = 0;
    for (const auto& o : pool.oggettiPool) n += o && o->activeInHierarchy();
    return n;
  }
  // The next frame brings the next whole second with a pickup due.
  void PickupAlProssimoFrame() {
    g->secondiSpawnMoneta = g->sogliaSpawnMoneta - 1;
    g->timerAggiornamento = 0.999f;
  }
  // Waits for the first pickup of the match and puts it at `dove`.
  engine::GameObject* PickupA(Vector2 dove) {
    engine::GameObject* p = nullptr;
    h.RunUntil([&] { return (p = Fuori(*g->poolMonete)) || (p = Fuori(*g->poolBanconote)); }, 8);
    if (p) p->transform().SetPosition({dove.x, dove.y, 0});
    return p;
  }

  ControllerGuardieLadri* g = nullptr;
};

TEST_F(GuardieLadriTest, TwoSticksHeldAtOnceEachMoveOnlyTheirOwnCharacter) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiMatch());
  const Vector2 rosso0 = Pos(Rosso()), blu0 = Pos(Blu());
  // Both fingers go down and move in the same frames: red steers right, blue (facing it from the
  // far end) steers to its own right, the screen's left.
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(80, 0));
  h.FingerMove(1, kCentroBlu + Vector2(-80, 0));
  h.RunFor(0.6);
  auto* stickRosso = c->scenaAttiva->transform().Find("Comandi/JoystickRosso")->gameObject().GetComponent<JoystickMobile>();
  auto* stickBlu = c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().GetComponent<JoystickMobile>();
  EXPECT_TRUE(stickRosso->isPremuto && stickBlu->isPremuto);
  EXPECT_GT(Pos(Rosso()).x - rosso0.x, 1.2f);
  EXPECT_NEAR(Pos(Rosso()).y, rosso0.y, 0.2f) << "red's stick moves red along x only";
  EXPECT_LT(Pos(Blu()).x - blu0.x, -1.2f);
  EXPECT_NEAR(Pos(Blu()).y, blu0.y, 0.2f);
  EXPECT_TRUE(Rosso().personaggio->isRunning && Blu().personaggio->isRunning);

  // Blue lets go: blue coasts to a stop on its drag, red runs on.
  Lascia(h, 1);
  EXPECT_FALSE(Blu().personaggio->isRunning);
  h.RunFor(1.0);
  EXPECT_LT(Corpo(Blu()).velocity().magnitude(), 0.1f);
  EXPECT_GT(Corpo(Rosso()).velocity().magnitude(), 3.0f) << "red's finger is still down";
  // Red steers up now; blue, without a finger, stays where it stopped.
  h.FingerMove(0, kCentroRosso + Vector2(0, 80));
  const Vector2 bluFermo = Pos(Blu());
  h.RunFor(0.5);
  EXPECT_NEAR(Pos(Blu()).x, bluFermo.x, 0.05f);
  EXPECT_NEAR(Pos(Blu()).y, bluFermo.y, 0.05f) << "red's finger does not move blue";
  EXPECT_GT(Corpo(Rosso()).velocity().y, 3.0f);
  Lascia(h, 0);
}

TEST_F(GuardieLadriTest, AgainstTheComputerBluesStickIsHiddenAndBlueRunsByItself) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(AttendiMatch());
  EXPECT_FALSE(c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().activeSelf());
  EXPECT_TRUE(Blu().CPU);
  EXPECT_FALSE(Rosso().CPU);
  // A finger on blue's half does nothing; the computer thief flees the guard put next to it.
  Metti(Rosso(), {0, 8.5f});
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(1, kCentroBlu + Vector2(80, 0));
  h.Step(3);
  EXPECT_EQ(Blu().stato, PersonaggioGuardieLadri::Stato::FugaDallaGuardia);
  EXPECT_GT(Corpo(Blu()).velocity().y, 0.5f) << "it runs away from red, up the yard";
  EXPECT_NEAR(Corpo(Blu()).velocity().x, 0, 0.01f) << "blue's finger does not steer it";
  EXPECT_TRUE(Blu().personaggio->isRunning);
  Lascia(h, 1);
}

TEST_F(GuardieLadriTest, BetweenTwoPeopleTheThiefWithMoreMoneyWins) {
  struct Caso {
    const char* nome;
    Giocatore ladroCheRaccoglie;  // the only one to take a pickup, in its match as thief
    Models::GameFinishedState fine;
  };
  for (const Caso& caso : {Caso{"blue takes a coin in the first match", Giocatore::BLU, Models::GameFinishedState::BLUE_WIN},
                           Caso{"red takes a coin in the second", Giocatore::ROSSO, Models::GameFinishedState::RED_WIN}}) {
    SCOPED_TRACE(caso.nome);
    ASSERT_NE(Avvia(false, Difficolta::Easy, 8), nullptr) << Registro();
    for (int m = 1; m <= 2; ++m) {
      ASSERT_TRUE(AttendiMatch()) << Registro();
      EXPECT_EQ(g->match, m);
      PersonaggioGuardieLadri& ladro = Rosso().IsLadro() ? Rosso() : Blu();
      if (ladro.giocatore() == caso.ladroCheRaccoglie) {
        // The first pickup is put 2.5 units ahead of the thief, who runs at it with its stick.
        const bool rosso = caso.ladroCheRaccoglie == Giocatore::ROSSO;
        ASSERT_NE(PickupA(Pos(ladro) + Vector2(0, rosso ? 2.5f : -2.5f)), nullptr);
        Premi(h, rosso ? 0 : 1, rosso ? kCentroRosso : kCentroBlu, {0, rosso ? 1.0f : -1.0f});
        h.RunFor(0.8);
        Lascia(h, rosso ? 0 : 1);
        EXPECT_GE(g->GetPunteggioGiocatore(caso.ladroCheRaccoglie), 1);
      }
      ASSERT_TRUE(h.RunUntil([&] { return !g->matchInCorso; }, 10));
    }
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
    EXPECT_FALSE(c->scenaAttiva);
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
}

TEST_F(GuardieLadriTest, MatchEndTable) {
  struct Caso {
    const char* nome;
    int match, rosso, blu;
    std::optional<Models::GameFinishedState> fine;  // none: another match with the roles swapped
  };
  const Caso casi[] = {
      {"the first match always has a second, even 0 to 0", 1, 0, 0, std::nullopt},
      {"the second follows whatever the first's score", 1, 6, 0, std::nullopt},
      {"a tie after the second swaps the roles again", 2, 3, 3, std::nullopt},
      {"a tie after the fifth too", 5, 0, 0, std::nullopt},
      {"different totals after the second: the higher wins", 2, 1, 4, Models::GameFinishedState::BLUE_WIN},
      {"red ahead after the third", 3, 5, 4, Models::GameFinishedState::RED_WIN},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiMatch());
    g->match = caso.match;
    g->punteggioRosso = caso.rosso;
    g->punteggioBlu = caso.blu;
    const Ruolo rosso = Rosso().ruolo, blu = Blu().ruolo;
    g->FineMatch(0);
    EXPECT_FALSE(g->canTap);
    h.RunFor(0.6);
    if (caso.fine) {
      EXPECT_TRUE(g->vinto);
      ASSERT_TRUE(AttendiMenu()) << Registro();
      EXPECT_EQ(c->ultimoFinePartita, *caso.fine);
      continue;
    }
    EXPECT_FALSE(g->vinto);
    EXPECT_TRUE(g->matchInCorso);
    EXPECT_EQ(g->match, caso.match + 1);
    EXPECT_EQ(Rosso().ruolo, blu);
    EXPECT_EQ(Blu().ruolo, rosso);
    EXPECT_EQ(g->timerMatch, g->durataPartita);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(GuardieLadriTest, ACaptureWaitsOneSecondATimeOutNone) {
  struct Caso {
    const char* nome;
    bool cattura;
    double attesa;  // seconds from the end of the match to the pickups leaving and the cover closing
  };
  for (const Caso& caso : {Caso{"capture", true, 1.0}, Caso{"time-out", false, 0.0}}) {
    SCOPED_TRACE(caso.nome);
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiMatch());
    h.RunFor(0.6);  // the cover has opened
    PickupAlProssimoFrame();
    h.Step();
    engine::GameObject* soldo = Fuori(*g->poolMonete) ? Fuori(*g->poolMonete) : Fuori(*g->poolBanconote);
    ASSERT_NE(soldo, nullptr);
    engine::Transform& copertura = *g->fader;
    ASSERT_LT(copertura.localScale().x, 0.01f);
    if (caso.cattura) {
      // Red, the guard, runs into the thief put beside it.
      Metti(Blu(), Pos(Rosso()) + Vector2(2.2f, 0));
      Premi(h, 0, kCentroRosso, {1, 0});
      ASSERT_TRUE(h.RunUntil([&] { return !g->matchInCorso; }, 2));
      h.FingerUp(0);
    } else {
      g->timerMatch = 1;
      g->timerAggiornamento = 0.999f;
      h.Step();
      ASSERT_FALSE(g->matchInCorso);
    }
    const double fine = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return copertura.localScale().x > 0.01f; }, 3));
    EXPECT_NEAR(engine::Time::time() - fine, caso.attesa, 2.5 / 60);
    EXPECT_TRUE(h.RunUntil([&] { return !soldo->activeInHierarchy(); }, 0.5)) << "the pickups leave with the cover";
    EXPECT_EQ(g->match, 1);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(GuardieLadriTest, PickupsComeEveryIntervalAndTheBanknoteIsTheDrawnOne) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiMatch());
  // The draw is 0, 1 or 2, each of them seen.
  std::set<int> visti;
  for (int i = 0; i < 60; ++i) {
    g->IniziaMatch();
    visti.insert(g->quandoEsceLaBanconota);
  }
  EXPECT_EQ(visti, (std::set<int>{0, 1, 2}));
  struct Caso {
    int quando;
    const char* pickup;  // C coin, B banknote, for the first three
  };
  for (const Caso& caso : {Caso{0, "CCC"}, Caso{1, "BCC"}, Caso{2, "CBC"}}) {
    SCOPED_TRACE(caso.quando);
    g->IniziaMatch();
    g->poolMonete->DisattivaTutti();
    g->poolBanconote->DisattivaTutti();
    g->quandoEsceLaBanconota = caso.quando;
    for (int k = 0; k < 3; ++k) {
      const int monete = QuantiFuori(*g->poolMonete), banconote = QuantiFuori(*g->poolBanconote);
      PickupAlProssimoFrame();
      h.Step();
      EXPECT_EQ(QuantiFuori(*g->poolBanconote) - banconote, caso.pickup[k] == 'B' ? 1 : 0) << k;
      EXPECT_EQ(QuantiFuori(*g->poolMonete) - monete, caso.pickup[k] == 'C' ? 1 : 0) << k;
    }
  }
  // A pickup comes every 5 s from the start of a match, at a spawn point of its own.
  g->IniziaMatch();
  g->poolMonete->DisattivaTutti();
  g->poolBanconote->DisattivaTutti();
  // (A second is 60 or 61 frames: the time past each whole second is dropped.)
  h.RunFor(4.9);
  EXPECT_EQ(QuantiFuori(*g->poolMonete) + QuantiFuori(*g->poolBanconote), 0);
  h.RunFor(0.25);
  EXPECT_EQ(QuantiFuori(*g->poolMonete) + QuantiFuori(*g->poolBanconote), 1);
  h.RunFor(5.15);
  EXPECT_EQ(QuantiFuori(*g->poolMonete) + QuantiFuori(*g->poolBanconote), 2);
  // Once every spawn point has served, nothing more comes this match.
  std::fill(g->postiSpawnMonetaOccupati.begin(), g->postiSpawnMonetaOccupati.end(), true);
  const int spawnate = g->moneteSpawnate;
  PickupAlProssimoFrame();
  h.Step();
  EXPECT_EQ(QuantiFuori(*g->poolMonete) + QuantiFuori(*g->poolBanconote), 2);
  EXPECT_EQ(g->moneteSpawnate, spawnate + 1);
  // The counter never goes below 0 and is centred from 9 s on.
  g->timerAggiornamento = 0;
  g->timerMatch = 10;
  h.Step();
  EXPECT_GT(g->scrittaSecondi->transform().position().x, 5);
  EXPECT_EQ(g->scrittaSecondi->alignment, engine::TextAlignment::Left);
  g->timerMatch = 9;
  h.Step();
  EXPECT_NEAR(g->scrittaSecondi->transform().position().x, 0, 1e-4);
  EXPECT_NEAR(g->scrittaSecondi->transform().position().y, 0, 1e-4);
  EXPECT_EQ(g->scrittaSecondi->alignment, engine::TextAlignment::Center);
  g->timerMatch = 0;
  g->timerAggiornamento = 0.999f;
  h.Step();
  EXPECT_EQ(g->scrittaSecondi->text, "0");
}

TEST_F(GuardieLadriTest, LightAndShadowTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiMatch());
  PersonaggioGuardieLadri& ladro = Blu();
  PersonaggioGuardieLadri& guardia = Rosso();
  ASSERT_TRUE(ladro.IsLadro());
  engine::Collider2D& fascio = *guardia.fascioLuce->gameObject().GetComponent<engine::Collider2D>();
  engine::Collider2D& fascioProprio = *ladro.fascioLuce->gameObject().GetComponent<engine::Collider2D>();
  engine::Collider2D& ombra =
      *c->scenaAttiva->transform().Find("Ostacoli/Fontana/Ombra/Forma")->gameObject().GetComponent<engine::Collider2D>();
  EXPECT_TRUE(fascio.enabled()) << "the guard's beam is on";
  EXPECT_FALSE(fascioProprio.enabled()) << "the thief's is off";
  enum Evento { EntraFascio, EsceFascio, EntraOmbra, EsceOmbra, EntraFascioProprio };
  struct Caso {
    const char* nome;
    std::vector<Evento> eventi;
    bool lento;
  };
  const Caso casi[] = {
      {"a thief in the beam is slowed", {EntraFascio}, true},
      {"lit in a shadow keeps its speed", {EntraOmbra, EntraFascio}, false},
      {"a shadow reached while lit gives the speed back", {EntraFascio, EntraOmbra}, false},
      {"leaving the shadow while lit slows at once", {EntraFascio, EntraOmbra, EsceOmbra}, true},
      {"out of the beam again", {EntraFascio, EsceFascio}, false},
      {"leaving the beam inside a shadow", {EntraOmbra, EntraFascio, EsceFascio, EsceOmbra}, false},
      {"its own beam does not light it", {EntraFascioProprio}, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ladro.ImpostaPersonaggio(Ruolo::Ladro);
    for (Evento e : caso.eventi) {
      switch (e) {
        case EntraFascio: ladro.OnTriggerEnter2D(fascio); break;
        case EsceFascio: ladro.OnTriggerExit2D(fascio); break;
        case EntraOmbra: ladro.OnTriggerEnter2D(ombra); break;
        case EsceOmbra: ladro.OnTriggerExit2D(ombra); break;
        case EntraFascioProprio: ladro.OnTriggerEnter2D(fascioProprio); break;
      }
    }
    const float k = caso.lento ? 0.4f : 1.0f;
    EXPECT_FLOAT_EQ(ladro.personaggio->velocitaCorsa, ladro.velocitaLadro * k);
    EXPECT_FLOAT_EQ(ladro.personaggio->velocitaMassima, ladro.velocitaMassimaLadro * k);
    EXPECT_EQ(ladro.gocceSudore->isPlaying(), caso.lento);
  }
  // A guard ignores every light and shadow.
  guardia.OnTriggerEnter2D(fascio);
  guardia.OnTriggerEnter2D(ombra);
  EXPECT_FLOAT_EQ(guardia.personaggio->velocitaCorsa, guardia.velocitaGuardia);
  EXPECT_FALSE(guardia.isColpitoDalFascio);

  // Through the physics: the thief put in front of the guard's torch is lit, then slowed.
  ladro.ImpostaPersonaggio(Ruolo::Ladro);
  Metti(ladro, Pos(guardia) + Vector2(0.6f, 4));
  ASSERT_TRUE(h.RunUntil([&] { return ladro.isColpitoDalFascio.get(); }, 0.5));
  EXPECT_FLOAT_EQ(ladro.personaggio->velocitaMassima, ladro.velocitaMassimaLadro * 0.4f);
  Metti(ladro, {-6, 8});
  ASSERT_TRUE(h.RunUntil([&] { return !ladro.isColpitoDalFascio; }, 0.5));
  EXPECT_FLOAT_EQ(ladro.personaggio->velocitaMassima, ladro.velocitaMassimaLadro);
}

TEST_F(GuardieLadriTest, OnlyTheThiefTakesMoneyAndTheShadowsTurnAwayFromTheTorch) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiMatch());
  // A coin on the guard stays; one on the thief is taken for 1 point, a banknote for 3.
  struct Caso {
    const char* nome;
    bool banconota, sulLadro;
    int puntiLadro;
    bool resta;
  };
  for (const Caso& caso : {Caso{"a coin on the guard", false, false, 0, true}, Caso{"a coin on the thief", false, true, 1, false},
                           Caso{"a banknote on the thief", true, true, 3, false}}) {
    SCOPED_TRACE(caso.nome);
    PersonaggioGuardieLadri& chi = caso.sulLadro ? Blu() : Rosso();
    const int prima = g->punteggioBlu, primaRosso = g->punteggioRosso;
    engine::GameObject* soldo = (caso.banconota ? g->poolBanconote : g->poolMonete)->Istanzia(Vector3(Pos(chi).x, Pos(chi).y, 0));
    ASSERT_NE(soldo, nullptr);
    h.RunFor(0.3);
    EXPECT_EQ(g->punteggioBlu - prima, caso.puntiLadro);
    EXPECT_EQ(g->punteggioRosso, primaRosso) << "the guard never scores";
    EXPECT_EQ(soldo->activeInHierarchy(), caso.resta);
    soldo->SetActive(false);
  }
  // The shadows follow the guard's torch, and after the swap the other one's.
  auto& ombra = *c->scenaAttiva->transform().Find("Ostacoli/CassaA/Ombra")->gameObject().GetComponent<LookAt>();
  EXPECT_EQ(ombra.target.get(), Rosso().torcia.get());
  h.Step();
  const Vector3 via = ombra.transform().position() - Rosso().torcia->position();
  EXPECT_GT(Vector3::Dot(ombra.transform().up(), via.normalized()), 0.999f) << "the shadow points away from the torch";
  g->FineMatch(0);
  ASSERT_TRUE(h.RunUntil([&] { return g->match == 2 && g->matchInCorso; }, 2));
  EXPECT_TRUE(Blu().IsGuardia());
  EXPECT_EQ(ombra.target.get(), Blu().torcia.get());
  // A potted plant swings once when brushed.
  auto& foglie = *c->scenaAttiva->transform().Find("Ostacoli/Pianta0/Fruscio")->gameObject().GetComponent<FogliaPiantaInVaso>();
  EXPECT_FALSE(foglie.pendolo->isPlaying);
  Metti(Rosso(), Pos(foglie) + Vector2(-1.4f, 0));
  ASSERT_TRUE(h.RunUntil([&] { return foglie.pendolo->isPlaying; }, 0.5));
  EXPECT_TRUE(h.RunUntil([&] { return !foglie.pendolo->isPlaying; }, 2)) << "one swing, then still";
}

TEST_F(GuardieLadriTest, RunnerTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiMatch());
  Personaggio& p = *Rosso().personaggio;
  engine::Rigidbody2D& rb = Corpo(p);
  struct Caso {
    const char* nome;
    bool canTap;
    Vector2 direzione;
    float modificatore;
    bool corre, spinge;
  };
  const Caso casi[] = {
      {"no input while canTap is off", false, {1, 0}, 1, false, false},
      {"a deflection of 0.02 pushes with the idle clip", true, {0.02f, 0}, 1, false, true},
      {"a full deflection runs", true, {1, 0}, 1, true, true},
      {"a slowed runner still runs", true, {0, 1}, 0.6f, true, true},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Metti(Rosso(), {0, -11});
    p.Fermati();
    p.canTap = caso.canTap;
    p.modificatoreVelocita = caso.modificatore;
    p.Corri(caso.direzione);
    EXPECT_EQ(p.isRunning, caso.corre);
    h.Step(2);  // at least one physics step
    const Vector2 v = rb.velocity();
    if (caso.spinge) EXPECT_GT(Vector2::Dot(v, caso.direzione.normalized()), 0.0f);
    else EXPECT_EQ(v, Vector2::zero());
    p.canTap = true;
  }
  // The speed cap is velocitaMassima times the modifier, whatever the push.
  for (float modificatore : {1.0f, 0.6f, 1.4f}) {
    p.modificatoreVelocita = modificatore;
    rb.SetVelocity({40, 0});
    for (int i = 0; i < 3; ++i) {
      p.Corri({1, 0});
      h.Step();
    }
    // Capped before the world's step, so one step's push may show over it.
    EXPECT_LE(rb.velocity().magnitude(), p.velocitaMassima * modificatore * 1.05f) << modificatore;
    EXPECT_GT(rb.velocity().magnitude(), p.velocitaMassima * modificatore * 0.8f) << modificatore;
  }
  p.modificatoreVelocita = 1;
  // Resetta brings it back to its start, facing up (red) or down (blue).
  p.Resetta();
  EXPECT_NEAR(Pos(p).x, 0, 1e-4);
  EXPECT_NEAR(Pos(p).y, -11, 1e-4);
  EXPECT_EQ(static_cast<Vector2>(p.direzione), Vector2(0, 1));
  Blu().personaggio->ImpostaDirezione();
  EXPECT_EQ(static_cast<Vector2>(Blu().personaggio->direzione), Vector2(0, -1));
}

TEST_F(GuardieLadriTest, ComputerThiefTable) {
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  ASSERT_TRUE(AttendiMatch());
  PersonaggioGuardieLadri& cpu = Blu();
  ASSERT_TRUE(cpu.IsLadro());
  g->poolMonete->DisattivaTutti();
  g->poolBanconote->DisattivaTutti();
  // The guard's beam points up the yard: its right axis is +x.
  Rosso().personaggio->mesh->SetRotation(engine::Quaternion::identity());
  struct Caso {
    const char* nome;
    Vector2 ladro, guardia;
    bool illuminato, inOmbra;
    Vector2 moneta, banconota;  // (99, 99): none out
    PersonaggioGuardieLadri::Stato stato;
    Vector2 direzione;
  };
  const Vector2 nessuna{99, 99};
  const Caso casi[] = {
      {"the guard near: it flees", {2, 6.8f}, {0, 6.8f}, false, false, {2, 2}, nessuna,
       PersonaggioGuardieLadri::Stato::FugaDallaGuardia, {1, 0}},
      {"unlit: the nearest pickup", {2, 6.8f}, {0, -11}, false, false, {2, 9.8f}, {-5, 6.8f},
       PersonaggioGuardieLadri::Stato::RaccoltaMonete, {0, 1}},
      {"a banknote as near as a coin wins", {0, 6.8f}, {0, -11}, false, false, {3, 6.8f}, {-3, 6.8f},
       PersonaggioGuardieLadri::Stato::RaccoltaMonete, {-1, 0}},
      {"lit in a shadow: still collecting", {2, 6.8f}, {0, -11}, true, true, {2, 9.8f}, nessuna,
       PersonaggioGuardieLadri::Stato::RaccoltaMonete, {0, 1}},
      {"lit near the left wall: out of the beam to the right", {-6.5f, 6.8f}, {0, -11}, true, false, nessuna, nessuna,
       PersonaggioGuardieLadri::Stato::FugaDalFascio, {1, 0}},
      {"lit near the right wall: to the left", {6.5f, 6.8f}, {0, -11}, true, false, nessuna, nessuna,
       PersonaggioGuardieLadri::Stato::FugaDalFascio, {-1, 0}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    g->poolMonete->DisattivaTutti();
    g->poolBanconote->DisattivaTutti();
    if (caso.moneta != nessuna) g->poolMonete->Istanzia({caso.moneta.x, caso.moneta.y, 0});
    if (caso.banconota != nessuna) g->poolBanconote->Istanzia({caso.banconota.x, caso.banconota.y, 0});
    Metti(cpu, caso.ladro);
    Metti(Rosso(), caso.guardia);
    cpu.isColpitoDalFascio = caso.illuminato;
    cpu.isInOmbra = caso.inOmbra;
    cpu.timerDecisione = 1.5f;
    cpu.timerTentaDiPrendereMoneta = 0;
    cpu.PassoCPU(0.02f);
    EXPECT_EQ(cpu.stato, caso.stato);
    EXPECT_NEAR(cpu.direzioneFuga.x, caso.direzione.x, 1e-3);
    EXPECT_NEAR(cpu.direzioneFuga.y, caso.direzione.y, 1e-3);
  }
  // Between its once-a-second decisions the lit thief keeps its way.
  cpu.timerDecisione = 0;
  const Vector2 via = cpu.direzioneFuga;
  Metti(cpu, {6.5f, 6.8f});
  cpu.PassoCPU(0.02f);
  EXPECT_EQ(static_cast<Vector2>(cpu.direzioneFuga), via);
  // A side ray that hits nothing counts as 20.
  const engine::LayerMask maschera = cpu.raycastLayerMask;
  cpu.raycastLayerMask = engine::LayerMask(0);
  EXPECT_FLOAT_EQ(cpu.PortataRaggio({1, 0}), 20);
  cpu.raycastLayerMask = maschera;
  EXPECT_NEAR(cpu.PortataRaggio({1, 0}), 8 - 6.5f, 0.05f) << "to the right wall's face";
  // Trying too long for one pickup turns it, for a step, to a banknote elsewhere.
  g->poolMonete->DisattivaTutti();
  g->poolBanconote->DisattivaTutti();
  g->poolMonete->Istanzia({2, 7.5f, 0});
  engine::GameObject* altra = g->poolBanconote->Istanzia({-6, -6, 0});
  Metti(cpu, {2, 6.8f});
  Metti(Rosso(), {0, -11});
  cpu.isColpitoDalFascio = false;
  cpu.timerTentaDiPrendereMoneta = cpu.tempoMassimoPerRaccogliereMoneta + 0.1f;
  cpu.PassoCPU(0.02f);
  EXPECT_EQ(cpu.monetaPiuVicina.get(), altra);
}

TEST_F(GuardieLadriTest, TheComputerGuardsPushGrowsWithTheDifficulty) {
  struct Caso {
    Difficolta d;
    float forza;  // the middle of the difficulty's range: the scores never recompute it
  };
  float velocitaPrecedente = 0;
  for (const Caso& caso : {Caso{Difficolta::Easy, 0.25f}, Caso{Difficolta::Medium, 0.625f}, Caso{Difficolta::Hard, 0.875f}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ASSERT_NE(Avvia(true, caso.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiMatch());
    EXPECT_FLOAT_EQ(g->difficoltaCalcolata, caso.forza);
    // The computer takes the guard's role, in the middle of a chasing period.
    Rosso().ImpostaPersonaggio(Ruolo::Ladro);
    Blu().ImpostaPersonaggio(Ruolo::Guardia);
    Blu().insegui = true;
    Blu().sogliaTimerRandom = 100;
    h.RunFor(1.2);
    EXPECT_NEAR(Blu().direzioneFuga.magnitude(), caso.forza, 1e-3);
    EXPECT_LT(Blu().direzioneFuga.y, 0) << "toward red, down the yard";
    const float velocita = Corpo(Blu()).velocity().magnitude();
    const float attesa = std::min(Blu().velocitaMassimaGuardia, 1.5f * Blu().velocitaGuardia * caso.forza / (20 * 5));
    EXPECT_NEAR(velocita, attesa, 0.3f);
    EXPECT_GT(velocita, velocitaPrecedente + 0.3f);
    velocitaPrecedente = velocita;
    // Its wandering periods are not scaled: a direction inside the unit circle.
    Blu().insegui = false;
    Blu().timerPosizioneRandom = 0;
    Blu().sogliaTimerRandom = 0;
    h.RunFor(0.05);
    EXPECT_LE(Blu().direzioneFuga.magnitude(), 1.0f + 1e-4f);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(GuardieLadriTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d, 15), nullptr) << Registro();
    ASSERT_TRUE(AttendiMatch());  // the countdown's cover takes no finger
    const bool finito = RossoACasoFinche(h, 11 + static_cast<unsigned>(d), [&] { return g->vinto; }, 240);
    ASSERT_TRUE(finito) << "red " << g->punteggioRosso << " blue " << g->punteggioBlu << " match " << g->match;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<PersonaggioGuardieLadri>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<JoystickMobile>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerGuardieLadri>;

class GuardieLadriTemplateGuasto : public GuardieLadriTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(GuardieLadriTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<ControllerGuardieLadri>("50_GUARDIELADRI", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerGuardieLadri: ") + caso.messaggio, *k);
  EXPECT_TRUE(engine::FindObjectsOfType<PersonaggioGuardieLadri>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, GuardieLadriTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"ThiefSpeedCapZero", [](auto& k) { k.personaggioRosso->velocitaMassimaLadro = 0; },
                   "personaggioRosso.velocitaMassimaLadro must be above 0, found 0"},
        CasoGuasto{"GuardSpeedCapZero", [](auto& k) { k.personaggioBlu->velocitaMassimaGuardia = 0; },
                   "personaggioBlu.velocitaMassimaGuardia must be above 0, found 0"},
        CasoGuasto{"NoBlueCharacter", [](auto& k) { k.personaggioBlu = {}; }, "personaggioBlu is missing"},
        CasoGuasto{"MatchOfNoSeconds", [](auto& k) { k.durataPartita = 0; }, "durataPartita must be at least 1, found 0"},
        CasoGuasto{"PickupIntervalZero", [](auto& k) { k.sogliaSpawnMoneta = 0; },
                   "sogliaSpawnMoneta must be at least 1, found 0"},
        CasoGuasto{"NoSpawnPoints", [](auto& k) { k.postiSpawnMoneta.clear(); }, "postiSpawnMoneta is empty"},
        CasoGuasto{"NoCoinPool", [](auto& k) { k.poolMonete = {}; }, "poolMonete is missing"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(GuardieLadriTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiMatch());
  h.RunFor(0.7);  // the cover is open
  // Red, the guard, lights up the yard ahead; blue holds its stick, the coin is out.
  g->poolMonete->Istanzia({-3.5f, -7.5f, 0});
  Metti(Blu(), {3.2f, 1.8f});
  Premi(h, 1, kCentroBlu + Vector2(120, -60), {-0.7f, -0.7f});
  h.RunFor(0.25);
  const char* dove = std::getenv("GUARDIELADRI_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/guardieladri.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 720);
  auto at = [&](Vector2 w) { const Vector2 p = Pixel(w); return px.At(static_cast<int>(p.x), static_cast<int>(p.y)); };
  // The ring under red's character is red's colour, the lawn beside it dark green, the beam ahead
  // of red's torch a warm light brighter than the lawn, and blue's stick ring shows under the finger.
  const engine::Color32 anello = at(Pos(Rosso()) + Vector2(0, -0.86f));
  EXPECT_GT(anello.r, 180);
  EXPECT_LT(anello.g, 110);
  const engine::Color32 prato = at({-3, -12});
  EXPECT_LT(prato.r, 80);
  EXPECT_GT(prato.g, prato.r);
  // The paved path ahead of red is bluish grey, but warm inside the beam.
  const engine::Color32 luce = at(Pos(Rosso()) + Vector2(0.5f, 3.0f));
  EXPECT_GT(luce.r, prato.r + 40) << "the beam lights the path";
  EXPECT_GT(luce.r, luce.b);
  engine::RenderSystem::Shutdown();
  Lascia(h, 1);
}

}  // namespace
