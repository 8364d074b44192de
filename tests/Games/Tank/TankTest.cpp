// Tank duel played through its real template on the 720 x 1280 screen (64 pixels a world unit, the
// origin at the centre). Each player has two world sticks in their own strip: a finger goes down on
// a stick's pad and moving it one world unit from the stick's centre deflects it fully. Fingers:
// 0 red's drive, 1 red's aim, 2 blue's drive, 3 blue's aim.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Games/Tank/ControllerTank.h"
#include "Games/Tank/ProiettileTank.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/Joystick.h"
#include "toolkit/Tocco/Touchable.h"

using namespace shelltest;
namespace tank = Quorvane::Vessaros::Tank;
using tank::ControllerTank;
using tank::ProiettileTank;
using Carro = tank::Tank;
using engine::Vector2;
using engine::Vector3;
using sterzotest::Corpo;
using sterzotest::Lascia;
using sterzotest::Pos;

namespace {

Vector2 Su(const engine::Transform& t) { return {t.up().x, t.up().y}; }

class TankTest : public ShellTest {
 protected:
  ControllerTank* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("52_TANK", cpu, d);
    if (!AttendiGioco()) return nullptr;
    g = c->scenaAttiva->GetComponent<ControllerTank>();
    return g;
  }
  bool AttendiInizio() { return h.RunUntil([&] { return g->canTap; }, 5); }
  Carro& Rosso() const { return *g->tankRosso; }
  Carro& Blu() const { return *g->tankBlu; }
  static void Metti(Carro& t, Vector2 dove, float angolo) {
    Corpo(t).SetVelocity(Vector2::zero());
    Corpo(t).SetPosition(dove);
    Corpo(t).SetRotation(angolo);
    t.transform().SetPosition({dove.x, dove.y, 0});
    t.transform().SetRotation(engine::Quaternion::Euler(0, 0, angolo));
  }
  Vector2 Px(Vector2 mondo) const {
    const Vector3 s = TelecameraGioco()->WorldToScreenPoint({mondo.x, mondo.y, 0});
    return {s.x, s.y};
  }
  // The finger goes down on the stick's centre and, the next frame, moves `verso` (world units,
  // at most 1 for a full deflection) from it.
  void Premi(int dito, const Joystick& leva, Vector2 verso) {
    const Vector2 centro = Pos(leva);
    h.FingerDown(dito, Px(centro));
    h.Step();
    h.FingerMove(dito, Px(centro + verso));
  }
  // The shells that are out now.
  static std::set<engine::GameObject*> Fuori(const PoolSystem& pool) {
    std::set<engine::GameObject*> out;
    for (const auto& p : pool.oggettiPool)
      if (p && p->activeSelf()) out.insert(p.get());
    return out;
  }
  // Runs `secondi`, noting the time of every shell `pool` hands out.
  std::vector<double> TempiSpari(const PoolSystem& pool, double secondi) {
    std::vector<double> tempi;
    std::set<engine::GameObject*> prima = Fuori(pool);
    const double inizio = engine::Time::time();
    h.RunUntil([&] {
      const std::set<engine::GameObject*> ora = Fuori(pool);
      for (engine::GameObject* o : ora)
        if (!prima.count(o)) tempi.push_back(engine::Time::time() - inizio);
      prima = ora;
      return false;
    }, secondi);
    return tempi;
  }
  // A shell of `pool` put at `dove`, flying along `verso`.
  static ProiettileTank& Colpo(PoolSystem& pool, Vector2 dove, Vector2 verso) {
    engine::GameObject* o = pool.Istanzia({dove.x, dove.y, 0});
    o->transform().SetUp({verso.x, verso.y, 0});
    return *o->GetComponent<ProiettileTank>();
  }
  PoolSystem& PoolRosso() const { return *Rosso().poolProiettili; }
  PoolSystem& PoolBlu() const { return *Blu().poolProiettili; }

  ControllerTank* g = nullptr;
};

