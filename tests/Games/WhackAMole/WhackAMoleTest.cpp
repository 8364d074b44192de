// Whack-a-mole played through its real template by scripted fingers on the 720 x 1280 screen
// (64 pixels a world unit, the world's origin at the centre): red's finger is id 0, blue's id 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/WhackAMole/ControllerWhackAMole.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/ToccoVirtuale.h"

using namespace shelltest;
using Quorvane::Vessaros::WhackAMole::BucaTalpa;
using Quorvane::Vessaros::WhackAMole::ControllerWhackAMole;
using Stato = BucaTalpa::PosizioneTalpa;

namespace {

// World y and pixel y grow the same way, so no axis is flipped. The point (-0.6, 0) lands on pixel
// 360 - 38.4 = 321.6 across and 640 up.
engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

// The controller is reached by pointer and its fields are set directly, so a test can force one
// hole, one colour or one state and then drive the game through the harness. Control runs through
// Avvia, then Pronto, then Fuori or a direct Sbuca; whole games skip the last two and use Gioca.
class WhackAMoleTest : public ShellTest {
 protected:
  // Hides the base class's Avvia, hence the qualified call inside. Returns null when play does not
  // start or the scene's object has no controller, so callers assert before using it. The pointer
  // belongs to that one game: a test that plays several must take a new one each time.
  ControllerWhackAMole* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("36_WHACKAMOLE", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerWhackAMole>() : nullptr;
  }
  // Runs to the end of the countdown, then stops the spawns so that a test sends the moles itself.
  bool Pronto(ControllerWhackAMole& w) {
    // Both conditions matter: taps must be accepted, and every hole must be in the hidden list, so
    // that no mole from the game's own spawning is still about when the test starts.
    if (!h.RunUntil([&] { return w.canTap && w.listaTalpeNascoste.size() == w.buche.size(); }, 5)) return false;
    w.sogliaTempo = 1e9f;
    return true;
  }
  // Sends a mole of colour g out of hole b and runs until it can be hit.
  bool Fuori(ControllerWhackAMole& w, BucaTalpa& b, Giocatore g) {
    // With a single entry in the list Sbuca has only this hole to choose. The list then no longer
    // names the other hidden holes; a hole is added again when its mole goes back in.
    w.listaTalpeNascoste.assign(1, engine::Ref<BucaTalpa>(&b));
    w.prossimoColore = g;
    w.Sbuca();
    // Sbuca only starts the rise, and a mole cannot be hit until it is fully out. The clock runs
    // meanwhile, so moles sent earlier keep using up their time.
    return h.RunUntil([&] { return b.IsFuori(); }, 1);
  }
  // Plays until the game is won; each player in `cacciatori` taps every mole of its own colour
  // that is out (red also taps a random spot now and then when `rossoACaso`).
  bool Gioca(ControllerWhackAMole& w, bool cacciaRosso, bool cacciaBlu, double secondi = 300, bool rossoACaso = false) {
    return h.RunUntil([&] {
      // The win is tested on entry and again after the taps, since a tap can itself score the last
      // point.
      if (w.vinto) return true;
      // About one call in twenty taps a spot kept 40 pixels from the sides and 150 from the top
      // and bottom, which is world x from -5 to 5.
      if (rossoACaso && engine::Random::Range(0, 20) == 0)
        h.Tap(0, {engine::Random::Range(40.0f, 680.0f), engine::Random::Range(150.0f, 1130.0f)});
      for (const auto& b : w.buche) {
        // Asked afresh for each hole, because a tap on an earlier one may already have changed the
        // state of play.
        if (!b->IsFuori()) continue;
        if (b->coloreTalpa == Giocatore::ROSSO && cacciaRosso) h.Tap(0, Pixel(b->transform().position()));
        else if (b->coloreTalpa == Giocatore::BLU && cacciaBlu) h.Tap(1, Pixel(b->transform().position()));
      }
      return w.vinto;
    }, secondi);
  }
};

TEST_F(WhackAMoleTest, BetweenTwoPeopleTheOneWhoHuntsTheirOwnColourWins) {
  struct Caso {
    bool rosso, blu;
    Models::GameFinishedState fine;
  };
  for (const Caso& caso : {Caso{true, false, Models::GameFinishedState::RED_WIN},
                           Caso{false, true, Models::GameFinishedState::BLUE_WIN}}) {
    SCOPED_TRACE(caso.rosso ? "red hunts" : "blue hunts");
    ControllerWhackAMole* w = Avvia(false);
    ASSERT_NE(w, nullptr) << Registro();
    ASSERT_TRUE(Gioca(*w, caso.rosso, caso.blu)) << Registro();
    // The score belongs to the mole's colour and not to the finger, so a hunter who taps only
    // their own colour must reach the target while the other side stays at exactly 0.
    EXPECT_EQ(caso.rosso ? w->punteggioRosso : w->punteggioBlu, w->punteggioPerVincere);
    EXPECT_EQ(caso.rosso ? w->punteggioBlu : w->punteggioRosso, 0) << "nobody hit the other colour";
    EXPECT_LE(std::abs(w->talpeRosseUscite - w->talpeBluUscite), 1) << "the colours alternate";
    // The controller is gone once the menu is back, so everything read through w is checked before
    // this wait and only c and the harness after it.
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<BucaTalpa>(true).empty()) << "no hole outlives the game";
    EXPECT_TRUE(engine::FindObjectsOfType<ToccoVirtuale>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(WhackAMoleTest, ColoursAlternateAndAFullBoardSpawnsNothing) {
  ControllerWhackAMole* w = Avvia(false);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Pronto(*w));
  // The opening colour is read from the game, not assumed; each Sbuca must then flip it.
  Giocatore atteso = w->prossimoColore;
  for (int i = 0; i < 5; ++i) {
    const size_t liberi = w->listaTalpeNascoste.size();
    w->Sbuca();
    EXPECT_EQ(w->listaTalpeNascoste.size(), liberi - 1);
    int diQuelColore = 0, fuori = 0;
    // No frame runs between these spawns, so the moles are still on their way up: counting those
    // not hidden catches them, where IsFuori would not.
    for (const auto& b : w->buche)
      if (!b->IsNascosta()) {
        ++fuori;
        if (b->coloreTalpa == atteso) ++diQuelColore;
      }
    EXPECT_EQ(fuori, i + 1);
    atteso = MetodiStaticiCorbettoGames::Inverso(atteso);
    EXPECT_EQ(w->prossimoColore, atteso);
  }
  // One spawn event that sends two moles sends one of each colour.
  for (int i = 0; i < 40; ++i) {
    const int prima = w->talpeRosseUscite + w->talpeBluUscite;
    const Giocatore colore = w->prossimoColore;
    w->EsciTalpa();
    const int usciti = w->talpeRosseUscite + w->talpeBluUscite - prima;
    ASSERT_TRUE(usciti == 1 || usciti == 2);
    // Two spawns flip the colour twice. With red next, a double event sends red and blue and
    // leaves red next; a single one sends red and leaves blue.
    EXPECT_EQ(w->prossimoColore, usciti == 2 ? colore : MetodiStaticiCorbettoGames::Inverso(colore));
    // Stops while a hole is still free, since an event on a full board sends nothing and would
    // break the check for 1 or 2. From seven free holes, double events leave 5, 3, then 1.
    if (w->listaTalpeNascoste.size() < 2) break;
  }
  // With every hole taken a spawn changes nothing.
  w->listaTalpeNascoste.clear();
  // Emptying the list stands for a full board; both ways of spawning must then leave the counts
  // and the next colour alone.
  const int rosse = w->talpeRosseUscite, blu = w->talpeBluUscite;
  const Giocatore prossimo = w->prossimoColore;
  w->EsciTalpa();
  w->Sbuca();
  EXPECT_EQ(w->talpeRosseUscite, rosse);
  EXPECT_EQ(w->talpeBluUscite, blu);
  EXPECT_EQ(w->prossimoColore, prossimo);
}

TEST_F(WhackAMoleTest, TheRampCountsBlueMolesOnlyAndEndsAtTheHardRange) {
  ControllerWhackAMole* w = Avvia(false);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Pronto(*w));
  EXPECT_EQ(w->intervalloTempo.x, w->intervalloTempoFacile.x);
  BucaTalpa& b = *w->buche[0];
  // Red moles do not move the ramp.
  for (int i = 0; i < 3; ++i) {
    // The same hole is put back in the list each time, so any number of spawns can be counted
    // without waiting for a mole to return.
    w->listaTalpeNascoste.assign(1, engine::Ref<BucaTalpa>(&b));
    w->prossimoColore = Giocatore::ROSSO;
    w->Sbuca();
  }
  EXPECT_EQ(w->difficolta, 0);
  // Half way: the pause range is half way.
  for (int i = 0; i < w->difficoltaMassima / 2; ++i) {
    w->listaTalpeNascoste.assign(1, engine::Ref<BucaTalpa>(&b));
    w->prossimoColore = Giocatore::BLU;
    w->Sbuca();
  }
  // Uses the same whole-number division as the loop above. With a maximum of 5 the loop sends 2
  // moles and the share is 0.4, not 0.5.
  const float meta = static_cast<float>(w->difficoltaMassima / 2) / static_cast<float>(w->difficoltaMassima);
  EXPECT_FLOAT_EQ(w->difficolta, meta);
  // Linear between the two ranges: at a share of 0.5, an easy maximum of 2 s and a hard one of 1 s
  // would give 1.5 s.
  EXPECT_FLOAT_EQ(w->intervalloTempo.y,
                  w->intervalloTempoFacile.y + (w->intervalloTempoDifficile.y - w->intervalloTempoFacile.y) * meta);
  // Past the end: the hard range, and every mole stays out 0.35 to 0.9 s.
  for (int i = 0; i < w->difficoltaMassima + 5; ++i) {
    // Runs well past the maximum on top of the half already counted, so the ramp must stop at 1.
    // The stay is checked at each spawn from there on, as its limits hold only at the end of the
    // ramp.
    w->listaTalpeNascoste.assign(1, engine::Ref<BucaTalpa>(&b));
    w->prossimoColore = Giocatore::BLU;
    w->Sbuca();
    if (w->difficolta >= 1) {
      EXPECT_GE(b.vita, 0.35f);
      EXPECT_LE(b.vita, 0.9f);
    }
  }
  EXPECT_EQ(w->difficolta, 1);
  EXPECT_FLOAT_EQ(w->intervalloTempo.x, w->intervalloTempoDifficile.x);
  EXPECT_FLOAT_EQ(w->intervalloTempo.y, w->intervalloTempoDifficile.y);
  EXPECT_EQ(w->talpeRosseUscite, 3);
}

TEST_F(WhackAMoleTest, TheFirstHoleWithinReachDecidesTheHit) {
  ControllerWhackAMole* w = Avvia(false);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Pronto(*w));
  // Two holes close together: a touch between them is within reach of both.
  BucaTalpa& primo = *w->buche[0];
  BucaTalpa& secondo = *w->buche[1];
  // The holes are 1.2 units apart and the touch is 0.6 from each. They are the first two in the
  // list, so other holes lying nearby do not come into it.
  primo.transform().SetPosition({-1.2f, 0, 0});
  secondo.transform().SetPosition({0, 0, 0});
  const engine::Vector3 tra{-0.6f, 0, 0};
  ASSERT_TRUE(Fuori(*w, secondo, Giocatore::ROSSO));
  struct Caso {
    const char* nome;
    Stato primo;
    bool colpitoIlPrimo;
  };
  for (const Caso& caso : {Caso{"hidden", Stato::Nascosta, false}, Caso{"moving", Stato::Transizione, false},
                           Caso{"stunned", Stato::Stordita, false}, Caso{"out", Stato::Uscita, true}}) {
    SCOPED_TRACE(caso.nome);
    // The state is set by hand and no frame runs inside the loop, so the hole's own movement
    // cannot change it before Colpito looks.
    primo.posizioneTalpa = caso.primo;
    EXPECT_EQ(w->Colpito(tra), caso.colpitoIlPrimo ? &primo : nullptr) << "the second hole is never looked at";
  }
  // The last case left this hole as out; without the reset the finger between the holes would
  // score on it.
  primo.posizioneTalpa = Stato::Nascosta;
  // Exactly at the radius still counts; a hair beyond does not.
  const engine::Vector3 su{0, w->raggioBuca, 0};
  EXPECT_EQ(w->Colpito(secondo.transform().position() + su), &secondo);
  EXPECT_EQ(w->Colpito(secondo.transform().position() + su * 1.001f), nullptr);

