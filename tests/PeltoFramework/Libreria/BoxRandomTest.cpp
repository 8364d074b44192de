// Boxes, spheres, the ruler, seeded random draws and the non-repeating randomizer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PeltoFramework/Libreria/Box.h"
#include "PeltoFramework/Libreria/PeltoFrameworkForme.h"
#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "PeltoFramework/Libreria/RandomizerNonRipete.h"
#include "PeltoFramework/Libreria/Righello.h"
#include "engine/core/GameObject.h"
#include "engine/math/Curve.h"
#include "engine/math/Random.h"
#include "engine/testing/TestHarness.h"

namespace PF = PeltoFramework;
using engine::Vector3;

namespace {

// The harness h is built first and the generator is seeded afterwards in the constructor body.
// Every test thus starts from the same seed, and its draws repeat from run to run.
class BoxRandomTest : public ::testing::Test {
 protected:
  BoxRandomTest() : h(Opzioni()) { engine::Random::InitState(1234); }
  // Static because it runs in the initialiser of h, before the fixture's members exist.
  static engine::HarnessOptions Opzioni() {
    engine::HarnessOptions o;
    o.echoLog = false;
    return o;
  }
  engine::TestHarness h;
};

// Compares axis by axis, so a failure names the coordinate that is off, with a tolerance for float
// rounding.
void ExpectVec(Vector3 atteso, Vector3 v) {
  EXPECT_FLOAT_EQ(atteso.x, v.x);
  EXPECT_FLOAT_EQ(atteso.y, v.y);
  EXPECT_FLOAT_EQ(atteso.z, v.z);
}

TEST_F(BoxRandomTest, VerticiBoxBoundsSizeAndCentre) {
  // The corners are mixed on purpose: neither holds all the minima. Each axis is sorted on its
  // own, so x gets -1 from the second corner and 2 from the first, giving a width of 3 and a
  // centre at 0.5.
  Box b(Vector3{2, 5, 0}, Vector3{-1, 1, 3});
  EXPECT_TRUE(b.TipoVertici());
  EXPECT_FLOAT_EQ(-1, b.xMinima);
  EXPECT_FLOAT_EQ(2, b.xMassima);
  EXPECT_FLOAT_EQ(1, b.yMinima);
  EXPECT_FLOAT_EQ(5, b.yMassima);
  EXPECT_FLOAT_EQ(0, b.zMinima);
  EXPECT_FLOAT_EQ(3, b.zMassima);
  EXPECT_FLOAT_EQ(3, b.width());
  ExpectVec({3, 4, 3}, b.GetDimensioni());
  ExpectVec({0.5f, 3, 1.5f}, b.centro());
}

TEST_F(BoxRandomTest, InsideIncludesEveryFaceAndClampUsesEachBound) {
  // The numbers go in pairs, minimum then maximum, for x, y and z. Each point in the loop lies
  // exactly on one of the six faces.
  Box b(0, 1, 0, 1, 0, 2);
  for (Vector3 p : {Vector3{0, 0.5f, 1}, Vector3{1, 0.5f, 1}, Vector3{0.5f, 0, 1}, Vector3{0.5f, 1, 1},
                    Vector3{0.5f, 0.5f, 0}, Vector3{0.5f, 0.5f, 2}}) {
    EXPECT_TRUE(b.IsPositionInside(p));
    EXPECT_FALSE(b.IsPositionOutside(p));
    EXPECT_TRUE(PF::IsInside(p, b));
  }
  EXPECT_TRUE(b.IsPositionOutside({0.5f, 0.5f, 2.01f}));
  // Each axis meets a different limit: x is cut to 1, y is raised to 0 and z is cut to 2. Swapped
  // bounds would show up at once.
  ExpectVec({1, 0, 2}, b.Clampa({10, -10, 10}));
  ExpectVec({1, 0, 2}, PF::ClampBox({10, -10, 10}, b));
}

TEST_F(BoxRandomTest, CoordinateBoxCornersComeWithAggiorna) {
  // With four numbers only x and y are given, and the box is flat at z 0.
  Box b(-2, 2, -1, 1);
  ExpectVec({0, 0, 0}, b.centro());
  b.xMassima = 4;
  // For this kind of box the bounds are the source and the corners follow, but only when asked.
  // Afterwards the centre on x is (4 - 2) / 2 = 1.
  b.Aggiorna();
  ExpectVec({4, 1, 0}, b.verticeAngoloUno);
  ExpectVec({-2, -1, 0}, b.verticeAngoloDue);
  ExpectVec({1, 0, 0}, b.centro());
}

TEST_F(BoxRandomTest, NodiBoxFollowsItsMarkersOnlyThroughAggiorna) {
  auto* a = engine::GameObject::Create("a");
  auto* c = engine::GameObject::Create("c");
  a->transform().SetPosition({1, 1, 1});
  c->transform().SetPosition({-1, -1, -1});
  Box b(&a->transform(), &c->transform());
  EXPECT_FLOAT_EQ(1, b.xMassima);
  a->transform().SetPosition({5, 1, 1});
  // Still 1 although the marker has moved to 5: the box keeps the positions it read last until
  // Aggiorna reads them again.
  EXPECT_FLOAT_EQ(1, b.xMassima);
  b.Aggiorna();
  EXPECT_FLOAT_EQ(5, b.xMassima);

  // A missing marker keeps the old corners; the bounds are recomputed from them.
  engine::DestroyImmediate(c);
  // A plainly wrong bound, so that the -1 found after Aggiorna must have been worked out again
  // from the stored corner.
  b.xMinima = 100;
  b.Aggiorna();
  EXPECT_FLOAT_EQ(-1, b.xMinima);
  EXPECT_FLOAT_EQ(5, b.xMassima);
}

TEST_F(BoxRandomTest, SpheresCountTheSurfaceAsAskedAndLinesMeasure) {
  Sfera s({0, 0, 0}, 2);
  // The point lies at distance 2, equal to the radius. It counts as inside by default and as
  // outside when the last argument is false.
  EXPECT_TRUE(PF::IsInside({2, 0, 0}, s));
  EXPECT_FALSE(PF::IsInside({2, 0, 0}, s, false));
  EXPECT_TRUE(PF::IsInside({1.9f, 0, 0}, s, false));
  EXPECT_FALSE(PF::IsInside({0, 3, 0}, {0, 0, 0}, 2.5f));
  EXPECT_FLOAT_EQ(5, Linea({0, 0, 0}, {3, 4, 0}).lunghezza());
}

TEST_F(BoxRandomTest, RighelloWritesTheMeasureOnlyWhenItChanges) {
  auto* g = engine::GameObject::Create("righello");
  auto& r = g->AddComponent<Righello>();
  // Creates the two end markers as children of the ruler, one unit to either side, so they can be
  // moved right after this call.
  r.Inizializza();
  ASSERT_TRUE(r.uno);
  ASSERT_TRUE(r.due);
  EXPECT_EQ("A", r.uno->gameObject().name);
  EXPECT_EQ(&g->transform(), r.uno->parent());
  ExpectVec({1, 0, 0}, r.uno->position());
  ExpectVec({-1, 0, 0}, r.due->position());

  r.uno->SetPosition({3, 0, 0});
  r.due->SetPosition({0, 0, 0});
  // The measure is the distance times this factor: 3 * 2 = 6, written with one decimal as 6.0.
  r.modificatore = 2;
  r.cifreDecimali = 1;
  h.Step();
  EXPECT_FLOAT_EQ(6, r.misura);
  EXPECT_EQ("6.0", r.testoMisura);

  // A marker text that the ruler would never write itself; if it survives the next step, the text
  // was not rewritten.
  r.testoMisura = "segno";
  h.Step();
  EXPECT_EQ("segno", r.testoMisura);  // same distance: the text is not rewritten
}

TEST_F(BoxRandomTest, RangesAndExclusions) {
  // Equal ends leave nothing to choose from, and the lower end is returned.
  EXPECT_EQ(3, PF::RandomIntero({3, 3}));
  bool unoVisto = false;
  for (int i = 0; i < 2000; ++i) {
    int n = PF::RandomIntero({0, 2});
    // The upper end is left out for whole numbers, so {0, 2} gives 0 or 1. The float version below
    // may return both ends.
    EXPECT_TRUE(n == 0 || n == 1);
    float f = PF::Random(engine::Vector2{-1, 1});
    EXPECT_TRUE(f >= -1 && f <= 1);
    EXPECT_NE(3, PF::RandomEscludiNumero(0, 10, 3));
    unoVisto = unoVisto || PF::Random(0.0f, 1.0f) == 1.0f;
  }
  // The range 5 to 6 holds only 5, the very number excluded. The call must still return, so it
  // gives 5 back.
  EXPECT_EQ(5, PF::RandomEscludiNumero(5, 6, 5));
  EXPECT_EQ(0, PF::RandomEscludiNumero(0, 10, 3, 0));

  // A curve that stays at 0 gives the minimum; a rising line maps [0, 1] onto the range.
  engine::Curve piatta({{0, 0}, {1, 0}});
  EXPECT_FLOAT_EQ(10, PF::RandomCurva(10, 20, piatta));
  for (int i = 0; i < 50; ++i) {
    float v = PF::RandomCurva(10, 20, engine::Curve::Linear(0, 0, 1, 1));
    EXPECT_TRUE(v >= 10 && v <= 20);
  }
}

TEST_F(BoxRandomTest, ElementsAndShufflesDrawOnlyWhenThereIsAChoice) {
  // The state is compared again after the calls with nothing to choose. If one of them used up a
  // draw, every later result from the same seed would shift.
  const auto stato = engine::Random::State();
  // An empty list yields the default value of the element type, 0 for int.
  EXPECT_EQ(0, PF::RandomElemento(std::vector<int>{}));
  EXPECT_EQ(7, PF::ElementoCasuale(std::vector<int>{7}));
  std::vector<int> uno{4};
  PF::Mischia(uno);
  EXPECT_EQ(std::vector<int>{4}, uno);
  EXPECT_EQ(stato, engine::Random::State());

  std::set<std::vector<int>> ordini;
  for (int i = 0; i < 600; ++i) {
    std::vector<int> v{1, 2, 3};
    PF::Mischia(v);
    ordini.insert(v);
  }
  // Three elements have 3 * 2 * 1 = 6 orders. With 600 shuffles each should come up about 100
  // times, so a missing one means the shuffle can't reach it.
  EXPECT_EQ(6u, ordini.size());

  int scambi = 0;
  for (int i = 0; i < 2000; ++i) {
    std::vector<int> v{1, 2};
    PF::Mischia(v);
    scambi += v[0] == 2;
  }
  // A fair swap happens in half of the 2000 shuffles, with a standard deviation of about 22. The
  // margin of 120 is more than five times that, wide enough for chance but not for a real bias.
  EXPECT_NEAR(1000, scambi, 120);
}

TEST_F(BoxRandomTest, ValoreCasualeNormalisesTheCallersWeights) {
  // The weights are passed by reference and rewritten as shares of their sum, so the caller's 50
  // and 50 become 0.5 and 0.5.
  std::vector<float> percentuali{50, 50};
  std::string v = PF::ValoreCasuale(std::vector<std::string>{"a", "b"}, percentuali);
  EXPECT_TRUE(v == "a" || v == "b");
  EXPECT_FLOAT_EQ(0.5f, percentuali[0]);
  EXPECT_FLOAT_EQ(0.5f, percentuali[1]);

  // The sum here is 4, and 2 / 4 = 0.5. Dividing by a fixed 100 would give 0.02, so this tells the
  // two ways apart.
  std::vector<float> due{2, 2};
  PF::ValoreCasuale(std::vector<int>{1, 2}, due);
  EXPECT_FLOAT_EQ(0.5f, due[0]);
  EXPECT_FLOAT_EQ(0.5f, due[1]);

  // A weight of 0 must never be drawn, so all 100 draws give the second value.
  std::vector<float> certo{0, 1};
  for (int i = 0; i < 100; ++i) EXPECT_EQ(2, PF::ValoreCasuale(std::vector<int>{1, 2}, certo));

  // One weight for two values is reported as an error, and the first value is returned.
  std::vector<float> corte{1};
  EXPECT_EQ(10, PF::ValoreCasuale(std::vector<int>{10, 20}, corte));
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "VALORE CASUALE: imposta tanti valori quante percentuali!"));
}

