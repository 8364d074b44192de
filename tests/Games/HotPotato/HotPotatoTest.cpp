// Hot potato played through its real template by scripted fingers: red's finger (id 0) taps the
// lower half, blue's (id 1) the upper half of the 720 x 1280 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/HotPotato/HotPotatoController.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::HotPotato::Character;
using Quorvane::Vessaros::HotPotato::HotPotatoController;

namespace {

constexpr engine::Vector2 kDitoRosso{360, 300}, kDitoBlu{360, 980};

class HotPotatoTest : public ShellTest {
 protected:
  HotPotatoController* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("35_HOTPOTATO", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<HotPotatoController>() : nullptr;
  }
  static Character* Portatore(const HotPotatoController& p) {
    for (const auto& ch : p.characters)
      if (ch && ch->hasBall) return ch.get();
    return nullptr;
  }
  void Tocca(Giocatore g) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, g == Giocatore::ROSSO ? kDitoRosso : kDitoBlu); }
  // Degrees between the holder's facing and the direction from the potato to the next character.
  static float Errore(const HotPotatoController& p, const Character& ch) {
    const Character* n = p.GetNextCharacter(&ch);
    const engine::Vector3 giu = -ch.transform().up();
    const engine::Vector2 verso = engine::Vector2{n->transform().position().x, n->transform().position().y} - p.GetBallPosition();
    return std::fabs(Character::DeltaAngle(std::atan2(giu.y, giu.x) * 57.2957795f, std::atan2(verso.y, verso.x) * 57.2957795f));
  }
  // Plays until the game is won: a player in `mira` taps when its holder faces the next character,
  // the others only open the rounds they are given (a round's first holder never throws by itself).
  bool Gioca(HotPotatoController& p, bool miraRosso, bool miraBlu, double secondi = 240) {
    return h.RunUntil([&] {
      if (p.vinto) return true;
      Character* ch = Portatore(p);
      if (!ch || !p.canTap) return false;
      if (ch->color == Giocatore::BLU && p.CPU) return false;
      const bool mira = ch->color == Giocatore::ROSSO ? miraRosso : miraBlu;
      if ((mira || ch->isFirst) && Errore(p, *ch) < 4) Tocca(ch->color);
      return p.vinto;
    }, secondi);
  }
};

TEST_F(HotPotatoTest, BetweenTwoPeopleTheOneWhoThrowsWellWins) {
  struct Caso {
    bool miraRosso, miraBlu;
    Models::GameFinishedState fine;
  };
  for (const Caso& caso : {Caso{true, false, Models::GameFinishedState::RED_WIN}, Caso{false, true, Models::GameFinishedState::BLUE_WIN}}) {
    SCOPED_TRACE(caso.miraRosso ? "red aims" : "blue aims");
    HotPotatoController* p = Avvia(false);
    ASSERT_NE(p, nullptr) << Registro();
    EXPECT_EQ(HotPotatoController::instance, p);
    ASSERT_TRUE(Gioca(*p, caso.miraRosso, caso.miraBlu)) << Registro();
    EXPECT_EQ(caso.miraRosso ? p->punteggioRosso : p->punteggioBlu, p->punteggioPerVincere);
    EXPECT_EQ(caso.miraRosso ? p->punteggioBlu : p->punteggioRosso, 0) << "the good thrower never lost a potato";
    engine::Ref<engine::GameObject> patata = p->ball;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_FALSE(patata) << "the potato goes with the game even when it was thrown";
    EXPECT_EQ(HotPotatoController::instance, nullptr);
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(HotPotatoTest, ASnappedThrowIsCaughtAndAWideOneIsLostForTheOtherPlayer) {
  HotPotatoController* p = Avvia(false);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return p->canTap; }, 5));
  Character* primo = Portatore(*p);
  ASSERT_NE(primo, nullptr);
  ASSERT_TRUE(primo->isFirst);
  EXPECT_EQ(primo->transform().localEulerAngles().z, Character::ClampAngle(primo->aimingEulerAngle.z));
  h.RunFor(3);
  EXPECT_TRUE(primo->hasBall) << "a round's first holder never throws by itself";
  EXPECT_EQ(primo->totalRotated, 0);

  // 3 degrees inside the tolerance: the potato flies straight at the next character.
  Character* prossimo = p->GetNextCharacter(primo);
  primo->transform().SetLocalEulerAngles(primo->aimingEulerAngle + engine::Vector3{0, 0, p->GetAngleSnap() - 3});
  Tocca(primo->color);
  EXPECT_FALSE(primo->hasBall);
  ASSERT_TRUE(h.RunUntil([&] { return prossimo->hasBall; }, 2)) << "the snapped throw was not caught";
  EXPECT_EQ(p->holder, prossimo->color);
  EXPECT_EQ(p->punteggioRosso + p->punteggioBlu, 0);
  EXPECT_FALSE(prossimo->circleCollider->enabled()) << "only the next one's trigger area is on";
  EXPECT_TRUE(p->GetNextCharacter(prossimo)->circleCollider->enabled());

  // 5 degrees outside it: along the holder's facing, past the next character, lost.
  prossimo->rotationSpeed = 0;
  prossimo->transform().SetLocalEulerAngles(prossimo->aimingEulerAngle + engine::Vector3{0, 0, -(p->GetAngleSnap() + 5)});
  const Giocatore chi = prossimo->color;
  Tocca(chi);
  ASSERT_FALSE(prossimo->hasBall);
  ASSERT_TRUE(h.RunUntil([&] { return !p->canTap; }, 3));
  EXPECT_EQ(p->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(chi)), 1) << "a point to the other player";
  EXPECT_EQ(p->GetPunteggioGiocatore(chi), 0);
  EXPECT_EQ(p->ballSpriteRenderer->color.a, 0);
  // During the pause taps do nothing; then a new round begins with a visible potato.
  Tocca(Giocatore::ROSSO);
  Tocca(Giocatore::BLU);
  EXPECT_EQ(Portatore(*p), nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return p->canTap; }, 1.1));
  ASSERT_NE(Portatore(*p), nullptr);
  EXPECT_TRUE(Portatore(*p)->isFirst);
  EXPECT_EQ(p->ballSpriteRenderer->color.a, 1);
}