  // Through a real finger: the touch between them is a miss, one on the second's far side a hit.
  h.Tap(0, Pixel(tra));
  EXPECT_EQ(w->punteggioRosso + w->punteggioBlu, 0);
  // Pixel 411.2 across: 0.8 units from the second hole but 2 from the first, so only the second is
  // within reach.
  h.Tap(1, Pixel(secondo.transform().position() + engine::Vector3{0.8f, 0, 0}));
  EXPECT_EQ(w->punteggioRosso, 1) << "a red mole is red's point, whoever hits it";
  EXPECT_EQ(w->punteggioBlu, 0);
  EXPECT_EQ(secondo.posizioneTalpa, Stato::Stordita);
  EXPECT_TRUE(secondo.occhioSX->activeSelf());
  EXPECT_EQ(secondo.bandana->color.a, 0);
  h.Tap(1, Pixel(secondo.transform().position()));
  EXPECT_EQ(w->punteggioRosso, 1) << "a stunned mole is not hit twice";
  // One second after the hit it goes back and its hole is free again.
  h.RunFor(1.05);
  EXPECT_NE(secondo.posizioneTalpa, Stato::Stordita);
  // Fuori cut the list to this hole and Sbuca took it out, so the one entry is the hole that has
  // just come back.
  EXPECT_EQ(w->listaTalpeNascoste.size(), 1u);
}