TEST_F(BoxRandomTest, ValoreCasualeGuardsEmptyListsAndZeroWeights) {
  std::vector<float> nessuna;
  EXPECT_EQ(0, PF::ValoreCasuale(std::vector<int>{}, nessuna));
  std::vector<float> zeri{0, 0};
  EXPECT_EQ(10, PF::ValoreCasuale(std::vector<int>{10, 20}, zeri));
  EXPECT_EQ((std::vector<float>{0, 0}), zeri);  // left as they were, not divided by zero
}

TEST_F(BoxRandomTest, PointsInBoxesAndSpheres) {
  // The three axes have ranges that do not overlap, so a point with two coordinates swapped would
  // fall outside.
  Box b(0, 1, 10, 11, -5, -4);
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(b.IsPositionInside(PF::RandomInsideBox(b)));
    EXPECT_TRUE(b.IsPositionInside(b.Random()));
    EXPECT_FLOAT_EQ(0, PF::RandomInsideBox(0, 1, 0, 1).z);
    Vector3 s = PF::RandomOnSphere({1, 1, 1}, 2);
    EXPECT_NEAR(2, Vector3::Distance(s, {1, 1, 1}), 1e-4);
    // The small excess over the radius 3 allows for float rounding.
    EXPECT_LE(Vector3::Distance(PF::RandomInsideSphere(Sfera({0, 0, 0}, 3)), {0, 0, 0}), 3.0001f);
  }
  // Drawn in the order x, y, z.
  engine::Random::InitState(99);
  // Declarators in one declaration are evaluated from left to right, which fixes the order of the
  // three draws. As arguments of a single call their order would be left to the compiler.
  float x = engine::Random::Range(0.0f, 1.0f), y = engine::Random::Range(10.0f, 11.0f),
        z = engine::Random::Range(-5.0f, -4.0f);
  engine::Random::InitState(99);
  ExpectVec({x, y, z}, PF::RandomInsideBox(b));
}

