// Floor painting played through its real template on the 720 x 1280 screen (64 pixels a world
// unit, the origin at the centre). Each player steers a roller with the stick of their own half
// (sterzotest: red's finger id 0, blue's id 1). The canvas is read through its 32 x 32 control
// texture; the tests that set a canvas build it at 64 x 64, two texels a control pixel each way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Pittura/ControllerPittura.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace sterzotest;
using namespace Quorvane::Vessaros::Pittura;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

namespace {

// Test canvases are filled with these two paints. ControllaColori has to recognise them within
// tolleranza, so a change to the game's paint colours must be repeated here or the share tests
// stop counting.
constexpr Color32 kRosso{229, 57, 53, 255};  // #E53935
constexpr Color32 kBlu{30, 136, 229, 255};   // #1E88E5

class PitturaTest : public ShellTest {
 protected:
  // Hides the base Avvia and keeps the controller in k, which the helpers below read. Call it
  // again for each match: closing a game destroys its scene, so the k of the round before must not
  // be used. Returns null if the game does not come up.
  ControllerPittura* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("55_PITTURA", cpu, d);
    if (!AttendiGioco()) return nullptr;
    k = c->scenaAttiva->GetComponent<ControllerPittura>();
    return k;
  }
  // Tests that move rollers or run the clock wait here first, since the rollers finish setting
  // themselves up after the scene loads. Returns false after 10 s.
  bool AttendiVia() {
    return h.RunUntil([&] { return k->matchInCorso && k->rulloRosso->inizializzato && k->rulloBlu->inizializzato; }, 10);
  }
  // Inside the fixture these two names hide the colour tests Rosso and Blu of shelltest, which is
  // why the picture test writes shelltest:: in front of them.
  RulloPittura& Rosso() const { return *k->rulloRosso; }
  RulloPittura& Blu() const { return *k->rulloBlu; }
  // The canvas rebuilt at 64 x 64 and painted: control pixel i (row by row from the bottom) gets
  // colore(i).
  template <class F>
  void Tela(F colore) {
    // The size limit is lifted before Inizializza so that the canvas really is 64 x 64, and the
    // output texture is fetched after it because the call rebuilds it.
    CameraDrawTexture& t = *k->scriptCheDisegna;
    t.limitaDimensioneMassimaPerDevice = false;
    t.Inizializza(64, 64);
    engine::Texture2D& tela = *t.renderTextureOutput;
    // Integer halving gives each 2 x 2 block of texels one index: texel (5, 3) yields 1 * 32 + 2 =
    // 34, as do (4, 2), (5, 2) and (4, 3). Equal texels in a block keep the reduction to 32 x 32
    // from mixing paints.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) tela.SetPixel32(x, y, colore((y / 2) * 32 + x / 2));
    tela.Apply();
  }

  ControllerPittura* k = nullptr;
};

