// Robot arena played through its real template on the 720 x 1280 screen (64 pixels a world unit,
// the origin at the centre). Each player steers with the on-screen stick of their own half: a
// finger down anywhere in the half shows the stick under it, and moving the finger 80 pixels
// deflects it fully. Red's finger is id 0, blue's id 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Games/Robot/ControllerRobotArena.h"
#include "Games/Robot/ProiettileTorrettaCannone.h"
#include "Games/Robot/Robot.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/JoystickMobile.h"

using namespace shelltest;
namespace arena = Quorvane::Vessaros::Robot;
using arena::ControllerRobotArena;
using arena::LamaRotante;
using arena::ProiettileTorrettaCannone;
using arena::TorrettaCannone;
using arena::TorrettaLaser;
using Bot = arena::Robot;
using engine::Vector2;
using engine::Vector3;
using Lama = LamaRotante::TipoLamaRotante;
using Tipo = TorrettaLaser::TipoLaser;
using sterzotest::Lascia;
using sterzotest::Pos;
using sterzotest::Premi;
using sterzotest::kCentroBlu;
using sterzotest::kCentroRosso;

namespace {

class RobotTest : public ShellTest {
 protected:
  ControllerRobotArena* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("48_ROBOT", cpu, d);
    if (!AttendiGioco()) return nullptr;
    g = c->scenaAttiva->GetComponent<ControllerRobotArena>();
    return g;
  }
  bool AttendiInizio() { return h.RunUntil([&] { return g->canTap; }, 5); }
  // The arena stays in its pause (no hazard comes up by itself).
  void SenzaRound() {
    g->roundAttivo = false;
    g->timerPausaRound = g->timerRound = 0;
    g->sogliaPausaRound = g->sogliaRound = 1e6f;
  }
  Bot& Rosso() const { return *g->robotRosso; }
  Bot& Blu() const { return *g->robotBlu; }
  static engine::Rigidbody2D& Corpo(const Bot& r) { return *r.myRigid; }
  static void Metti(Bot& r, Vector2 dove) {
    Corpo(r).SetVelocity(Vector2::zero());
    Corpo(r).SetPosition(dove);
  }
  // Both robots' health (and shown scores) set to `vita`.
  void Vita(int vita) {
    Rosso().vita = Blu().vita = vita;
    g->punteggioRosso = g->punteggioBlu = vita;
  }
  // A blade at a place, waited for until its blades are out and spinning.
  LamaRotante* LamaPronta(Lama tipo) {
    LamaRotante* l = g->CreaLama(tipo);
    if (l) h.RunUntil([&] { return !l->isAnimating; }, 3);
    return l;
  }
  std::vector<Vector2> PostiAttivi() const {
    std::vector<Vector2> out;
    for (LamaRotante* l : g->PrendiLameRotantiAttive()) out.push_back(Pos(*l));
    return out;
  }
  static bool Vicino(Vector2 a, Vector2 b, float e = 1e-3f) { return (a - b).magnitude() < e; }

  ControllerRobotArena* g = nullptr;
};