TEST_F(TankTest, FourSticksHeldAtOnceEachDoesOnlyItsOwn) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  // Clear lanes: red on the left of the yard, blue on the right.
  Metti(Rosso(), {-4.3f, -4.5f}, 0);
  Metti(Blu(), {4.3f, 4.5f}, 180);
  // All four fingers down in the same frame: red drives right and aims up-right; blue drives
  // down the screen (toward red's end) and aims left.
  const Vector2 centri[4] = {Pos(*Rosso().joystick), Pos(*Rosso().joystickSparo), Pos(*Blu().joystick),
                             Pos(*Blu().joystickSparo)};
  const Vector2 versi[4] = {{1, 0}, {0.6f, 0.8f}, {0, -1}, {-1, 0}};
  for (int i = 0; i < 4; ++i) h.FingerDown(i, Px(centri[i]));
  h.Step();
  for (int i = 0; i < 4; ++i) h.FingerMove(i, Px(centri[i] + versi[i]));
  h.RunFor(0.3);
  const Joystick* leve[4] = {Rosso().joystick.get(), Rosso().joystickSparo.get(), Blu().joystick.get(),
                             Blu().joystickSparo.get()};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(leve[i]->premuto);
    EXPECT_NEAR(leve[i]->direzione.x, versi[i].x, 0.02f);
    EXPECT_NEAR(leve[i]->direzione.y, versi[i].y, 0.02f);
  }
  h.RunFor(0.25);  // the first shells are out
  // Each hull turned to its own drive stick and moves that way; each turret to its own aim.
  EXPECT_GT(Su(Rosso().transform()).x, 0.95f);
  EXPECT_GT(Corpo(Rosso()).velocity().x, 1.0f);
  EXPECT_LT(Su(Blu().transform()).y, -0.95f);
  EXPECT_LT(Corpo(Blu()).velocity().y, -1.0f);
  EXPECT_NEAR(Su(*Rosso().torretta).x, 0.6f, 0.05f);
  EXPECT_NEAR(Su(*Rosso().torretta).y, 0.8f, 0.05f);
  EXPECT_LT(Su(*Blu().torretta).x, -0.97f);
  // Each side's shells leave along its own aim (the first one while red's turret, riding on the
  // turning hull, still catches up).
  const std::set<engine::GameObject*> rossi = Fuori(PoolRosso()), blu = Fuori(PoolBlu());
  ASSERT_FALSE(rossi.empty());
  ASSERT_FALSE(blu.empty());
  for (engine::GameObject* o : rossi) EXPECT_NEAR(Su(o->transform()).y, 0.8f, 0.2f);
  for (engine::GameObject* o : blu) EXPECT_LT(Su(o->transform()).x, -0.9f);
  for (int i = 0; i < 4; ++i) h.FingerUp(i);
  h.Step();
  for (const Joystick* l : leve) EXPECT_EQ(l->direzione, Vector2::zero());
  EXPECT_FALSE(Rosso().isShooting);
  EXPECT_FALSE(Blu().isShooting);
}

TEST_F(TankTest, EveryStickReadsAFullDeflectionEveryWay) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  // The yard's walls run close by the sticks: a finger pushed toward them still belongs to its stick.
  const Joystick* leve[4] = {Rosso().joystick.get(), Rosso().joystickSparo.get(), Blu().joystick.get(),
                             Blu().joystickSparo.get()};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 8; ++k) {
      const float a = engine::Math::PI * static_cast<float>(k) / 4;
      const Vector2 verso{std::cos(a), std::sin(a)};
      SCOPED_TRACE(std::to_string(i) + " way " + std::to_string(k));
      // Whatever the stick's touch rays can meet under the finger is the stick's own pad.
      const Touchable& pad = *leve[i]->GetComponent<Touchable>();
      const Vector2 dito = Px(Pos(*leve[i]) + verso);
      for (const auto& colpo : engine::Physics2D::GetRayIntersectionAll(
               TelecameraGioco()->ScreenPointToRay({dito.x, dito.y, 0}), pad.lunghezzaRaycast, pad.layerMask.value))
        EXPECT_EQ(&colpo.collider->gameObject(), &pad.gameObject()) << colpo.collider->gameObject().name;
      Premi(i, *leve[i], verso);
      h.Step();
      EXPECT_NEAR(leve[i]->direzione.x, verso.x, 0.03f);
      EXPECT_NEAR(leve[i]->direzione.y, verso.y, 0.03f);
      Lascia(h, i);
    }
}

