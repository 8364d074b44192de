// The diamond grab played through its real template by scripted fingers on the 720 x 1280 screen:
// red's finger (id 0) taps the lower half, blue's (id 1) the upper half. Tests that play whole
// games shorten the random wait before the case slides away.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Diamante/ControllerDiamante.h"
#include "Games/Diamante/ManoDiamante.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Diamante::ControllerDiamante;
using Quorvane::Vessaros::Diamante::ManoDiamante;

namespace {

// Each test opens the game through the shared shell harness, waits until the controller takes
// taps, then steps simulated frames and reads the flags and scores of the controller and its two
// hands. The helpers build on one another: Avvia loads, Pronto waits, Togli opens the case, and
// TecaTolta chains the three. Tests that need the case under their own control set sogliaAlzaTeca
// to 1000, so the controller's timer does not open it mid-check. Later parts load damaged
// templates and sample a rendered frame. Screen y grows upwards, so y 300 lies in the lower half
// and 980 in the upper.
constexpr engine::Vector2 kDitoRosso{360, 300}, kDitoBlu{360, 980};

class DiamanteTest : public ShellTest {
 protected:
  // Gives null when the game is not reached or no scene is active. The pointer belongs to the
  // active scene, so it must not be used once that scene has closed.
  ControllerDiamante* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("43_DIAMANTE", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerDiamante>() : nullptr;
  }
  // Loading is not enough: the controller must have finished its setup and be taking taps. Fails
  // after 5 seconds.
  bool Pronto(ControllerDiamante& k) { return h.RunUntil([&] { return k.inizializzato && k.canTap; }, 5); }
  void Tocca(Giocatore g) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, g == Giocatore::ROSSO ? kDitoRosso : kDitoBlu); }
  static ManoDiamante& Mano(ControllerDiamante& k, Giocatore g) { return *(g == Giocatore::ROSSO ? k.manoRossa : k.manoBlu); }
  // Both flags count. When a reach lands, isPrendendo drops and isRitornando rises, so looking at
  // one alone would take a moving hand for a resting one.
  static bool ACasa(ManoDiamante& m) { return !m.isPrendendo && !m.isRitornando; }
  // Slides the case away now and runs until it is away.
  bool Togli(ControllerDiamante& k) {
    // TogliTeca only starts the slide; isTogliendoTeca stays up while it runs, and its fall marks
    // the end.
    k.TogliTeca();
    return h.RunUntil([&] { return !k.isTogliendoTeca; }, 1);
  }
  // A game between two people whose case the test slides away, with the random wait put off:
  // null when it does not get there.
  ControllerDiamante* TecaTolta() {
    ControllerDiamante* k = Avvia(false);
    if (!k || !Pronto(*k)) return nullptr;
    // Raised before the slide, so no timed opening can mix with the one the test makes.
    k->sogliaAlzaTeca = 1000;
    return Togli(*k) ? k : nullptr;
  }
  // Plays until the game is won: the quick player reaches the moment the case starts to slide.
  bool Gioca(ControllerDiamante& k, Giocatore veloce, double secondi = 60) {
    // The predicate acts as well as checks: on each pass it may tap. It stops tapping once the
    // game is won, and otherwise waits for a raised case, an untaken diamond and a resting hand,
    // so no tap is spent on a late or refused reach.
    return h.RunUntil([&] {
      if (k.vinto) return true;
      if (k.isTecaAlzata && k.canTap && !k.diamantePreso && ACasa(Mano(k, veloce))) Tocca(veloce);
      return k.vinto;
    }, secondi);
  }
};

