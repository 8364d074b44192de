// Snake duel played through its real template on the 720 x 1280 screen (64 pixels a world unit,
// the origin at the centre). Each player turns their snake with the on-screen stick of their own
// half: a finger down anywhere in the half shows the stick under it, and moving the finger 80
// pixels deflects it fully. Red's finger is id 0, blue's id 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/Snake/ControllerSnake.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Comportamenti/SeguiCatenaFisso.h"
#include "toolkit/Tocco/JoystickMobile.h"

using namespace shelltest;
namespace snake = Quorvane::Vessaros::Snake;
using snake::ControllerSnake;
using Serpente = snake::Snake;
using engine::Vector2;
using engine::Vector3;
using sterzotest::kCentroBlu;
using sterzotest::kCentroRosso;
using sterzotest::Pos;

namespace {

Vector2 Su(const engine::Transform& t) { return {t.up().x, t.up().y}; }

class SnakeTest : public ShellTest {
 protected:
  ControllerSnake* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("53_SNAKE", cpu, d);
    if (!AttendiGioco()) return nullptr;
    g = c->scenaAttiva->GetComponent<ControllerSnake>();
    return g;
  }
  bool AttendiInizio() { return h.RunUntil([&] { return g->canTap; }, 5); }
  Serpente& Rosso() const { return *g->serpenteRosso; }
  Serpente& Blu() const { return *g->serpenteBlu; }
  // The head put at `dove` heading along `verso`, steering that way.
  static void Metti(Serpente& s, Vector2 dove, Vector2 verso) {
    s.transform().SetPosition({dove.x, dove.y, 0});
    s.transform().SetUp({verso.x, verso.y, 0});
    s.direzione = verso.normalized();
  }
  // `n` body pieces added to `s` and laid out in a straight line from `da` along `verso`.
  static void Corpo(Serpente& s, int n, Vector2 da, Vector2 verso) {
    for (int i = 0; i < n; ++i) s.AggiungiPezzo();
    for (size_t i = 0; i < s.listaPezziAggiunti.size(); ++i) {
      engine::GameObject& p = *s.listaPezziAggiunti[i];
      const Vector2 q = da + verso * (0.55f * static_cast<float>(i));
      p.transform().SetPosition({q.x, q.y, 0});
      p.GetComponent<SeguiCatenaFisso>()->attivo = false;
    }
  }
  // The head has faded out, its eyes with it.
  static bool Svanita(const Serpente& s) {
    const auto disegni = s.testa->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true);
    bool tutti = !disegni.empty();
    for (const auto* d : disegni) tutti = tutti && d->color.a < 0.5f;
    return tutti;
  }
  static int Attivi(const PoolSystem& pool) {
    int n = 0;
    for (const auto& p : pool.oggettiPool) n += p && p->activeSelf();
    return n;
  }

  ControllerSnake* g = nullptr;
};

TEST_F(SnakeTest, TwoSticksHeldAtOnceEachTurnsOnlyItsOwnSnake) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  EXPECT_NEAR(Su(Rosso().transform()).y, 1, 1e-3f);
  EXPECT_NEAR(Su(Blu().transform()).y, -1, 1e-3f);
  // Both fingers down in one frame: red steers right, blue to the screen's left.
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(80, 0));
  h.FingerMove(1, kCentroBlu + Vector2(-80, 0));
  h.RunFor(0.5);
  EXPECT_GT(Su(Rosso().transform()).x, 0.9f);
  EXPECT_LT(Su(Blu().transform()).x, -0.9f);
  EXPECT_NEAR(Rosso().direzione.x, 1, 0.02f);
  EXPECT_NEAR(Blu().direzione.x, -1, 0.02f);
  // Blue lets go: its stick reads nothing new, and red keeps turning its own way.
  sterzotest::Lascia(h, 1);
  h.FingerMove(0, kCentroRosso + Vector2(0, -80));
  h.RunFor(0.1);
  EXPECT_NEAR(Rosso().direzione.y, -1, 0.02f);
  EXPECT_NEAR(Blu().direzione.x, -1, 0.02f) << "blue still heads where it was steered";
  sterzotest::Lascia(h, 0);
}

