// Vector, axis and number helpers against known values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/GameObject.h"
#include "engine/math/Curve.h"
#include "engine/testing/TestHarness.h"

namespace PF = PeltoFramework;
using engine::Vector2;
using engine::Vector3;

namespace {

// Checks the vector, angle, number and flag helpers against values worked out by hand, many of
// them in tables of named cases. The two comparison functions test one component at a time and
// attach the case name, so a failure in a loop can be traced to its row. The fixture supplies a
// quiet harness whose recorded log shows which helpers complain about bad input and which return
// quietly. Enumeration values outside their range are passed on purpose through casts, to pin down
// what each helper falls back to.
void ExpectVec(Vector3 atteso, Vector3 v, const std::string& caso) {
  EXPECT_FLOAT_EQ(atteso.x, v.x) << caso;
  EXPECT_FLOAT_EQ(atteso.y, v.y) << caso;
  EXPECT_FLOAT_EQ(atteso.z, v.z) << caso;
}
// The two dimensional overload, picked by the argument types.
void ExpectVec(Vector2 atteso, Vector2 v, const std::string& caso) {
  EXPECT_FLOAT_EQ(atteso.x, v.x) << caso;
  EXPECT_FLOAT_EQ(atteso.y, v.y) << caso;
}

// The harness is needed for game objects and for the log checks; the arithmetic itself keeps no
// state between tests.
class VettoriTest : public ::testing::Test {
 protected:
  VettoriTest() : h(Opzioni()) {}
  // Static because it runs while the member is still being constructed. With echo off, the
  // warnings that tests provoke are recorded but not printed.
  static engine::HarnessOptions Opzioni() {
    engine::HarnessOptions o;
    o.echoLog = false;
    return o;
  }
  engine::TestHarness h;
};

// For an axis outside X, Y and Z the edits return the vector unchanged, but ToVector3 returns
// zero. ToVector3 puts 0 on the named axis and fills the other two in order, so (1, 2) on Y
// becomes (1, 0, 2).
TEST_F(VettoriTest, PerAxisEditsOf3DVectors) {
  // Three different components, so an edit on the wrong axis cannot pass by chance.
  const Vector3 v{1, 2, 3};
  const Asse fuori = static_cast<Asse>(3);
  // The results are computed while the table is being built; the loop below only compares them.
  struct Caso {
    const char* nome;
    Vector3 risultato, atteso;
  } casi[] = {
      {"ModificaY", PF::ModificaY(v, 9), {1, 9, 3}},
      {"Modifica Z", PF::Modifica(v, Asse::Z, 9), {1, 2, 9}},
      {"Modifica outside", PF::Modifica(v, fuori, 9), v},
      {"AggiungiX", PF::AggiungiX(v, 1), {2, 2, 3}},
      {"Aggiungi outside", PF::Aggiungi(v, static_cast<Asse>(-1), 5), v},
      {"InvertiY", PF::InvertiY(v), {1, -2, 3}},
      {"InvertiComponente outside", PF::InvertiComponente(v, fuori), v},
      {"AzzeraAsse default Z", PF::AzzeraAsse(v), {1, 2, 0}},
      {"AzzeraAsseX", PF::AzzeraAsseX(v), {0, 2, 3}},
      {"AzzeraAsse outside", PF::AzzeraAsse(v, fuori), v},
      {"LimitaZ", PF::LimitaZ(v, 0, 2), {1, 2, 2}},
      {"Limita outside", PF::Limita(v, fuori, 0, 0), v},
      {"ClampaX default 0..1", PF::ClampaX(Vector3{5, 5, 5}), {1, 5, 5}},
      {"ClampaComponenti", PF::ClampaComponenti(Vector3{-1, 0.5f, 7}), {0, 0.5f, 1}},
      {"Inverti", PF::Inverti(v), {-1, -2, -3}},
      {"Abs", PF::Abs(Vector3{-1, 2, -3}), {1, 2, 3}},
      {"Moltiplica", PF::Moltiplica(v, Vector3{2, 0, -1}), {2, 0, -3}},
      {"PuntoMedio", PF::PuntoMedio(Vector3{0, 0, 0}, Vector3{2, 4, 6}), {1, 2, 3}},
      {"ToVector3 Y", PF::ToVector3(Vector2{1, 2}, Asse::Y), {1, 0, 2}},
      {"ToVector3 X", PF::ToVector3(Vector2{1, 2}, Asse::X), {0, 1, 2}},
      {"ToVector3 default", PF::ToVector3(Vector2{1, 2}), {1, 2, 0}},
      {"ToVector3 outside", PF::ToVector3(Vector2{1, 2}, fuori), {0, 0, 0}},
  };
  for (const auto& c : casi) ExpectVec(c.atteso, c.risultato, c.nome);
}

TEST_F(VettoriTest, TwoDimensionalFormsLeaveZAndOutsideAxesAlone) {
  const Vector2 v{1, 2};
  ExpectVec(Vector2{1, 9}, PF::ModificaY(v, 9), "ModificaY");
  ExpectVec(v, PF::Modifica(v, Asse::Z, 9), "Modifica Z");
  ExpectVec(v, PF::Aggiungi(v, Asse::Z, 9), "Aggiungi Z");
  ExpectVec(Vector2{-1, 2}, PF::InvertiX(v), "InvertiX");
  // The limits default to 0 and 1, so -3 is raised to 0 while x stays as it was.
  ExpectVec(Vector2{1, 0}, PF::ClampaY(Vector2{1, -3}), "ClampaY");
  // The named axis is dropped and the others keep their order: without X, (1, 2, 3) becomes (2,
  // 3). An axis out of range gives zero.
  ExpectVec(Vector2{2, 3}, PF::ToVector2(Vector3{1, 2, 3}, Asse::X), "ToVector2 X");
  ExpectVec(Vector2{1, 3}, PF::ToVector2(Vector3{1, 2, 3}, Asse::Y), "ToVector2 Y");
  ExpectVec(Vector2{1, 2}, PF::ToVector2(Vector3{1, 2, 3}), "ToVector2 default");
  ExpectVec(Vector2{0, 0}, PF::ToVector2(Vector3{1, 2, 3}, static_cast<Asse>(7)), "ToVector2 outside");

  // Modifica and Aggiungi were already called with Z above and have left no message, so the
  // warning that follows belongs to InvertiComponente alone.
  EXPECT_FALSE(h.HasLog("Non posso invertire la Z in un Vector2!"));
  ExpectVec(v, PF::InvertiComponente(v, Asse::Z), "InvertiComponente Z");
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "Non posso invertire la Z in un Vector2!"));
}

