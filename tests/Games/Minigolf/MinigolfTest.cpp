// Minigolf played through its real template by scripted fingers on the 720 x 1280 screen (64
// pixels a world unit, the world's origin at the centre). The shooter's finger presses the ball,
// pulls back and lets go; red's tee is at y -7, blue's at 7, the hole at the other tee.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>
#include <cstdlib>
#include <random>
#include <string>

#include "Games/Minigolf/ControllerMinigolf.h"
#include "Games/Minigolf/PistaMinigolf.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Minigolf;
using engine::Vector3;

namespace {

constexpr Giocatore R = Giocatore::ROSSO;
constexpr Giocatore B = Giocatore::BLU;

engine::Vector2 Pixel(Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

class MinigolfTest : public ShellTest {
 protected:
  ControllerMinigolf* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("10_MINIGOLF", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    k = g ? g->GetComponent<ControllerMinigolf>() : nullptr;
    return k;
  }
  Vector3 Palla() const { return k->pallinaTrans->position(); }
  Vector3 Buca() const { return k->buca->transform().position(); }
  // Runs until a human shooter may shoot (false when the game ends or after 10 s).
  bool AttendiTiro() {
    return h.RunUntil([&] {
      return k->vinto || (k->canTap && !k->isCambiandoTurno && !k->isInVolo() && !k->pallinaPresa && !(k->CPU && k->turno == B));
    }, 40) && !k->vinto;
  }
  // A shot: the finger presses the ball, moves to `rilascio` and lets go there.
  void Tira(Vector3 rilascio) {
    const int id = 0;
    h.FingerDown(id, Pixel(Palla()));
    h.Step();
    const Vector3 p = Palla();
    for (int i = 1; i <= 6; ++i) {
      h.FingerMove(id, Pixel(p + (rilascio - p) * (i / 6.0f)));
      h.Step();
    }
    h.FingerUp(id);
    h.Step();
  }
  // Runs until the shot in flight has ended: the next turn changing, or the game over.
  bool AttendiFine() {
    const bool ok = h.RunUntil([&] { return k->vinto || k->isCambiandoTurno; }, 40);
    return ok;
  }
  static float Distanza2D(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
  ControllerMinigolf* k = nullptr;
};

TEST_F(MinigolfTest, AShotFliesAwayFromTheRelease) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTiro()) << Registro();
  const Vector3 p = Palla();
  const float s = k->turno == R ? 1 : -1;
  Tira(p + Vector3{0, -2 * s, 0});
  EXPECT_TRUE(k->isInVolo());
  EXPECT_GT(k->pallinaRigid->velocity().y * s, 1);
  ASSERT_TRUE(AttendiFine());
}

// The release that holes the ball from the shooter's tee on the current course: straight at the
// hole, or a bank off the right wall (its mirror image of the hole) where an obstacle stands
// between.
Vector3 RilascioPerfetto(const ControllerMinigolf& k, Vector3 palla, Vector3 buca) {
  const bool banca = !k.listaPiste[static_cast<size_t>(k.pistaCorrente)]->listaOstacoli.empty() &&
                     k.pistaCorrente != 2;  // the narrow gate is straight ahead
  const Vector3 meta = banca ? Vector3{9.0f - buca.x, buca.y, 0} : buca;
  const Vector3 d = (meta - palla).normalized();
  return palla - d * 2.0f;
}

// Between two people the one who holes every shot wins once the 8th shot is over; the other
// shoots across its own end, from wall to wall.
TEST_F(MinigolfTest, BetweenTwoPeopleTheOneWhoHolesWins) {
  for (Giocatore vincitore : {R, B}) {
    SCOPED_TRACE(vincitore == R ? "red" : "blue");
    engine::Random::InitState(vincitore == R ? 4 : 6);
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    int tiri = 0;
    while (AttendiTiro()) {
      const Vector3 p = Palla();
      if (k->turno == vincitore) Tira(RilascioPerfetto(*k, p, Buca()));
      else Tira(p + Vector3{1.6f, 0, 0});  // across its own end, wall to wall
      ++tiri;
      ASSERT_TRUE(AttendiFine());
      ASSERT_LT(tiri, 12);
    }
    EXPECT_EQ(tiri, 8) << "decided after the 8th shot";
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), 4);
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore == R ? B : R), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              vincitore == R ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
  }
}

