// King of the yard played through its real template on the 720 x 1280 screen split in two: red's
// camera shows the lower half, blue's (turned 180 degrees) the upper half, each 12 units tall.
// Each player steers with the stick of their own half (a finger down anywhere in it shows the
// stick; 80 pixels is a full deflection). Red's finger is id 0, blue's id 1.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "Games/KingYard/ControllerKingYard.h"
#include "Games/KingYard/PersonaggioCPU.h"
#include "Games/KingYard/PowerUpYard.h"
#include "Games/KingYard/TelecameraFollow.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Interfaccia/Transizione.h"
#include "toolkit/Tocco/JoystickMobile.h"

using namespace shelltest;
using namespace sterzotest;
using namespace Quorvane::Vessaros::KingYard;
using Quorvane::Vessaros::GuardieLadri::Personaggio;
using engine::Vector2;
using engine::Vector3;

namespace {


class KingYardTest : public ShellTest {
 protected:
  ControllerKingYard* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("56_KINGYARD", cpu, d);
    if (!AttendiGioco()) return nullptr;
    k = c->scenaAttiva->GetComponent<ControllerKingYard>();
    return k;
  }
  bool AttendiPartita() { return h.RunUntil([&] { return k->canTap; }, 10); }
  GiocatoreKingYard& Rosso() const { return *k->giocatoreRosso; }
  GiocatoreKingYard& Blu() const { return *k->giocatoreBlu; }
  engine::Transform& Camera(const char* nome) const { return *c->scenaAttiva->transform().Find(nome); }
  engine::Collider2D& Area(const char* percorso) const {
    return *c->scenaAttiva->transform().Find(percorso)->gameObject().GetComponent<engine::Collider2D>();
  }
  // The mower is sent far away, so that a test decides who it meets.
  void TagliaerbaLontano() {
    PeltoTween::Cancella(&k->tagliaErba->gameObject());
    k->tagliaErba->SetPosition({40, 40, 0});
  }

  ControllerKingYard* k = nullptr;
};

TEST_F(KingYardTest, TwoSticksHeldAtOnceEachMoveOnlyTheirOwnCharacterAndEachCameraFollowsIt) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  EXPECT_TRUE(k->areaRicalcolata) << "the camera area is shrunk as the game is created";
  // During the countdown the runners do not move.
  h.FingerDown(0, kCentroRosso);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(0, 80));
  h.RunFor(0.5);
  EXPECT_FALSE(k->canTap);
  EXPECT_NEAR(Pos(Rosso()).y, -19, 0.01f) << "the stick waits for the countdown";
  Lascia(h, 0);
  ASSERT_TRUE(AttendiPartita());
  TagliaerbaLontano();
  const Vector2 rosso0 = Pos(Rosso()), blu0 = Pos(Blu());
  // Red steers up the yard, blue (from the far end) to its own right, the screen's left.
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(0, 80));
  h.FingerMove(1, kCentroBlu + Vector2(-80, 0));
  h.RunFor(0.8);
  EXPECT_GT(Pos(Rosso()).y - rosso0.y, 2.5f);
  EXPECT_NEAR(Pos(Rosso()).x, rosso0.x, 0.2f);
  EXPECT_LT(Pos(Blu()).x - blu0.x, -2.5f);
  EXPECT_NEAR(Pos(Blu()).y, blu0.y, 0.2f);
  Lascia(h, 0);
  Lascia(h, 1);
  // Each camera sits on its own character, inside the yard shrunk by a view's half-extents.
  struct Caso {
    const char* nome;
    Vector2 rosso, blu, camRossa, camBlu;
  };
  const float mx = 8.25f, my = 16;  // 15 - 6 x 1.125, 22 - 6
  for (const Caso& caso : {Caso{"both in the open", {-3, -5}, {4, 6}, {-3, -5}, {4, 6}},
                           Caso{"red in a corner, blue by the far fence", {14, -21}, {0, 21}, {mx, -my}, {0, my}},
                           Caso{"swapped ends", {-13.5f, 21.2f}, {2, -20}, {-mx, my}, {2, -my}}}) {
    SCOPED_TRACE(caso.nome);
    Metti(Rosso(), caso.rosso);
    Metti(Blu(), caso.blu);
    h.RunFor(0.3);
    const Vector3 r = Camera("TelecameraRossa").position(), b = Camera("TelecameraBlu").position();
    EXPECT_NEAR(r.x, caso.camRossa.x, 0.05f);
    EXPECT_NEAR(r.y, caso.camRossa.y, 0.05f);
    EXPECT_NEAR(b.x, caso.camBlu.x, 0.05f);
    EXPECT_NEAR(b.y, caso.camBlu.y, 0.05f);
    EXPECT_FLOAT_EQ(r.z, -5);
  }
}

