// Basketball played through its real template by scripted fingers on the 720 x 1280 screen, through
// the game's camera looking straight down on the court: red's finger is id 0, blue's id 1. A throw
// presses the ball where it lies, drags it on the carry plane and lets go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "Games/Basket/CPU_Basket.h"
#include "Games/Basket/CambiaTrailWidth.h"
#include "Games/Basket/Canestro.h"
#include "Games/Basket/ControllerBasket.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/Draggable.h"
#include "toolkit/Tocco/Touchable.h"

using namespace shelltest;
using Quorvane::Vessaros::Basket::Canestro;
using Quorvane::Vessaros::Basket::ControllerBasket;
using Quorvane::Vessaros::Basket::CPU_Basket;
using engine::Vector2;
using engine::Vector3;
using Possesso = ControllerBasket::PossessoPalla;
using Lancio = ControllerBasket::LancioPalla;

namespace {

constexpr float kZCanestro = 11.5f;  // the hoops' distance from the centre line

class BasketTest : public ShellTest {
 protected:
  ControllerBasket* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("14_BASKET", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    k = g ? g->GetComponent<ControllerBasket>() : nullptr;
    return k;
  }
  Vector2 Pixel(Vector3 w) const {
    const Vector3 s = TelecameraGioco()->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  Vector3 Palla() const { return k->pallaTrans->position(); }
  engine::Rigidbody& Corpo() const { return *k->pallaRigid; }
  Draggable& Presa() const { return *k->draggablePalla; }
  Canestro& CanestroDi(Giocatore g) const {
    return *c->scenaAttiva->transform().Find(g == Giocatore::ROSSO ? "Rossa/Canestro" : "Blu/Canestro")->gameObject().GetComponent<Canestro>();
  }
  bool AttendiInizio() { return h.RunUntil([&] { return k->canTap; }, 5); }
  // Until the ball lies nearly still on the floor, free of the hoops (false after `secondi`).
  bool AttendiPallaFerma(double secondi = 8) {
    return h.RunUntil([&] {
      return k->vinto || (!Corpo().isKinematic && Palla().y < 1.4f && Corpo().velocity().magnitude() < 1.0f);
    }, secondi);
  }
  // Puts the ball at rest on the floor at (x, z), as it lies after a throw: nobody's, or `chi`'s.
  void Metti(float x, float z, Possesso chi = Possesso::Nessuno) {
    const Vector3 p(x, 1.2f, z);
    PeltoTween::Cancella(&k->pallaTrans->gameObject());
    k->AttivaPalla();
    k->pallaTrans->SetPosition(p);
    Corpo().SetPosition(p);
    Corpo().SetVelocity(Vector3::zero());
    k->SetPossessoPalla(chi);
    h.Step(2);
  }
  // Finger `id` presses the ball where it lies and drags it `lunghezza` units towards `verso` (a
  // point of the floor) over `passi` frames, then lets go, or keeps holding with `tieni`.
  void Lancia(int id, Vector3 verso, float lunghezza = 3.5f, int passi = 8, bool tieni = false) {
    const Vector3 da = Palla();
    Vector3 dir = verso - da;
    dir.y = 0;
    dir = dir.normalized();
    h.FingerDown(id, Pixel(da));
    h.Step();
    for (int i = 1; i <= passi; ++i) {
      const Vector3 p = da + dir * (lunghezza * static_cast<float>(i) / static_cast<float>(passi));
      h.FingerMove(id, Pixel({p.x, 5, p.z}));
      h.Step();
    }
    if (tieni) return;
    h.FingerUp(id);
    h.Step();
  }
  Vector3 Anello(Giocatore difensore) const { return {0, 1.5f, difensore == Giocatore::ROSSO ? -kZCanestro : kZCanestro}; }

  ControllerBasket* k = nullptr;
};

// Two people: the winner throws from wherever the ball lies in its half at the other hoop; the
// loser only passes a ball that lies in its own half over the centre line.
TEST_F(BasketTest, RedAndBlueEachWinBetweenTwoPeople) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red wins" : "blue wins");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    EXPECT_FALSE(k->computer->gameObject().activeSelf()) << "no computer between two people";
    ASSERT_TRUE(AttendiInizio());
    const float verso = vincitore == Giocatore::ROSSO ? 1.0f : -1.0f;  // the winner's side is -verso
    for (int tiri = 0; tiri < 40 && !k->vinto; ++tiri) {
      ASSERT_TRUE(AttendiPallaFerma()) << Registro();
      if (k->vinto) break;
      const bool nellaMetaDelVincitore = Palla().z * verso < 0;
      if (nellaMetaDelVincitore) Lancia(vincitore == Giocatore::ROSSO ? 0 : 1, Anello(MetodiStaticiCorbettoGames::Inverso(vincitore)));
      else Lancia(vincitore == Giocatore::ROSSO ? 1 : 0, {Palla().x, 0, -verso * 4}, 2, 25);  // a gentle pass
      h.RunFor(0.8);
    }
    ASSERT_TRUE(k->vinto) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

// Who takes the ball: the half it lies in decides, whoever's finger presses it.
struct CasoPresa {
  const char* nome;
  float z;
  int dito;  // 0 red's finger, 1 blue's
  Possesso atteso;
};

class BasketPresa : public BasketTest, public ::testing::WithParamInterface<CasoPresa> {};

TEST_P(BasketPresa, TheHalfTheBallLiesInDecidesWhoHoldsIt) {
  const CasoPresa& caso = GetParam();
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Metti(2, caso.z);
  h.FingerDown(caso.dito, Pixel(Palla()));
  h.Step();
  EXPECT_EQ(Presa().numeroVincoli(), 1);
  EXPECT_TRUE(k->pallaInMano);
  EXPECT_EQ(k->possessoPalla, caso.atteso);
  EXPECT_TRUE(k->aureaPalla->gameObject().activeSelf()) << "the aura shows who holds it";
  const engine::Color atteso = caso.atteso == Possesso::Blu ? k->coloreBlu : k->coloreRosso;
  EXPECT_EQ(k->aureaPalla->material()->GetColor("_Color"), atteso);
  EXPECT_EQ(k->trailPalla->startWidth, 3.0f);
  // Held, the ball leaves the floor for its holder's carry plane.
  h.RunFor(0.4);
  EXPECT_GT(Palla().y, 3.0f);
  EXPECT_EQ(k->triggerBlu->activeSelf(), caso.atteso == Possesso::Blu);
  EXPECT_EQ(k->triggerRosso->activeSelf(), caso.atteso == Possesso::Rosso);
  h.FingerUp(caso.dito);
  h.Step();
  EXPECT_FALSE(k->pallaInMano);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, BasketPresa,
    ::testing::Values(CasoPresa{"RedTakesInTheSouth", -4, 0, Possesso::Rosso},
                      CasoPresa{"RedsFingerInTheNorthTakesForBlue", 4, 0, Possesso::Blu},
                      CasoPresa{"BlueTakesInTheNorth", 4, 1, Possesso::Blu},
                      CasoPresa{"BluesFingerInTheSouthTakesForRed", -4, 1, Possesso::Rosso}),
    [](const ::testing::TestParamInfo<CasoPresa>& i) { return std::string(i.param.nome); });

TEST_F(BasketTest, BothPlayersFingersOnTheBallInOneFrameMakeOneHold) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Metti(-1, 3);
  int inizi = 0;
  Presa().eventoOnBeginDrag.AddListener([&](Tocco*) { ++inizi; });
  h.FingerDown(0, Pixel(Palla() + Vector3(-0.4f, 0, 0)));
  h.FingerDown(1, Pixel(Palla() + Vector3(0.4f, 0, 0)));
  h.Step();
  EXPECT_EQ(Presa().numeroVincoli(), 1) << "one hold on the ball";
  EXPECT_EQ(inizi, 1);
  EXPECT_EQ(k->possessoPalla, Possesso::Blu) << "the north half's";
  ASSERT_EQ(k->touchablePalla->numeroTocchi(), 2) << "both fingers are on the ball";
  // The finger that did not get the hold moves on and lifts: the ball stays held by the other.
  const int chiTiene = Presa().listaVincoli[0]->tocco->fingerId == k->touchablePalla->listaTocchi[0]->fingerId ? 0 : 1;
  h.FingerMove(1 - chiTiene, Pixel({-6, 5, 6}));
  h.Step();
  h.FingerUp(1 - chiTiene);
  h.Step();
  EXPECT_EQ(Presa().numeroVincoli(), 1);
  EXPECT_TRUE(k->pallaInMano);
  h.FingerUp(chiTiene);
  h.Step();
  EXPECT_EQ(Presa().numeroVincoli(), 0);
  EXPECT_FALSE(k->pallaInMano);
}

// A throw across the centre line cannot be caught in the air; landing in the other half frees it,
// landing back in the thrower's half leaves it the thrower's.
struct CasoLancio {
  const char* nome;
  int dito;
  float z;          // where the thrower takes it
  float lunghezza;  // of the flick towards the other hoop
  int passi;
  bool attraversa;  // it lands in the other half
};

class BasketLancio : public BasketTest, public ::testing::WithParamInterface<CasoLancio> {};

TEST_P(BasketLancio, ThrowsAcrossTheLineAreFreeOnlyOnceTheyLand) {
  const CasoLancio& caso = GetParam();
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  const bool rosso = caso.dito == 0;
  const float verso = rosso ? 1.0f : -1.0f;
  Metti(4, caso.z);
  const Vector3 mira(6, 0, verso * 20);  // wide of the hoop, so that nothing scores
  Lancia(caso.dito, mira, caso.lunghezza, caso.passi);
  const Possesso lanciatore = rosso ? Possesso::Rosso : Possesso::Blu;
  EXPECT_EQ(k->possessoPalla, lanciatore);
  if (caso.attraversa) {
    ASSERT_TRUE(h.RunUntil([&] { return Palla().z * verso > 0.5f; }, 2));
    h.Step();
    EXPECT_EQ(k->lancioPalla, rosso ? Lancio::PallaLanciataDalRosso : Lancio::PallaLanciataDalBlu);
    EXPECT_EQ(Presa().vincoliMassimiSuOggetto, 0);
    // The other player's finger on the ball in the air takes nothing.
    h.FingerDown(1 - caso.dito, Pixel(Palla()));
    h.Step();
    EXPECT_EQ(Presa().numeroVincoli(), 0) << "no catch in the air";
    h.FingerUp(1 - caso.dito);
    ASSERT_TRUE(h.RunUntil([&] { return k->possessoPalla == Possesso::Nessuno; }, 3)) << "landed: " << Palla().z;
    EXPECT_GT(Palla().z * verso, 0) << "it landed in the other half";
    EXPECT_EQ(k->lancioPalla, Lancio::NonLanciata);
    h.Step();
    EXPECT_EQ(Presa().vincoliMassimiSuOggetto, 1) << "anyone may take it";
    EXPECT_EQ(k->punteggioRosso + k->punteggioBlu, 0);
  } else {
    ASSERT_TRUE(AttendiPallaFerma());
    EXPECT_LT(Palla().z * verso, 0) << "it stayed in the thrower's half";
    EXPECT_EQ(k->possessoPalla, lanciatore) << "still the thrower's";
    EXPECT_EQ(Presa().vincoliMassimiSuOggetto, 1);
    h.FingerDown(caso.dito, Pixel(Palla()));
    h.Step();
    EXPECT_EQ(Presa().numeroVincoli(), 1) << "taken again at once";
    h.FingerUp(caso.dito);
    h.Step();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, BasketLancio,
    ::testing::Values(CasoLancio{"RedAcross", 0, -5, 3.5f, 8, true},
                      CasoLancio{"BlueAcross", 1, 5, 3.5f, 8, true},
                      CasoLancio{"RedShortStaysRed", 0, -12, 0.8f, 40, false},
                      CasoLancio{"BlueShortStaysBlue", 1, 12, 0.8f, 40, false}),
    [](const ::testing::TestParamInfo<CasoLancio>& i) { return std::string(i.param.nome); });

TEST_F(BasketTest, ABasketScoresOnceSinksTheBallAndTheNextDropsWhereItWasConceded) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  auto* larghezza = k->trailPalla->gameObject().GetComponent<Quorvane::Vessaros::Basket::CambiaTrailWidth>();
  ASSERT_NE(larghezza, nullptr);
  struct Caso {
    int dito;
    float z;
    Giocatore difensore;
  };
  int punti = 0;
  for (const Caso& caso : {Caso{0, -5, Giocatore::BLU}, Caso{1, 5, Giocatore::ROSSO}}) {
    ASSERT_TRUE(AttendiPallaFerma());
    Metti(0, caso.z);
    const Giocatore attaccante = MetodiStaticiCorbettoGames::Inverso(caso.difensore);
    Lancia(caso.dito, Anello(caso.difensore));
    ASSERT_TRUE(h.RunUntil([&] { return Corpo().isKinematic; }, 2)) << "into the hoop: " << Palla().z;
    ++punti;
    EXPECT_EQ(k->GetPunteggioGiocatore(attaccante), 1);
    EXPECT_EQ(k->punteggioRosso + k->punteggioBlu, punti);
    EXPECT_FLOAT_EQ(k->trailPalla->startWidth, larghezza->larghezzaIniziale() + 2) << "the trail flares";
    // A second entry into the same hoop within the second scores nothing.
    Canestro& canestro = CanestroDi(caso.difensore);
    EXPECT_GT(canestro.timerPallaInRete(), 0.9f);
    h.RunFor(0.5);
    canestro.PallaInRete();
    EXPECT_EQ(k->punteggioRosso + k->punteggioBlu, punti) << "two triggers within 1 s score once";
    EXPECT_LT(Palla().y, 1.5f) << "sunk through the ring";
    EXPECT_NEAR(k->pallaTrans->localScale().x, 0, 1e-3);
    EXPECT_EQ(k->aChiDevoDareLaPalla, caso.difensore == Giocatore::ROSSO ? Possesso::Rosso : Possesso::Blu);
    // One second after the sinking the next ball drops into the half that conceded.
    ASSERT_TRUE(h.RunUntil([&] { return !Corpo().isKinematic; }, 2));
    EXPECT_NEAR(Palla().z, caso.difensore == Giocatore::ROSSO ? -5 : 5, 1e-3);
    EXPECT_GT(Palla().y, 9);
    EXPECT_EQ(k->possessoPalla, Possesso::Nessuno);
    EXPECT_NEAR(k->pallaTrans->localScale().x, 1, 1e-4);
  }
}

TEST_F(BasketTest, TheFirstBallDropsIntoARandomHalfAndTheWinningBasketEndsAtOnce) {
  int nord = 0, sud = 0;
  for (uint32_t seme = 1; seme <= 8; ++seme) {
    engine::Random::InitState(seme);
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    (Palla().z > 0 ? nord : sud) += 1;
    EXPECT_NEAR(std::abs(Palla().z), 5, 1e-3);
    if (seme < 8) {
      c->ChiudiScena();
      ASSERT_TRUE(AttendiMenu()) << Registro();
    }
  }
  EXPECT_GT(nord, 0);
  EXPECT_GT(sud, 0);
  // At one short of the target a basket wins with no wait.
  k->punteggioRosso = k->punteggioPerVincere - 1;
  ASSERT_TRUE(AttendiPallaFerma());
  CanestroDi(Giocatore::BLU).PallaInRete();
  EXPECT_FALSE(k->vinto);
  h.RunFor(k->velocitaPallaInRete + 0.05);
  EXPECT_TRUE(k->vinto) << "decided when the ball has sunk";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

TEST_F(BasketTest, AgainstTheComputerRedCannotTouchTheNorthBallAndTheComputerTakesAndThrowsIt) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(k->computer->gameObject().activeSelf());
  ASSERT_TRUE(AttendiInizio());
  ASSERT_TRUE(AttendiPallaFerma());
  Metti(3, 4);
  h.FingerDown(0, Pixel(Palla()));
  h.Step();
  EXPECT_TRUE(k->touchablePalla->permettiSoloTocchiVirtuali);
  EXPECT_EQ(Presa().numeroVincoli(), 0) << "a finger cannot take the ball in the north half";
  h.FingerUp(0);
  ASSERT_TRUE(h.RunUntil([&] { return k->computer->pallaPresa(); }, 3));
  EXPECT_EQ(k->possessoPalla, Possesso::Blu);
  EXPECT_EQ(Presa().numeroVincoli(), 1) << "its virtual finger holds the ball";
  ASSERT_TRUE(h.RunUntil([&] { return !k->computer->pallaPresa(); }, 2));
  EXPECT_FALSE(k->pallaInMano);
  EXPECT_LT(Corpo().velocity().z, -15) << "thrown at the red hoop";
  ASSERT_TRUE(h.RunUntil([&] { return Palla().z < 0; }, 2));
  EXPECT_FALSE(k->touchablePalla->permettiSoloTocchiVirtuali) << "red's fingers work again in the south";
}

// What the computer does follows its setting: its grabbing delay (drawn from the setting's range
// and measured from a ball put down in the north half to its grab) and its aim (the sideways miss
// of its throws at the red hoop, at the strength each setting starts with).
TEST_F(BasketTest, TheComputersGrabDelayAndAimFollowItsDifficulty) {
  struct Riga {
    Difficolta d;
    engine::Vector2 ritardo;  // the template's range
    float forza;              // the middle of the setting's strength range
  };
  const Riga righe[] = {{Difficolta::Easy, {1.3f, 1.9f}, 0.25f},
                        {Difficolta::Medium, {0.8f, 1.2f}, 0.625f},
                        {Difficolta::Hard, {0.45f, 0.7f}, 0.875f}};
  float ritardoPrima = 1e9f, scartoPrima = 1e9f;
  for (const Riga& r : righe) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(21);
    ASSERT_NE(Avvia(true, r.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    EXPECT_NEAR(k->difficoltaCalcolata, r.forza, 1e-4);
    const float ritardo = k->computer->velocitaConCuiPrendePalla();
    EXPECT_GE(ritardo, r.ritardo.x);
    EXPECT_LE(ritardo, r.ritardo.y);
    float scarto = 0;
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(h.RunUntil([&] { return !Corpo().isKinematic && !k->computer->pallaPresa(); }, 4));
      Metti(0, -6);  // out of its reach first, so that its timer starts from nothing
      Metti(0, 6);
      const double t0 = engine::Time::time();
      ASSERT_TRUE(h.RunUntil([&] { return k->computer->pallaPresa(); }, 3));
      EXPECT_NEAR(engine::Time::time() - t0, ritardo, 2.5 / 60) << "it grabs after its delay";
      ASSERT_TRUE(h.RunUntil([&] { return !k->computer->pallaPresa(); }, 2));
      // Where the throw crosses the hoop's line, sideways of the hoop.
      const Vector3 p = Palla(), v = Corpo().velocity();
      ASSERT_LT(v.z, 0);
      const float x = p.x + v.x * (-kZCanestro - p.z) / v.z;
      scarto = std::max(scarto, std::abs(x));
      EXPECT_LE(std::abs(x), 6 * (1 - r.forza) + 0.3f);
      k->punteggioBlu = 0;
      h.RunFor(1);
    }
    EXPECT_LT(ritardo, ritardoPrima) << "a higher difficulty grabs sooner";
    EXPECT_LT(scarto, scartoPrima) << "and aims closer";
    ritardoPrima = ritardo;
    scartoPrima = scarto;
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(BasketTest, AtFullStrengthTheComputerAimsAtTheHoopsCentreAtItsTopSpeed) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  k->ImpostaDifficolta(1);
  ASSERT_TRUE(AttendiPallaFerma());
  Metti(-2, 5);
  ASSERT_TRUE(h.RunUntil([&] { return k->computer->pallaPresa(); }, 3));
  ASSERT_TRUE(h.RunUntil([&] { return !k->computer->pallaPresa(); }, 2));
  const Vector3 da = k->computer->transform().position();
  // Across the floor (the vertical part has felt gravity since): the aim's horizontal share of 27.
  const Vector3 verso = (Anello(Giocatore::ROSSO) - da).normalized();
  const Vector2 v(Corpo().velocity().x, Corpo().velocity().z), attesa(verso.x * CPU_Basket::kVelocitaLancio, verso.z * CPU_Basket::kVelocitaLancio);
  EXPECT_NEAR(v.magnitude(), attesa.magnitude(), 0.3f);
  EXPECT_GT(Vector2::Dot(v.normalized(), attesa.normalized()), 0.9999f) << "straight at the centre";
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioBlu == 1; }, 2)) << "and in: " << Palla().x << "," << Palla().z;
}

