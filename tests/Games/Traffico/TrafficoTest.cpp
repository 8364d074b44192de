// Traffic played through its real template on the 720 x 1280 screen (64 pixels a world unit, the
// origin at the centre). Each player pushes a car with the on-screen stick of their own half: a
// finger down anywhere in the half shows the stick under it, and moving the finger 80 pixels
// pushes fully. Red's finger is id 0, blue's id 1. The road runs across the screen between
// y = -7.2 and 7.2, the traffic drives right, the cars face left into it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "Games/Traffico/ControllerTraffico.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/JoystickMobile.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Traffico;
using engine::Vector2;
using engine::Vector3;
using Tipo = OstacoloTraffico::TipoOstacoloTraffico;
using sterzotest::Corpo;
using sterzotest::Pos;
using sterzotest::Premi;
using sterzotest::kCentroBlu;
using sterzotest::kCentroRosso;

namespace {

class TrafficoTest : public ShellTest {
 protected:
  ControllerTraffico* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("51_TRAFFICO", cpu, d);
    if (!AttendiGioco()) return nullptr;
    k = c->scenaAttiva->GetComponent<ControllerTraffico>();
    return k;
  }
  bool AttendiVia() { return h.RunUntil([&] { return k->canTap; }, 10); }
  MacchininaTraffico& Rossa() const { return *k->macchinine[0]; }
  MacchininaTraffico& Blu() const { return *k->macchinine[1]; }
  static void Metti(engine::Component& m, Vector2 dove) {
    engine::Rigidbody2D& rb = Corpo(m);
    rb.SetVelocity(Vector2::zero());
    rb.SetPosition(dove);
  }
  // Every vehicle parked out of the way at the left and the road stopped (vehicles that start
  // later stay where they are).
  void FermaTraffico() {
    k->velocitaCorsa = 0;
    for (const auto& o : k->ostacoli) {
      o->attivo = false;
      Metti(*o, {-9.5f, o->transform().position().y});
    }
  }
  // A vehicle of the kind `tipo` put at `dove`, stopped.
  OstacoloTraffico& Veicolo(int corsia, Tipo tipo, Vector2 dove) {
    OstacoloTraffico& o = *k->ostacoli[static_cast<size_t>(corsia)];
    o.attivo = false;
    o.Inizializza(tipo);
    Metti(o, dove);
    return o;
  }

  // What a contact with `altro` hands the car (no contact points: the bump then uses the car's place).
  static void Contatto(MacchininaTraffico& m, engine::Component& altro) {
    engine::Collision2D urto;
    urto.gameObject = &altro.gameObject();
    urto.transform = &altro.transform();
    urto.collider = altro.gameObject().GetComponentInChildren<engine::Collider2D>();
    m.OnCollisionEnter2D(urto);
  }
  static engine::Color Per(const engine::Color& c, float f) { return {c.r * f, c.g * f, c.b * f, 1}; }

  ControllerTraffico* k = nullptr;
};

TEST_F(TrafficoTest, TwoSticksHeldAtOnceEachPushOnlyTheirOwnCar) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  FermaTraffico();
  const Vector2 rossa0 = Pos(Rossa()), blu0 = Pos(Blu());
  // Both fingers go down in the same frame: red pushes up, blue pushes to the screen's left.
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(0, 80));
  h.FingerMove(1, kCentroBlu + Vector2(-80, 0));
  h.RunFor(0.5);
  EXPECT_GT(Pos(Rossa()).y - rossa0.y, 0.8f);
  EXPECT_NEAR(Pos(Rossa()).x, rossa0.x, 0.1f) << "red's stick moves red along y only";
  EXPECT_LT(Pos(Blu()).x - blu0.x, -0.5f);
  EXPECT_NEAR(Pos(Blu()).y, blu0.y, 0.1f);
  // The drawn car tilts toward its steering: red's nose up, blue's level.
  EXPECT_GT(Rossa().mesh->up().y, 0.2f);
  EXPECT_NEAR(Blu().mesh->up().y, 0, 0.05f);
  EXPECT_LT(Blu().motore->pitch(), 1.12f) << "blue's engine revs as it pushes forward";
  EXPECT_GT(Blu().motore->pitch(), 1.02f);
  // Red lets go and coasts to a stop; blue pushes on, up to the wall at the screen's left edge.
  h.FingerUp(0);
  h.RunFor(2.5);
  EXPECT_LT(Corpo(Rossa()).velocity().magnitude(), 0.1f);
  EXPECT_LT(Pos(Blu()).x, -4.5f);
  EXPECT_GT(Pos(Blu()).x, -5.7f) << "the wall keeps it on the screen";
  h.FingerUp(1);
  h.Step();
}