TEST_F(BoxRandomTest, RandomInsideBoxAvoidsObstacles) {
  Box b(0, 10, 0, 10, 0, 0);
  std::vector<Vector3> ostacoli{{2, 2, 0}, {8, 8, 0}};
  for (int i = 0; i < 100; ++i) {
    Vector3 p = PF::RandomInsideBox(ostacoli, 3, b);
    // The origin is the answer for no point found. It is only about 2.83 away from the obstacle at
    // (2, 2), less than the required 3, so skipping it can't hide a valid point.
    if (p == Vector3{0, 0, 0}) continue;
    EXPECT_GT(Vector3::Distance(p, ostacoli[0]), 3);
    EXPECT_GT(Vector3::Distance(p, ostacoli[1]), 3);
  }
  const auto stato = engine::Random::State();
  // With 0 as the last argument no point is drawn: the random state stays the same, the origin
  // comes back and the warning is logged.
  ExpectVec({0, 0, 0}, PF::RandomInsideBox(ostacoli, 3, b, 0));
  EXPECT_EQ(stato, engine::Random::State());
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "RANDOM INSIDE BOX: non trovo punti che non intersechino gli ostacoli"));

  // The same warning was logged just above, so the log is emptied to make sure the next check sees
  // a new one. A distance of 100 around the centre rules out the whole 10 by 10 box.
  h.ClearLogs();
  ExpectVec({0, 0, 0}, PF::RandomInsideBox(Vector3{5, 5, 0}, 100, b));
  EXPECT_TRUE(h.HasLog("RANDOM INSIDE BOX"));
}