TEST_F(SnakeTest, TheSnakesCrawlGrowAndTheirPiecesFollow) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Metti(Blu(), {3, 4.5f}, {0, -1});  // out of red's way
  const Vector2 inizio = Pos(Rosso());
  h.RunFor(1.0);
  EXPECT_NEAR(Pos(Rosso()).y - inizio.y, Rosso().modificatoreVelocita * 1.0f, 0.15f) << "straight on at its speed";
  EXPECT_NEAR(Pos(Rosso()).x, inizio.x, 1e-3f);
  // A piece every sogliaSecondiNuovoPezzo (0.45 s): two in a second, behind the neck.
  EXPECT_EQ(Rosso().listaPezziAggiunti.size(), 3u);
  EXPECT_EQ(Blu().listaPezziAggiunti.size(), 3u);
  h.RunFor(1.0);
  const auto& lista = Rosso().listaPezziAggiunti;
  ASSERT_GE(lista.size(), 4u);
  // Each piece trails the one before it, along the head's path, in decreasing sorting order.
  for (size_t i = 1; i < lista.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(lista[i]->transform().position().y, lista[i - 1]->transform().position().y + 1e-3f);
    EXPECT_NEAR(lista[i]->transform().position().x, inizio.x, 1e-3f);
  }
  const auto* collo = lista[0]->GetComponentInChildren<engine::SpriteRenderer>();
  const auto* coda = lista.back()->GetComponentInChildren<engine::SpriteRenderer>();
  EXPECT_LT(coda->sortingOrder, collo->sortingOrder);
  EXPECT_LT(lista[1]->transform().position().y, Pos(Rosso()).y - 0.9f) << "the first pieces are clear of the head";
}

TEST_F(SnakeTest, CrashTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  struct Caso {
    const char* nome;
    bool rossoNelCorpoBlu, bluNelCorpoRosso, testaATesta, rossoNelSuoCorpo;
    int rosso, blu;  // the points after the round
  };
  const Caso casi[] = {
      {"head to head: a draw", false, false, true, false, 0, 0},
      {"red's head into blue's body: blue scores", true, false, false, false, 0, 1},
      {"blue's head into red's body: red scores", false, true, false, false, 1, 0},
      {"red's head into its own body: blue scores", false, false, false, true, 0, 1},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    ASSERT_TRUE(h.RunUntil([&] { return g->canTap; }, 5));
    h.RunFor(0.55);  // the heads have faded in
    g->punteggioRosso = g->punteggioBlu = 0;
    // Set states, all moved by their code: red's body lies along x = -3, blue's along x = 3.
    Corpo(Rosso(), 5, {-3, -4}, {0, 1});
    Corpo(Blu(), 5, {3, 4}, {0, -1});
    Metti(Rosso(), {-1.5f, -6}, {0, 1});
    Metti(Blu(), {1.5f, 6}, {0, -1});
    if (k.testaATesta) {
      Metti(Rosso(), {0, -0.5f}, {0, 1});
      Metti(Blu(), {0, 0.5f}, {0, -1});
    } else if (k.rossoNelCorpoBlu) {
      Metti(Rosso(), {2.4f, 2.9f}, {1, 0});
    } else if (k.bluNelCorpoRosso) {
      Metti(Blu(), {-2.4f, -2.9f}, {-1, 0});
    } else if (k.rossoNelSuoCorpo) {
      Metti(Rosso(), {-3.6f, -1.8f}, {1, 0});
    }
    ASSERT_TRUE(h.RunUntil([&] { return !g->canTap; }, 1)) << "the round ends";
    EXPECT_TRUE(Rosso().listaPezziAggiunti.size() > 1 || Blu().listaPezziAggiunti.size() > 1);
    for (const Serpente* s : {&Rosso(), &Blu()})
      for (const auto& p : s->listaPezziAggiunti) EXPECT_FALSE(p->GetComponent<SeguiCatenaFisso>()->attivo) << "frozen";
    h.RunFor(0.1);
    EXPECT_EQ(g->punteggioRosso, k.rosso);
    EXPECT_EQ(g->punteggioBlu, k.blu);
    // The loser (both, on a draw) fades from the tail; the other stays.
    h.RunFor(0.4);
    const bool rossoSvanisce = k.testaATesta || k.rossoNelSuoCorpo || k.rossoNelCorpoBlu;
    const bool bluSvanisce = k.testaATesta || k.bluNelCorpoRosso;
    EXPECT_EQ(Svanita(Rosso()), rossoSvanisce);
    EXPECT_EQ(Svanita(Blu()), bluSvanisce);
    // A new round starts with both snakes short, back at their places.
    ASSERT_TRUE(h.RunUntil([&] { return g->canTap; }, 2));
    EXPECT_EQ(Rosso().listaPezziAggiunti.size(), 1u);
    EXPECT_EQ(Blu().listaPezziAggiunti.size(), 1u);
    EXPECT_NEAR(Pos(Rosso()).y, -4.5f, 0.1f);
    EXPECT_NEAR(Pos(Blu()).y, 4.5f, 0.1f);
    EXPECT_FALSE(Rosso().colluso);
    EXPECT_EQ(Attivi(*Rosso().poolCorpo), 0);
  }
}

