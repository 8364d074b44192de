/*
 * Replaces an intact object with a prepared set of pieces by toggling which of the two is active.
 * PrendiReferences fills the piece lists beforehand, and Rompi then copies pose and motion across
 * before the swap. PulisciPezzi strips the pieces' physics components.
 */
#include "toolkit/Comportamenti/RompiMesh.h"

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoFrameworkColori.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector3;

// ---- RompiMesh ----

void RompiMesh::Rompi(bool /*esplodi*/) {
  engine::GameObject* integro = oggettoIntegro.get();
  engine::Transform* rotto = oggettoRotto.get();
  if (!integro || !rotto) return;
  engine::Transform& ti = integro->transform();
  rotto->SetPositionAndRotation(ti.position(), ti.rotation());
  // This copies the local scale, so the sizes match when the parents of both objects have equal
  // scale.
  rotto->SetLocalScale(ti.localScale());
  // Without a body on the intact object, the pieces' velocities are left as they are.
  if (auto* rbIntegro = integro->GetComponent<engine::Rigidbody>()) {
    const Vector3 v = rbIntegro->velocity();
    const Vector3 w = rbIntegro->angularVelocity();
    // Each piece gets the same linear and angular velocity; references that no longer resolve are
    // skipped.
    for (auto& ref : listaRigidbody)
      if (engine::Rigidbody* rb = ref.get()) {
        rb->SetVelocity(v);
        rb->SetAngularVelocity(w);
      }
  }
  // The broken node is activated last, already in place and with its velocities set.
  rotto->gameObject().SetActive(true);
  integro->SetActive(false);
}

void RompiMesh::Rompi(engine::Collision& /*contatto*/) {}

void RompiMesh::PrendiReferences() {
  engine::Transform* rotto = oggettoRotto.get();
  if (!rotto) {
    engine::LogWarning("DISTRUGGI MESH: non hai messo l'oggetto rotto");
    return;
  }
  // Clearing first lets the collection be repeated without duplicate entries.
  listaPezzi.clear();
  listaRigidbody.clear();
  for (engine::Transform* pezzo : rotto->children()) {
    auto* rb = pezzo->gameObject().GetComponent<engine::Rigidbody>();
    if (!rb) {
      engine::LogWarning("ROMPI MESH: Hai dimenticato di mettere i rigidbody ai cocci!");
      // Dropping everything keeps the two lists parallel, with entry i of each belonging to the
      // same piece.
      listaPezzi.clear();
      listaRigidbody.clear();
      return;
    }
    listaPezzi.emplace_back(pezzo);
    listaRigidbody.emplace_back(rb);
  }
}

void RompiMesh::PulisciPezzi() {
  engine::Transform* rotto = oggettoRotto.get();
  if (!rotto) return;
  // Just components are destroyed, not the children, so the list being walked keeps its entries.
  for (engine::Transform* pezzo : rotto->children()) {
    if (auto* rb = pezzo->gameObject().GetComponent<engine::Rigidbody>()) engine::DestroyImmediate(rb);
    if (auto* c = pezzo->gameObject().GetComponent<engine::Collider>()) engine::DestroyImmediate(c);
  }
  // The bodies are gone, but listaPezzi stays because the piece transforms still exist.
  listaRigidbody.clear();
}

void RompiMesh::Reset() {
  // With fewer than two children the existing references are kept.
  if (transform().childCount() < 2) return;
  oggettoIntegro = &transform().GetChild(0)->gameObject();
  oggettoRotto = transform().GetChild(1);
}

void RompiMesh::Reflect(engine::Reflector<RompiMesh>& r) {
  ENGINE_FIELDS(r, oggettoIntegro, oggettoRotto, listaPezzi, listaRigidbody);
  // The cast selects the bool overload, since the name Rompi alone is ambiguous.
  r.Method("Rompi", static_cast<void (RompiMesh::*)(bool)>(&RompiMesh::Rompi))
      .Method("PrendiReferences", &RompiMesh::PrendiReferences)
      .Method("PulisciPezzi", &RompiMesh::PulisciPezzi);
}
ENGINE_REGISTER_COMPONENT(RompiMesh, engine::Component)