TEST_F(VettoriTest, ChoosingBetweenPositionsGivesTheSecondOnTies) {
  // Equal in x and different in y and z, so a tie and a clear winner can be tested with the same
  // pair.
  const Vector3 a{1, 5, 0}, b{1, 2, 9};
  ExpectVec(b, PF::PrendiPosizioneConCoordinataMaggioreX(a, b), "equal x");
  ExpectVec(a, PF::PrendiPosizioneConCoordinataMaggioreY(a, b), "larger y");
  ExpectVec(b, PF::PrendiPosizioneConCoordinataMinoreY(a, b), "smaller y");
  // An axis out of range is treated as Z, where 9 beats 0.
  ExpectVec(b, PF::PrendiPosizioneConCoordinataMaggiore(a, b, static_cast<Asse>(5)), "outside axis");
  EXPECT_FLOAT_EQ(9, PF::PrendiCoordinataMaggiore(a, b, static_cast<Asse>(5)));  // read as Z
  EXPECT_FLOAT_EQ(2, PF::PrendiCoordinataMinoreY(a, b));
}

// The centroid is the plain average: (0 + 3 + 0) / 3 = 1 on x and on y. An empty list gives zero
// together with an error in the log.
TEST_F(VettoriTest, CentroideAndDistances) {
  ExpectVec(Vector3{1, 1, 0}, PF::Centroide({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}), "three points");
  ExpectVec(Vector3{1, 0, 0}, PF::Centroide({{0, 0, 0}, {2, 0, 0}}), "two points");
  ExpectVec(Vector3{0, 0, 0}, PF::Centroide({}), "empty");
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "Centroide richiede un array di Vector3!"));

  // Z is left out by default, so the gap of 107 does not count and 3, 4 gives 5. With an axis out
  // of range nothing is left out: the root of 9 + 16 + 4.
  EXPECT_FLOAT_EQ(5, PF::Distanza2D({0, 0, 100}, {3, 4, -7}));
  EXPECT_FLOAT_EQ(std::sqrt(9.0f + 16 + 4), PF::Distanza2D({0, 0, 0}, {3, 4, 2}, static_cast<Asse>(4)));

  // The offset is 0.5 long, so a tolerance of 0.5 accepts it and 0.49 does not, although each
  // component alone is below both.
  EXPECT_TRUE(PF::IsUgualeApprossivamente(Vector3{0, 0, 0}, Vector3{0.3f, 0.4f, 0}, 0.5f));
  EXPECT_FALSE(PF::IsUgualeApprossivamente(Vector3{0, 0, 0}, Vector3{0.3f, 0.4f, 0}, 0.49f));
  EXPECT_TRUE(PF::IsUgualeApprossivamente(Vector3{0, 0, 0}, Vector3{0.1f, -0.1f, 0.05f}));
  // With three tolerances each axis is judged by itself, and a negative one counts by its size: 1
  // on x passes against -1.
  EXPECT_TRUE(PF::IsUgualeApprossivamente(Vector3{0, 0, 0}, Vector3{1, 0, 0}, -1.0f, 0.1f, 0.1f));
  // Fails on y alone, where 0.2 exceeds 0.1.
  EXPECT_FALSE(PF::IsUgualeApprossivamente(Vector3{0, 0, 0}, Vector3{0, 0.2f, 0}, 1.0f, 0.1f, 0.1f));
}