TEST_F(DiamanteTest, BetweenTwoPeopleTheQuickerHandWins) {
  // Both games run inside one test, so the win counts kept by the shell can be checked together at
  // the end.
  for (Giocatore veloce : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(veloce == Giocatore::ROSSO ? "red quick" : "blue quick");
    ControllerDiamante* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    EXPECT_TRUE(k->controlliGiocatoreCPU->activeSelf()) << "blue's touch area is there for two people";
    k->sogliaMinimaAlzaTeca = 0.3f;
    k->sogliaMassimaAlzaTeca = 0.6f;
    ASSERT_TRUE(Gioca(*k, veloce)) << Registro();
    EXPECT_EQ(k->GetPunteggioGiocatore(veloce), k->punteggioPerVincere);
    // The slower player never taps in this game, so any point here would be one given to the wrong
    // side.
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(veloce)), 0);
    h.RunFor(1.5);
    EXPECT_TRUE(k->isTecaAlzata) << "the winning point ends the game at once: no reset follows";
    // Reaching the menu ends the scene and k with it; from here on only the shell's own state is
    // read.
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              veloce == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<ManoDiamante>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(DiamanteTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  // A fixed seed makes the random taps repeat from run to run.
  engine::Random::InitState(3);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerDiamante* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    EXPECT_FALSE(k->controlliGiocatoreCPU->activeSelf()) << "blue's touch area is hidden against the computer";
    k->sogliaMinimaAlzaTeca = 0.3f;
    k->sogliaMassimaAlzaTeca = 0.6f;
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      // Taps come at random frames, whether or not the case is on. With y between 80 and 560 they
      // stay below the middle line at 640, on red's half.
      if (engine::Random::Range(0, 25) == 0) h.Tap(0, {engine::Random::Range(40.0f, 680.0f), engine::Random::Range(80.0f, 560.0f)});
      return k->vinto;
    }, 120)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_NE(c->ultimoFinePartita, Models::GameFinishedState::TIE);
  }
  // Who wins each game is left open, so only the sum over the three difficulties is fixed.
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(DiamanteTest, AReachWhileTheCaseIsOnStrikesTheGlassAndComesBackSlowly) {
  ControllerDiamante* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  k->sogliaAlzaTeca = 1000;
  ManoDiamante& r = Mano(*k, Giocatore::ROSSO);
  // Taken before the tap, as the height the hand must come back to.
  const float casa = r.mano->transform().position().y;
  Tocca(Giocatore::ROSSO);
  EXPECT_TRUE(r.isPrendendo);
  ASSERT_TRUE(h.RunUntil([&] { return !r.isPrendendo; }, 0.5));
  // Read as soon as the reach has ended and before any further step, because the length of the
  // return is measured from here.
  const double colpo = engine::Time::time();
  EXPECT_TRUE(r.isRitornando);
  // The shake needs one more frame before it shows in the camera's position.
  h.Step();
  EXPECT_NE(k->telecamera->transform().localPosition(), (engine::Vector3{0, 0, -10})) << "the screen shakes";
  EXPECT_FALSE(k->diamantePreso);
  // On its way back the hand cannot reach again, whatever the case does.
  k->TogliTeca();
  h.RunFor(0.4);
  Tocca(Giocatore::ROSSO);
  EXPECT_FALSE(r.isPrendendo);
  ASSERT_TRUE(h.RunUntil([&] { return ACasa(r); }, 3));
  // velocitaRitornaPiano is compared with elapsed time, so it is a duration in seconds, not a
  // speed. The tolerance is two and a half frames at 60 per second, about 0.042 s.
  EXPECT_NEAR(engine::Time::time() - colpo, r.velocitaRitornaPiano, 2.5 / 60) << "the slow return";
  EXPECT_FLOAT_EQ(r.mano->transform().position().y, casa);
  EXPECT_EQ(k->telecamera->transform().localPosition(), (engine::Vector3{0, 0, -10}));
  EXPECT_EQ(k->punteggioRosso, 0);
}