TEST_F(PitturaTest, ShareTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  const float tol = k->tolleranza;
  // Shifts the three colour channels by d on the 0..1 scale and keeps alpha. With d = 0.2, a
  // channel of 53 becomes 104, while 229 would be 280 and is clamped to 255.
  auto spostato = [&](Color32 c, float d) {
    auto ch = [&](uint8_t v) { return static_cast<uint8_t>(std::lround(std::clamp(v / 255.0f + d, 0.0f, 1.0f) * 255)); };
    return Color32(ch(c.r), ch(c.g), ch(c.b), c.a);
  };
  // Control pixels are given out from index 0: first rossi, then blu, and the rest stay
  // transparent. The two counts together must not exceed 1024.
  struct Caso {
    const char* nome;
    int rossi, blu;  // control pixels of each paint
    float scarto;    // every channel of the paint off by this much
    int punteggioRosso, punteggioBlu;
  };
  // A score is the truncated percentage of 1024 control pixels: 1023 is 99.9, so 99, and 300 is
  // 29.3, so 29. The margins of 0.01 and 0.02 around the tolerance are wider than one 8-bit step
  // (about 0.004), so rounding a channel cannot carry a row across the limit.
  const Caso casi[] = {
      {"an empty canvas", 0, 0, 0, 0, 0},
      {"all red but one pixel: 0.999 scores 99", 1023, 0, 0, 99, 0},
      {"half and half", 512, 512, 0, 50, 50},
      {"a quarter blue", 0, 256, 0, 0, 25},
      {"off by just under the tolerance still counts", 300, 300, tol - 0.01f, 29, 29},
      {"off by more than the tolerance does not", 300, 300, tol + 0.02f, 0, 0},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    // Red is shifted up and blue down. Red's green and blue channels, and blue's green and blue
    // channels, have room for the whole shift up to about half the range, even where the remaining
    // channel clamps.
    Tela([&](int i) {
      if (i < caso.rossi) return spostato(kRosso, caso.scarto);
      if (i < caso.rossi + caso.blu) return spostato(kBlu, -caso.scarto);
      return Color32(0, 0, 0, 0);
    });
    // Called directly, so the scores are measured at once and the table needs neither the
    // countdown nor a clock tick.
    k->ControllaColori();
    EXPECT_EQ(k->punteggioRosso, caso.punteggioRosso);
    EXPECT_EQ(k->punteggioBlu, caso.punteggioBlu);
  }
  // Shares are truncated, never rounded.
  EXPECT_EQ(ControllerPittura::Punteggio(0.999f), 99);
  EXPECT_EQ(ControllerPittura::Punteggio(0.5f), 50);
  // 0.0099 is 0.99 percent, which would become 1 if it were rounded.
  EXPECT_EQ(ControllerPittura::Punteggio(0.0099f), 0);
  // The channel means and the dark share of the control texture.
  Tela([](int i) { return i % 2 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255); });
  // A control row has 32 pixels, an even number, so odd and even indices form black and white
  // columns, half of each. Both colours are opaque, which is why the alpha mean stays at 1 while
  // red's is 0.5.
  EXPECT_NEAR(k->scriptCheDisegna->PercentualeNero(), 0.5f, 0.01f);
  const engine::Color medie = k->scriptCheDisegna->PercentualeCanaleRGBA();
  EXPECT_NEAR(medie.r, 0.5f, 0.01f);
  EXPECT_NEAR(medie.a, 1.0f, 0.01f);
}

TEST_F(PitturaTest, TheClockTicksEverySecondAndTheLastMeasureDecidesRedOnATie) {
  struct Caso {
    const char* nome;
    int rossi, blu;
    Models::GameFinishedState fine;
  };
  // In the second row 301 and 300 control pixels both score 29, because 29.39 and 29.29 are
  // truncated alike. The third row scores 19 for each side.
  for (const Caso& caso : {Caso{"blue paints more", 100, 300, Models::GameFinishedState::BLUE_WIN},
                           Caso{"red paints more", 301, 300, Models::GameFinishedState::RED_WIN},
                           Caso{"a tie goes to red", 200, 200, Models::GameFinishedState::RED_WIN}}) {
    SCOPED_TRACE(caso.nome);
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    // Read before the countdown ends: the clock already shows the full length, without any
    // fraction, but has not started.
    EXPECT_EQ(k->timerMatch, static_cast<int>(k->durataPartita));
    EXPECT_EQ(k->scrittaSecondi->text, std::to_string(static_cast<int>(k->durataPartita)));
    ASSERT_TRUE(AttendiVia());
    const Vector3 inAlto = k->scrittaSecondi->transform().position();
    // One tick a second, the scores measured at each.
    const int prima = k->timerMatch;
    // A frame and a half beyond the second lets the tick land even if it falls one frame late, and
    // is far too short for a second tick.
    h.RunFor(1.0 + 1.5 / 60);
    EXPECT_EQ(k->timerMatch, prima - 1);
    EXPECT_EQ(k->scrittaSecondi->transform().position(), inAlto) << "away from the middle while 10 or more are left";
    // Ten seconds left: the seconds move to the middle.
    k->timerMatch = 10;
    // Only 0.01 s is missing to the next tick, less than a frame, so the two steps bring exactly
    // one: 10 becomes 9, the first value below the limit for moving the text.
    k->timerAggiornamento = 0.99f;
    h.Step(2);
    EXPECT_EQ(k->timerMatch, 9);
    EXPECT_EQ(k->scrittaSecondi->transform().position().x, 0);
    EXPECT_EQ(k->scrittaSecondi->transform().position().y, 0);
    // The canvas is set just before the last tick: its measure at 0 decides.
    Tela([&](int i) { return i < caso.rossi ? kRosso : i < caso.rossi + caso.blu ? kBlu : Color32(0, 0, 0, 0); });
    k->powerUpInCampo = true;  // no power-up drives its own paint in
    // The same shortcut for the last tick, 1 to 0. It must come after the canvas is painted,
    // because the measure taken at 0 is the one that names the winner.
    k->timerMatch = 1;
    k->timerAggiornamento = 0.99f;
    h.Step(2);
    EXPECT_FALSE(k->matchInCorso);
    EXPECT_FALSE(k->canTap);
    EXPECT_EQ(k->scrittaSecondi->text, "0");
    // Integer division truncates as the game does: 100 gives 9, 301 gives 29 and 200 gives 19.
    EXPECT_EQ(k->punteggioRosso, caso.rossi * 100 / 1024);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    // The result is read once the menu is back, when the finished game has reported it.
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
  }
}