TEST_F(TankTest, FiringFollowsTheHoldOfTheAimingStick) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Metti(Rosso(), {-4.3f, -4.5f}, 0);
  const float soglia = Rosso().sogliaSparo;
  ASSERT_FLOAT_EQ(soglia, 0.8f);
  // A tap shorter than half an interval fires nothing.
  Premi(1, *Rosso().joystickSparo, {0, 1});
  EXPECT_TRUE(TempiSpari(PoolRosso(), soglia / 2 - 0.1).empty());
  Lascia(h, 1);
  EXPECT_TRUE(TempiSpari(PoolRosso(), 1).empty()) << "nothing after the release either";
  // Held: the first shell half an interval after the press, then one every interval.
  Premi(1, *Rosso().joystickSparo, {0, 1});
  const std::vector<double> tempi = TempiSpari(PoolRosso(), 2.1);
  Lascia(h, 1);
  ASSERT_EQ(tempi.size(), 3u);
  EXPECT_NEAR(tempi[0], soglia / 2, 0.05);
  EXPECT_NEAR(tempi[1] - tempi[0], soglia, 0.04);
  EXPECT_NEAR(tempi[2] - tempi[1], soglia, 0.04);
  // Before play starts the stick fires nothing.
  g->canTap = false;
  Premi(1, *Rosso().joystickSparo, {0, 1});
  EXPECT_TRUE(TempiSpari(PoolRosso(), 1.2).empty());
  Lascia(h, 1);
}

TEST_F(TankTest, TheEngineSoundFollowsTheSpeed) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Metti(Rosso(), {-4.3f, -4.5f}, 0);
  const engine::AudioSource& motore = *Rosso().motore;
  EXPECT_NEAR(motore.volume(), 0, 1e-3f);
  Premi(0, *Rosso().joystick, {0, 1});
  h.RunFor(1.0);
  const float v = Corpo(Rosso()).velocity().magnitude();
  ASSERT_GT(v, 3);
  // Driving at full speed the volume has moved most of the way to speed x modificatoreVolumeMotore.
  EXPECT_GT(motore.volume(), 0.6f * v * Rosso().modificatoreVolumeMotore);
  EXPECT_LE(motore.volume(), v * Rosso().modificatoreVolumeMotore + 1e-3f);
  EXPECT_GT(motore.pitch(), 1.0f);
  EXPECT_NEAR(Blu().motore->volume(), 0, 1e-3f) << "blue stands still";
  Lascia(h, 0);
}

TEST_F(TankTest, HitTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Metti(Rosso(), {-4.3f, -4.5f}, 0);
  Metti(Blu(), {4.3f, 4.5f}, 180);
  h.Step();
  const int vite = Rosso().vitaIniziale;
  ASSERT_EQ(vite, 10);
  // A blue shell fired at red from close by: one life, thicker and darker smoke.
  for (int colpo = 1; colpo <= 3; ++colpo) {
    SCOPED_TRACE(colpo);
    ProiettileTank& p = Colpo(PoolBlu(), Pos(Rosso()) + Vector2(0, 1.6f), {0, -1});
    ASSERT_TRUE(h.RunUntil([&] { return !p.gameObject().activeSelf(); }, 1));
    EXPECT_EQ(Rosso().vita, vite - colpo);
    EXPECT_EQ(Blu().vita, vite);
    const engine::ParticleSystem& fumo = *Rosso().fumo;
    EXPECT_NEAR(fumo.emission.rateOverTime.min, 5.0f * colpo, 1e-4f);
    const engine::Color atteso = engine::Color::Lerp(Rosso().coloreFumoBianco, Rosso().coloreFumoNero, colpo / 10.0f);
    EXPECT_NEAR(fumo.main.startColor.min.r, atteso.r, 1e-4f);
    EXPECT_NEAR(fumo.main.startColor.min.g, atteso.g, 1e-4f);
  }
  // A fresh shell of red's own, on red: it spares its tank and flies on.
  ProiettileTank& proprio = Colpo(PoolRosso(), Pos(Rosso()), {0, 1});
  h.RunFor(0.1);
  EXPECT_TRUE(proprio.gameObject().activeSelf());
  EXPECT_EQ(Rosso().vita, vite - 3);
  // Two shells flying at each other both break.
  ProiettileTank& a = Colpo(PoolRosso(), {0, 3.6f}, {1, 0});
  ProiettileTank& b = Colpo(PoolBlu(), {1.2f, 3.6f}, {-1, 0});
  ASSERT_TRUE(h.RunUntil([&] { return !a.gameObject().activeSelf() || !b.gameObject().activeSelf(); }, 1));
  h.Step();
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_FALSE(b.gameObject().activeSelf());
  EXPECT_NEAR(a.transform().position().x, 0.6f, 0.35f) << "they met halfway";
  // A shell put away has scale 0; one leaving the world's box goes back to the pool.
  EXPECT_EQ(a.transform().localScale(), Vector3::zero());
  ProiettileTank& via = Colpo(PoolRosso(), {-4.3f, 5.8f}, {0, 1});
  ASSERT_TRUE(h.RunUntil([&] { return !via.gameObject().activeSelf(); }, 1));
  EXPECT_GT(via.transform().position().y, 6.2f);
  EXPECT_EQ(Blu().vita, vite);
}

