/*
 * Checks the animation presets against polynomials and precomputed values, then when they are
 * shared, and finally how Bezier curves are evaluated, tied to moving objects and drawn into a
 * line. The table of closed forms drives one loop through TipoCurva, while Pulse has its own table
 * of values. Tests that create objects or a PeltoTween first construct a local engine::Engine,
 * which has to stay alive while they are used. Creating the PeltoTween inside it is what switches
 * most preset functions from building new curves to returning shared ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "PeltoFramework/Tween/BezierRenderer.h"
#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "PeltoFramework/Tween/CurvaBezier.h"
#include "PeltoFramework/Tween/PeltoTween.h"

using engine::Vector3;

namespace {

struct CasoCurva {
  TipoCurvaAnimazione tipo;
  std::function<double(double)> forma;  // the closed form on 0..1
};

const std::vector<CasoCurva>& Casi() {
  // Each form gives exactly 0 or 1 at both ends, which is a quick check when editing coefficients:
  // for BackOut at p = 1, 2 + 0.85 - 1.85 = 1. Pulse is left out because it is compared with
  // sampled values instead.
  static const std::vector<CasoCurva> casi = {
      {TipoCurvaAnimazione::Lineare, [](double p) { return p; }},
      {TipoCurvaAnimazione::LineareInversa, [](double p) { return 1 - p; }},
      {TipoCurvaAnimazione::Smooth, [](double p) { return 3 * p * p - 2 * p * p * p; }},
      {TipoCurvaAnimazione::Esponenziale, [](double p) { return p * p; }},
      {TipoCurvaAnimazione::Logaritmica, [](double p) { return 2 * p - p * p; }},
      {TipoCurvaAnimazione::LogaritmicaInversa, [](double p) { return 1 - p * p; }},
      {TipoCurvaAnimazione::BackOut, [](double p) { return 2 * p + 0.85 * p * p - 1.85 * p * p * p; }},
      {TipoCurvaAnimazione::BackIn, [](double p) { return -1.85 * p + 4.7 * p * p - 1.85 * p * p * p; }},
  };
  return casi;
}

}  // namespace

TEST(CurvaAnimazione, PresetsFollowTheirClosedForms) {
  // Both ends are included, and 0.773 is close to where BackOut peaks, the spot where a wrong
  // tangent would show clearly.
  const float ts[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.6f, 0.773f, 0.9f, 1.0f};
  for (const CasoCurva& c : Casi()) {
    CurvaAnimazionePtr curva = CurvaAnimazione::TipoCurva(c.tipo);
    ASSERT_TRUE(curva);
    for (float t : ts)
      EXPECT_NEAR(curva->Evaluate(t), c.forma(t), 1e-4) << "curve " << static_cast<int>(c.tipo) << " at " << t;
  }
}

TEST(CurvaAnimazione, PulseRisesToOneAtHalfAndFallsBackSymmetrically) {
  CurvaAnimazionePtr pulse = CurvaAnimazione::Pulse();
  // (t, value) worked out from the weighted keys independently of the engine's evaluator.
  const std::pair<float, float> casi[] = {{0.0f, 0.0f},          {0.05f, 0.168928f}, {0.1f, 0.312494f},
                                          {0.25f, 0.674532f},    {0.4f, 0.930273f},  {0.45f, 0.980022f},
                                          {0.5f, 1.0f},          {0.55f, 0.980022f}, {0.75f, 0.674532f},
                                          {0.9f, 0.312494f},     {1.0f, 0.0f}};
  // Pairs such as 0.1 and 0.9, or 0.25 and 0.75, share a value, so the table checks the symmetry
  // as well as the shape.
  for (auto [t, v] : casi) EXPECT_NEAR(pulse->Evaluate(t), v, 1e-3) << "at " << t;
}

TEST(CurvaAnimazione, BackCurvesOvershootAsDocumented) {
  // From the closed form, 2 * 0.8 + 0.85 * 0.64 - 1.85 * 0.512 = 1.1968. BackIn is the same curve
  // turned around, 1 - BackOut(1 - p), so at 0.2 it gives 1 - 1.1968 = -0.1968.
  EXPECT_NEAR(CurvaAnimazione::BackOut()->Evaluate(0.8f), 1.197f, 1e-3);
  EXPECT_NEAR(CurvaAnimazione::BackOut()->Evaluate(0.773f), 1.199f, 1e-3);
  EXPECT_NEAR(CurvaAnimazione::BackIn()->Evaluate(0.2f), -0.197f, 1e-3);
  EXPECT_NEAR(CurvaAnimazione::BackIn()->Evaluate(0.227f), -0.199f, 1e-3);
}

TEST(CurvaAnimazione, UnknownKindGivesSmooth) {
  for (int v : {2, 42, -1, 9}) {
    CurvaAnimazionePtr c = CurvaAnimazione::TipoCurva(static_cast<TipoCurvaAnimazione>(v));
    // The expected value is 0.1875 - 0.03125 = 0.15625. At this point Lineare would give 0.25 and
    // Esponenziale 0.0625, so the fallback cannot be mistaken for either.
    EXPECT_NEAR(c->Evaluate(0.25f), 3 * 0.0625 - 2 * 0.015625, 1e-5) << v;
  }
}

TEST(CurvaAnimazione, WithoutTheEngineEveryCallBuildsANewCurve) {
  engine::Engine engine;
  ASSERT_FALSE(PeltoTween::IsCreato());
  // Compares pointers, not shapes. Both temporaries live until the statement ends, so the second
  // curve cannot reuse the address of the first.
  EXPECT_NE(CurvaAnimazione::Pulse(), CurvaAnimazione::Pulse());
  EXPECT_FALSE(PeltoTween::IsCreato());  // asking for a curve does not make the engine
}

TEST(CurvaAnimazione, WhileTheEngineLivesPresetsAreItsSharedInstances) {
  engine::Engine engine;
  // Instance creates the PeltoTween, so it must come before the preset calls; without it they
  // would return separate curves and the pointer comparisons would fail.
  PeltoTween* motore = PeltoTween::Instance();
  ASSERT_NE(motore, nullptr);
  EXPECT_EQ(CurvaAnimazione::Lineare(), motore->curvaAnimazioneLineare);
  EXPECT_EQ(CurvaAnimazione::LineareInversa(), motore->curvaAnimazioneLineareInversa);
  EXPECT_EQ(CurvaAnimazione::Smooth(), motore->curvaAnimazioneSmooth);
  EXPECT_EQ(CurvaAnimazione::Esponenziale(), motore->curvaAnimazioneEsponenziale);
  EXPECT_EQ(CurvaAnimazione::Logaritmica(), motore->curvaAnimazioneLogaritmica);
  EXPECT_EQ(CurvaAnimazione::BackOut(), motore->curvaAnimazioneBackOut);
  EXPECT_EQ(CurvaAnimazione::BackIn(), motore->curvaAnimazioneBackIn);
  EXPECT_EQ(CurvaAnimazione::Pulse(), motore->curvaAnimazionePulse);
  EXPECT_EQ(CurvaAnimazione::TipoCurva(TipoCurvaAnimazione::Pulse), motore->curvaAnimazionePulse);
  // LogaritmicaInversa is never shared.
  CurvaAnimazionePtr a = CurvaAnimazione::LogaritmicaInversa();
  // Both results are kept in named pointers, so two different addresses really mean two curves
  // alive at once.
  CurvaAnimazionePtr b = CurvaAnimazione::LogaritmicaInversa();
  EXPECT_NE(a, b);
  EXPECT_NEAR(a->Evaluate(0.5f), 0.75f, 1e-5);
}

TEST(CurvaAnimazioneEditor, LoadsAPresetAndListsItsKeys) {
  engine::Engine engine;
  auto& ed = engine::GameObject::Create("ed")->AddComponent<CurvaAnimazioneEditor>();
  EXPECT_FLOAT_EQ(ed.curva.Evaluate(0.5f), 0.0f);
  ed.tipoCurvaAnimazione = TipoCurvaAnimazione::Pulse;
  // Choosing the kind alone changes nothing: this call replaces the flat curve with the chosen
  // preset and fills the key list from it. For Pulse that means three keys, with the rise leaving
  // the first and the fall arriving at the last.
  ed.CaricaCurva();
  EXPECT_NEAR(ed.curva.Evaluate(0.5f), 1.0f, 1e-5);
  ASSERT_EQ(ed.listaKeyframe.size(), 3u);
  EXPECT_FLOAT_EQ(ed.listaKeyframe[2].inTangent, -4.2f);
  EXPECT_FLOAT_EQ(ed.listaKeyframe[0].outWeight, 0.1f);
}

// ---- CurvaBezier ----

TEST(CurvaBezier, EvaluatesTheCubicWithoutClamping) {
  CurvaBezier c({0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0});
  const Vector3 meta = c.GetPosizione(0.5f);
  // At one half the four points weigh 1/8, 3/8, 3/8 and 1/8, so x = 0.75 + 0.25 = 1 and y = 0.75 +
  // 0.75 = 1.5.
  EXPECT_NEAR(meta.x, 1.0f, 1e-6);
  EXPECT_NEAR(meta.y, 1.5f, 1e-6);
  EXPECT_EQ(c.GetPosizione(0), Vector3(0, 0, 0));
  EXPECT_EQ(c.GetPosizione(1), Vector3(2, 0, 0));
  // t beyond 1 extrapolates the cubic.
  const Vector3 oltre = c.GetPosizione(2.0f);
  // At t = 2 the weights become -1, 6, -12 and 8, so x = -24 + 16 = -8 and y = 12 - 24 = -12.
  // Clamping would have given the end point (2, 0, 0).
  EXPECT_NEAR(oltre.x, -8.0f, 1e-5);
  EXPECT_NEAR(oltre.y, -12.0f, 1e-5);
}

TEST(CurvaBezier, ObjectsBendTheCurveWhenTheyMove) {
  engine::Engine engine;
  auto* a = engine::GameObject::Create("a");
  auto* b = engine::GameObject::Create("b");
  auto* c = engine::GameObject::Create("c");
  auto* d = engine::GameObject::Create("d");
  b->transform().SetPosition({1, 0, 0});
  c->transform().SetPosition({2, 0, 0});
  d->transform().SetPosition({3, 0, 0});
  CurvaBezier curva(&a->transform(), &b->transform(), &c->transform(), &d->transform());
  EXPECT_TRUE(curva.usaTransform);
  EXPECT_EQ(curva.puntoFinale, Vector3(3, 0, 0));  // copied at construction
  d->transform().SetPosition({3, 6, 0});
  EXPECT_EQ(curva.GetPosizione(1), Vector3(3, 6, 0));
  // Evaluating also writes the current object positions back into the stored points, so this field
  // is up to date only after a call to GetPosizione.
  EXPECT_EQ(curva.puntoFinale, Vector3(3, 6, 0));

  // AssegnaTransform: the points follow from the next evaluation on.
  CurvaBezier seconda({9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9});
  seconda.AssegnaTransform(&a->transform(), &b->transform(), &c->transform(), &d->transform());
  // Assigning the objects leaves the stored points as they were; the evaluation on the next line
  // is what reads the objects.
  EXPECT_EQ(seconda.puntoIniziale, Vector3(9, 9, 9));
  EXPECT_EQ(seconda.GetPosizione(0), Vector3(0, 0, 0));
}

TEST(CurvaBezier, DrawingStopsOneStepShortOfTheEnd) {
  engine::Engine engine;
  auto& linea = engine::GameObject::Create("linea")->AddComponent<engine::LineRenderer>();
  // Evenly spaced control points make the cubic a straight line, x = 4t. Four points are sampled
  // at t = 0, 1/4, 2/4 and 3/4, giving x = 0, 1, 2 and 3, and the end at 4 is not drawn.
  CurvaBezier c({0, 0, 0}, {4.0f / 3, 0, 0}, {8.0f / 3, 0, 0}, {4, 0, 0});
  c.Disegna(&linea, 4);
  ASSERT_EQ(linea.positionCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(linea.GetPosition(i).x, static_cast<float>(i), 1e-5) << i;
  c.Disegna(&linea, 0);
  EXPECT_EQ(linea.positionCount(), 0);
  c.Disegna(nullptr);  // nothing to draw into
  c.Disegna();         // the debug form draws nothing
}

TEST(BezierRenderer, DrawsAtTheFirstFrameAndFollowsItsObjectsLateInEachFrame) {
  engine::Engine engine;
  engine::GameObject* go = engine::GameObject::Create("bezier");
  auto& linea = go->AddComponent<engine::LineRenderer>();
  engine::GameObject* p[4];
  for (int i = 0; i < 4; ++i) {
    p[i] = engine::GameObject::Create("p");
    p[i]->transform().SetPosition({static_cast<float>(i), 0, 0});
  }
  auto& br = go->AddComponent<BezierRenderer>();
  // Reset finds the line renderer on the same object and turns on the use of transforms, so that
  // renderer has to be added first.
  br.Reset();
  EXPECT_TRUE(br.curva.usaTransform);
  EXPECT_EQ(br.lineRenderer.get(), &linea);
  br.curva.AssegnaTransform(&p[0]->transform(), &p[1]->transform(), &p[2]->transform(), &p[3]->transform());
  br.risoluzioneLinea = 3;
  engine.Step(1.0 / 60);
  ASSERT_EQ(linea.positionCount(), 3);
  // Three points sample t = 0, 1/3 and 2/3. The objects are evenly spaced from 0 to 3, so the last
  // point lies at x = 3 * 2/3 = 2.
  EXPECT_NEAR(linea.GetPosition(2).x, 2.0f, 1e-5);
  p[2]->transform().SetPosition({2, 3, 0});
  p[3]->transform().SetPosition({3, 3, 0});
  engine.Step(1.0 / 60);
  // At t = 2/3 the last two objects weigh 12/27 and 8/27, so raising both to 3 lifts this point to
  // about 2.2.
  EXPECT_GT(linea.GetPosition(2).y, 1.0f);
  br.onUpdate = false;
  p[3]->transform().SetPosition({3, 9, 0});
  // Taken after the object has moved but before the step. Had the line still followed its objects,
  // this point would have risen to y = 4.
  const Vector3 prima = linea.GetPosition(2);
  engine.Step(1.0 / 60);
  EXPECT_EQ(linea.GetPosition(2), prima);
}