TEST_F(SnakeTest, TheResetWaitFollowsBluesLength) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  struct Caso {
    int pezziRosso, pezziBlu;
  };
  for (const Caso& k : {Caso{12, 2}, Caso{0, 10}}) {
    SCOPED_TRACE(std::to_string(k.pezziRosso) + " " + std::to_string(k.pezziBlu));
    ASSERT_TRUE(h.RunUntil([&] { return g->canTap; }, 5));
    for (int i = 0; i < k.pezziRosso; ++i) Rosso().AggiungiPezzo();
    for (int i = 0; i < k.pezziBlu; ++i) Blu().AggiungiPezzo();
    const int bluTotale = static_cast<int>(Blu().listaPezziAggiunti.size());
    g->Punto(Giocatore::ROSSO, true);
    const double inizio = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return g->canTap; }, 3));
    EXPECT_NEAR(engine::Time::time() - inizio, bluTotale * 0.05 + 0.5, 0.04);
  }
}

TEST_F(SnakeTest, TheClockTicksOnceASecondOfPlayOnly) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Metti(Blu(), {3, 4.5f}, {0, -1});  // out of red's way
  auto scatti = [&](double secondi) {
    int n = 0;
    bool prima = g->tic;
    h.RunUntil([&] {
      n += g->tic != prima;
      prima = g->tic;
      return false;
    }, secondi);
    return n;
  };
  EXPECT_EQ(scatti(3.1), 3);
  g->canTap = false;
  EXPECT_EQ(scatti(1.5), 0) << "no tick between rounds";
}