TEST_F(RobotTest, TwoSticksHeldAtOnceEachMoveOnlyTheirOwnRobot) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaRound();
  const Vector2 rosso0 = Pos(Rosso()), blu0 = Pos(Blu());
  // Both fingers go down and move in the same frames: red steers right, blue (facing it from the
  // far end) to its own right, the screen's left.
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(80, 0));
  h.FingerMove(1, kCentroBlu + Vector2(-80, 0));
  h.RunFor(0.5);
  auto* stickRosso = c->scenaAttiva->transform().Find("Comandi/JoystickRosso")->gameObject().GetComponent<JoystickMobile>();
  auto* stickBlu = c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().GetComponent<JoystickMobile>();
  EXPECT_TRUE(stickRosso->isPremuto && stickBlu->isPremuto);
  EXPECT_GT(Pos(Rosso()).x - rosso0.x, 1.0f);
  EXPECT_NEAR(Pos(Rosso()).y, rosso0.y, 0.1f) << "red's stick moves red along x only";
  EXPECT_LT(Pos(Blu()).x - blu0.x, -1.0f);
  EXPECT_NEAR(Pos(Blu()).y, blu0.y, 0.1f);
  // The drawn bodies turn toward their steering.
  EXPECT_GT(Rosso().direzione->up().x, 0.99f);
  EXPECT_LT(Blu().direzione->up().x, -0.99f);
  // Blue lets go: it coasts to a stop on its drag while red drives on.
  Lascia(h, 1);
  h.RunFor(2.5);
  EXPECT_LT(Corpo(Blu()).velocity().magnitude(), 0.2f);
  h.FingerMove(0, kCentroRosso + Vector2(0, 80));
  const Vector2 bluFermo = Pos(Blu());
  h.RunFor(0.4);
  EXPECT_GT(Corpo(Rosso()).velocity().y, 2.0f);
  EXPECT_LT((Pos(Blu()) - bluFermo).magnitude(), 0.1f) << "red's finger does not move blue";
  Lascia(h, 0);
}

TEST_F(RobotTest, AgainstTheComputerBluesStickIsHiddenAndBlueDrivesItself) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  EXPECT_TRUE(Blu().CPU);
  EXPECT_FALSE(Rosso().CPU);
  ASSERT_TRUE(AttendiInizio());
  SenzaRound();
  EXPECT_FALSE(c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().activeSelf());
  // In the pause the computer heads for the centre; a finger in blue's half changes nothing.
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(1, kCentroBlu + Vector2(80, 0));
  ASSERT_TRUE(h.RunUntil([&] { return Corpo(Blu()).velocity().y < -0.5f; }, 3));
  EXPECT_NEAR(Corpo(Blu()).velocity().x, 0, 0.05f) << "blue's finger does not steer it";
  ASSERT_TRUE(h.RunUntil([&] { return Pos(Blu()).magnitude() < 0.5f; }, 8));
  Lascia(h, 1);
}

TEST_F(RobotTest, BetweenTwoPeopleTheOneWhoDrivesIntoTheBladeLoses) {
  for (Giocatore perdente : {Giocatore::BLU, Giocatore::ROSSO}) {
    SCOPED_TRACE(perdente == Giocatore::ROSSO ? "red drives into it" : "blue drives into it");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    SenzaRound();
    Vita(3);
    g->roundAttivo = true;
    ASSERT_NE(LamaPronta(Lama::Centrale), nullptr);
    const bool rosso = perdente == Giocatore::ROSSO;
    Bot& chi = rosso ? Rosso() : Blu();
    Metti(chi, {0, rosso ? -2.6f : 2.6f});
    Premi(h, rosso ? 0 : 1, rosso ? kCentroRosso : kCentroBlu, {0, rosso ? 1.0f : -1.0f});
    ASSERT_TRUE(h.RunUntil([&] { return g->vinto; }, 3)) << "red " << Rosso().vita << " blue " << Blu().vita;
    Lascia(h, rosso ? 0 : 1);
    EXPECT_LE(chi.vita, 0);
    EXPECT_EQ(g->GetPunteggioGiocatore(perdente), 0) << "the shown score stops at 0";
    EXPECT_EQ(g->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(perdente)), 3);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, rosso ? Models::GameFinishedState::BLUE_WIN : Models::GameFinishedState::RED_WIN);
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
}