TEST_F(BoxRandomTest, GeneraPosizioniCasualiKeepsItsSpacing) {
  // Ten points 5 apart fit easily into 100 by 100, so the full number is expected. The loops then
  // compare each pair once.
  Box grande(0, 100, 0, 100, 0, 0);
  auto p = PF::RandomInsideBox(10, 5.0f, grande);
  ASSERT_EQ(10u, p.size());
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = 0; j < i; ++j) EXPECT_GE(Vector3::Distance(p[i], p[j]), 5.0f);

  Box piccolo(0, 1, 0, 1, 0, 1);
  // The longest distance in a cube of side 1 is about 1.73, far below 100, so only the first point
  // fits. The result is shorter than asked for, and the search still ends.
  EXPECT_EQ(1u, PF::RandomInsideBox(10, 100.0f, piccolo).size());
  EXPECT_EQ(4u, PF::RandomOnSphere(4, 0.1f, Sfera({0, 0, 0}, 5)).size());

  // A sphere is asked for but only a box is passed, so the call warns and returns no points.
  EXPECT_TRUE(PF::GeneraPosizioniCasuali(3, 1, TipoPosizioneRandom::InsideSphere, nullptr, &grande).empty());
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "RANDOM: Non hai specificato la forma geometrica corretta!"));
}