TEST_F(PitturaTest, PowerUpsComeOnlyWithThreeSecondsOrMoreLeftAndLandAwayFromTheRollers) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  EXPECT_GE(k->sogliaTempoPowerUp, k->limitiSogliaTempoPowerUp.x);
  EXPECT_LE(k->sogliaTempoPowerUp, k->limitiSogliaTempoPowerUp.y);
  // With 2 seconds left its clock stands still.
  k->timerMatch = 2;
  // Zero is the value to watch: the run below lasts a second longer than the longest possible
  // wait, so a running clock would have brought a power-up. The match clock is set far below zero
  // to hold timerMatch at 2, and later at 3.
  k->timerPowerUp = 0;
  k->timerAggiornamento = -100;  // no tick meanwhile
  h.RunFor(k->limitiSogliaTempoPowerUp.y + 1);
  EXPECT_EQ(k->timerPowerUp, 0);
  EXPECT_FALSE(k->powerUpInCampo);
  // From 3 seconds left it runs, and the power-up appears once its wait is over.
  k->timerMatch = 3;
  // The wait is drawn at random between the two limits, so the upper one plus a little slack
  // bounds it.
  ASSERT_TRUE(h.RunUntil([&] { return k->powerUpInCampo.get(); }, k->limitiSogliaTempoPowerUp.y + 0.1));
  PitturaPowerUp& p = *k->powerUp;
  EXPECT_TRUE(p.attivo);
  EXPECT_TRUE(p.gameObject().activeSelf());
  EXPECT_EQ(k->timerPowerUp, 0);
  // The place is random, so it is drawn 20 times. CompariPowerUp moves the same object on each
  // call.
  for (int i = 0; i < 20; ++i) {
    k->CompariPowerUp();
    const Vector3 q = p.transform().position();
    // The box's own lowest z replaces the object's, so only x and y are judged.
    EXPECT_TRUE(k->boxPowerUp.IsPositionInside({q.x, q.y, k->boxPowerUp.zMinima}));
    EXPECT_GT((q - Rosso().transform().position()).magnitude(), 3);
    EXPECT_GT((q - Blu().transform().position()).magnitude(), 3);
  }
}