// The victory check after a stopped ball, from set states: only after the 8th, 10th ... shot
// (numeroTurno 7, 9 ...), only on a lead of at least punteggioPerVincere, never on level scores.
TEST_F(MinigolfTest, TheLeadRuleFromTheEighthShot) {
  struct Riga {
    int numeroTurno, rosso, blu, perVincere;
    std::optional<Giocatore> vincitore;
  };
  for (const Riga& r : {Riga{5, 3, 0, 1, std::nullopt}, Riga{6, 4, 0, 1, std::nullopt}, Riga{7, 1, 0, 1, R},
                        Riga{7, 0, 2, 2, B}, Riga{7, 1, 2, 2, std::nullopt}, Riga{7, 3, 3, 1, std::nullopt},
                        Riga{8, 3, 0, 1, std::nullopt}, Riga{9, 2, 5, 3, B}, Riga{11, 6, 2, 4, R}}) {
    SCOPED_TRACE(std::to_string(r.numeroTurno) + ": " + std::to_string(r.rosso) + "-" + std::to_string(r.blu));
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiTiro());
    k->numeroTurno = r.numeroTurno;
    k->punteggioRosso = r.rosso;
    k->punteggioBlu = r.blu;
    k->punteggioPerVincere = r.perVincere;
    k->PallaFerma();
    EXPECT_EQ(static_cast<bool>(k->vinto), r.vincitore.has_value());
    EXPECT_EQ(static_cast<bool>(k->isCambiandoTurno), !r.vincitore.has_value()) << "else the next turn";
    if (r.vincitore) {
      ASSERT_TRUE(AttendiMenu()) << Registro();
      EXPECT_EQ(c->ultimoFinePartita,
                *r.vincitore == R ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
    } else {
      c->ChiudiScena();
      ASSERT_TRUE(AttendiMenu()) << Registro();
    }
  }
}

// Course 0 first; a new course before shots 3, 5 and 7, none of them repeated until all were
// played; the turns alternate from the first shooter; a turn change is not restarted while one runs.
TEST_F(MinigolfTest, TheTurnsAndTheCourses) {
  engine::Random::InitState(12);
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTiro());
  EXPECT_EQ(k->numeroTurno, 0);
  EXPECT_EQ(k->turno, k->turnoIniziale);
  EXPECT_EQ(k->pistaCorrente, 0);
  std::vector<int> piste{0};
  Giocatore prima = k->turno;
  for (int tiro = 1; tiro < 8; ++tiro) {
    k->PallaFerma();
    ASSERT_TRUE(k->isCambiandoTurno);
    const int n = k->numeroTurno;
    k->CambiaTurno();  // ignored: one runs
    EXPECT_EQ(k->numeroTurno, n);
    ASSERT_TRUE(AttendiTiro());
    EXPECT_EQ(k->numeroTurno, tiro);
    EXPECT_NE(k->turno, prima) << "turns alternate";
    prima = k->turno;
    if (tiro % 2 == 0) {
      EXPECT_NE(k->pistaCorrente, piste.back()) << "a new course before shot " << tiro + 1;
      piste.push_back(k->pistaCorrente);
    } else {
      EXPECT_EQ(k->pistaCorrente, piste.back()) << "the same course for the second shooter";
    }
    // Only the current course's obstacles stand.
    for (size_t i = 0; i < k->listaPiste.size(); ++i)
      for (const auto& o : k->listaPiste[i]->listaOstacoli)
        if (static_cast<int>(i) != k->pistaCorrente) {
          EXPECT_FALSE(o->gameObject().activeSelf()) << "course " << i;
        } else {
          EXPECT_TRUE(o->gameObject().activeSelf()) << "course " << i;
        }
    // The ball at the shooter's tee, the hole at the other.
    EXPECT_LT(Distanza2D(Palla(), (k->turno == R ? k->posizioneGiocatoreRosso : k->posizioneGiocatoreBlu)->position()), 0.01f);
    EXPECT_LT(Distanza2D(Buca(), (k->turno == R ? k->posizioneGiocatoreBlu : k->posizioneGiocatoreRosso)->position()), 0.01f);
  }
  std::vector<int> ordinate(piste.begin(), piste.end());
  std::sort(ordinate.begin(), ordinate.end());
  EXPECT_EQ(ordinate, (std::vector<int>{0, 1, 2, 3})) << "each course once";
}