TEST_F(HotPotatoTest, AHolderThatNeverTapsThrowsByItselfAndTheLostPotatoCountsAgainstIt) {
  HotPotatoController* p = Avvia(false);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return p->canTap; }, 5));
  Character* primo = Portatore(*p);
  Character* prossimo = p->GetNextCharacter(primo);
  Tocca(primo->color);  // at the start the holder faces the next character
  ASSERT_TRUE(h.RunUntil([&] { return prossimo->hasBall; }, 2));
  const Giocatore chi = prossimo->color;
  // The catcher turns until maxAngle, then throws by itself and (facing away) loses the potato;
  // while it turns, the potato's body goes round with the hand that holds it.
  const engine::Collider2D* patata = p->ball->GetComponent<engine::Collider2D>();
  int lasciata = 0, tenuta = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    if (!prossimo->hasBall) return true;
    const engine::Vector3 mano = prossimo->ballPivot->position();
    const auto sotto = engine::Physics2D::OverlapPointAll({mano.x, mano.y});
    ++(std::find(sotto.begin(), sotto.end(), patata) == sotto.end() ? lasciata : tenuta);
    return false;
  }, 20));
  EXPECT_GT(tenuta, 60);
  EXPECT_EQ(lasciata, 0) << "the held potato's body was left behind";
  EXPECT_EQ(prossimo->totalRotated, 0);
  ASSERT_TRUE(h.RunUntil([&] { return !p->canTap; }, 3));
  EXPECT_EQ(p->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(chi)), 1);
}

TEST_F(HotPotatoTest, EachFingerReachesOnlyItsOwnHalfAlsoWhenBothGoDownTogether) {
  HotPotatoController* p = Avvia(false);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return p->canTap; }, 5));
  Character* primo = Portatore(*p);
  const Giocatore altro = MetodiStaticiCorbettoGames::Inverso(primo->color);
  Tocca(altro);
  EXPECT_TRUE(primo->hasBall) << "the other player's finger does not throw";
  // Both fingers in one frame, the other player's first: the holder's still throws.
  h.FingerDown(altro == Giocatore::ROSSO ? 0 : 1, altro == Giocatore::ROSSO ? kDitoRosso : kDitoBlu);
  h.FingerDown(altro == Giocatore::ROSSO ? 1 : 0, altro == Giocatore::ROSSO ? kDitoBlu : kDitoRosso);
  h.Step();
  EXPECT_FALSE(primo->hasBall);
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  // A press exactly on the middle row counts for either colour.
  ASSERT_TRUE(h.RunUntil([&] { return p->GetNextCharacter(primo)->hasBall; }, 2));
  Character* ch = Portatore(*p);
  h.Tap(0, {360, 640});
  EXPECT_FALSE(ch->hasBall) << "middle row, holder " << (ch->color == Giocatore::ROSSO ? "red" : "blue");
}