TEST_F(DiamanteTest, WithBothHandsReachingTheFirstToArriveTakesTheDiamond) {
  ControllerDiamante* k = TecaTolta();
  ASSERT_NE(k, nullptr);
  ManoDiamante& r = Mano(*k, Giocatore::ROSSO);
  ManoDiamante& b = Mano(*k, Giocatore::BLU);
  // Separate finger calls place the two touches exactly one step apart, which is blue's whole
  // lead.
  h.FingerDown(1, kDitoBlu);
  h.Step();
  h.FingerDown(0, kDitoRosso);
  h.Step();
  h.FingerUp(0);
  h.FingerUp(1);
  EXPECT_TRUE(r.isPrendendo);
  // Waits on red, the later hand, so both have landed when the flags are read.
  ASSERT_TRUE(h.RunUntil([&] { return !r.isPrendendo; }, 0.5));
  EXPECT_TRUE(k->diamantePreso);
  EXPECT_TRUE(b.isRitornando) << "blue arrived first and lifts the diamond";
  EXPECT_TRUE(r.isRitornando) << "red arrives to an empty spot and goes back slowly";
  // Both hands are returning by now, so isRitornando does not tell who holds the diamond; the
  // score does. The point is waited for because it need not come on landing.
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioBlu == 1; }, 2));
  EXPECT_EQ(k->punteggioRosso, 0);
  // Both fingers in the same frame: each hand reaches, and the diamond gives one point only.
  ASSERT_TRUE(h.RunUntil([&] { return !k->isTecaAlzata && ACasa(r) && ACasa(b) && k->canTap; }, 6));
  ASSERT_TRUE(Togli(*k));
  // Both fingers go down before a single step, so neither has a frame's lead. Which hand wins is
  // left open.
  h.FingerDown(0, kDitoRosso);
  h.FingerDown(1, kDitoBlu);
  h.Step();
  EXPECT_TRUE(r.isPrendendo);
  EXPECT_TRUE(b.isPrendendo);
  h.FingerUp(0);
  h.FingerUp(1);
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso + k->punteggioBlu == 2; }, 2));
  // Leaves time for a wrong second point: blue's first plus one makes 2, while a point for each
  // hand would make 3.
  h.RunFor(0.5);
  EXPECT_EQ(k->punteggioRosso + k->punteggioBlu, 2);
}

TEST_F(DiamanteTest, AfterAPointTapsAreRefusedFromTheCasesReturnUntilItIsOn) {
  ControllerDiamante* k = TecaTolta();
  ASSERT_NE(k, nullptr);
  ManoDiamante& r = Mano(*k, Giocatore::ROSSO);
  ManoDiamante& b = Mano(*k, Giocatore::BLU);
  Tocca(Giocatore::ROSSO);
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso == 1; }, 2));
  // Until the case starts back, one more (late) reach is still taken.
  EXPECT_TRUE(k->canTap);
  Tocca(Giocatore::BLU);
  EXPECT_TRUE(b.isPrendendo);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->isMettendoTeca); }, 1.5));
  EXPECT_FALSE(k->canTap);
  // Both hands must be home first, or a refused tap below could be due to a hand still moving.
  ASSERT_TRUE(h.RunUntil([&] { return ACasa(r) && ACasa(b); }, 3));
  // While the case comes back, and for 0.1 s after it is on, taps do nothing; the wait has not run.
  const float attesa = k->timerAlzaTeca;
  // Taps on every pass until the case is on, checking each time that the hand stays still and the
  // timer has not moved.
  ASSERT_TRUE(h.RunUntil([&] {
    Tocca(Giocatore::ROSSO);
    EXPECT_FALSE(r.isPrendendo);
    EXPECT_EQ(k->timerAlzaTeca, attesa) << "the wait runs only with the case on";
    return !k->isTecaAlzata;
  }, 3));
  // The case counts as on slightly before taps are taken again, so isTecaAlzata alone does not
  // mean a tap will work.
  EXPECT_FALSE(k->canTap);
  ASSERT_TRUE(h.RunUntil([&] { return k->canTap; }, 0.2));
  EXPECT_FALSE(k->diamantePreso);
  Tocca(Giocatore::ROSSO);
  EXPECT_TRUE(r.isPrendendo) << "taken again once the case is on";
  EXPECT_GT(k->timerAlzaTeca, attesa);
}