TEST_F(SnakeTest, WrapTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  // Edges at x = -5 and 5, y = -8.6 and 8.6, a margin of 1.
  struct Caso {
    const char* nome;
    Vector3 da, a;
  };
  const Caso casi[] = {
      {"past the left edge by more than the margin", {-6.05f, 2, 0}, {6, 2, 0}},
      {"past the right edge", {6.05f, -3, 0}, {-6, -3, 0}},
      {"past the top", {1, 9.65f, 0}, {1, -9.6f, 0}},
      {"past the bottom", {-2, -9.65f, 0}, {-2, 9.6f, 0}},
      {"a corner: both in one step", {6.1f, 9.7f, 0}, {-6, -9.6f, 0}},
      {"within the margin: no wrap", {-5.9f, 9.5f, 0}, {-5.9f, 9.5f, 0}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    const Vector3 p = Rosso().Teletrasporta(k.da);
    EXPECT_NEAR(p.x, k.a.x, 1e-4f);
    EXPECT_NEAR(p.y, k.a.y, 1e-4f);
  }
  // Through the crawl itself: red heading left just inside the margin comes out on the right.
  Metti(Rosso(), {-5.98f, -3}, {-1, 0});
  h.RunFor(0.05);
  EXPECT_GT(Pos(Rosso()).x, 5.8f);
}

TEST_F(SnakeTest, TheComputerSteersByItsSetting) {
  std::vector<Vector2> soglie;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(7);
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    EXPECT_FALSE(c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().activeSelf());
    ASSERT_TRUE(AttendiInizio());
    // Red heads right at the bottom left; blue sits above it.
    Metti(Rosso(), {-2, -3}, {1, 0});
    Metti(Blu(), {-2, 2}, {0, -1});
    const Vector2 via = (Pos(Blu()) - Pos(Rosso())).normalized();  // away from red: up
    const Vector2 contro = -Su(Rosso().transform());                // against red's heading: left
    float minVia = 2, minContro = 2, maxErrore = 0;
    for (int i = 0; i < 200; ++i) {
      const Vector2 w = Blu().DirezioneVoluta(engine::Random::insideUnitSphere().normalized());
      EXPECT_NEAR(w.magnitude(), 1, 1e-3f);
      minVia = std::min(minVia, Vector2::Dot(w, via));
      minContro = std::min(minContro, Vector2::Dot(w, contro));
      maxErrore = std::max(maxErrore, (w - contro).magnitude());
    }
    switch (d) {
      case Difficolta::Easy:  // away from red, with some randomness
        EXPECT_GE(minVia, -1e-3f);
        EXPECT_GT(maxErrore, 0.5f);
        EXPECT_LT(minContro, 0) << "not against red's heading";
        break;
      case Difficolta::Medium:  // against red's heading, with some randomness
        EXPECT_GE(minContro, -1e-3f);
        EXPECT_GT(maxErrore, 0.5f);
        EXPECT_LT(minVia, 0);
        break;
      default:  // straight against red's heading
        EXPECT_LT(maxErrore, 1e-3f);
        break;
    }
    // Through its physics step: it decides on the setting's own clock and steers a tenth of the way.
    const Vector2 soglia = g->SogliaAzione();
    soglie.push_back(soglia);
    Blu().timerCambioDirezione = 10;
    Blu().direzione = {0, -1};
    Blu().FixedUpdate();
    EXPECT_GE(Blu().sogliaSecondiCambioDirezione, soglia.x);
    EXPECT_LE(Blu().sogliaSecondiCambioDirezione, soglia.y);
    const Vector2 voluta = Blu().wantedDirezione;
    EXPECT_NEAR(Blu().direzione.x, 0.1f * voluta.x, 1e-4f);
    EXPECT_NEAR(Blu().direzione.y, -1 + 0.1f * (voluta.y + 1), 1e-4f);
    EXPECT_EQ(static_cast<Vector2>(Blu().joystick->direzione), Blu().direzione) << "shown on its stick";
    // A human's stick does not reach the computer's snake.
    Blu().joystick->direzione = Vector2(1, 0);
    Blu().OnJoystickMoved();
    EXPECT_NE(Blu().direzione.x, 1);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // Each setting has its own clock.
  ASSERT_EQ(soglie.size(), 3u);
  EXPECT_NE(soglie[0], soglie[1]);
  EXPECT_NE(soglie[1], soglie[2]);
}

TEST_F(SnakeTest, BetweenTwoPeopleTheSnakeThatDoesNotCrashWins) {
  for (Giocatore perdente : {Giocatore::BLU, Giocatore::ROSSO}) {
    const bool rosso = perdente == Giocatore::ROSSO;
    SCOPED_TRACE(rosso ? "red curls into itself" : "blue curls into itself");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    g->punteggioPerVincere = 1;
    ASSERT_TRUE(AttendiInizio());
    // The loser's player holds the stick hard over: the snake circles until it meets its own
    // body; the other goes straight on.
    sterzotest::Premi(h, rosso ? 0 : 1, rosso ? kCentroRosso : kCentroBlu, {1, 0});
    ASSERT_TRUE(h.RunUntil([&] { return g->vinto; }, 12)) << "red " << g->punteggioRosso << " blue " << g->punteggioBlu;
    sterzotest::Lascia(h, rosso ? 0 : 1);
    EXPECT_EQ(g->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(perdente)), 1);
    EXPECT_EQ(g->GetPunteggioGiocatore(perdente), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, rosso ? Models::GameFinishedState::BLUE_WIN : Models::GameFinishedState::RED_WIN);
  }
}