TEST_F(TrafficoTest, EveryKindOfVehicleComesAndKeepsItsLane) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  // Each vehicle starts after its own delay, from creation on.
  const double creato = engine::Time::time();
  const OstacoloTraffico& primo = *k->ostacoli[0];
  EXPECT_FALSE(primo.attivo);
  ASSERT_TRUE(h.RunUntil([&] { return primo.attivo.get(); }, primo.delay + 0.1));
  EXPECT_NEAR(engine::Time::time() - creato, primo.delay, 1.5 / 60);
  // The kinds are drawn by their thresholds, each showing its model only.
  std::set<Tipo> visti;
  OstacoloTraffico& o = *k->ostacoli[2];
  for (int i = 0; i < 60; ++i) {
    o.GeneraOstacolo();
    visti.insert(o.tipoOstacolo);
    EXPECT_EQ(o.oggettoAutobus->activeSelf(), o.tipoOstacolo == Tipo::Autobus);
    EXPECT_EQ(o.oggettoMacchina->activeSelf(), o.tipoOstacolo == Tipo::Macchina);
    EXPECT_EQ(o.oggettoCamion->activeSelf(), o.tipoOstacolo == Tipo::Camion);
    const float attesa = o.tipoOstacolo == Tipo::Autobus ? o.velocitaAutobus
                         : o.tipoOstacolo == Tipo::Macchina ? o.velocitaMacchina
                                                            : o.velocitaCamion;
    EXPECT_EQ(o.velocita, attesa);
  }
  EXPECT_EQ(visti.size(), 3u);
  // A vehicle past the road's end comes back at the lane's start, in its lane.
  ASSERT_TRUE(AttendiVia());
  o.attivo = true;
  const float corsia = o.transform().position().y;
  Metti(o, {k->sogliaResetOstacoli - 0.01f, corsia});
  h.Step(2);
  EXPECT_LT(o.transform().position().x, k->posizioneCorsiaSinistra->position().x + 0.5f);
  EXPECT_FLOAT_EQ(o.transform().position().y, corsia);
  // It moves at the road's speed times its kind's factor; the road wraps.
  const float x0 = o.transform().position().x;
  h.RunFor(0.5);
  EXPECT_NEAR(o.transform().position().x - x0, k->velocitaCorsa * o.velocita * 0.5f, 0.1f);
  k->strada->SetPosition({k->sogliaResetStrada - 0.01f, 0, 1});
  h.Step();
  EXPECT_LT(k->strada->position().x, -k->sogliaResetStrada + 0.5f);
}