// Objects b and c both lie 2 away from the origin and a lies 5 away, so the order of the list
// decides. The form taking transforms also returns the game object.
TEST_F(VettoriTest, TrovaPiuVicinoTakesTheFirstOfEqualOnes) {
  auto* a = engine::GameObject::Create("a");
  auto* b = engine::GameObject::Create("b");
  auto* c = engine::GameObject::Create("c");
  a->transform().SetPosition({5, 0, 0});
  b->transform().SetPosition({-2, 0, 0});
  c->transform().SetPosition({2, 0, 0});
  EXPECT_EQ(b, PF::TrovaPiuVicino(Vector3{0, 0, 0}, std::vector<engine::GameObject*>{a, b, c}));
  EXPECT_EQ(c, PF::TrovaPiuVicino(Vector3{0, 0, 0},
                                  std::vector<engine::Transform*>{&a->transform(), &c->transform(), &b->transform()}));
  // An empty list gives a null result and a warning, so callers must check the pointer.
  EXPECT_EQ(nullptr, PF::TrovaPiuVicino(Vector3{0, 0, 0}, std::vector<engine::GameObject*>{}));
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "TROVA PIU VICINO: hai passato un array vuoto"));
}

TEST_F(VettoriTest, Angles) {
  const Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  // With both flags set the quarter turn from x to y about z reads 90. With the defaults the same
  // pair reads the other way round, 360 - 90 = 270.
  EXPECT_NEAR(90, PF::Angle360(x, y, z, true, true), 1e-4);
  EXPECT_NEAR(270, PF::Angle360(x, y, z), 1e-4);
  // For the same reason parallel vectors read 360 by default and 0 with the flags set.
  EXPECT_NEAR(360, PF::Angle360(x, x * 3.0f, z), 1e-4);
  EXPECT_NEAR(0, PF::Angle360(x, x, z, true, true), 1e-4);
  // Lengths of 2 and 5 do not alter the angle, even with the first flag off.
  EXPECT_NEAR(90, PF::Angle360(x * 2.0f, y * 5.0f, z, false, true), 1e-4);
  // Angles above 180 lose a full turn, 270 - 360 = -90, while 180 itself stays. The way back adds
  // one to negatives: -10 + 360 = 350.
  EXPECT_FLOAT_EQ(-90, PF::Angolo360ToSigned(270));
  EXPECT_FLOAT_EQ(180, PF::Angolo360ToSigned(180));
  EXPECT_FLOAT_EQ(350, PF::AngoloSignedTo360(-10));
  EXPECT_EQ(Direzione::Down, PF::Inverso(Direzione::Up));
  EXPECT_EQ(Direzione::Right, PF::Inverso(Direzione::Left));
  EXPECT_EQ(Direzione::Back, PF::Inverso(Direzione::Front));
  // A direction outside the enumeration falls back to Up.
  EXPECT_EQ(Direzione::Up, PF::Inverso(static_cast<Direzione>(9)));
}

