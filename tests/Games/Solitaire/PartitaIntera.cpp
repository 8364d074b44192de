// Whole games of solitaire opened the way the command line opens them (the "Gioco" scene, then the
// catalogue entry at a difficulty), on the command line's headless screen (540 x 960), played to
// their end by the scripted player (Giocatore.h).
//
// The Easy game of seed 28 is the command line test's input script (gioca_e_vince.json). After a
// change to the game or the template, write it again with
//   SOLITAIRE_WRITE_SCRIPT=tests/Games/Solitaire/gioca_e_vince.json test_solitaire --gtest_filter='*WholeGame*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "PeltoFramework/Base/ThreadUtil.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "shared/Ads/AdsManager.h"
#include "shell/Avvio/PartitaDiretta.h"
#include "shell/Controller/Controller.h"
#include "shell/RateApp/RateApp.h"
#include "engine/render/Camera.h"
#include "tests/Games/Solitaire/Giocatore.h"

using namespace Quorvane::Vessaros;
using namespace Quorvane::Vessaros::Solitaire;

namespace {

// The pixel of a world point through the running game's camera.
engine::Vector2 Pixel(engine::Vector2 w) {
  const SolitaireController* s = SolitaireController::instance;
  const engine::Vector3 p = s->myCamera->WorldToScreenPoint({w.x, w.y, 0});
  return {p.x, p.y};
}

// Live objects that belong to the game (its controller, piles and cards).
size_t OggettiDelGioco() {
  size_t n = 0;
  for (engine::GameObject* root : engine::AllRootObjects(true))
    root->VisitTree(true, [&](const engine::GameObject& g) {
      if (g.GetComponent<SolitaireController>() || g.GetComponent<Pile>() || g.GetComponent<Card>()) ++n;
      return true;
    });
  return n;
}

// The taps as an input script (pixels already worked out while playing).
void Scrivi(const std::vector<soltest::Tocco>& tocchi, const std::string& file) {
  std::ofstream out(file);
  out << "[\n";
  for (size_t i = 0; i < tocchi.size(); ++i) {
    const engine::Vector2 px = tocchi[i].pixel;
    char riga[200];
    std::snprintf(riga, sizeof riga,
                  "  {\"t\": %.4f, \"type\": \"down\", \"id\": 0, \"x\": %.1f, \"y\": %.1f},\n"
                  "  {\"t\": %.4f, \"type\": \"up\", \"id\": 0}%s\n",
                  tocchi[i].t, px.x, px.y, tocchi[i].t + 0.034, i + 1 < tocchi.size() ? "," : "");
    out << riga;
  }
  out << "]\n";
}

struct Caso {
  Difficolta d;
  uint32_t seme;  // a deal the scripted player wins
};

TEST(SolitaireWholeGame, EachDifficultyIsPlayedToItsWinWithACleanLogAndACleanClose) {
  for (const Caso& k : {Caso{Difficolta::Easy, 28}, Caso{Difficolta::Medium, 25}, Caso{Difficolta::Hard, 108}}) {
    SCOPED_TRACE(NomeDifficolta(k.d));
    engine::TestHarness h{engine::HarnessOptions{.seed = k.seme, .screenWidth = 540, .screenHeight = 960, .echoLog = false}};
    Quorvane::Shared::Ads::AdsManager::ResetInstance();
    RateApp::instance() = RateApp{};
    Quorvane::Shared::Utils::ThreadUtil::Initialize();
    PartitaDiretta p;
    std::string errore;
    RichiestaPartita r;
    r.id = "60_SOLITAIRE";
    r.difficolta = k.d;
    ASSERT_TRUE(p.Avvia(r, errore)) << errore;
    SolitaireController* s = nullptr;
    for (int i = 0; i < 600 && !(s && s->dealt()); ++i) {
      p.Finita();
      h.Step();
      s = SolitaireController::instance;
    }
    ASSERT_TRUE(s && s->dealt());
    EXPECT_EQ(s->impostazioneDifficolta, k.d);
    soltest::Giocatore g(h, Pixel);
    ASSERT_TRUE(g.Gioca(*s)) << "the scripted player wins this deal";
    if (k.d == Difficolta::Easy)
      if (const char* file = std::getenv("SOLITAIRE_WRITE_SCRIPT")) Scrivi(g.tocchi, file);
    bool finita = false;
    for (int i = 0; i < 60 * 20 && !finita; ++i) {
      finita = p.Finita();
      if (!finita) h.Step();
    }
    ASSERT_TRUE(finita);
    EXPECT_EQ(p.Risultato(), "finished");
    EXPECT_EQ(Controller::Instance()->ultimoFinePartita, Models::GameFinishedState::SINGLE_WIN);
    EXPECT_EQ(SolitaireController::instance, nullptr);
    h.RunFor(1);
    EXPECT_EQ(OggettiDelGioco(), 0u) << "no object of the game is left";
    EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, 0) << "no tween is left once the shell's own have ended";
    std::string log;
    for (const auto& m : h.logs())
      if (m.type == engine::LogType::Warning || m.type == engine::LogType::Error) log += m.message + "\n";
    EXPECT_EQ(log, "");
  }
}

}  // namespace
