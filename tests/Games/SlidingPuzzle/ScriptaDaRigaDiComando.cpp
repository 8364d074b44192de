// Writes the command-line input script that solves the Medium puzzle of seed 3: the game is started
// the way `ludoverra --game` starts it (540 x 960, 60 frames a second), the shuffle's gap is
// followed frame by frame, and the taps walk it back. Run it after a change to the boards or the
// shuffle:  SLIDINGPUZZLE_WRITE_SCRIPT=tests/Games/SlidingPuzzle/risolve_seme_3.json \
//             test_slidingpuzzle --gtest_filter='ScriptaDaRigaDiComando.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "Games/SlidingPuzzle/SlidingPuzzleButton.h"
#include "Games/SlidingPuzzle/SlidingPuzzleGameController.h"
#include "Games/SlidingPuzzle/SlidingPuzzleLayoutOrganizer.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestHarness.h"
#include "shell/Avvio/PartitaDiretta.h"
#include "PeltoFramework/Base/ThreadUtil.h"

using namespace Quorvane::Vessaros;
using namespace Quorvane::Vessaros::SlidingPuzzle;

TEST(ScriptaDaRigaDiComando, RisolveIlSeme3) {
  const char* destinazione = std::getenv("SLIDINGPUZZLE_WRITE_SCRIPT");
  if (!destinazione) GTEST_SKIP() << "set SLIDINGPUZZLE_WRITE_SCRIPT to write the script";
  engine::HarnessOptions o;
  o.seed = 3;
  o.screenWidth = 540;
  o.screenHeight = 960;
  o.echoLog = false;
  engine::TestHarness h(o);
  Quorvane::Shared::Utils::ThreadUtil::Initialize();
  PartitaDiretta p;
  std::string err;
  RichiestaPartita r;
  r.id = "61_SLIDINGPUZZLE";
  r.difficolta = Difficolta::Medium;
  ASSERT_TRUE(p.Avvia(r, err)) << err;
  std::vector<engine::Vector2> percorso;
  int frame = 0;
  auto gap = []() -> SlidingPuzzleButton* { return SlidingPuzzleButton::Gap(); };
  while (frame < 2000) {
    p.Finita();
    h.Step();
    ++frame;
    auto* c = SlidingPuzzleGameController::Instance;
    if (c && gap()) {
      const engine::Vector2 g = gap()->PositionInGrid;
      if (percorso.empty() || !(percorso.back() == g)) percorso.push_back(g);
      if (!c->InvisibleBarrier->activeSelf()) break;
    }
  }
  auto* o2 = SlidingPuzzleLayoutOrganizer::Instance;
  std::ofstream out(destinazione);
  out << "[\n";
  double t = frame / 60.0 + 0.5;
  bool primo = true;
  for (size_t i = percorso.size(); i-- > 1;) {
    const engine::Vector2 cella = percorso[i - 1];
    SlidingPuzzleButton* b = nullptr;
    for (auto& q : o2->pieces) {
      auto* k = q->GetComponent<SlidingPuzzleButton>();
      if (k && k != gap() && k->PositionInGrid == cella) b = k;
    }
    ASSERT_NE(b, nullptr);
    const engine::Vector3 w = b->transform().position();
    const int x = static_cast<int>(270 + 48 * w.x + 0.5), y = static_cast<int>(480 + 48 * w.y + 0.5);
    out << (primo ? "" : ",\n") << "  {\"t\": " << t << ", \"type\": \"down\", \"id\": 0, \"x\": " << x << ", \"y\": " << y
        << "},\n  {\"t\": " << t + 0.05 << ", \"type\": \"up\", \"id\": 0}";
    primo = false;
    // The move made at once, so the next lookup finds the pieces where the slide leaves them.
    b->InstantMove();
    t += 0.4;
  }
  out << "\n]\n";
}