TEST_F(RobotTest, BladeDrawTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaRound();
  const Vector2 as{-3.2f, 5}, ad{3.2f, 5}, bd{3.2f, -5}, bs{-3.2f, -5}, ce{0, 0};
  struct Caso {
    int estrazione;
    std::vector<Vector2> lame;
    const char* zone;  // listaSafeZone (upper left, upper right, lower right, lower left, centre): S safe, x not
  };
  const Caso casi[] = {
      {0, {ce}, "SSSSx"},
      {1, {ad, bs}, "SxSxS"},
      {2, {as, bd}, "xSxSS"},
      {3, {as, ad, bs, bd}, "xxxxS"},
      {4, {as, ad, bs, bd, ce}, "xxxxx"},
      {5, {}, "SSSSS"},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.estrazione);
    g->poolLameRotanti->DisattivaTutti();
    g->RendiTutteLeAreeSicure();
    g->SpawnaLameRotanti(caso.estrazione);
    const std::vector<Vector2> posti = PostiAttivi();
    ASSERT_EQ(posti.size(), caso.lame.size());
    for (Vector2 p : caso.lame)
      EXPECT_TRUE(std::any_of(posti.begin(), posti.end(), [&](Vector2 q) { return Vicino(p, q); })) << p.x << ", " << p.y;
    for (size_t z = 0; z < 5; ++z) EXPECT_EQ(g->listaSafeZone[z].sicura, caso.zone[z] == 'S') << "zone " << z;
  }
  // A round's draw is one of the six, each of them seen.
  std::set<size_t> visti;
  for (int i = 0; i < 200; ++i) {
    g->poolLameRotanti->DisattivaTutti();
    g->RendiTutteLeAreeSicure();
    g->SpawnaLameRotanti();
    visti.insert(PostiAttivi().size());
  }
  EXPECT_EQ(visti, (std::set<size_t>{0, 1, 2, 4, 5}));
}

TEST_F(RobotTest, TurretDrawTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaRound();
  const float k = std::sqrt(0.5f);
  struct Turret {
    Tipo tipo;
    Vector2 posto, verso;  // place and heading (its up axis)
  };
  const Turret altoSinistra{Tipo::DiagonaleAlto, {-4.3f, 8.1f}, {k, -k}};
  const Turret bassoSinistra{Tipo::DiagonaleBasso, {-4.3f, -8.1f}, {k, k}};
  const Turret altoDestra{Tipo::DiagonaleAltoDestra, {4.3f, 8.1f}, {-k, -k}};
  const Turret bassoDestra{Tipo::DiagonaleBassoDestra, {4.3f, -8.1f}, {-k, k}};
  struct Caso {
    int estrazione;
    std::vector<Turret> laser, cannoni;
  };
  const Caso casi[] = {{0, {altoSinistra}, {altoDestra}},
                       {1, {bassoSinistra}, {bassoDestra}},
                       {2, {altoSinistra, bassoSinistra}, {altoDestra, bassoDestra}},
                       {3, {}, {}}};
  auto verifica = [&](const std::vector<Turret>& attese, auto attive) {
    ASSERT_EQ(attive.size(), attese.size());
    for (const Turret& t : attese) {
      auto it = std::find_if(attive.begin(), attive.end(), [&](auto* a) { return a->tipo.get() == t.tipo; });
      ASSERT_NE(it, attive.end()) << static_cast<int>(t.tipo);
      EXPECT_TRUE(Vicino(Pos(**it), t.posto));
      const Vector3 su = (*it)->transform().up();
      EXPECT_TRUE(Vicino({su.x, su.y}, t.verso)) << su.x << ", " << su.y;
    }
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.estrazione);
    g->poolLaser->DisattivaTutti();
    g->poolCannoni->DisattivaTutti();
    g->RendiTutteLeAreeSicure();
    g->SpawnaLaser(caso.estrazione);
    g->SpawnaCannoni(caso.estrazione);
    verifica(caso.laser, g->PrendiLaserAttivi());
    verifica(caso.cannoni, g->PrendiCannoniAttivi());
    for (const auto& z : g->listaSafeZone) EXPECT_TRUE(z.sicura) << "lasers and cannons mark no zone";
  }
  // The two kinds no pattern draws, and a kind outside the six.
  EXPECT_TRUE(Vicino({g->PosizioneLaser(Tipo::MovibileAlto).x, g->PosizioneLaser(Tipo::MovibileAlto).y}, {4.3f, 8.1f}));
  EXPECT_TRUE(Vicino({g->PosizioneLaser(Tipo::MovibileBasso).x, g->PosizioneLaser(Tipo::MovibileBasso).y}, {-4.3f, -8.1f}));
  EXPECT_LT((g->RotazioneTorretta(Tipo::MovibileAlto) * Vector3::up() - Vector3(0, -1, 0)).magnitude(), 1e-4f);
  EXPECT_EQ(g->PosizioneLaser(static_cast<Tipo>(9)), Vector3::zero());
  EXPECT_EQ(g->RotazioneTorretta(static_cast<Tipo>(9)), engine::Quaternion::identity());
}