TEST_F(TrafficoTest, HitTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  FermaTraffico();
  MacchininaTraffico& m = Rossa();
  ASSERT_EQ(m.viteMassime, 2);
  EXPECT_EQ(m.meshMacchinina->color, m.colore) << "undamaged: its own colour";
  EXPECT_EQ(m.particelleFumo->emission.rateOverTime.constant(), m.emissioneParticelleFumo[3]);
  // Through the physics: a bus driven into the car costs a life.
  OstacoloTraffico& bus = Veicolo(1, Tipo::Autobus, {Pos(m).x - 3.0f, Pos(m).y});
  bus.attivo = true;
  k->velocitaCorsa = 4;
  ASSERT_TRUE(h.RunUntil([&] { return m.vite < 2; }, 1.5));
  FermaTraffico();
  EXPECT_EQ(m.vite, 1);
  EXPECT_TRUE(m.invincibile);
  struct Caso {
    const char* nome;
    int vite;          // lives before the hit
    bool protetta;     // in the 0.5 s after a hit
    int viteDopo;
    bool esplode;
    int livelloFumo;   // entry of the smoke tables after the hit
  };
  const Caso casi[] = {
      {"the first hit: 0.8 of its colour, smoke entry 2", 2, false, 1, false, 2},
      {"a hit in the protection: nothing", 1, true, 1, false, 2},
      {"the second hit: 0.5 of its colour, smoke entry 1", 1, false, 0, false, 1},
      {"another one in the protection: nothing", 0, true, 0, false, 1},
      {"the third hit explodes", 0, false, 0, true, 1},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    m.vite = caso.vite;
    m.invincibile = caso.protetta;
    m.timerInivincibile = 0;
    Contatto(m, bus);
    EXPECT_EQ(m.vite, caso.viteDopo);
    EXPECT_EQ(m.isEsplodendo, caso.esplode);
    if (caso.esplode) break;
    EXPECT_TRUE(m.invincibile);
    EXPECT_EQ(m.meshMacchinina->color, m.colori[static_cast<size_t>(caso.viteDopo)]);
    EXPECT_EQ(m.particelleFumo->emission.rateOverTime.constant(), m.emissioneParticelleFumo[static_cast<size_t>(caso.livelloFumo)]);
    EXPECT_EQ(m.particelleFumo->main.startColor.color(), m.coloriParticelleFumo[static_cast<size_t>(caso.livelloFumo)]);
  }
  EXPECT_EQ(m.colori[1], Per(m.colore, 0.8f));
  EXPECT_EQ(m.colori[0], Per(m.colore, 0.5f));
  // The explosion freezes the road and gives blue the win 1 s after it has played out.
  EXPECT_EQ(k->velocitaCorsa, 0);
  EXPECT_FALSE(Blu().canTap);
  h.Step(4);
  EXPECT_EQ(m.meshMacchinina->color, engine::Color(0.2f, 0.2f, 0.2f, 1));
  const double fine = engine::Time::time();
  ASSERT_TRUE(h.RunUntil([&] { return c->vinto && c->animatingGameFinished; }, 3));
  EXPECT_NEAR(engine::Time::time() - fine, 1.0, 0.1);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

TEST_F(TrafficoTest, TheProtectionLastsHalfASecondAndStandsStillDuringABump) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  FermaTraffico();
  MacchininaTraffico& m = Blu();
  Metti(m, {0, 0.5f});
  m.Danno();
  ASSERT_TRUE(m.invincibile);
  h.RunFor(0.3);
  EXPECT_TRUE(m.invincibile);
  // The other car bumps it: input goes for tempoImbizzarrito s and the protection's timer stops.
  const float timer = m.timerInivincibile;
  Metti(Rossa(), Pos(m) + Vector2(0, -1.2f));
  Contatto(m, Rossa());
  EXPECT_TRUE(m.isImbizzarrito);
  EXPECT_FALSE(m.canTap);
  h.RunFor(m.tempoImbizzarrito * 0.8);
  EXPECT_FALSE(m.canTap) << "no input during the bump";
  EXPECT_EQ(m.timerInivincibile, timer);
  EXPECT_GT(Pos(m).y - (Pos(Rossa()).y + 1.2f), 0.3f) << "pushed away from the other car";
  // A second bump meanwhile changes nothing.
  Contatto(m, Rossa());
  ASSERT_TRUE(h.RunUntil([&] { return m.canTap.get(); }, 0.5));
  EXPECT_FALSE(m.isImbizzarrito);
  EXPECT_TRUE(m.invincibile);
  ASSERT_TRUE(h.RunUntil([&] { return !m.invincibile; }, 0.5));
  EXPECT_NEAR(m.timerInivincibile, m.tempoInvincibile, 0.03f);
  // Through the physics: two cars pushed into each other both bounce off.
  Metti(Rossa(), {0, -1.0f});
  Metti(Blu(), {0, 1.0f});
  Premi(h, 0, kCentroRosso, {0, 1});
  Premi(h, 1, kCentroBlu, {0, -1});
  ASSERT_TRUE(h.RunUntil([&] { return Rossa().isImbizzarrito && Blu().isImbizzarrito; }, 1))
;
  EXPECT_FALSE(Rossa().canTap || Blu().canTap);
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
}

TEST_F(TrafficoTest, BetweenTwoPeopleACarPushedIntoTheRiverLoses) {
  for (Giocatore chiCade : {Giocatore::BLU, Giocatore::ROSSO}) {
    SCOPED_TRACE(chiCade == Giocatore::ROSSO ? "red falls" : "blue falls");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiVia());
    MacchininaTraffico& m = chiCade == Giocatore::ROSSO ? Rossa() : Blu();
    // Pushed toward its own edge of the road with its stick.
    const bool rossa = chiCade == Giocatore::ROSSO;
    Metti(m, {0, rossa ? -6.2f : 6.2f});
    Premi(h, rossa ? 0 : 1, rossa ? kCentroRosso : kCentroBlu, {0, rossa ? -1.0f : 1.0f});
    ASSERT_TRUE(h.RunUntil([&] { return m.isCadendo.get(); }, 2));
    h.FingerUp(rossa ? 0 : 1);
    EXPECT_EQ(k->velocitaCorsa, 0) << "the road and the traffic freeze";
    EXPECT_FALSE((rossa ? Blu() : Rossa()).canMove);
    h.RunFor(m.velocitaCaduta);
    EXPECT_LT(m.mesh->localScale().x, 0.02f) << "it has fallen";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, rossa ? Models::GameFinishedState::BLUE_WIN : Models::GameFinishedState::RED_WIN);
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
}