TEST_F(VettoriTest, NumberHelpers) {
  // Remap does not clamp: (25 - 10) / 10 = 1.5, whereas Lerpa holds t within 0 and 1. Clamp tests
  // the minimum first, so with limits 2 and 1 the value 0.5 gives 2 but 5 gives 1. Modulo drops
  // the sign of the remainder, so -7 by 3 is 1 and not 2. Snap rounds halves up and ignores the
  // sign of the grid: 7 on -5 goes to 5.
  struct Caso {
    const char* nome;
    float risultato, atteso;
  } casi[] = {
      {"Remap inside", PF::Remap(15, 10, 20, 0, 1), 0.5f},
      {"Remap extrapolates", PF::Remap(25, 10, 20, 0, 1), 1.5f},
      {"Remappa reversed", PF::Remappa(12, 10, 20, 1, 0), 0.8f},
      {"Lerpa clamps", PF::Lerpa(Vector2{2, 4}, 1.5f), 4},
      {"Lerpa below", PF::Lerpa(Vector2{2, 4}, -1), 2},
      {"Lerpa a b t", PF::Lerpa(10.0f, 20.0f, 0.25f), 12.5f},
      {"Clamp below", PF::Clamp(-1, 0, 1), 0},
      {"Clamp above", PF::Clamp(3, 0, 1), 1},
      {"Clamp min first", PF::Clamp(0.5f, 2, 1), 2},
      {"Clamp min above max, large", PF::Limita(5, 2, 1), 1},
      {"Abs", PF::Abs(-3), 3},
      {"OneMinus", PF::OneMinus(0.25f), 0.75f},
      {"Modulo negative", PF::Modulo(-7, 3), 1},
      {"Modulo negative divisor", PF::Modulo(7, -3), 1},
      {"Modulo -1 3", PF::Modulo(-1, 3), 1},
      {"Snap halfway up", PF::Snap(2.5f, 1), 3},
      {"Snap floor", PF::Snap(2.5f, 1, TipoSnap::Floor), 2},
      {"Snap ceil", PF::Snap(2.1f, 1, TipoSnap::Ceil), 3},
      {"Snap on grid", PF::Snap(3, 1), 3},
      {"Snap negative", PF::Snap(-1.2f, 1), -1},
      {"Snap negative floor", PF::Snap(-1.2f, 1, TipoSnap::Floor), -2},
      {"Snap negative grid", PF::Snap(7, -5), 5},
      {"Somma", PF::Somma(std::vector<float>{0.5f, 1.5f}), 2},
  };
  for (const auto& c : casi) EXPECT_FLOAT_EQ(c.atteso, c.risultato) << c.nome;

  engine::Curve quadrato({{0, 0, 0, 0}, {1, 1, 2, 2}});
  // The expected value is built from the curve itself, 2 + (4 - 2) * curve(0.5), so this checks
  // how the curve is applied and not its shape.
  EXPECT_FLOAT_EQ(2 + 2 * quadrato.Evaluate(0.5f), PF::Lerpa(Vector2{2, 4}, 0.5f, quadrato));

  // There is no multiple of zero to snap to, so the value comes back unchanged and an error is
  // logged.
  EXPECT_FLOAT_EQ(7, PF::Snap(7, 0));
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "SNAP: hai assegnato ZERO come dimensione griglia!"));
  ExpectVec(Vector3{3, 2, 0}, PF::Snap(Vector3{2.5f, 2.4f, 0.2f}, 1, 1, 1), "Snap 3D");
  // Floor on a grid of 2 takes 3.1 down to 2, where rounding to the nearest would give 4.
  ExpectVec(Vector2{2, 2}, PF::Snap(Vector2{2.9f, 3.1f}, 2, 2, TipoSnap::Floor), "Snap 2D");

  EXPECT_EQ(-1, PF::Segno(-0.1f));
  EXPECT_EQ(0, PF::Segno(0));
  // Zero against a positive number counts as opposite; two negatives do not.
  EXPECT_TRUE(PF::HaSegnoOpposto(0, 3));
  EXPECT_TRUE(PF::HaSegnoOpposto(0, 5));
  EXPECT_FALSE(PF::HaSegnoOpposto(-2, -5));
  // The limits may come in either order. They are included unless the last argument is false,
  // which is what shuts out 10 in the next check.
  EXPECT_TRUE(PF::IsCompreso(5, 10, 0));
  EXPECT_FALSE(PF::IsCompreso(10, 0, 10, false));
  EXPECT_TRUE(PF::IsCompreso(10, 0, 10));
  EXPECT_TRUE(PF::IsUgualeApprossivamente(1.05f, 1.0f));
  // A negative tolerance is taken by its size: the difference of 0.2 is within 0.25.
  EXPECT_TRUE(PF::IsUgualeApprossivamente(1.2f, 1.0f, -0.25f));
  EXPECT_FALSE(PF::IsUgualeApprossivamente(1.2f, 1.0f));
  EXPECT_TRUE(PF::IsPari(-4));
  // In C++ the remainder of -3 by 2 is -1, so a test for a remainder equal to 1 would miss
  // negative odd numbers.
  EXPECT_TRUE(PF::IsDispari(-3));
  EXPECT_EQ(3, PF::Somma(std::vector<int>{1, 2}));
  EXPECT_EQ(0, PF::Somma(std::vector<int>{}));
}