TEST_F(HotPotatoTest, TheComputerThrowsAtItsAimAcrossZeroAndAtAnyFrameRate) {
  HotPotatoController* p = Avvia(true, Difficolta::Hard);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return p->canTap; }, 5));
  EXPECT_EQ(Portatore(*p)->color, Giocatore::ROSSO) << "against the computer red opens";
  Character* blu = nullptr;
  for (const auto& ch : p->characters)
    if (ch->color == Giocatore::BLU) blu = ch.get();
  ASSERT_NE(blu, nullptr);
  // Aims drawn at the catch: within 30 degrees of the start rotation, never closer than 10 when bad.
  int buone = 0;
  for (int i = 0; i < 200; ++i) {
    blu->CatchBall(*p->ball, false);
    const float scarto = Character::DeltaAngle(blu->botThrowAngle.z, blu->aimingEulerAngle.z);
    ASSERT_LE(std::fabs(scarto), 30.001f);
    if (std::fabs(scarto) <= 10) ++buone;
  }
  EXPECT_GT(buone, 100) << "a slow swing on Hard gives mostly good aims";
  EXPECT_LT(buone, 200);
  // 20 degrees a frame over an aim on the other side of 0: the throw goes at the aim.
  struct Caso {
    float da, mira;
  };
  for (const Caso& caso : {Caso{10, 350}, Caso{100, 85}, Caso{200, 199}}) {
    SCOPED_TRACE(caso.da);
    blu->CatchBall(*p->ball, false);
    blu->transform().SetLocalEulerAngles({0, 0, caso.da});
    blu->botThrowAngle = {0, 0, caso.mira};
    blu->rotationSpeed = 1200;
    h.Step();
    ASSERT_FALSE(blu->hasBall);
    EXPECT_NEAR(std::fabs(Character::DeltaAngle(blu->transform().localEulerAngles().z, caso.mira)), 0, 0.01f);
    const engine::Vector2 v = p->ballRigidbody2D->velocity();
    const engine::Vector3 giu = -blu->transform().up();
    EXPECT_NEAR(v.x, giu.x * p->throwSpeed, 1e-3f) << "no snap for the computer";
    EXPECT_NEAR(v.y, giu.y * p->throwSpeed, 1e-3f);
  }
  // Taps on blue's half do nothing for the computer's holder.
  blu->CatchBall(*p->ball, false);
  blu->rotationSpeed = 0;
  blu->botThrowAngle = blu->transform().localEulerAngles() + engine::Vector3{0, 0, 90};
  Tocca(Giocatore::BLU);
  EXPECT_TRUE(blu->hasBall);
}