// A release's pull: away from the release point, lengthened to potenzaMinima, cut to the maximum;
// a release on the ball itself still shoots, towards the hole.
TEST_F(MinigolfTest, APullIsKeptBetweenTheMinimumAndTheMaximum) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTiro());
  const Vector3 p = Palla();
  const Vector3 versoBuca = (Buca() - p).normalized();
  const float m = k->modificatorePotenza;
  struct Riga {
    const char* nome;
    Vector3 rilascio;
    engine::Vector2 atteso;
  };
  for (const Riga& r : {Riga{"on the ball", p, engine::Vector2{versoBuca.x, versoBuca.y} * (k->potenzaMinima * m)},
                        Riga{"short", p + Vector3{0.3f, 0, 0}, engine::Vector2{-1, 0} * (k->potenzaMinima * m)},
                        Riga{"middling", p + Vector3{0, 2, 0}, engine::Vector2{0, -2} * m},
                        Riga{"long", p + Vector3{0, -9, 0}, engine::Vector2{0, 1} * (k->potenzaMassima * m)}}) {
    SCOPED_TRACE(r.nome);
    const engine::Vector2 v = k->VelocitaLancio(r.rilascio, k->potenzaMassima);
    EXPECT_NEAR(v.x, r.atteso.x, 5e-3f);
    EXPECT_NEAR(v.y, r.atteso.y, 5e-3f);
  }
  // Through the fingers: let go right on the ball; it rolls off towards the hole.
  h.FingerDown(0, Pixel(p));
  h.Step();
  h.FingerMove(0, Pixel(p));
  h.Step();
  h.FingerUp(0);
  h.Step();
  ASSERT_TRUE(k->isInVolo());
  const engine::Vector2 v = k->pallinaRigid->velocity();
  EXPECT_NEAR(v.magnitude(), k->potenzaMinima * m, 0.05f);
  EXPECT_GT(v.x * versoBuca.x + v.y * versoBuca.y, 0.99f * v.magnitude());
  ASSERT_TRUE(AttendiFine());
}

// The computer lets go at the course's perfect point off by an error within 2 x (1 - strength):
// its shots follow its setting.
TEST_F(MinigolfTest, TheComputersErrorFollowsItsDifficulty) {
  struct Riga {
    Difficolta d;
    float forza;
  };
  std::vector<float> medie;
  for (const Riga& r : {Riga{Difficolta::Easy, 0.25f}, Riga{Difficolta::Medium, 0.625f}, Riga{Difficolta::Hard, 0.875f}}) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(31);
    ASSERT_NE(Avvia(true, r.d), nullptr) << Registro();
    ASSERT_TRUE(h.RunUntil([&] { return k->canTap || (k->turno == B && k->isInVolo()); }, 6));
    EXPECT_NEAR(k->difficoltaCalcolata, r.forza, 1e-5f);
    float massimo = 0, somma = 0;
    for (int i = 0; i < 2000; ++i) {
      const float e = k->VettoreDifficolta().magnitude();
      massimo = std::max(massimo, e);
      somma += e;
    }
    EXPECT_LE(massimo, 2 * (1 - r.forza) + 1e-4f);
    EXPECT_GT(massimo, 1.9f * (1 - r.forza)) << "the whole disc";
    medie.push_back(somma / 2000);
    // The computer's own shot, when its turn comes: from its tee, at the perfect point's direction
    // within the error, no faster than its cap allows.
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->turno == R && k->canTap && !k->isCambiandoTurno && !k->isInVolo()) Tira(Palla() + Vector3{2, 0, 0});
      return k->turno == B && k->isInVolo();
    }, 60)) << Registro();
    const PistaMinigolf& pista = *k->listaPiste[static_cast<size_t>(k->pistaCorrente)];
    const Vector3 tee = k->posizioneGiocatoreBlu->position();
    const Vector3 perfetto = tee - pista.posizioneLancioCpuPerfetto->position();
    const engine::Vector2 v = k->pallinaRigid->velocity();
    const float cap = r.d == Difficolta::Easy ? k->potenzaMassimaCPUEasy : r.d == Difficolta::Medium ? k->potenzaMassimaCPUMedium : k->potenzaMassimaCPUHard;
    EXPECT_LE(v.magnitude(), cap * k->modificatorePotenza + 1e-3f);
    const engine::Vector2 tiro = v * (1 / k->modificatorePotenza);
    EXPECT_LE(std::hypot(tiro.x - perfetto.x, tiro.y - perfetto.y), 2 * (1 - r.forza) + 0.05f);
    // A press on the ball meanwhile grabs nothing.
    h.FingerDown(0, Pixel(Palla()));
    h.Step();
    EXPECT_FALSE(k->pallinaPresa);
    h.FingerUp(0);
    h.Step();
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_GT(medie[0], medie[1] + 0.3f);
  EXPECT_GT(medie[1], medie[2] + 0.2f);
}