// The second argument is a count, so 5 means the values 0 to 4. At either end Loop jumps to the
// other one and Clamp stays.
TEST_F(VettoriTest, IncrementaAndDecrementa) {
  struct Caso {
    const char* nome;
    bool incrementa;
    int da;
    PF::TipoIncremento tipo;
    int atteso;
  } casi[] = {
      {"Incrementa Loop at ceiling", true, 4, PF::TipoIncremento::Loop, 0},
      {"Incrementa Clamp at ceiling", true, 4, PF::TipoIncremento::Clamp, 4},
      {"Incrementa inside", true, 2, PF::TipoIncremento::Clamp, 3},
      {"Decrementa Loop at floor", false, 0, PF::TipoIncremento::Loop, 4},
      {"Decrementa Clamp at floor", false, 0, PF::TipoIncremento::Clamp, 0},
      {"Decrementa inside", false, 3, PF::TipoIncremento::Loop, 2},
  };
  for (const auto& c : casi) {
    // A fresh copy for each case, because the helper changes its argument as well as returning the
    // new value; both are checked below.
    int n = c.da;
    int r = c.incrementa ? PF::Incrementa(n, 5, c.tipo) : PF::Decrementa(n, 5, c.tipo);
    EXPECT_EQ(c.atteso, r) << c.nome;
    EXPECT_EQ(c.atteso, n) << c.nome;
  }
  int n = 9;
  // The last argument is where the loop starts again: 9 is the last of 10 values, so it goes to 2
  // and not to 0.
  EXPECT_EQ(2, PF::Incrementa(n, 10, PF::TipoIncremento::Loop, 2));
}

// An empty list is both all true and all false, and a mixed one is neither.
TEST_F(VettoriTest, FlagsAndLogic) {
  EXPECT_TRUE(PF::IsTrue({}));
  EXPECT_TRUE(PF::IsFalse({}));
  EXPECT_TRUE(PF::IsArrayTrue({true, true}));
  EXPECT_FALSE(PF::IsTrue({true, false}));
  EXPECT_FALSE(PF::IsFalse({true, false}));
  EXPECT_EQ(2, PF::ContaTrue({true, false, true}));
  EXPECT_EQ(1, PF::ContaFalse({true, false, true}));
  EXPECT_FALSE(PF::InvertiBooleana(true));
  // With the second argument false the value passes through without being inverted.
  EXPECT_TRUE(PF::InvertiBooleana(true, false));
  EXPECT_TRUE(PF::ComparazioneLogica(true, false, PF::OperatoreLogico::OR));
  EXPECT_FALSE(PF::ComparazioneLogica(true, false, PF::OperatoreLogico::AND));
  // An unknown operator gives false even when both operands are true.
  EXPECT_FALSE(PF::ComparazioneLogica(true, true, static_cast<PF::OperatoreLogico>(2)));
}

}  // namespace