TEST_F(PitturaTest, PickUpTable) {
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  k->timerMatch = 100;
  k->timerPowerUp = -1000;  // no power-up by itself
  // Blue is the computer here, so its speed cap is scaled by strength. That makes the normal cap
  // differ from the power-up's and shows whether the scaled one returns.
  RulloPittura& r = Blu();
  const float capScalato = r.scriptLimitaVelocita->velocitaMassima;
  EXPECT_NEAR(capScalato, 5 * k->difficolta, 1e-3f) << "the computer's cap follows its strength";
  PitturaPowerUp& p = *k->powerUp;
  // Sets up a power-up of a chosen type as if it had appeared, then moves it onto the roller last,
  // when it is ready to be collected. The 0.1 s lets physics report the contact, so timers started
  // by the pick-up are already running on return.
  auto raccogli = [&](PitturaPowerUp::TipoPowerUp tipo) {
    p.gameObject().SetActive(true);
    p.Crea(tipo);
    p.attivo = true;
    k->powerUpInCampo = true;
    p.transform().SetPosition(r.transform().position());
    h.RunFor(0.1);
  };
  // Speed: more force, less drag, the unscaled cap; a second pick-up only restarts its time.
  raccogli(PitturaPowerUp::TipoPowerUp::Velocita);
  EXPECT_TRUE(r.powerUpVelocita);
  EXPECT_FALSE(p.attivo);
  EXPECT_FALSE(k->powerUpInCampo);
  EXPECT_EQ(r.velocitaMovimentoAttuale, r.velocitaDurantePowerUp);
  EXPECT_EQ(r.myRigid->drag, r.linearDragDurantePowerUp);
  EXPECT_EQ(r.scriptLimitaVelocita->velocitaMassima, r.velocitaMassimaDurantePowerUp);
  h.RunFor(3);
  h.RunFor(0.5);
  // Collecting clears attivo at once, but the object stays active a little longer. The next
  // raccogli has to wait for it to go, or the end of the first pick-up could switch off the
  // second.
  ASSERT_TRUE(h.RunUntil([&] { return !p.gameObject().activeSelf(); }, 1));
  raccogli(PitturaPowerUp::TipoPowerUp::Velocita);
  // More than 3.5 s have passed since the first pick-up, so a value under 0.2 can only come from a
  // restart.
  EXPECT_LT(r.timerVelocita, 0.2f) << "restarted";
  // With the 0.1 s inside raccogli this reaches 4.6 s of the second pick-up's 5, over 8 s after
  // the first. The 0.7 s that follow take it to 5.3, past the end.
  h.RunFor(r.durataVelocita - 0.5);
  EXPECT_TRUE(r.powerUpVelocita) << "5 s from the second pick-up";
  h.RunFor(0.7);
  EXPECT_FALSE(r.powerUpVelocita);
  EXPECT_EQ(r.velocitaMovimentoAttuale, r.velocitaMovimento);
  EXPECT_NEAR(r.scriptLimitaVelocita->velocitaMassima, capScalato, 1e-4f) << "the scaled cap is back";
  // Enlargement: scaled up, back after its time.
  ASSERT_TRUE(h.RunUntil([&] { return !p.gameObject().activeSelf(); }, 1));
  raccogli(PitturaPowerUp::TipoPowerUp::Ingrandimento);
  // Leaves time for the growth to finish before the size is read.
  h.RunFor(0.4);
  EXPECT_NEAR(r.transform().localScale().x, r.scalaIngrandimento, 1e-3f);
  h.RunFor(r.durataIngrandimento);
  EXPECT_NEAR(r.transform().localScale().x, 1, 1e-3f);
}