TEST_F(TrafficoTest, ALaterFallDoesNotChangeTheWinner) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  Rossa().Cadi();
  h.RunFor(0.3);
  Blu().Cadi();
  Blu().Esplodi();
  EXPECT_FALSE(Blu().isEsplodendo) << "a falling car does not explode";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

TEST_F(TrafficoTest, ComputerTable) {
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  FermaTraffico();
  MacchininaTraffico& cpu = Blu();
  ASSERT_TRUE(cpu.CPU);
  EXPECT_FALSE(c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().activeSelf());
  struct Caso {
    const char* nome;
    Vector2 auto_, veicolo;  // the nearest vehicle (parked, not moving)
    float timer, frequenza;
    Vector2 direzione;        // after one step
  };
  const Caso casi[] = {
      {"a vehicle nearer than 5 in front: away from it", {0, 3.3f}, {-3, 3.3f}, 0, 1, {1, 0}},
      {"one just beside: away, sideways", {0, 2.2f}, {0, 3.3f}, 0, 1, {0, -1}},
      {"5 or farther: the re-aim at the middle when due", {3, 4}, {-3, -4}, 1.1f, 1, {-0.6f, -0.8f}},
      {"5 or farther, not due: on its way", {3, 4}, {-3, -4}, 0.2f, 1, {0, 1}},
      {"at full strength the re-aim is due at every other step", {3, 4}, {-3, -4}, 0.02f, 0, {-0.6f, -0.8f}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    FermaTraffico();
    Veicolo(0, Tipo::Macchina, caso.veicolo);
    Metti(cpu, caso.auto_);
    cpu.timerCPU = caso.timer;
    cpu.frequenzaCPU = caso.frequenza;
    cpu.direzione = Vector2(0, 1);
    cpu.PassoCPU(0.02f);
    EXPECT_NEAR(cpu.direzione.x, caso.direzione.x, 1e-3);
    EXPECT_NEAR(cpu.direzione.y, caso.direzione.y, 1e-3);
  }
}

TEST_F(TrafficoTest, TheComputersReAimFollowsItsDifficulty) {
  struct Caso {
    Difficolta d;
    float forza;  // the middle of the template's range for the setting
  };
  float precedente = 1e9f;
  for (const Caso& caso : {Caso{Difficolta::Easy, 0.25f}, Caso{Difficolta::Medium, 0.625f}, Caso{Difficolta::Hard, 0.94f}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ASSERT_NE(Avvia(true, caso.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiVia());
    FermaTraffico();
    MacchininaTraffico& cpu = Blu();
    EXPECT_NEAR(cpu.frequenzaCPU, cpu.frequenzaCPUMinima * (1 - caso.forza), 1e-4);
    // Heading across the road for the far river: does it turn back to the middle in time?
    Metti(Rossa(), {-4.5f, 6.0f});  // out of its way
    Metti(cpu, {3, -6.0f});
    cpu.direzione = Vector2(0, 1);
    cpu.timerCPU = 0;
    const double via = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return std::fabs(cpu.direzione.x) > 0.05f || cpu.isCadendo; }, 4));
    const float tempo = static_cast<float>(engine::Time::time() - via);
    if (caso.d == Difficolta::Easy) {
      EXPECT_TRUE(cpu.isCadendo) << "Easy drives on into the river";
      EXPECT_LT(tempo, cpu.frequenzaCPU);
    } else {
      EXPECT_NEAR(tempo, cpu.frequenzaCPU, 0.08f);  // to a physics step and a frame
      EXPECT_LT(tempo, precedente) << "a harder computer turns back sooner";
      EXPECT_TRUE(h.RunUntil([&] { return cpu.transform().position().magnitude() < 1.5f; }, 3)) << "and comes back to the middle";
      EXPECT_FALSE(cpu.isCadendo);
    }
    precedente = tempo;
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(TrafficoTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiVia());
    // Red holds its stick and turns it to a random way every 0.3 s.
    const bool finito = sterzotest::RossoACasoFinche(h, 3 + static_cast<unsigned>(d), [&] { return k->vinto; }, 120);
    ASSERT_TRUE(finito);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<MacchininaTraffico>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<OstacoloTraffico>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerTraffico>;

class TrafficoTemplateGuasto : public TrafficoTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(TrafficoTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* g = AvviaGuasto<ControllerTraffico>("51_TRAFFICO", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerTraffico: ") + caso.messaggio, *g);
  EXPECT_TRUE(engine::FindObjectsOfType<MacchininaTraffico>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, TrafficoTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"LivesPastTheColours", [](auto& g) { g.macchinine[1]->viteMassime = 3; },
                   "macchinine[1].viteMassime must be 0 to 2 (a body colour for each life left), found 3"},
        CasoGuasto{"NegativeLives", [](auto& g) { g.macchinine[0]->viteMassime = -1; },
                   "macchinine[0].viteMassime must be 0 to 2 (a body colour for each life left), found -1"},
        CasoGuasto{"ShortSmokeRates", [](auto& g) { g.macchinine[0]->emissioneParticelleFumo.pop_back(); },
                   "macchinine[0].emissioneParticelleFumo needs at least 4 entries, found 3"},
        CasoGuasto{"ShortSmokeColours", [](auto& g) { g.macchinine[1]->coloriParticelleFumo.resize(2); },
                   "macchinine[1].coloriParticelleFumo needs at least 4 entries, found 2"},
        CasoGuasto{"OneCar", [](auto& g) { g.macchinine.pop_back(); }, "macchinine must hold the red and the blue car, found 1"},
        CasoGuasto{"NoFallTime", [](auto& g) { g.macchinine[0]->velocitaCaduta = 0; },
                   "macchinine[0].velocitaCaduta must be above 0, found 0.000000"},
        CasoGuasto{"NoRoad", [](auto& g) { g.strada = {}; }, "strada is missing"},
        CasoGuasto{"NoWrap", [](auto& g) { g.sogliaResetStrada = 0; }, "sogliaResetStrada must be above 0, found 0.000000"},
        CasoGuasto{"NoTraffic", [](auto& g) { g.ostacoli.clear(); }, "ostacoli is empty"},
        CasoGuasto{"VehicleWithoutItsBus", [](auto& g) { g.ostacoli[2]->oggettoAutobus = {}; }, "ostacoli[2] needs its three models"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(TrafficoTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  h.RunFor(1.0);
  // A bus, a car and a lorry on their way, red hit once and smoking, blue steering up.
  FermaTraffico();
  Veicolo(0, Tipo::Camion, {-2.5f, -6.0f});
  Veicolo(2, Tipo::Autobus, {-1.0f, -1.2f});
  Veicolo(4, Tipo::Macchina, {-3.0f, 3.6f});
  Metti(Rossa(), {2.0f, -3.6f});
  Metti(Blu(), {1.5f, 4.8f});
  Rossa().Danno();
  Premi(h, 1, kCentroBlu, {0, 1});
  h.RunFor(0.4);
  const char* dove = std::getenv("TRAFFICO_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/traffico.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 720);
  // The cars show their players' colours (red's darkened by its hit), the bus its yellow roof,
  // the road its grey and the river its blue.
  auto fianco = [](const MacchininaTraffico& m) { return m.mesh->position() + m.mesh->up() * 0.06f + m.mesh->right() * 0.31f; };
  EXPECT_GT(QuotaIntorno(px, fianco(Rossa()), 0.06f, [](engine::Color32 p) { return p.r > 140 && p.r > p.g + 80 && p.r < 215; }), 0.8f);
  EXPECT_GT(QuotaIntorno(px, fianco(Blu()), 0.06f, shelltest::Blu), 0.8f);
  const engine::Color32 tetto = ColoreA(px, {-1.0f + 0.6f, -1.2f - 0.4f, 0});
  EXPECT_GT(tetto.r, 200);
  EXPECT_GT(tetto.g, 150);
  EXPECT_LT(tetto.b, 80);
  const engine::Color32 fiume = ColoreA(px, {0, -8.5f, 0});
  EXPECT_GT(fiume.b, fiume.r + 100);
  engine::RenderSystem::Shutdown();
  h.FingerUp(1);
}

}  // namespace