TEST_F(RobotTest, RoundsAndPausesAlternateAndTheHazardsRetractWithinASecond) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  EXPECT_FALSE(g->roundAttivo) << "the arena starts in a pause";
  EXPECT_GE(g->sogliaPausaRound, g->durataPausaMinima);
  EXPECT_LE(g->sogliaPausaRound, g->durataPausaMassima);
  ASSERT_TRUE(h.RunUntil([&] { return g->roundAttivo.get(); }, 3.5)) << "the first round may start in the countdown";
  EXPECT_GE(g->sogliaRound, g->durataRoundMinima);
  EXPECT_LE(g->sogliaRound, g->durataRoundMassima);
  // The round closes at its length: FinisciRound, then 1 s later the pause begins.
  ASSERT_TRUE(h.RunUntil([&] { return g->isFinendoRound.get(); }, 7));
  const double chiusura = engine::Time::time();
  EXPECT_TRUE(g->roundAttivo);
  ASSERT_TRUE(h.RunUntil([&] { return !g->roundAttivo; }, 2));
  EXPECT_NEAR(engine::Time::time() - chiusura, 1.0, 2.0 / 60);
  // Every hazard that was up has left the floor.
  EXPECT_TRUE(h.RunUntil([&] {
    return g->PrendiLameRotantiAttive().empty() && g->PrendiLaserAttivi().empty() && g->PrendiCannoniAttivi().empty();
  }, 1.5));
  // A blade still coming up ignores the close and goes at the next one.
  SenzaRound();
  g->roundAttivo = true;
  LamaRotante* lama = g->CreaLama(Lama::Centrale);
  ASSERT_NE(lama, nullptr);
  g->FinisciRound();
  h.RunFor(1.2);
  EXPECT_FALSE(g->roundAttivo);
  EXPECT_TRUE(lama->gameObject().activeInHierarchy());
  EXPECT_NEAR(lama->velocita, lama->velocitaMassima, 1) << "it finished coming up and spins";
  g->roundAttivo = true;
  g->FinisciRound();
  g->FinisciRound();  // a second call while closing does nothing
  EXPECT_TRUE(h.RunUntil([&] { return !lama->gameObject().activeInHierarchy(); }, 2));
}