TEST_F(PitturaTest, TwoSticksHeldAtOnceEachDriveOnlyTheirOwnRoller) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  k->timerPowerUp = -1000;
  const Vector2 r0 = Pos(Rosso()), b0 = Pos(Blu());
  // Both fingers go down at the centres of their sticks and a frame passes before they move, so
  // the deflection is measured from a resting stick.
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(kDeflessionePiena, 0));
  h.FingerMove(1, kCentroBlu + Vector2(0, kDeflessionePiena));
  h.RunFor(0.8);
  EXPECT_GT(Pos(Rosso()).x - r0.x, 0.5f) << "red turns right and drives";
  EXPECT_GT(Rosso().meshRullo->right().x, 0.9f);
  EXPECT_GT(Pos(Blu()).y - b0.y, 0.3f) << "blue drives up, back toward its end";
  EXPECT_GT(Rosso().velocitaTexture, 0);
  Lascia(h, 0);
  EXPECT_EQ(Rosso().velocitaTexture, 0) << "letting go stops the scroll";
  // A zero stick neither turns nor drives.
  const engine::Quaternion giro = Rosso().meshRullo->rotation();
  // The speed left from driving is removed first, so any movement after this would come from Muovi
  // itself.
  Corpo(Rosso()).SetVelocity(Vector2::zero());
  for (int i = 0; i < 30; ++i) {
    Rosso().Muovi(Vector2::zero());
    h.Step();
  }
  EXPECT_LT(Corpo(Rosso()).velocity().magnitude(), 1e-3f);
  EXPECT_EQ(Rosso().meshRullo->rotation(), giro);
  Lascia(h, 1);
}

// Strength sets both the cap and the pace of decisions. Easy gives 5 * 0.25 = 1.25 and a wait of
// 1.25 s, Medium 3.125 and 0.875 s, Hard 4.375 and 0.625 s.
TEST_F(PitturaTest, TheComputerTable) {
  struct Caso {
    Difficolta d;
    float forza;
  };
  float precedente = 1e9f;
  for (const Caso& caso : {Caso{Difficolta::Easy, 0.25f}, Caso{Difficolta::Medium, 0.625f}, Caso{Difficolta::Hard, 0.875f}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ASSERT_NE(Avvia(true, caso.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiVia());
    k->timerPowerUp = -1000;
    RulloPittura& cpu = Blu();
    EXPECT_NEAR(k->difficolta, caso.forza, 1e-3f);
    EXPECT_NEAR(cpu.scriptLimitaVelocita->velocitaMassima, 5 * caso.forza, 1e-3f);
    // Outside the power-up box it heads for the middle, deciding every 1 - strength + 0.5 s.
    Metti(cpu, {4.8f, 9});
    cpu.timerCPU = 0;
    // A direction with x exactly 0 serves as a marker: the first nonzero x shows that the computer
    // has decided, and that moment ends the timing.
    cpu.direzioneRandom = Vector2(0, -1);
    const double via = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<Vector2>(cpu.direzioneRandom).x != 0; }, 3));
    const float tempo = static_cast<float>(engine::Time::time() - via);
    EXPECT_NEAR(tempo, 1.5f - caso.forza, 0.04f);
    EXPECT_LT(tempo, precedente);
    precedente = tempo;
    const Vector2 verso = cpu.direzioneRandom;
    // From (4.8, 9) the middle lies to the left and below, so both parts must be negative.
    EXPECT_LT(verso.x, 0);
    EXPECT_LT(verso.y, 0);
    // A power-up on the floor draws it.
    k->powerUp->gameObject().SetActive(true);
    k->powerUp->transform().SetPosition({-2, 2, 0});
    k->powerUpInCampo = true;
    Metti(cpu, {2, 2});
    // Beyond the longest wait, so the next frame decides. The direction is the plain difference,
    // not normalised: from (2, 2) to (-2, 2) it is about (-4, 0), and the margins allow for the
    // roller's drift.
    cpu.timerCPU = 10;
    h.Step();
    EXPECT_LT(static_cast<Vector2>(cpu.direzioneRandom).x, -3.5f);
    EXPECT_NEAR(static_cast<Vector2>(cpu.direzioneRandom).y, 0, 0.25f);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(PitturaTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  // Taken before the first game, so the final check can tell tweens left behind by the three
  // matches from those already running.
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiVia());
    // Each difficulty gets its own seed for red's random steering, which keeps a run repeatable.
    const bool finito = RossoACasoFinche(h, 3 + static_cast<unsigned>(d), [&] { return k->vinto; }, 60);
    ASSERT_TRUE(finito);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    // The argument true includes inactive objects, so one merely switched off would be found too.
    EXPECT_TRUE(engine::FindObjectsOfType<RulloPittura>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<CameraDrawTexture>(true).empty());
  }
  // One win is counted for each match, whoever took it.
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerPittura>;