TEST_F(BoxRandomTest, RandomizerDrawsEveryNumberOncePerCycleAndNeverTwiceInARow) {
  // Several seeds are tried, so that the rule doesn't pass by the luck of one sequence.
  for (uint32_t seme : {1u, 2u, 3u, 4u, 5u}) {
    engine::Random::InitState(seme);
    RandomizerNonRipete r(0, 4);
    // Four draws from a range of four must fill the set with all of them; a repeat within the
    // cycle would leave it short.
    std::set<int> primi;
    for (int i = 0; i < 4; ++i) primi.insert(r.Estrai());
    EXPECT_EQ((std::set<int>{0, 1, 2, 3}), primi);
    EXPECT_TRUE(r.HaEstrattoTuttiAlmenoUnaVolta());
    // Read before the loop so that the first draw of the new cycle is compared with the last of
    // the old one, the place where a repeat could slip in.
    int precedente = r.GetUltimoNumeroEstratto();
    for (int i = 0; i < 40; ++i) {
      int n = r.Estrai();
      EXPECT_NE(precedente, n);
      EXPECT_TRUE(n >= 0 && n < 4);
      precedente = n;
    }
    // The 4 draws of the first cycle plus the 40 of the loop.
    EXPECT_EQ(44, r.GetNumeroEstrazioniEffettuate());
  }
}

TEST_F(BoxRandomTest, RandomizerSmallRangesAndMarkedNumbers) {
  // With a single number the rule against repeats has to give way, or there would be nothing to
  // draw.
  RandomizerNonRipete singolo(5, 6);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(5, singolo.Estrai());
  EXPECT_TRUE(singolo.HaEstrattoTuttiAlmenoUnaVolta());

  RandomizerNonRipete coppia(0, 2);
  int a = coppia.Estrai();
  for (int i = 0; i < 6; ++i) {
    int b = coppia.Estrai();
    // With two numbers the rule forces strict alternation: after 0 comes 1 - 0 = 1, and after 1
    // comes 0.
    EXPECT_EQ(1 - a, b);
    a = b;
  }

  for (uint32_t seme : {7u, 8u, 9u}) {
    engine::Random::InitState(seme);
    RandomizerNonRipete campi(0, 5);
    // Marking 0 as drawn takes it out of the current cycle, so the next four draws are exactly 1
    // to 4.
    campi.SetNumeroComeGiaEstratto(0);
    std::set<int> primi;
    for (int i = 0; i < 4; ++i) primi.insert(campi.Estrai());
    EXPECT_EQ((std::set<int>{1, 2, 3, 4}), primi);
  }
}

TEST_F(BoxRandomTest, RandomizerNeverLoopsForeverOnEmptyRangesOrHandMarkedSlots) {
  RandomizerNonRipete vuoto(3, 3);
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "RANDOMIZER NON RIPETE: intervallo vuoto"));
  EXPECT_EQ(3, vuoto.Estrai());
  // A reversed range is treated like an empty one: no slots, and each draw returns the first
  // bound, here 5.
  RandomizerNonRipete rovescio(5, 1);
  EXPECT_EQ(5, rovescio.Estrai());
  rovescio.SetNumeroComeGiaEstratto(0);  // refused: the range has no slot
  EXPECT_TRUE(h.HasLog("fuori dall'intervallo"));

  // Only the last number drawn is still free: it is the one draw left.
  RandomizerNonRipete r(0, 3);
  int ultimo = r.Estrai();
  // Frees all three slots, after which the loop marks the two that were not drawn last. The one
  // candidate left is also the number just drawn, so the rule against repeats must yield or the
  // draw would never end.
  r.ResettaNumeriEstratti();
  for (int i = 0; i < 3; ++i)
    if (i != ultimo) r.SetNumeroComeGiaEstratto(i);
  EXPECT_EQ(ultimo, r.Estrai());
  EXPECT_TRUE(r.HaEstrattoTuttiAlmenoUnaVolta());
}

}  // namespace