TEST_F(RobotTest, DamageTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaRound();
  Bot& r = Rosso();
  struct Caso {
    const char* nome;
    float timerDanno;
    int danno;
    bool cannone;
    int perso;
  };
  const Caso casi[] = {
      {"a blade after the grace", 0.2f, 1, false, 1},
      {"a blade within the grace", 0.05f, 1, false, 0},
      {"a shell within the grace", 0.0f, 10, true, 10},
      {"a shell after it", 0.5f, 10, true, 10},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Vita(100);
    r.timerDanno = caso.timerDanno;
    r.PrendiDanno(caso.danno, caso.cannone);
    EXPECT_EQ(100 - r.vita, caso.perso);
    EXPECT_EQ(100 - g->punteggioRosso, caso.perso);
    EXPECT_FLOAT_EQ(r.timerDanno, caso.perso ? 0 : caso.timerDanno);
  }
  // Right after a hit the steering is weak.
  Metti(r, {0, -7.4f});
  r.timerDanno = 0;
  r.Muovi({1, 0});
  const float debole = Corpo(r).velocity().x;
  Metti(r, {0, -7.4f});
  r.timerDanno = 1;
  r.Muovi({1, 0});
  EXPECT_NEAR(debole, Corpo(r).velocity().x * r.velocitaAlternativa, 1e-4f);

  // Through the physics: a robot standing on a spinning blade loses about 1 point every 0.1 s.
  Vita(100);
  g->roundAttivo = true;
  ASSERT_NE(LamaPronta(Lama::BassoSinistra), nullptr);
  Metti(r, {-3.2f, -5});
  h.RunFor(1.0);
  EXPECT_GE(100 - r.vita, 7);
  EXPECT_LE(100 - r.vita, 11);
  Metti(r, {0, -8});
  h.Step(3);
  const int fuori = r.vita;
  h.RunFor(0.5);
  EXPECT_EQ(r.vita, fuori) << "off the blade it loses nothing";
  // A shell fired at it takes 10 at once and is gone.
  g->poolCannoni->DisattivaTutti();
  TorrettaCannone* cannone = g->CreaCannone(Tipo::DiagonaleBassoDestra);
  ASSERT_NE(cannone, nullptr);
  cannone->StopAllCoroutines();
  cannone->isAcceso = false;  // fires only when asked
  Metti(r, {2.2f, -6.4f});    // on its lane, 2 units away
  engine::GameObject* colpo = cannone->Spara();
  ASSERT_NE(colpo, nullptr);
  const engine::Ref<engine::GameObject> ref(colpo);
  ASSERT_TRUE(h.RunUntil([&] { return r.vita == fuori - 10; }, 1));
  h.Step();
  EXPECT_FALSE(ref) << "a shell that hit is destroyed";
  EXPECT_TRUE(engine::FindObjectsOfType<ProiettileTorrettaCannone>().empty());
}

TEST_F(RobotTest, ShovesGoHeadOnNotSideways) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaRound();
  Bot& chi = Rosso();
  Bot& altro = Blu();
  struct Caso {
    const char* nome;
    Vector2 velocita;  // red's velocity as the step began; blue straight above it
    bool spinta;
  };
  const Caso casi[] = {
      {"head on", {0, 5}, true},
      {"at 45 degrees", {5, 5}, true},
      {"dot 0.55", {5 * std::sqrt(1 - 0.55f * 0.55f), 5 * 0.55f}, true},
      {"dot 0.45", {5 * std::sqrt(1 - 0.45f * 0.45f), 5 * 0.45f}, false},
      {"sideways", {5, 0}, false},
      {"backing away", {0, -5}, false},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Metti(chi, {0, 0});
    Metti(altro, {0, 1.5f});
    chi.velocitaPrimaDelPasso = caso.velocita;
    altro.timerCanTap = -1;
    engine::Collision2D urto;
    urto.gameObject = &altro.gameObject();
    chi.OnCollisionEnter2D(urto);
    EXPECT_EQ(altro.timerCanTap > 0, caso.spinta);
    if (caso.spinta) {
      EXPECT_FLOAT_EQ(altro.timerCanTap, chi.tempoSpinta);
    }
    h.Step(2);
    EXPECT_EQ(Corpo(altro).velocity().y > 1, caso.spinta) << Corpo(altro).velocity().y;
  }
  // Through the physics: red drives into blue head on; blue is thrown back and cannot steer.
  Metti(chi, {0, -2});
  Metti(altro, {0, 0.5f});
  altro.timerCanTap = -1;
  Premi(h, 0, kCentroRosso, {0, 1});
  ASSERT_TRUE(h.RunUntil([&] { return altro.timerCanTap > 0; }, 2));
  Lascia(h, 0);
  EXPECT_GT(Corpo(altro).velocity().y, 3);
  const Vector2 v = Corpo(altro).velocity();
  altro.Muovi({-1, 0});
  EXPECT_EQ(Corpo(altro).velocity(), v) << "a shoved robot does not steer";
  h.RunFor(chi.tempoSpinta + 0.05);
  altro.Muovi({-1, 0});
  EXPECT_LT(Corpo(altro).velocity().x, v.x);
}