TEST_F(TankTest, TheLastLifeLosesAndLaterHitsOnlyShake) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Blu().vita = 1;
  engine::Transform& cam = g->telecamera->transform();
  const Vector3 fermo = cam.localPosition();
  g->Colpito(Blu());
  EXPECT_EQ(Blu().vita, 0);
  EXPECT_TRUE(g->vinto);
  EXPECT_FALSE(g->canTap);
  EXPECT_TRUE(PeltoTween::IsTweening(&cam.gameObject())) << "the camera shakes";
  h.RunFor(0.3);
  EXPECT_EQ(cam.localPosition(), fermo);
  // After the victory: a hit still shakes the camera but takes no life from either tank.
  g->Colpito(Rosso());
  EXPECT_TRUE(PeltoTween::IsTweening(&cam.gameObject()));
  EXPECT_EQ(Rosso().vita, Rosso().vitaIniziale);
  g->Colpito(Blu());
  EXPECT_EQ(Blu().vita, 0);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

TEST_F(TankTest, BetweenTwoPeopleTheTankThatKeepsItsLivesWins) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    const bool rosso = vincitore == Giocatore::ROSSO;
    SCOPED_TRACE(rosso ? "red shoots blue" : "blue shoots red");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    Rosso().vita = 2;
    Blu().vita = 2;
    ASSERT_TRUE(AttendiInizio());
    // Face to face on a clear lane at the right edge of the yard.
    Metti(Rosso(), {4.4f, -4.5f}, 0);
    Metti(Blu(), {4.4f, 4.5f}, 180);
    Carro& tiratore = rosso ? Rosso() : Blu();
    Premi(rosso ? 1 : 3, *tiratore.joystickSparo, rosso ? Vector2(0, 1) : Vector2(0, -1));
    ASSERT_TRUE(h.RunUntil([&] { return g->vinto; }, 6)) << "red " << Rosso().vita << " blue " << Blu().vita;
    Lascia(h, rosso ? 1 : 3);
    EXPECT_EQ((rosso ? Blu() : Rosso()).vita, 0);
    EXPECT_EQ(tiratore.vita, 2);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, rosso ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
  }
}

TEST_F(TankTest, TheMiddleBarrierIsSizedFromItsMarkers) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  h.Step();
  const auto* barriera = c->scenaAttiva->transform().Find("Campo/Barriera")->GetComponent<engine::BoxCollider2D>();
  // 0.4 of the markers' 8 units across, 0.5 of their 1.2 units down.
  EXPECT_NEAR(barriera->size.x, 3.2f, 1e-4f);
  EXPECT_NEAR(barriera->size.y, 0.6f, 1e-4f);
}