class PitturaTemplateGuasto : public PitturaTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(PitturaTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  // The controller is still returned when its template is refused, so the refusal can be checked
  // on it.
  auto* g = AvviaGuasto<ControllerPittura>("55_PITTURA", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerPittura: ") + caso.messaggio, *g);
  EXPECT_TRUE(engine::FindObjectsOfType<RulloPittura>(true).empty());
}

// Each row spoils one field and gives the message expected for it. The first string becomes part
// of the test's name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casi, PitturaTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoCanvasWidth", [](auto& g) { g.scriptCheDisegna->width = 0; }, "scriptCheDisegna's canvas must be above 0 in both sizes"},
        CasoGuasto{"NoControlSize", [](auto& g) { g.scriptCheDisegna->risoluzioneControlliPercentuale = {32, 0}; },
                   "scriptCheDisegna.risoluzioneControlliPercentuale must be above 0 in both sizes"},
        CasoGuasto{"NoCamera", [](auto& g) { g.scriptCheDisegna->telecameraCheDisegna = {}; }, "scriptCheDisegna.telecameraCheDisegna is missing"},
        CasoGuasto{"NoMatch", [](auto& g) { g.durataPartita = 0; }, "durataPartita must be above 0, found 0.000000"},
        CasoGuasto{"WaitsOutOfOrder", [](auto& g) { g.limitiSogliaTempoPowerUp = {5, 2}; },
                   "limitiSogliaTempoPowerUp must run from 0 or more up to a larger or equal wait"},
        CasoGuasto{"NoBlueRoller", [](auto& g) { g.rulloBlu = {}; }, "rulloBlu is missing"},
        CasoGuasto{"NoPowerUp", [](auto& g) { g.powerUp = {}; }, "powerUp is missing"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(PitturaTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  // Rendering starts before the game is loaded.
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  k->timerPowerUp = -1000;
  // Red drives right along the bottom, blue left along the top: each leaves a stripe of paint.
  Premi(h, 0, kCentroRosso, {1, 0});
  Premi(h, 1, kCentroBlu, {1, 0});  // the screen's right is blue's left
  h.RunFor(1.5);
  Lascia(h, 0);
  Lascia(h, 1);
  // Longer than one clock tick, so the scores are measured again after the fingers have left and
  // include the finished stripes.
  h.RunFor(1.1);
  EXPECT_GT(k->punteggioRosso, 0) << "the canvas counts red's stripe";
  EXPECT_GT(k->punteggioBlu, 0);
  const char* dove = std::getenv("PITTURA_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/pittura.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 720);
  const engine::Camera* cam = k->gameObject().GetComponentInChildren<engine::Camera>();
  // Red's stripe behind red's roller (it started at (0, -6)), blue's behind blue's, the floor elsewhere.
  EXPECT_GT(QuotaIntorno(px, {0.4f, -6, 0}, 0.3f, shelltest::Rosso, cam), 0.8f);
  EXPECT_GT(QuotaIntorno(px, {0.4f, 6, 0}, 0.3f, shelltest::Blu, cam), 0.8f);
  // A point away from both stripes, at y 0.5 while they run along y -6 and 6. High red and green
  // together rule out either paint, as red's green is 57 and blue's red is 30.
  const engine::Color32 pavimento = ColoreA(px, {-4, 0.5f, 0}, cam);
  EXPECT_GT(pavimento.r, 200);
  EXPECT_GT(pavimento.g, 200);
  engine::RenderSystem::Shutdown();
}

}  // namespace