TEST_F(RobotTest, ComputerGoalTable) {
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaRound();
  Bot& cpu = Blu();
  struct Caso {
    const char* nome;
    bool round;
    Difficolta d;
    int bladeDraw;  // -1: every zone safe
    Vector2 dove;
    int zona;         // the zone aimed at; -1: none
    Vector2 meta;     // the goal when no zone is aimed at ((99, 99): a spot within 20 of the centre)
  };
  const Vector2 qualunque{99, 99};
  const Caso casi[] = {
      {"a pause: the centre", false, Difficolta::Hard, 4, {3, 6}, -1, {0, 0}},
      {"no safe zone: where it is", true, Difficolta::Hard, 4, {3, 6}, -1, {3, 6}},
      {"Hard: the nearest safe zone", true, Difficolta::Hard, -1, {2, 4}, 1, {}},
      {"Medium: the nearest safe one, past a blade", true, Difficolta::Medium, 3, {2, 4}, 4, {}},
      {"an equal distance goes to the earlier zone", true, Difficolta::Hard, -1, {0, 5}, 0, {}},
      {"Easy: a random spot, not a zone", true, Difficolta::Easy, -1, {2, 4}, -1, qualunque},
      {"Easy in a pause: the centre", false, Difficolta::Easy, -1, {2, 4}, -1, {0, 0}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    g->impostazioneDifficolta = caso.d;
    g->RendiTutteLeAreeSicure();
    if (caso.bladeDraw == 4)
      for (auto& z : g->listaSafeZone) z.sicura = false;
    if (caso.bladeDraw == 3)
      for (size_t z = 0; z < 4; ++z) g->listaSafeZone[z].sicura = false;
    g->roundAttivo = caso.round;
    Metti(cpu, caso.dove);
    for (int volta = 0; volta < 20; ++volta) {
      g->CalcolaDifficolta(TipoCalcoloDifficolta::Casuale);
      cpu.DecisioneCPU();
      const Vector3 meta = cpu.targetCPU;
      if (caso.zona >= 0) {  // NOLINT
        const Vector3 z = g->listaSafeZone[static_cast<size_t>(caso.zona)].posizione->position();
        EXPECT_LE(Vector3::Distance(meta, z), g->difficoltaCalcolataInversa * cpu.raggioStupidita + 1e-4f);
      } else if (caso.meta == qualunque) {
        EXPECT_LE(Vector3(meta.x, meta.y, 0).magnitude(), 20.0f);
      } else {
        EXPECT_TRUE(Vicino({meta.x, meta.y}, caso.meta));
      }
      const Vector3 verso = meta - cpu.transform().position();
      if (verso.magnitude() < 0.3f) EXPECT_EQ(static_cast<Vector3>(cpu.direzioneCPU), Vector3::zero());
      else EXPECT_EQ(static_cast<Vector3>(cpu.direzioneCPU), verso) << "the whole offset, not normalised";
    }
  }
  // The nearest-zone rule itself: none when no zone is safe.
  for (auto& z : g->listaSafeZone) z.sicura = false;
  EXPECT_EQ(cpu.TrovaSafeZonePiuVicina(), nullptr);
  g->listaSafeZone[2].sicura = true;
  EXPECT_EQ(cpu.TrovaSafeZonePiuVicina(), &g->listaSafeZone[2]);
  // Touching a blade or a beam it backs away until its next decision.
  g->RendiTutteLeAreeSicure();
  g->roundAttivo = true;
  ASSERT_NE(LamaPronta(Lama::AltoDestra), nullptr);
  cpu.timerAzioneCPU = -100;  // no decision for now
  Metti(cpu, {3.2f + 0.6f, 5.4f});
  h.Step(3);
  const Vector3 via = cpu.direzioneCPU;
  EXPECT_GT(via.x, 0.3f);
  EXPECT_GT(via.y, 0.1f);
}

TEST_F(RobotTest, TheComputerFollowsItsDifficulty) {
  struct Riga {
    Difficolta d;
    bool versoLeZone;  // heads for the safe zones (not random spots)
  };
  float scartoPrecedente = 1e9f, velocitaPrecedente = 0, periodoPrecedente = 1e9f;
  for (const Riga& r : {Riga{Difficolta::Easy, false}, Riga{Difficolta::Medium, true}, Riga{Difficolta::Hard, true}}) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(7);
    ASSERT_NE(Avvia(true, r.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    SenzaRound();
    Bot& cpu = Blu();
    const engine::Vector2 range = g->PrendiIntervalloDifficolta();
    // Its decisions through the real per-frame path, in a round with every zone safe: the strength
    // is redrawn in the setting's range each time, the goal follows the setting.
    g->roundAttivo = true;
    g->RendiTutteLeAreeSicure();
    Rosso().vita = 1000;
    int decisioni = 0;
    float scarto = 0, periodo = 0;
    Vector3 ultima = cpu.targetCPU;
    const double inizio = engine::Time::time();
    h.RunUntil([&] {
      if (static_cast<Vector3>(cpu.targetCPU) != ultima) {
        ultima = cpu.targetCPU;
        ++decisioni;
        EXPECT_GE(g->difficoltaCalcolata, range.x - 1e-6f);
        EXPECT_LE(g->difficoltaCalcolata, range.y + 1e-6f);
        const ControllerRobotArena::SafeZone* z = cpu.TrovaSafeZonePiuVicina();
        scarto += Vector3::Distance(ultima, z->posizione->position());
      }
      return decisioni >= 12;
    }, 60);
    ASSERT_GE(decisioni, 12);
    periodo = static_cast<float>(engine::Time::time() - inizio) / static_cast<float>(decisioni);
    scarto /= static_cast<float>(decisioni);
    EXPECT_GE(periodo, engine::Math::Lerp(2.3f, 0.05f, range.y) * 0.8f);
    EXPECT_LE(periodo, engine::Math::Lerp(2.3f, 0.05f, range.x) * 1.2f);
    if (r.versoLeZone) EXPECT_LE(scarto, (1 - range.x) * cpu.raggioStupidita);
    else EXPECT_GT(scarto, 4) << "at Easy it does not aim at the zones";
    EXPECT_LT(scarto, scartoPrecedente);
    EXPECT_LT(periodo, periodoPrecedente);
    scartoPrecedente = scarto;
    periodoPrecedente = periodo;
    // Its speed cap is velocitaMassima times the strength: driving far, it tops out there.
    SenzaRound();
    Metti(cpu, {0, 8});
    cpu.timerAzioneCPU = -100;
    cpu.direzioneCPU = Vector3(0, -20, 0);
    float massima = 0;
    for (int i = 0; i < 60; ++i) {
      h.Step();
      massima = std::max(massima, Corpo(cpu).velocity().magnitude());
    }
    EXPECT_LE(massima, cpu.velocitaMassima * g->difficoltaCalcolata * 1.1f);
    EXPECT_GT(massima, velocitaPrecedente);
    velocitaPrecedente = massima;
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(RobotTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    Vita(30);
    ASSERT_TRUE(AttendiInizio());
    // Red holds its stick and turns it to a random way every 0.3 s.
    const bool finito = sterzotest::RossoACasoFinche(h, 5 + static_cast<unsigned>(d), [&] { return g->vinto; }, 300);
    ASSERT_TRUE(finito) << "red " << Rosso().vita << " blue " << Blu().vita;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<Bot>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<LamaRotante>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<ProiettileTorrettaCannone>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerRobotArena>;

class RobotTemplateGuasto : public RobotTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(RobotTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<ControllerRobotArena>("48_ROBOT", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerRobotArena: ") + caso.messaggio, *k);
  EXPECT_TRUE(engine::FindObjectsOfType<Bot>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RobotTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"RoundOfNoSeconds", [](auto& k) { k.durataRoundMinima = 0; }, "durataRoundMinima must be above 0, found 0"},
        CasoGuasto{"PauseOfNoSeconds", [](auto& k) { k.durataPausaMinima = 0; }, "durataPausaMinima must be above 0, found 0"},
        CasoGuasto{"RoundRangeUpsideDown", [](auto& k) { k.durataRoundMassima = 2; },
                   "durataRoundMassima must be at least durataRoundMinima, found 2"},
        CasoGuasto{"NoBlueRobot", [](auto& k) { k.robotBlu = {}; }, "robotBlu is missing"},
        CasoGuasto{"RobotWithoutHealth", [](auto& k) { k.robotRosso->vita = 0; }, "robotRosso.vita must be above 0, found 0"},
        CasoGuasto{"RobotSpeedCapZero", [](auto& k) { k.robotBlu->velocitaMassima = 0; },
                   "robotBlu.velocitaMassima must be above 0, found 0"},
        CasoGuasto{"FourSafeZones", [](auto& k) { k.listaSafeZone.pop_back(); },
                   "listaSafeZone must hold 5 zones (upper left, upper right, lower right, lower left, centre), found 4"},
        CasoGuasto{"ZoneWithoutPlace", [](auto& k) { k.listaSafeZone[3].posizione = {}; }, "listaSafeZone[3].posizione is missing"},
        CasoGuasto{"NoHeading", [](auto& k) { k.rotazioneTorrettaLookUpLeft = {}; }, "rotazioneTorrettaLookUpLeft is missing"},
        CasoGuasto{"NoCannonPool", [](auto& k) { k.poolCannoni = {}; }, "poolCannoni is missing"},
        CasoGuasto{"BladeThatDoesNotSpin",
                   [](auto& k) { k.poolLameRotanti->prefab->template GetComponent<LamaRotante>()->velocitaMassima = 0; },
                   "poolLameRotanti.prefab.velocitaMassima must be above 0, found 0"},
        CasoGuasto{"CannonFiringEveryNoSeconds",
                   [](auto& k) { k.poolCannoni->prefab->template GetComponent<TorrettaCannone>()->sogliaSparo = 0; },
                   "poolCannoni.prefab.sogliaSparo must be above 0, found 0"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(RobotTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  SenzaRound();
  // A round of the four corner blades, the lower laser and both cannons; blue steers with its stick.
  g->roundAttivo = true;
  g->SpawnaLameRotanti(3);
  g->SpawnaLaser(1);
  g->SpawnaCannoni(2);
  Metti(Rosso(), {-1.2f, -6.6f});
  Metti(Blu(), {1.6f, 2.2f});
  h.FingerDown(1, kCentroBlu + Vector2(100, -40));  // blue's stick shows under its finger
  h.RunFor(2.0);
  const char* dove = std::getenv("ROBOT_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/robot.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 720);
  auto at = [&](Vector2 w) { return ColoreA(px, {w.x, w.y, 0}); };
  // Each robot's hull beside its head is its player's colour.
  EXPECT_TRUE(shelltest::Rosso(at(Pos(Rosso()) + Vector2(0.42f, 0))));
  EXPECT_TRUE(shelltest::Blu(at(Pos(Blu()) + Vector2(0.42f, 0))));
  // The blades are out: steel grey on the upper left hatch's ring, where the bare floor is darker.
  const engine::Color32 lama = at({-3.2f + 0.75f, 5});
  EXPECT_GT(lama.r, 150);
  EXPECT_LT(std::abs(lama.r - lama.b), 40);
  const engine::Color32 vuoto = at({0.75f, 0});
  EXPECT_LT(vuoto.r, 90) << "the centre hatch has no blade";
  // The beam from the lower left corner: a white-hot core along its lane.
  const engine::Color32 raggio = at({-4.3f + 3, -8.1f + 3});
  EXPECT_GT(raggio.r, 230);
  EXPECT_GT(raggio.g, 200);
  engine::RenderSystem::Shutdown();
  Lascia(h, 1);
}

}  // namespace