// How often the computer draws a good aim follows its setting and its swing: a blue character of
// the real game catches the potato again and again, at the slowest and at the fastest swing of
// the setting's span; the share of aims within 10 degrees is the top of the setting's strength
// range for the slowest swing and its bottom for the fastest (the base ranges).
TEST_F(HotPotatoTest, HowOftenTheComputerAimsWellFollowsItsDifficultyAndItsSwing) {
  struct Riga {
    Difficolta d;
    float lento, veloce;  // the chance of a good aim at each end of the span
  };
  const Riga righe[] = {{Difficolta::Easy, 0.4f, 0.1f}, {Difficolta::Medium, 0.75f, 0.5f}, {Difficolta::Hard, 1.0f, 0.75f}};
  constexpr int kPrese = 800;
  for (const Riga& r : righe) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(43);
    HotPotatoController* p = Avvia(true, r.d);
    ASSERT_NE(p, nullptr) << Registro();
    ASSERT_TRUE(h.RunUntil([&] { return p->canTap; }, 5));
    Character* blu = nullptr;
    for (const auto& ch : p->characters)
      if (ch->color == Giocatore::BLU) blu = ch.get();
    ASSERT_NE(blu, nullptr);
    for (bool veloce : {false, true}) {
      SCOPED_TRACE(veloce ? "fastest swing" : "slowest swing");
      // The swing speed follows the time since the round's first throw: 0 s or 20 s, the ends of the curve.
      p->roundStartTime = static_cast<float>(engine::Time::time()) - (veloce ? 20.0f : 0.0f);
      int buone = 0;
      for (int i = 0; i < kPrese; ++i) {
        blu->CatchBall(*p->ball, false);
        const float scarto = Character::DeltaAngle(blu->aimingEulerAngle.z, blu->botThrowAngle.z);
        ASSERT_LE(std::fabs(scarto), 30.0f + 1e-3f);
        buone += std::fabs(scarto) <= 10.0f;
      }
      EXPECT_NEAR(static_cast<double>(buone) / kPrese, veloce ? r.veloce : r.lento, 0.05);
    }
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(HotPotatoTest, EveryDifficultyPlaysToAnEnd) {
  engine::Random::InitState(5);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    HotPotatoController* p = Avvia(true, d);
    ASSERT_NE(p, nullptr) << Registro();
    EXPECT_EQ(p->GetAngleSnap(), d == Difficolta::Easy ? p->easyAngleSnap : d == Difficolta::Medium ? p->mediumAngleSnap : p->hardAngleSnap);
    ASSERT_TRUE(Gioca(*p, true, false, 600)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<HotPotatoController>;

class HotPotatoTemplateTest : public HotPotatoTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(HotPotatoTemplateTest, ABadTemplateIsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  HotPotatoController* p = AvviaGuasto<HotPotatoController>("35_HOTPOTATO", caso.guasta);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(HotPotatoController::instance, nullptr);
  VerificaRifiuto(std::string("HotPotatoController: ") + caso.messaggio, *p);
}

INSTANTIATE_TEST_SUITE_P(
    Campi, HotPotatoTemplateTest,
    ::testing::Values(
        CasoGuasto{"NoCharacters", [](HotPotatoController& p) { p.characters.clear(); }, "characters is empty"},
        CasoGuasto{"NoRedCharacter",
                   [](HotPotatoController& p) {
                     for (auto& ch : p.characters) ch->color = Giocatore::BLU;
                   },
                   "characters has no red character"},
        CasoGuasto{"NoPotato", [](HotPotatoController& p) { p.ball = {}; }, "ball is missing"},
        CasoGuasto{"ASpanOfOneSpeed", [](HotPotatoController& p) { p.speedHardMinMax = {200, 200}; },
                   "speedHardMinMax needs two different bounds"},
        CasoGuasto{"APotatoThatNeverLeaves", [](HotPotatoController& p) { p.throwSpeed = 0; }, "throwSpeed must be above 0"},
        CasoGuasto{"APotatoThrownBackwards", [](HotPotatoController& p) { p.throwSpeed = -4; },
                   "throwSpeed must be above 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(HotPotatoTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  HotPotatoController* p = Avvia(false);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return p->canTap; }, 5));
  Character* primo = Portatore(*p);
  Character* secondo = p->GetNextCharacter(primo);
  Tocca(primo->color);
  ASSERT_TRUE(h.RunUntil([&] { return secondo->hasBall; }, 2));
  // The second holder throws as it faces the third; the picture catches the potato in flight.
  ASSERT_TRUE(h.RunUntil([&] { return Errore(*p, *secondo) < 4; }, 5));
  Tocca(secondo->color);
  h.RunFor(0.15);
  const char* dove = std::getenv("HOTPOTATO_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/hotpotato.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // Every character in its player's colour where it stands, and the potato where it flies.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  for (const auto& ch : p->characters) {
    const bool rosso = ch->color == Giocatore::ROSSO;
    EXPECT_GT(QuotaIntorno(px, ch->transform().position(), 0.6f, rosso ? Rosso : Blu, cam), 0.25f) << ch->gameObject().name;
    EXPECT_LT(QuotaIntorno(px, ch->transform().position(), 0.6f, rosso ? Blu : Rosso, cam), 0.1f) << ch->gameObject().name;
  }
  const auto patata = [](engine::Color32 c) { return c.r > c.b + 50 && c.g > c.b + 20 && c.r < 250; };
  EXPECT_GT(QuotaIntorno(px, p->ball->transform().position(), 0.25f, patata, cam), 0.4f) << "the potato";
  engine::RenderSystem::Shutdown();
}

}  // namespace