TEST_F(TankTest, AgainstTheComputerBluesSticksAreHiddenAndItsStrengthFollowsTheSetting) {
  struct Caso {
    Difficolta d;
    float forza;  // the middle of the setting's range
  };
  for (const Caso& k : {Caso{Difficolta::Easy, 0.25f}, Caso{Difficolta::Medium, 0.625f}, Caso{Difficolta::Hard, 0.875f}}) {
    SCOPED_TRACE(NomeDifficolta(k.d));
    ASSERT_NE(Avvia(true, k.d), nullptr) << Registro();
    EXPECT_TRUE(Blu().CPU);
    EXPECT_FALSE(Rosso().CPU);
    EXPECT_FALSE(c->scenaAttiva->transform().Find("Comandi/Blu")->gameObject().activeSelf());
    EXPECT_NEAR(g->difficoltaCalcolata, k.forza, 1e-4f);
    EXPECT_NEAR(Blu().sogliaSparo, 0.8f / k.forza, 1e-4f);
    EXPECT_NEAR(Blu().velocitaMassima, 4.0f * k.forza, 1e-4f);
    EXPECT_FLOAT_EQ(Rosso().sogliaSparo, 0.8f) << "red's own tank keeps its values";
    ASSERT_TRUE(AttendiInizio());
    // Red waits on the left with its drive stick held right; blue, across the yard, leads its aim
    // ahead of red along that stick by 1.5 x its strength, and fires every interval of its own.
    Metti(Rosso(), {-4.3f, -4.5f}, 0);
    Metti(Blu(), {4.3f, 4.5f}, 180);
    Rosso().joystick->direzione = {1, 0};  // the stick itself, with no finger: red does not drive
    g->canTap = true;
    h.Step();
    const Vector2 bersaglio = Corpo(Rosso()).position() + Vector2(1.5f * k.forza, 0);
    const Vector2 atteso = (bersaglio - Pos(Blu())).normalized();
    EXPECT_NEAR(Blu().joystickSparo->direzione.x, atteso.x, 0.02f);
    EXPECT_NEAR(Blu().joystickSparo->direzione.y, atteso.y, 0.02f);
    EXPECT_TRUE(Blu().isShooting);
    Rosso().joystick->direzione = Vector2::zero();
    Blu().timerSparo = 0;
    Metti(Rosso(), {-4.3f, -6.2f}, 0);  // out of the way of blue's shells
    const std::vector<double> tempi = TempiSpari(PoolBlu(), 2 * Blu().sogliaSparo + 0.1);
    ASSERT_EQ(tempi.size(), 2u);
    EXPECT_NEAR(tempi[1] - tempi[0], 0.8f / k.forza, 0.04);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(TankTest, TheComputerDodgesNearbyShellsAndTurnsOffWalls) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Metti(Rosso(), {-4.3f, -6.0f}, 0);
  Metti(Blu(), {2.0f, 4.0f}, 180);
  h.Step();
  EXPECT_EQ(Blu().joystick->direzione, Vector2::zero()) << "it stands until the first dodge";
  struct Caso {
    const char* nome;
    Vector2 scarto;  // the shell's place from the tank
    bool schiva;
  };
  const Caso casi[] = {
      {"a shell to its left, within reach in x and y", {-1.5f, 0.5f}, true},
      {"a shell below it", {0.3f, -1.8f}, true},
      {"a shell far to its left", {-3.0f, 0.2f}, false},
      {"a shell near in x but far in y", {0.2f, -2.5f}, false},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    PoolRosso().DisattivaTutti();
    Metti(Blu(), {2.0f, 4.0f}, 180);
    Blu().joystick->direzione = Vector2::zero();
    ProiettileTank& p = Colpo(PoolRosso(), Pos(Blu()) + k.scarto, {0, 1});
    p.velocita = 0;
    h.Step();
    if (k.schiva) {
      EXPECT_EQ(Blu().proiettilePiuVicino.get(), &p.gameObject());
      const Vector2 atteso = (Pos(Blu()) - Pos(p)).normalized();
      EXPECT_NEAR(Blu().joystick->direzione.x, atteso.x, 0.05f);
      EXPECT_NEAR(Blu().joystick->direzione.y, atteso.y, 0.05f);
    } else {
      EXPECT_FALSE(Blu().proiettilePiuVicino.get());
      EXPECT_EQ(Blu().joystick->direzione, Vector2::zero());
    }
    p.velocita = 9;
  }
  // Driven into the right wall, it turns its drive stick along the wall's normal (to the left).
  PoolRosso().DisattivaTutti();
  Metti(Blu(), {4.3f, 4.0f}, -90);
  Blu().joystick->direzione = {1, 0};
  ASSERT_TRUE(h.RunUntil([&] { return Blu().joystick->direzione.x < 0; }, 2));
  EXPECT_NEAR(Blu().joystick->direzione.x, -1, 0.05f);
  EXPECT_NEAR(Blu().joystick->direzione.y, 0, 0.05f);
}

TEST_F(TankTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  std::mt19937 caso(5);
  std::uniform_real_distribution<float> angolo(0, 6.2832f);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    Rosso().vita = 3;
    Blu().vita = 3;
    ASSERT_TRUE(AttendiInizio());
    const Vector2 guida = Pos(*Rosso().joystick), mira = Pos(*Rosso().joystickSparo);
    h.FingerDown(0, Px(guida));
    h.FingerDown(1, Px(mira));
    h.Step();
    const bool finito = h.RunUntil([&] {
      if (engine::Time::frameCount() % 18 == 0) {
        const float a = angolo(caso), b = angolo(caso);
        h.FingerMove(0, Px(guida + Vector2(std::cos(a), std::sin(a))));
        h.FingerMove(1, Px(mira + Vector2(std::cos(b), std::sin(b))));
      }
      return g->vinto;
    }, 240);
    h.FingerUp(0);
    h.FingerUp(1);
    ASSERT_TRUE(finito) << "red " << Rosso().vita << " blue " << Blu().vita;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<Carro>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<ProiettileTank>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerTank>;

class TankTemplateGuasto : public TankTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(TankTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<ControllerTank>("52_TANK", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerTank: ") + caso.messaggio, *k);
  EXPECT_TRUE(engine::FindObjectsOfType<Carro>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, TankTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoBlueTank", [](auto& k) { k.tankBlu = {}; }, "tankBlu is missing"},
        CasoGuasto{"NoDriveStick", [](auto& k) { k.tankRosso->joystick = {}; }, "tankRosso.joystick is missing"},
        CasoGuasto{"NoAimingStick", [](auto& k) { k.tankBlu->joystickSparo = {}; }, "tankBlu.joystickSparo is missing"},
        CasoGuasto{"NoShellPool", [](auto& k) { k.tankRosso->poolProiettili = {}; }, "tankRosso.poolProiettili is missing"},
        CasoGuasto{"NoMuzzle", [](auto& k) { k.tankBlu->posizioneDaDoveEsconoColpi = {}; },
                   "tankBlu.posizioneDaDoveEsconoColpi is missing"},
        CasoGuasto{"NoLives", [](auto& k) { k.tankRosso->vitaIniziale = 0; }, "tankRosso.vitaIniziale must be at least 1, found 0"},
        CasoGuasto{"NoFiringInterval", [](auto& k) { k.tankBlu->sogliaSparo = 0; },
                   "tankBlu.sogliaSparo must be above 0, found 0.000000"},
        CasoGuasto{"ComputerStrengthZero", [](auto& k) { k.intervalloDifficoltaEasy = {0, 0}; },
                   "intervalloDifficoltaEasy must have its middle (the computer's strength at the start) above 0, found 0.000000"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(TankTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  h.RunFor(1);  // the start sign has gone
  Metti(Rosso(), {-2.0f, -4.0f}, -20);
  Metti(Blu(), {2.2f, 4.2f}, 160);
  Premi(1, *Rosso().joystickSparo, {0.4f, 0.9f});
  h.RunFor(0.5);
  const char* dove = std::getenv("TANK_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/tank.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 720);
  const engine::Camera* cam = TelecameraGioco();
  // Each tank's hull in its player's colour, the felt-green yard between them, the crates in wood.
  EXPECT_GT(QuotaIntorno(px, {Pos(Rosso()).x, Pos(Rosso()).y, 0}, 0.3f, shelltest::Rosso, cam), 0.5f);
  EXPECT_GT(QuotaIntorno(px, {Pos(Blu()).x, Pos(Blu()).y, 0}, 0.3f, shelltest::Blu, cam), 0.5f);
  const engine::Color32 prato = ColoreA(px, {-1.0f, 1.5f, 0}, cam);
  EXPECT_GT(prato.g, prato.r + 40);
  EXPECT_GT(prato.g, prato.b + 20);
  const engine::Color32 cassa = ColoreA(px, {-3.1f, 2.6f, 0}, cam);
  EXPECT_GT(cassa.r, cassa.b + 50);
  // The sticks' rings in their players' light colours, each in its own strip.
  const engine::Color32 anelloRosso = ColoreA(px, {-2.85f, -8.0f + 0.95f, 0}, cam);
  EXPECT_GT(anelloRosso.r, anelloRosso.g + 50);
  EXPECT_GT(anelloRosso.r, anelloRosso.b + 50);
  EXPECT_TRUE(shelltest::Blu(ColoreA(px, {2.85f, 8.0f - 0.95f, 0}, cam)));
  engine::RenderSystem::Shutdown();
  Lascia(h, 1);
}

}  // namespace