// A random red (presses anywhere in its half, one in three where a new ball rests, drags towards
// the north and lets go) against each difficulty.
TEST_F(BasketTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(5 + static_cast<uint32_t>(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    std::mt19937 g(11 + static_cast<unsigned>(d));
    std::uniform_real_distribution<float> ux(-8, 8), uz(-14, -0.5f), ua(-1, 1), ul(2, 6), u(0, 1);
    for (int n = 0; n < 1600 && !k->vinto; ++n) {
      Vector3 p(ux(g), 1.2f, uz(g));
      if (u(g) < 1.0f / 3) p = {0, 1.2f, -5};
      const float a = ua(g), l = ul(g);
      const int passi = 6 + static_cast<int>(u(g) * 9);
      h.FingerDown(0, Pixel(p));
      h.Step();
      for (int i = 1; i <= passi; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(passi);
        h.FingerMove(0, Pixel({p.x + std::sin(a) * l * f, 1.2f, p.z + std::cos(a) * l * f}));
        h.Step();
      }
      h.FingerUp(0);
      h.Step();
      h.RunFor(0.1);
    }
    ASSERT_TRUE(k->vinto) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<ControllerBasket>(true).empty()) << "nothing outlives the game";
    EXPECT_TRUE(engine::FindObjectsOfType<CPU_Basket>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  h.RunFor(1);
  EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, tweenPrima);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<ControllerBasket>;

class BasketTemplateGuasto : public BasketTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(BasketTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerBasket* g = AvviaGuasto<ControllerBasket>("14_BASKET", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerBasket: ") + caso.messaggio, *g);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, BasketTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"ShadowHeightAtTheLimit", [](ControllerBasket& g) { g.altezzaMassimaPalla = 1.5f; },
                   "altezzaMassimaPalla must be above 1.5, found 1.500000"},
        CasoGuasto{"ShadowHeightBelowIt", [](ControllerBasket& g) { g.altezzaMassimaPalla = 0; },
                   "altezzaMassimaPalla must be above 1.5, found 0.000000"},
        CasoGuasto{"NoTargetScore", [](ControllerBasket& g) { g.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be above 0, found 0"},
        CasoGuasto{"GrabDelayUpsideDown", [](ControllerBasket& g) { g.velocitaConCuiPrendeLaPallaCPUMedium = {1.2f, 0.8f}; },
                   "velocitaConCuiPrendeLaPallaCPUMedium needs 0 <= min <= max"},
        CasoGuasto{"ANegativeSinkTime", [](ControllerBasket& g) { g.velocitaPallaInRete = -0.5f; },
                   "velocitaPallaInRete must not be negative"},
        CasoGuasto{"NoComputer", [](ControllerBasket& g) { g.computer = {}; }, "computer is missing"},
        CasoGuasto{"NoRedCarryPlane", [](ControllerBasket& g) { g.triggerRosso = {}; }, "triggerRosso is missing"},
        CasoGuasto{"NoDraggable", [](ControllerBasket& g) { g.draggablePalla = {}; }, "draggablePalla is missing"},
        CasoGuasto{"NoShadow", [](ControllerBasket& g) { g.ombraPalla = {}; }, "ombraPalla is missing"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(BasketTest, TheShadowSlidesTowardsTheCentreAsTheBallRises) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  struct Caso {
    Vector3 palla;
    Vector3 ombra;  // on the floor (x, z)
  };
  // altezzaMassimaPalla 10, offsetOmbra 1, the centre at the origin.
  const Caso casi[] = {{{4, 1.2f, -6}, {4 - 0.5547f, 0, -6 + 0.8321f}},   // low: under the ball, pulled 1 towards the centre
                       {{4, 5.75f, -6}, {2 - 0.5547f, 0, -3 + 0.8321f}},  // half way up: half way to the centre
                       {{4, 12, -6}, {-0.5547f, 0, 0.8321f}},             // above the top: at the centre
                       {{1, 1.2f, 0}, {0.5f, 0, 0}}};                     // near the centre the pull shrinks
  for (const Caso& caso : casi) {
    Corpo().isKinematic = true;
    k->pallaTrans->SetPosition(caso.palla);
    k->PosizionaOmbra();
    const Vector3 o = k->ombraPalla->position();
    EXPECT_NEAR(o.x, caso.ombra.x, 1e-3);
    EXPECT_NEAR(o.z, caso.ombra.z, 1e-3);
  }
}

TEST_F(BasketTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  h.RunFor(1);  // the start sign is gone
  ASSERT_TRUE(AttendiPallaFerma());
  Metti(1.5f, -5);
  Lancia(0, {0, 0, 2}, 2.5f, 20, true);  // red holds it up on its way to the line
  engine::RenderSystem::RequestFrame();
  h.Step();
  const char* dove = std::getenv("BASKET_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/basket.png";
  ASSERT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  auto at = [&](Vector3 w) {
    const Vector2 p = Pixel(w);
    return px.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const auto arancio = [](engine::Color32 c) { return c.r > 170 && c.g > 60 && c.g < 160 && c.b < 70; };
  const Vector3 palla = Palla();
  int arancioni = 0;
  for (float dx = -0.6f; dx <= 0.61f; dx += 0.3f)
    for (float dz = -0.6f; dz <= 0.61f; dz += 0.3f) arancioni += arancio(at(palla + Vector3(dx, 1.0f, dz)));
  EXPECT_GE(arancioni, 15) << "the orange ball where it is held";
  EXPECT_TRUE(Rosso(at(palla + Vector3(1.45f, 0, 0)))) << "red's aura round it";
  const engine::Color32 legno = at({-5, 0, 3}), chiaveRossa = at({-1.2f, 0, -9.4f}), chiaveBlu = at({1.2f, 0, 9.4f});
  EXPECT_GT(legno.r, legno.b + 50) << "the wooden floor";
  EXPECT_GT(chiaveRossa.r, chiaveRossa.b + 60) << "red's key";
  EXPECT_GT(chiaveBlu.b, chiaveBlu.r + 15) << "blue's key";
  const engine::Color32 anello = at({1.8f, 1.5f, kZCanestro});
  EXPECT_GT(anello.r, anello.b + 100) << "the orange ring of blue's hoop";
  engine::RenderSystem::Shutdown();
  h.FingerUp(0);
  h.Step();
}

}  // namespace