// Red shoots at random; the computer plays its game. Every difficulty ends, the log stays clean
// and the closed game leaves nothing behind.
TEST_F(MinigolfTest, EveryDifficultyAgainstTheComputerPlaysToAnEndAndClosesClean) {
  auto resti = [] {
    int n = 0;
    for (engine::GameObject* root : engine::AllRootObjects(true))
      root->VisitTree(true, [&](const engine::GameObject& g) {
        n += g.GetComponent<ControllerMinigolf>() || g.GetComponent<PistaMinigolf>();
        return true;
      });
    if (PeltoTween::IsCreato())
      for (const auto& tw : PeltoTween::Instance()->listaTween()) n += tw->gameObject.assigned() && !tw->gameObject;
    return n;
  };
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(3 + static_cast<unsigned>(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    std::mt19937 caso(static_cast<unsigned>(d) + 5);
    std::uniform_real_distribution<float> x(-3, 3), y(-2, 3);
    int tiri = 0;
    while (AttendiTiro()) {
      Tira(Palla() - Vector3{x(caso), y(caso), 0});
      ASSERT_TRUE(AttendiFine());
      ASSERT_LT(++tiri, 60) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    }
    ASSERT_TRUE(k->vinto) << Registro();
    ASSERT_TRUE(h.RunUntil([&] { return !c->scenaAttiva; }, 10) && AttendiMenu()) << Registro();
    h.Step(2);
    EXPECT_EQ(resti(), 0) << "the closed game leaves nothing behind";
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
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
        CasoGuasto{"NoTargetLead", [](ControllerMinigolf& k) { k.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be at least 1, found 0"},
        CasoGuasto{"NoCourse", [](ControllerMinigolf& k) { k.listaPiste.clear(); }, "listaPiste is empty"},
        CasoGuasto{"ACourseWithoutItsPerfectPoint", [](ControllerMinigolf& k) { k.listaPiste[2]->posizioneLancioCpuPerfetto = {}; },
                   "listaPiste[2].posizioneLancioCpuPerfetto is missing"},
        CasoGuasto{"NoMinimumPull", [](ControllerMinigolf& k) { k.potenzaMinima = 0; }, "potenzaMinima must be above 0, found 0.000000"},
        CasoGuasto{"ACapBelowTheMinimum", [](ControllerMinigolf& k) { k.potenzaMassimaCPUHard = 0.5f; },
                   "potenzaMassimaCPUHard must be at least potenzaMinima"},
        CasoGuasto{"NoHole", [](ControllerMinigolf& k) { k.buca = {}; }, "buca is missing"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(MinigolfTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  engine::Random::InitState(4);
  ASSERT_NE(Avvia(false), nullptr);
  ASSERT_TRUE(AttendiTiro());
  k->PallaFerma();
  ASSERT_TRUE(AttendiTiro());
  k->PallaFerma();
  ASSERT_TRUE(AttendiTiro());  // the second course, with its obstacles
  h.RunFor(0.5);
  const Vector3 p = Palla();
  const Vector3 dito = p + (p - Buca()).normalized() * 2.5f + Vector3{0.8f, 0, 0};
  h.FingerDown(0, Pixel(p));
  h.Step();
  for (int i = 1; i <= 8; ++i) {
    h.FingerMove(0, Pixel(p + (dito - p) * (i / 8.0f)));
    h.Step();
  }
  h.RunFor(0.3);
  const char* dove = std::getenv("MINIGOLF_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/minigolf.png";
  engine::RenderSystem::RequestFrame();
  h.Step();
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  const auto erba = [](engine::Color32 c) { return c.g > c.r + 40 && c.g > c.b + 40; };
  const auto bianco = [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  const auto scuro = [](engine::Color32 c) { return c.r < 60 && c.g < 80 && c.b < 60; };
  EXPECT_GT(QuotaIntorno(px, {-3, 4, 0}, 0.5f, erba, cam), 0.9f) << "the green";
  EXPECT_GT(QuotaIntorno(px, p, 0.12f, bianco, cam), 0.8f) << "the ball";
  EXPECT_GT(QuotaIntorno(px, Buca() + Vector3{0, -0.05f, 0}, 0.12f, scuro, cam), 0.8f) << "the hole";
  const auto coloreTurno = k->turno == R ? Rosso : Blu;
  EXPECT_GT(QuotaIntorno(px, {-5.4f, 0, 0}, 0.1f, coloreTurno, cam), 0.8f) << "the frame in the shooter's colour";
  h.FingerUp(0);
  h.Step();
  engine::RenderSystem::Shutdown();
}

}  // namespace