TEST_F(SnakeTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    g->punteggioPerVincere = 2;
    ASSERT_TRUE(AttendiInizio());
    const bool finito =
        sterzotest::RossoACasoFinche(h, 31 + static_cast<unsigned>(d), [&] { return g->vinto; }, 240);
    ASSERT_TRUE(finito) << "red " << g->punteggioRosso << " blue " << g->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<Serpente>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerSnake>;

class SnakeTemplateGuasto : public SnakeTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(SnakeTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<ControllerSnake>("53_SNAKE", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerSnake: ") + caso.messaggio, *k);
  EXPECT_TRUE(engine::FindObjectsOfType<Serpente>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, SnakeTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoTargetScore", [](auto& k) { k.punteggioPerVincere = 0; }, "punteggioPerVincere must be at least 1, found 0"},
        CasoGuasto{"NoTopEdge", [](auto& k) { k.limiteAlto = {}; }, "limiteAlto is missing"},
        CasoGuasto{"NoDecisionTime", [](auto& k) { k.sogliaAzioneHard = {0, 0}; },
                   "sogliaAzioneHard must be a range of seconds above 0, found (0.000000, 0.000000)"},
        CasoGuasto{"NoBlueSnake", [](auto& k) { k.serpenteBlu = {}; }, "serpenteBlu is missing"},
        CasoGuasto{"NoStick", [](auto& k) { k.serpenteRosso->joystick = {}; }, "serpenteRosso.joystick is missing"},
        CasoGuasto{"NoPool", [](auto& k) { k.serpenteBlu->poolCorpo = {}; }, "serpenteBlu.poolCorpo is missing"},
        CasoGuasto{"NoNeck", [](auto& k) { k.serpenteRosso->listaPezziAggiunti.clear(); },
                   "serpenteRosso.listaPezziAggiunti must hold the neck (its first piece)"},
        CasoGuasto{"NoGrowthInterval", [](auto& k) { k.serpenteBlu->sogliaSecondiNuovoPezzo = 0; },
                   "serpenteBlu.sogliaSecondiNuovoPezzo must be above 0, found 0.000000"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(SnakeTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  sterzotest::Premi(h, 0, kCentroRosso, {0.7f, 0.7f});
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(1, kCentroBlu + Vector2(-60, -50));
  h.RunFor(1.6);
  const char* dove = std::getenv("SNAKE_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/snake.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 720);
  const engine::Camera* cam = TelecameraGioco();
  // Each snake's head and body in its player's colour on the green lawn.
  EXPECT_GT(QuotaIntorno(px, {Pos(Rosso()).x, Pos(Rosso()).y - 0.1f, 0}, 0.12f, shelltest::Rosso, cam), 0.6f);
  EXPECT_GT(QuotaIntorno(px, {Pos(Blu()).x, Pos(Blu()).y + 0.1f, 0}, 0.12f, shelltest::Blu, cam), 0.6f);
  for (const Serpente* s : {&Rosso(), &Blu()}) {
    const Vector3 coda = s->listaPezziAggiunti.back()->transform().position();
    EXPECT_GT(QuotaIntorno(px, coda, 0.1f, s == &Rosso() ? shelltest::Rosso : shelltest::Blu, cam), 0.6f);
  }
  const engine::Color32 prato = ColoreA(px, {-4.0f, 0.6f, 0}, cam);
  EXPECT_GT(prato.g, prato.r + 60);
  EXPECT_GT(prato.g, prato.b + 60);
  engine::RenderSystem::Shutdown();
  sterzotest::Lascia(h, 0);
  sterzotest::Lascia(h, 1);
}

}  // namespace