TEST_F(DiamanteTest, TheComputerGrabsAfterItsReactionEvenTooLate) {
  struct Caso {
    Difficolta d;
    engine::Vector2 intervallo;
  };
  for (const Caso& caso : {Caso{Difficolta::Easy, {0.1f, 0.4f}}, Caso{Difficolta::Medium, {0.5f, 0.75f}},
                           Caso{Difficolta::Hard, {0.75f, 1}}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ControllerDiamante* k = Avvia(true, caso.d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(Pronto(*k));
    k->sogliaAlzaTeca = 1000;
    ManoDiamante& b = Mano(*k, Giocatore::BLU);
    // (1 - strength) x velocitaMassimaCPU plus up to 0.4 s from the start of the slide.
    const float d = k->difficoltaCalcolata;
    // The strength is checked against a range for each difficulty, not one value, and the reaction
    // limits below are worked out from the value found.
    EXPECT_GE(d, caso.intervallo.x);
    EXPECT_LE(d, caso.intervallo.y);
    // The grab is a delayed call on the blue hand, made as the slide starts: its delay is the
    // reaction. Each try puts the case back before the grab comes.
    k->velocitaMettiTeca = 0.05f;
    // Start values outside the expected reactions, so the first try replaces both.
    float lento = 0, veloce = 10;
    for (int i = 0; i < 12; ++i) {
      k->TogliTeca();
      // Stays negative when no delayed call is found, which the check after the loop catches.
      float reazione = -1;
      for (const Tween::Ptr& t : PeltoTween::TweenSuGameObject(&b.gameObject()))
        if (t->tipoTween == Tween::TipoTween::DelayedCall) reazione = t->tempo;
      ASSERT_GE(reazione, 0) << "no grab planned";
      lento = std::max(lento, reazione);
      veloce = std::min(veloce, reazione);
      // With strength 0.75 the delay lies between a quarter of velocitaMassimaCPU and that plus
      // 0.4 s; with strength 1 the lower limit is 0. The small margin allows for float rounding.
      EXPECT_GE(reazione, (1 - d) * k->velocitaMassimaCPU - 1e-4f);
      EXPECT_LE(reazione, (1 - d) * k->velocitaMassimaCPU + 0.4f + 1e-4f);
      // Must come after the delay is read and before any frame runs, or the planned grab could
      // fire during the slide.
      PeltoTween::Cancella(&b.gameObject());
      // The slide has to end before the case is put back, and the case has to be on before the
      // next try.
      ASSERT_TRUE(h.RunUntil([&] { return !k->isTogliendoTeca; }, 1));
      k->MettiTeca();
      ASSERT_TRUE(h.RunUntil([&] { return !k->isTecaAlzata; }, 1));
    }
    EXPECT_GT(lento - veloce, 0.05f) << "the extra 0 to 0.4 s varies";
    EXPECT_FALSE(b.isPrendendo) << "no grab without its call";
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // A computer grab that comes after red's is late: no point, a slow return. It ignores whether
  // taps are taken.
  ControllerDiamante* k = Avvia(true, Difficolta::Easy);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  k->sogliaAlzaTeca = 1000;
  ASSERT_TRUE(Togli(*k));
  // On Easy the strength is at most 0.4, so blue waits at least 0.6 x velocitaMassimaCPU; red's
  // immediate tap relies on that to land first.
  Tocca(Giocatore::ROSSO);
  ManoDiamante& b = Mano(*k, Giocatore::BLU);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(b.isPrendendo); }, 2));
  ASSERT_TRUE(h.RunUntil([&] { return !b.isPrendendo; }, 1));
  EXPECT_TRUE(b.isRitornando);
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso == 1; }, 2));
  EXPECT_EQ(k->punteggioBlu, 0);
  k->canTap = false;
  k->TogliTeca();
  k->isTecaAlzata = true;
  // Called directly, with no finger involved, while taps are switched off and the case is marked
  // as raised.
  b.Prendi();
  EXPECT_TRUE(b.isPrendendo || b.isRitornando) << "Prendi does not look at canTap";
}

