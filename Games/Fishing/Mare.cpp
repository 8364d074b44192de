/*
 * Builds a mesh of wavy bands once, then morphs it on the CPU between two stored shapes. Awake
 * runs Costruisci first, so the vertices exist before Oscilla starts the tween. From then on the
 * tween only changes valoreBlendShape, and Update turns that value into a weight and rewrites the
 * vertices of the mesh that the MeshFilter was given.
 */
#include "Games/Fishing/Mare.h"

#include <cmath>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Vessaros::Fishing {

void Mare::Costruisci() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "Mare";
  std::vector<engine::Vector3> base, meta;
  std::vector<int> tri;
  const int n = std::max(1, segmenti);
  const float k = 2 * 3.14159265f / std::max(0.1f, lunghezzaOnda);
  for (int b = 0; b < std::max(1, bande); ++b) {
    // The half step centres each band in its own strip: with a height of 14 and 9 bands the
    // centres run from about -6.22 to 6.22.
    const float y0 = -dimensioni.y / 2 + dimensioni.y * (b + 0.5f) / std::max(1, bande);
    const float fase = b * 1.7f;
    const int primo = static_cast<int>(base.size());
    for (int i = 0; i <= n; ++i) {
      const float x = -dimensioni.x / 2 + dimensioni.x * i / n;
      const float onda = std::sin(k * x + fase) * ampiezza;
      // Half a turn of phase negates the sine, so at weight 50 the two shapes cancel and every
      // band lies flat.
      const float cresta = std::sin(k * x + fase + 3.14159265f) * ampiezza;
      // The band thins towards its ends.
      const float s = spessore * std::sin(3.14159265f * i / n);
      base.push_back({x, y0 + onda - s / 2, 0});
      base.push_back({x, y0 + onda + s / 2, 0});
      meta.push_back({x, y0 + cresta - s / 2, 0});
      meta.push_back({x, y0 + cresta + s / 2, 0});
    }
    for (int i = 0; i < n; ++i) {
      // Each column pushed two vertices, lower then upper, so the next column starts two indices
      // later.
      const int a = primo + 2 * i, c = a + 2;
      // Both windings, so the bands show whichever way the sea is turned.
      for (int t : {a, a + 1, c, c, a + 1, c + 1, a, c, a + 1, c, c + 1, a + 1}) tri.push_back(t);
    }
  }
  mesh->vertices = base;
  mesh->SetTriangles(std::move(tri));
  mesh->RecalculateBounds();
  std::vector<engine::Vector3> delta(base.size());
  for (size_t i = 0; i < base.size(); ++i) delta[i] = meta[i] - base[i];
  base_ = std::move(base);
  delta_ = std::move(delta);
  mesh_ = mesh;
  if (engine::MeshRenderer* r = meshRenderer.get())
    if (auto* f = r->gameObject().GetComponent<engine::MeshFilter>()) f->SetMesh(mesh);
}

void Mare::ApplicaBlendShape(float peso) {
  engine::Mesh* m = mesh_.get();
  const std::vector<engine::Vector3>& base = base_;
  const std::vector<engine::Vector3>& delta = delta_;
  // Base, delta and mesh must match in length, because one index walks all three.
  if (!m || m->vertices.size() != base.size()) return;
  const float w = peso / 100;
  for (size_t i = 0; i < base.size(); ++i) m->vertices[i] = base[i] + delta[i] * w;
}

void Mare::Awake() {
  Costruisci();
  Oscilla(0, 1);
}

void Mare::Oscilla(float da, float a) {
  // Each completed swing starts the next with its ends exchanged, so the value never jumps.
  PeltoTween::Valore(&gameObject(), da, a, velocitaMare)
      ->SetOnUpdate([this](float v) { valoreBlendShape = v; })
      ->SetOnComplete([this, da, a] { Oscilla(a, da); });
}

void Mare::Update() { ApplicaBlendShape(PesoBlendShape()); }

void Mare::Reflect(engine::Reflector<Mare>& r) {
  ENGINE_FIELDS(r, meshRenderer, velocitaMare, valoreBlendShape, dimensioni, bande, segmenti, spessore, ampiezza,
                lunghezzaOnda);
  r.Limit(&Mare::velocitaMare, 0.1f, 60).Limit(&Mare::bande, 1, 40).Limit(&Mare::segmenti, 1, 200);
}

}  // namespace Quorvane::Vessaros::Fishing

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fishing::Mare, engine::Component)