TEST_F(WhackAMoleTest, RedAndBlueFingersDownTogetherEachHitTheirMole) {
  ControllerWhackAMole* w = Avvia(false);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Pronto(*w));
  BucaTalpa& a = *w->buche[2];
  BucaTalpa& b = *w->buche[9];
  ASSERT_TRUE(Fuori(*w, a, Giocatore::BLU));
  ASSERT_TRUE(Fuori(*w, b, Giocatore::ROSSO));
  // Both fingers go down before a single step, so one frame must handle two touches; two Tap calls
  // would not test that.
  h.FingerDown(0, Pixel(b.transform().position()));
  h.FingerDown(1, Pixel(a.transform().position()));
  h.Step();
  EXPECT_EQ(w->punteggioRosso, 1);
  EXPECT_EQ(w->punteggioBlu, 1);
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
}

TEST_F(WhackAMoleTest, TheComputerTapsBlueMolesWithItsScatterAndDelay) {
  ControllerWhackAMole* w = Avvia(true, Difficolta::Hard);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Pronto(*w));
  BucaTalpa& b = *w->buche[4];
  ToccoVirtuale& dito = *w->toccoCPU;
  // Red moles do not move the finger.
  const engine::Vector3 prima = dito.transform().position();
  w->listaTalpeNascoste.assign(1, engine::Ref<BucaTalpa>(&b));
  w->prossimoColore = Giocatore::ROSSO;
  w->Sbuca();
  EXPECT_EQ(dito.transform().position(), prima);
  h.RunFor(2);
  EXPECT_FALSE(dito.isTapping);
  EXPECT_EQ(w->punteggioBlu, 0);
  ASSERT_TRUE(h.RunUntil([&] { return b.IsNascosta(); }, 3));

  struct Caso {
    float forza, ritardo, scarto;
  };
  for (const Caso& caso : {Caso{1, 0.2f, 0}, Caso{0, 1.7f, 1.5f}}) {
    SCOPED_TRACE(caso.forza);
    w->difficoltaCalcolata = caso.forza;
    // A rise of 0.1 s has the mole out before even the quickest tap, which comes at 0.2 s.
    b.velocitaEntrata = 0.1f;
    const int blu = w->punteggioBlu;
    w->listaTalpeNascoste.assign(1, engine::Ref<BucaTalpa>(&b));
    w->prossimoColore = Giocatore::BLU;
    w->Sbuca();
    // The finger is placed during the spawn itself, so its position can be read before any frame
    // runs. The small margin absorbs rounding when the allowed scatter is 0.
    engine::Vector3 d = dito.transform().position() - b.transform().position();
    EXPECT_LE(d.magnitude(), caso.scarto * w->raggioBuca + 1e-4f);
    const double t0 = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(dito.isTapping); }, 3));
    EXPECT_NEAR(engine::Time::time() - t0, caso.ritardo, 2.5 / 60) << "within a couple of frames";
    h.Step();
    // At full strength the tap lands on the centre: a hit. At zero it may land anywhere within
    // the scatter, so only the full-strength case scores for sure.
    if (caso.forza == 1) {
      EXPECT_EQ(w->punteggioBlu, blu + 1);
    }
    h.RunFor(2.5);
    ASSERT_TRUE(h.RunUntil([&] { return b.IsNascosta(); }, 3));
  }
  // A tap that comes before the mole is out is a miss.
  w->difficoltaCalcolata = 1;
  // Now the rise is slower than the 0.2 s delay. At 0.3 s the tap has passed and the mole is still
  // rising; at 0.7 s it is out and the score has not moved.
  b.velocitaEntrata = 0.5f;
  const int blu = w->punteggioBlu;
  w->listaTalpeNascoste.assign(1, engine::Ref<BucaTalpa>(&b));
  w->prossimoColore = Giocatore::BLU;
  w->Sbuca();
  h.RunFor(0.3);
  EXPECT_FALSE(b.IsFuori());
  h.RunFor(0.4);
  EXPECT_TRUE(b.IsFuori());
  EXPECT_EQ(w->punteggioBlu, blu);
}