TEST_F(KingYardTest, BetweenTwoPeopleWhoeverWearsTheCrownLongestWins) {
  struct Caso {
    Giocatore chi;
    Models::GameFinishedState fine;
  };
  for (const Caso& caso : {Caso{Giocatore::ROSSO, Models::GameFinishedState::RED_WIN},
                           Caso{Giocatore::BLU, Models::GameFinishedState::BLUE_WIN}}) {
    SCOPED_TRACE(caso.chi == Giocatore::ROSSO ? "red" : "blue");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    k->punteggioPerVincere = 4;
    ASSERT_TRUE(AttendiPartita());
    TagliaerbaLontano();
    // Straight up (or down) the middle path to the crown.
    const bool rosso = caso.chi == Giocatore::ROSSO;
    GiocatoreKingYard& g = rosso ? Rosso() : Blu();
    Premi(h, rosso ? 0 : 1, rosso ? kCentroRosso : kCentroBlu, {0, rosso ? 1.0f : -1.0f});
    ASSERT_TRUE(h.RunUntil([&] { return g.hasCorona.get(); }, 6)) << Pos(g).x << "," << Pos(g).y;
    Lascia(h, rosso ? 0 : 1);
    EXPECT_FALSE(k->corona->gameObject().activeSelf() && k->corona->gameObject().GetComponent<engine::Collider2D>()->enabled())
        << "the crown has left the yard";
    ASSERT_TRUE(h.RunUntil([&] { return k->vinto; }, 8));
    EXPECT_EQ(k->GetPunteggioGiocatore(caso.chi), 4);
    EXPECT_FALSE(Rosso().personaggio->canTap || Blu().personaggio->canTap) << "both runners stop at the winning point";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
}

TEST_F(KingYardTest, TheftTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  TagliaerbaLontano();
  k->corona->gameObject().SetActive(false);
  Rosso().PrendiCorona();
  // The two kept touching (put back together every step) for the whole table.
  auto insieme = [&] {
    Metti(Rosso(), {-2, -4});
    Metti(Blu(), {-2 + 1.2f, -4});
  };
  insieme();
  h.Step(2);
  ASSERT_TRUE(Blu().hasCorona) << "the thief takes the crown at a touch";
  EXPECT_FALSE(Rosso().hasCorona);
  EXPECT_TRUE(Rosso().isPrendendoDanno) << "the wearer is knocked back";
  EXPECT_NEAR(k->timerInvincibilita, k->tempoInvincibilita, 2.5 / 60);
  struct Caso {
    const char* nome;
    double attesa;  // seconds of contact after the theft
    bool ripresa;   // the crown has gone back
  };
  for (const Caso& caso : {Caso{"0.5 s later: no theft", 0.5, false}, Caso{"0.95 s later: still none", 0.45, false},
                           Caso{"past 1 s: the crown goes back", 0.15, true}}) {
    SCOPED_TRACE(caso.nome);
    h.RunUntil([&] {
      insieme();
      return false;
    }, caso.attesa);
    EXPECT_EQ(Rosso().hasCorona, caso.ripresa);
    EXPECT_EQ(Blu().hasCorona, !caso.ripresa);
  }
  // Red took it back while still stunned from the first theft; a later theft with red stunned
  // takes the crown all the same, and the knock-back is refused.
  ASSERT_TRUE(Rosso().isPrendendoDanno);
  EXPECT_FALSE(Rosso().PrendiDanno({1, 0, 0}));
  k->timerInvincibilita = 0;
  insieme();
  h.Step(2);
  EXPECT_TRUE(Blu().hasCorona);
  // No wearer, no theft.
  Blu().LasciaCorona();
  k->timerInvincibilita = 0;
  insieme();
  h.Step(2);
  EXPECT_FALSE(Rosso().hasCorona || Blu().hasCorona);
  EXPECT_FLOAT_EQ(k->timerInvincibilita, 0);
}

TEST_F(KingYardTest, CrownSecondsTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  TagliaerbaLontano();
  k->corona->gameObject().SetActive(false);
  struct Caso {
    const char* nome;
    float parteGiaPortata;  // timerCorona kept from an earlier wearing
    double secondi;         // worn now
    int punti;
  };
  const Caso casi[] = {
      {"a full second scores", 0, 1.05, 1},
      {"not quite a second: nothing yet", 0, 0.9, 0},
      {"0.6 s worn before and 0.45 now: a point", 0.6f, 0.45, 1},
      {"three seconds, three points", 0, 3.1, 3},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Rosso().timerCorona = caso.parteGiaPortata;
    const int prima = k->punteggioRosso;
    Rosso().PrendiCorona();
    h.RunFor(caso.secondi);
    Rosso().LasciaCorona();
    EXPECT_EQ(k->punteggioRosso - prima, caso.punti);
    EXPECT_EQ(k->punteggioBlu, 0);
  }
  // The part of a second stays while the crown is elsewhere.
  Rosso().timerCorona = 0;
  Rosso().PrendiCorona();
  h.RunFor(0.5);
  Rosso().LasciaCorona();
  const float parte = Rosso().timerCorona;
  h.RunFor(2);
  EXPECT_FLOAT_EQ(Rosso().timerCorona, parte);
  EXPECT_GT(parte, 0.45f);
}

TEST_F(KingYardTest, MudAndDrinkTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  k->timerEnergyDrink = -100;  // no drink of its own during the table
  ASSERT_TRUE(AttendiPartita());
  TagliaerbaLontano();
  GiocatoreKingYard& g = Rosso();
  engine::Collider2D& fango = Area("Fanghi/Fango0");
  engine::Collider2D& drink = *k->energyDrink->gameObject().GetComponent<engine::Collider2D>();
  enum Evento { Fango, Drink, EsceFango };
  struct Caso {
    const char* nome;
    std::vector<Evento> eventi;
    double poi;  // seconds after the events
    float moltiplicatore;
    bool fangoso, veloce;
  };
  const Caso casi[] = {
      {"mud slows", {Fango}, 0.1, 0.6f, true, false},
      {"leaving the mud does not end it early", {Fango, EsceFango}, 1.0, 0.6f, true, false},
      {"the slowdown ends after its time", {Fango}, 2.6, 1, false, false},
      {"a drink speeds up", {Drink}, 0.1, 1.4f, false, true},
      {"a drink ends the mud", {Fango, Drink}, 0.1, 1.4f, false, true},
      {"mud ends a speed-up", {Drink, Fango}, 0.1, 0.6f, true, false},
      {"the speed-up ends after its time", {Drink}, 4.1, 1, false, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    g.VelocizzatiFinito();
    g.Sfangati();
    for (Evento e : caso.eventi) {
      if (e == Drink) {
        k->isEnergyDrinkAttivo = true;
        g.OnTriggerEnter2D(drink);
      } else if (e == Fango) {
        g.OnTriggerEnter2D(fango);
      } else {
        g.OnTriggerExit2D(fango);
      }
    }
    h.RunFor(caso.poi);
    EXPECT_FLOAT_EQ(g.personaggio->modificatoreVelocita, caso.moltiplicatore);
    EXPECT_EQ(g.isRallentato, caso.fangoso);
    EXPECT_EQ(g.isVelocizzato, caso.veloce);
    EXPECT_EQ(g.ormeDx->isPlaying(), caso.fangoso) << "muddy footprints";
    EXPECT_EQ(g.particelleSudore->isPlaying(), caso.veloce);
  }
  // Taking a drink puts it away; the next comes tempoEnergyDrink seconds later.
  EXPECT_FALSE(k->isEnergyDrinkAttivo);
  k->timerEnergyDrink = 0;
  h.RunFor(k->tempoEnergyDrink - 0.2);
  EXPECT_FALSE(k->isEnergyDrinkAttivo);
  h.RunFor(0.3);
  EXPECT_TRUE(k->isEnergyDrinkAttivo);
  EXPECT_TRUE(k->energyDrink->gameObject().activeSelf());
}

TEST_F(KingYardTest, TheFirstDrinkComesTenSecondsAfterCreationAndTheMowerFlingsTowardItsCentre) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  const double creato = engine::Time::time();
  ASSERT_TRUE(h.RunUntil([&] { return k->isEnergyDrinkAttivo.get(); }, 12));
  EXPECT_NEAR(engine::Time::time() - creato, k->tempoEnergyDrink, 2.5 / 60) << "the countdown counts";
  bool suUnPosto = false;
  for (const auto& p : k->posizioniEnergyDrink) suUnPosto |= Vector3::Distance(p->position(), k->energyDrink->transform().position()) < 1e-3f;
  EXPECT_TRUE(suUnPosto);
  // The mower, stopped beside red: red is thrown toward it (not away) and stunned for 2 s.
  PeltoTween::Cancella(&k->tagliaErba->gameObject());
  Metti(Rosso(), {-6, -10});
  k->tagliaErba->SetPosition({-6 + 1.2f, -10, 0});
  ASSERT_TRUE(h.RunUntil([&] { return Rosso().isPrendendoDanno.get(); }, 0.5));
  h.Step(2);
  EXPECT_GT(Corpo(Rosso()).velocity().x, 1) << "toward the mower's centre";
  EXPECT_TRUE(Rosso().particelleStelline->isPlaying());
  EXPECT_FALSE(Rosso().personaggio->canTap);
  k->tagliaErba->SetPosition({40, 40, 0});
  h.RunFor(2.05);
  EXPECT_FALSE(Rosso().isPrendendoDanno);
  EXPECT_TRUE(Rosso().personaggio->canTap);
  EXPECT_FLOAT_EQ(Rosso().personaggio->velocitaMassima, 7);
}

TEST_F(KingYardTest, PathFindingTable) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  TagliaerbaLontano();
  PersonaggioCPU& cpu = *Blu().scriptCPU;
  // A wall of boxes across the way to a target straight down from blue.
  engine::GameObject* muro = engine::GameObject::Create("Muro");
  muro->transform().SetParent(&c->scenaAttiva->transform());
  muro->layer = 8;
  muro->transform().SetPosition({-4, 12, 0});
  auto& box = muro->AddComponent<engine::BoxCollider2D>();
  box.size = {6, 1};
  cpu.percentualeAccuratezza = 1;
  cpu.stato = PersonaggioCPU::Stato::Chase;
  struct Caso {
    const char* nome;
    Vector2 qui, meta, precedente;
    Vector2 attesa;  // (9, 9): any direction that is not blocked
  };
  const Caso casi[] = {
      {"a clear way: straight at the target", {2, 14}, {2, 4}, {0, -1}, {0, -1}},
      {"the wall ahead: the first free turn counter-clockwise from the last way", {-4, 14}, {-4, 4}, {0, -1}, {9, 9}},
      {"before any direction: from the way wanted", {-4, 14}, {-4, 4}, {0, 0}, {9, 9}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Metti(Blu(), caso.qui);
    cpu.targetChase = {};
    cpu.posizioneChase = caso.meta;
    cpu.direzioneAttuale = caso.precedente;
    cpu.timerFrequenzaAggiornamento = 1;
    const Vector2 v = cpu.Aggiorna();
    EXPECT_NEAR(v.magnitude(), 1, 1e-4);
    if (caso.attesa.x != 9) {
      EXPECT_NEAR(v.x, caso.attesa.x, 1e-4);
      EXPECT_NEAR(v.y, caso.attesa.y, 1e-4);
    } else {
      EXPECT_FALSE(engine::Physics2D::CircleCast(caso.qui, cpu.raggioCircleCast, v, cpu.lunghezzaRaycastPrevisione,
                                                cpu.layerMask))
          << "the way chosen is free";
      EXPECT_GT(Vector2::Dot(v, (caso.meta - caso.qui).normalized()), -0.5f);
    }
  }
  // Between recomputations the last direction comes back unchanged.
  const Vector2 ultima = cpu.direzioneAttuale;
  cpu.timerFrequenzaAggiornamento = 0;
  EXPECT_EQ(cpu.Aggiorna(), ultima);
  // Walled in on every side: 1 look-ahead and 16 + 16 candidates, the last one kept.
  engine::GameObject* gabbia = engine::GameObject::Create("Gabbia");
  gabbia->transform().SetParent(&c->scenaAttiva->transform());
  gabbia->layer = 8;
  gabbia->transform().SetPosition({6, 14, 0});
  gabbia->AddComponent<engine::CircleCollider2D>().radius = 1.5f;
  Metti(Blu(), {6, 14});
  cpu.posizioneChase = Vector2(6, 4);
  cpu.direzioneAttuale = Vector2(0, 1);
  cpu.timerFrequenzaAggiornamento = 1;
  const long long prima = cpu.circleCastFatti;
  cpu.Aggiorna();
  EXPECT_EQ(cpu.circleCastFatti - prima, 33);
  // Fleeing runs straight away from the one it fears.
  engine::Destroy(gabbia);
  h.Step();
  Metti(Blu(), {2, 10});
  cpu.stato = PersonaggioCPU::Stato::Runaway;
  cpu.percentualeAccuratezza = 1;
  cpu.targetRunaway = {};
  cpu.posizioneRunaway = Vector2(2, 4);
  cpu.timerFrequenzaAggiornamento = 1;
  const Vector2 via = cpu.Aggiorna();
  EXPECT_NEAR(via.x, 0, 1e-4);
  EXPECT_NEAR(via.y, 1, 1e-4);
}

TEST_F(KingYardTest, TheComputersAimAndPushFollowItsStrength) {
  struct Caso {
    Difficolta d;
    float forza;
  };
  float precedente = 0;
  for (const Caso& caso : {Caso{Difficolta::Easy, 0.25f}, Caso{Difficolta::Medium, 0.625f}, Caso{Difficolta::Hard, 0.875f}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ASSERT_NE(Avvia(true, caso.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiPartita());
    TagliaerbaLontano();
    EXPECT_FLOAT_EQ(k->difficoltaCalcolata, caso.forza);
    // Red far across the open middle of the yard; the computer chases it.
    Metti(Rosso(), {-6, -6});
    Metti(Blu(), {6, 6});
    PersonaggioCPU& cpu = *Blu().scriptCPU;
    float erroreMassimo = 0;
    for (int i = 0; i < 12; ++i) {
      h.RunFor(0.12);
      const Vector2 voluta = (Pos(Rosso()) - Pos(Blu())).normalized();
      erroreMassimo = std::max(erroreMassimo, Vector2::Angle(voluta, cpu.direzioneAttuale));
      Metti(Blu(), {6, 6});
    }
    EXPECT_FLOAT_EQ(cpu.percentualeAccuratezza, caso.forza);
    EXPECT_LE(erroreMassimo, (1 - caso.forza) * 120 + 12) << "the heading errs by up to (1 - d) x 120 degrees";
    // The push: d of a human's full deflection, so the computer runs faster the stronger it is.
    EXPECT_NEAR(Blu().personaggio->direzione.magnitude(), caso.forza, 1e-3);
    h.RunFor(1.2);
    const float velocita = Corpo(Blu()).velocity().magnitude();
    EXPECT_GT(velocita, precedente + 0.3f);
    precedente = velocita;
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // At full strength the aim has no error.
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  TagliaerbaLontano();
  k->ImpostaDifficolta(1);
  Metti(Rosso(), {-6, -6});
  Metti(Blu(), {6, 6});
  h.RunFor(0.3);
  const Vector2 voluta = (Pos(Rosso()) - Pos(Blu())).normalized();
  EXPECT_LT(Vector2::Angle(voluta, Blu().scriptCPU->direzioneAttuale), 2.0f);
}

TEST_F(KingYardTest, TheComputerRunsAwayWithTheCrownAndGoesForANearDrink) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  TagliaerbaLontano();
  PersonaggioCPU& cpu = *Blu().scriptCPU;
  EXPECT_TRUE(cpu.IsInseguendo());
  EXPECT_FALSE(c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().activeSelf());
  Blu().PrendiCorona();
  EXPECT_TRUE(cpu.IsFuggendo());
  Blu().LasciaCorona();
  EXPECT_TRUE(cpu.IsInseguendo());
  // A drink nearer than 10 is its target; farther, red is.
  Metti(Rosso(), {-6, -6});
  Metti(Blu(), {6, 6});
  k->energyDrink->transform().SetPosition({6, 12, 0});
  k->isEnergyDrinkAttivo = true;
  h.Step(2);
  EXPECT_EQ(cpu.targetChase.get(), &k->energyDrink->transform());
  k->energyDrink->transform().SetPosition({-12, 17, 0});
  h.Step(2);
  EXPECT_EQ(cpu.targetChase.get(), &Rosso().transform());
}

TEST_F(KingYardTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    k->punteggioPerVincere = 6;
    ASSERT_TRUE(AttendiPartita());
    // Red goes up the middle for the crown (the computer chases red, never the crown itself),
    // then turns its stick to a random way every 0.3 s.
    Premi(h, 0, kCentroRosso, {0, 1});
    h.RunFor(2.8);
    Lascia(h, 0);
    const bool finito = RossoACasoFinche(h, 5 + static_cast<unsigned>(d), [&] { return k->vinto; }, 300);
    ASSERT_TRUE(finito) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(engine::FindObjectsOfType<GiocatoreKingYard>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<TelecameraFollow>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerKingYard>;

class KingYardTemplateGuasto : public KingYardTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(KingYardTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* g = AvviaGuasto<ControllerKingYard>("56_KINGYARD", caso.guasta);
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->areaRicalcolata) << "a refused game leaves its camera area alone";
  VerificaRifiuto(std::string("ControllerKingYard: ") + caso.messaggio, *g);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, KingYardTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoDirectionsToTry", [](auto& k) { k.giocatoreBlu->scriptCPU->risoluzioneDirezioniRaycast = 0; },
                   "giocatoreBlu.scriptCPU.risoluzioneDirezioniRaycast must be at least 1, found 0"},
        CasoGuasto{"NoDrinkSpot", [](auto& k) { k.posizioniEnergyDrink.clear(); }, "posizioniEnergyDrink is empty"},
        CasoGuasto{"SpeedCapZero", [](auto& k) { k.giocatoreRosso->personaggio->velocitaMassima = 0; },
                   "giocatoreRosso.personaggio.velocitaMassima must be above 0, found 0"},
        CasoGuasto{"MowerLegOfNoTime", [](auto& k) { k.velocitaMovimentoTagliaerba = 0; },
                   "velocitaMovimentoTagliaerba must be above 0, found 0"},
        CasoGuasto{"NoBlueCharacter", [](auto& k) { k.giocatoreBlu = {}; }, "giocatoreBlu is missing"},
        CasoGuasto{"CameraAreaWithoutCorners", [](auto& k) { k.areaClampGiardino.verticeTransformDue = {}; },
                   "areaClampGiardino needs both corner objects"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(KingYardTest, MidGamePictureEachHalfShowsItsOwnCharacter) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  TagliaerbaLontano();
  // Red wears the crown in the open, blue comes for it with its stick held; the mower nearby.
  k->corona->gameObject().SetActive(false);
  Metti(Rosso(), {-2, -4});
  Metti(Blu(), {1.5f, 1});
  Rosso().PrendiCorona();
  k->tagliaErba->SetPosition({4.5f, -7, 0});
  Premi(h, 1, kCentroBlu + Vector2(150, 100), {0.6f, 0.8f});
  h.RunFor(0.6);
  Metti(Rosso(), {-2, -4});
  Metti(Blu(), {1.5f, 1});
  h.RunFor(0.35);
  const char* dove = std::getenv("KINGYARD_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/kingyard.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.height, 1280);
  // 53.3 pixels a unit in each half; each camera on its own character.
  const float u = 640.0f / 12;
  const engine::Color32 anelloRosso = px.At(360, static_cast<int>(320 - 0.86f * u));
  EXPECT_GT(anelloRosso.r, 180);
  EXPECT_LT(anelloRosso.b, 110);
  const engine::Color32 anelloBlu = px.At(360, static_cast<int>(960 + 0.86f * u));  // blue's camera is turned
  EXPECT_GT(anelloBlu.b, 180);
  EXPECT_LT(anelloBlu.r, 110);
  const engine::Color32 prato = px.At(40, 420);
  EXPECT_GT(prato.g, prato.r + 40) << "the lawn";
  const engine::Color32 divisore = px.At(200, 640);
  EXPECT_GT(divisore.r, 200) << "the divider between the halves";
  engine::RenderSystem::Shutdown();
  Lascia(h, 1);
}

}  // namespace