using CasoGuasto = shelltest::CasoGuasto<ControllerDiamante>;

// Adds the parameter to the same fixture, so damaged templates load through the same harness as
// whole games.
class DiamanteTemplateGuasto : public DiamanteTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(DiamanteTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<ControllerDiamante>("43_DIAMANTE", caso.guasta);
  ASSERT_NE(k, nullptr);
  // The cases hold only the text after the controller's name; the prefix is added here.
  VerificaRifiuto(std::string("ControllerDiamante: ") + caso.messaggio, *k);
}

// Each case breaks one field and names the exact complaint expected. WaitUpsideDown raises only
// the minimum, so it depends on the template's maximum being below 6. The closing lambda turns
// each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Casi, DiamanteTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoBlueHand", [](ControllerDiamante& k) { k.manoBlu = {}; }, "manoBlu is missing"},
        CasoGuasto{"TwoRedHands", [](ControllerDiamante& k) { k.manoBlu->giocatore = Giocatore::ROSSO; },
                   "manoBlu.giocatore must be BLU"},
        CasoGuasto{"HandWithoutReach", [](ControllerDiamante& k) { k.manoRossa->posizioneDiamante = {}; },
                   "manoRossa.posizioneDiamante is missing"},
        CasoGuasto{"NoCase", [](ControllerDiamante& k) { k.teca = {}; }, "teca is missing"},
        CasoGuasto{"OneRay", [](ControllerDiamante& k) { k.raggi.pop_back(); }, "raggi needs 2 rays, found 1"},
        CasoGuasto{"WaitUpsideDown", [](ControllerDiamante& k) { k.sogliaMinimaAlzaTeca = 6; },
                   "sogliaMinimaAlzaTeca and sogliaMassimaAlzaTeca need 0 <= min <= max"},
        CasoGuasto{"NoTarget", [](ControllerDiamante& k) { k.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be above 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(DiamanteTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  // The renderer is set up before the game loads, at the same 720 x 1280 size the fingers use.
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerDiamante* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  k->sogliaAlzaTeca = 1000;
  h.RunFor(1);
  ASSERT_TRUE(Togli(*k));
  // Red's hand on its way down to the diamond the moment the case is away.
  Tocca(Giocatore::ROSSO);
  // About three frames at 60 per second, short enough to catch the hand in mid-reach.
  h.RunFor(0.05);
  // The variable gives the picture's full path; without it the file goes to the test data folder.
  const char* dove = std::getenv("DIAMANTE_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/diamante.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  // Goes from a world point to the pixel drawn there, so the samples follow the game's camera
  // instead of fixed pixel positions.
  auto colore = [&](engine::Vector3 w) {
    const engine::Vector3 s = k->telecamera->WorldToScreenPoint(w);
    return px.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  // The case away: a green background; the diamond pale blue at the middle; red's glove red.
  const engine::Color32 sfondo = colore({-3.5f, 4.5f, 0});
  // Compares two channels rather than one exact shade, so the green may vary as long as it clearly
  // beats the red.
  EXPECT_GT(sfondo.g, sfondo.r + 60);
  const engine::Color32 gemma = colore({0, 0.3f, 0});
  EXPECT_GT(gemma.b, 200);
  EXPECT_GT(gemma.g, 180);
  // Sampled relative to the hand's current position, since the hand is moving when the picture is
  // taken.
  const engine::Color32 guanto = colore(Mano(*k, Giocatore::ROSSO).mano->transform().position() + engine::Vector3{-0.3f, 0.1f, 0});
  EXPECT_GT(guanto.r, 180);
  EXPECT_LT(guanto.g, 100);
  engine::RenderSystem::Shutdown();
}

}  // namespace
