/*
 * Samples a curve at evenly spaced percentages and writes the points into a line renderer. The
 * component redraws through the same call from Start, LateUpdate or by hand, and each sample reads
 * the curve's current control points.
 */
#include "PeltoFramework/Tween/BezierRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/LineRenderer.h"

void CurvaBezier::Disegna(engine::LineRenderer* lineRenderer, int risoluzione) {
  if (!lineRenderer) return;
  // A zero or negative resolution empties the line.
  const int n = risoluzione > 0 ? risoluzione : 0;
  lineRenderer->SetPositionCount(n);
  // With n = 4 the samples lie at 0, 0.25, 0.5 and 0.75.
  for (int i = 0; i < n; ++i)
    lineRenderer->SetPosition(i, GetPosizione(static_cast<float>(i) / static_cast<float>(n)));
}

void BezierRenderer::Disegna() { curva.Disegna(lineRenderer.get(), risoluzioneLinea); }

void BezierRenderer::Reset() {
  curva.usaTransform = true;
  lineRenderer = gameObject().GetComponent<engine::LineRenderer>();
}

void BezierRenderer::Start() {
  // Only this first draw depends on the game playing; LateUpdate checks onUpdate alone.
  if (engine::Application::isPlaying() && onStart) Disegna();
}

void BezierRenderer::LateUpdate() {
  if (onUpdate) Disegna();
}

void BezierRenderer::Reflect(engine::Reflector<BezierRenderer>& r) {
  ENGINE_FIELDS(r, onStart, onUpdate, risoluzioneLinea, lineRenderer, curva);
  r.Method("Disegna", &BezierRenderer::Disegna);
}

ENGINE_REGISTER_COMPONENT(BezierRenderer, engine::Component)