TEST_F(WhackAMoleTest, EveryDifficultyPlaysToAnEnd) {
  // Seeded once, so the three games draw from successive parts of one repeatable sequence.
  engine::Random::InitState(7);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerWhackAMole* w = Avvia(true, d);
    ASSERT_NE(w, nullptr) << Registro();
    // Neither side hunts: red only taps at random while the computer plays blue, so either may win
    // and only reaching an end is required.
    ASSERT_TRUE(Gioca(*w, false, false, 400, true)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<ControllerWhackAMole>;

class WhackAMoleTemplateTest : public WhackAMoleTest, public ::testing::WithParamInterface<CasoGuasto> {};

// Each case breaks one field through its function, then expects the refusal message to carry the
// controller's name followed by the case's own text.
TEST_P(WhackAMoleTemplateTest, ABadTemplateIsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerWhackAMole* w = AvviaGuasto<ControllerWhackAMole>("36_WHACKAMOLE", caso.guasta);
  ASSERT_NE(w, nullptr);
  VerificaRifiuto(std::string("ControllerWhackAMole: ") + caso.messaggio, *w);
}

// The last function turns each case's name into the test's name, so GoogleTest needs these names
// to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Campi, WhackAMoleTemplateTest,
    ::testing::Values(
        CasoGuasto{"NoHoles", [](ControllerWhackAMole& w) { w.buche.clear(); }, "buche is empty"},
        CasoGuasto{"AHoleWithoutItsMole", [](ControllerWhackAMole& w) { w.buche[0]->mesh = {}; }, "buche[0].mesh is missing"},
        CasoGuasto{"NoHitRadius", [](ControllerWhackAMole& w) { w.raggioBuca = 0; }, "raggioBuca must be above 0"},
        CasoGuasto{"NoRamp", [](ControllerWhackAMole& w) { w.difficoltaMassima = 0; }, "difficoltaMassima must be above 0"},
        CasoGuasto{"PausesUpsideDown", [](ControllerWhackAMole& w) { w.intervalloTempoFacile = {2, 1}; },
                   "intervalloTempoFacile needs 0 <= min <= max"},
        CasoGuasto{"NoComputerFinger", [](ControllerWhackAMole& w) { w.toccoCPU = {}; }, "toccoCPU is missing"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(WhackAMoleTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerWhackAMole* w = Avvia(false);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Pronto(*w));
  ASSERT_TRUE(Fuori(*w, *w->buche[1], Giocatore::ROSSO));
  ASSERT_TRUE(Fuori(*w, *w->buche[6], Giocatore::BLU));
  ASSERT_TRUE(Fuori(*w, *w->buche[8], Giocatore::ROSSO));
  ASSERT_TRUE(Fuori(*w, *w->buche[10], Giocatore::BLU));
  h.Tap(1, Pixel(w->buche[10]->transform().position()));
  // Sent without waiting, so after 0.08 s this mole is caught on its way up. Hole 3 is therefore
  // in none of the colour checks below.
  w->listaTalpeNascoste.assign(1, engine::Ref<BucaTalpa>(w->buche[3].get()));
  w->prossimoColore = Giocatore::BLU;
  w->Sbuca();
  h.RunFor(0.08);
  const char* dove = std::getenv("WHACKAMOLE_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/whackamole.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // The moles out wear their player's bandana where it is drawn; the one just hit has lost its
  // colour; the empty holes show neither colour.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  // Gives the share of pixels within 0.12 units of a mole's bandana that the colour test accepts.
  auto bandana = [&](int i, const std::function<bool(engine::Color32)>& colore) {
    return QuotaIntorno(px, w->buche[static_cast<size_t>(i)]->bandana->transform().position(), 0.12f, colore, cam);
  };
  EXPECT_GT(bandana(1, Rosso), 0.4f);
  EXPECT_GT(bandana(8, Rosso), 0.4f);
  EXPECT_GT(bandana(6, Blu), 0.4f);
  // Hole 10 held a blue mole, but both shares are added so that a bandana of either colour would
  // fail.
  EXPECT_LT(bandana(10, Blu) + bandana(10, Rosso), 0.05f) << "the hit mole";
  for (int i : {0, 2, 4, 5, 7, 9, 11}) {
    const engine::Vector3 buca = w->buche[static_cast<size_t>(i)]->transform().position();
    EXPECT_LT(QuotaIntorno(px, buca, 0.9f, Rosso, cam) + QuotaIntorno(px, buca, 0.9f, Blu, cam), 0.02f) << "hole " << i;
  }
  engine::RenderSystem::Shutdown();
}

}  // namespace
