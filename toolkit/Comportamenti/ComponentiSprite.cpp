/*
 * Holds five independent components: one stretches a sprite to the distance between two nodes, one
 * tints a group of sprites and restores their colours, one swaps sprites from a list, one redraws
 * another line's points shifted or flattened, and one replaces an intact object with its broken
 * pieces. They share no state. Two depend on earlier gathering: SpriteGroup needs its renderer
 * list before it records colours, and RompiMesh needs its list of bodies before the pieces can
 * inherit motion.
 */
#include "toolkit/Comportamenti/ComponentiSprite.h"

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

// ---- SpriteStretcher ----

void SpriteStretcher::Allunga() {
  engine::SpriteRenderer* sr = spriteRenderer.get();
  engine::Transform* a = vincoloA.get();
  engine::Transform* b = vincoloB.get();
  if (!sr || !a || !b) return;
  // Only the width follows the nodes; position and rotation are left alone. Nodes 4 apart with
  // modificatoreScala 1 and offset 0.5 give a width of 3.5.
  const float larghezza = Vector3::Distance(a->position(), b->position()) * modificatoreScala - offset;
  sr->SetSize(engine::Vector2(larghezza, sr->size().y));
}

void SpriteStretcher::Reset() {
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (!spriteRenderer)
    engine::LogWarning("SPRITE STRETCHER: Assegna uno sprite renderer all'oggetto " + gameObject().name);
}

void SpriteStretcher::Start() {
  if (onStart) Allunga();
}

void SpriteStretcher::Update() {
  if (onUpdate) Allunga();
}

void SpriteStretcher::Reflect(engine::Reflector<SpriteStretcher>& r) {
  r.Field("onStart", &SpriteStretcher::onStart)
      .Field("onUpdate", &SpriteStretcher::onUpdate)
      .Field("modificatoreScala", &SpriteStretcher::modificatoreScala)
      .Field("offset", &SpriteStretcher::offset)
      .Field("vincoloA", &SpriteStretcher::vincoloA)
      .Field("vincoloB", &SpriteStretcher::vincoloB)
      .Field("spriteRenderer", &SpriteStretcher::spriteRenderer)
      .Method("Allunga", &SpriteStretcher::Allunga);
}

// ---- SpriteGroup ----

void SpriteGroup::PrendiChildren() {
  // Rebuilds the list from scratch but leaves coloriIniziali as it was. Since colours are matched
  // by index, call ImpostaValoriIniziali afterwards, as Reset does, or a restore may give a sprite
  // another one's colour.
  listaSpriteRenderer.clear();
  for (engine::SpriteRenderer* sr : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(false))
    listaSpriteRenderer.emplace_back(sr);
}

void SpriteGroup::ImpostaValoriIniziali() {
  // White fills the slots of missing renderers, which keeps both lists the same length and the
  // indices aligned.
  coloriIniziali.assign(listaSpriteRenderer.size(), engine::Color::white());
  for (size_t i = 0; i < listaSpriteRenderer.size(); ++i)
    if (engine::SpriteRenderer* sr = listaSpriteRenderer[i].get()) coloriIniziali[i] = sr->color;
}

void SpriteGroup::ReimpostaValoriIniziali() {
  // Stops at the shorter list, so renderers added since the colours were recorded keep their
  // present colour.
  for (size_t i = 0; i < listaSpriteRenderer.size() && i < coloriIniziali.size(); ++i)
    if (engine::SpriteRenderer* sr = listaSpriteRenderer[i].get()) PeltoFramework::SetColore(sr, coloriIniziali[i]);
}

void SpriteGroup::SetAlfa(float a) {
  for (auto& ref : listaSpriteRenderer)
    if (engine::SpriteRenderer* sr = ref.get()) PeltoFramework::SetAlpha(sr, a);
  // Carries the new alpha into colore, so applying that colour later keeps this transparency.
  colore.a = a;
}

void SpriteGroup::SetColore(engine::Color c) {
  for (auto& ref : listaSpriteRenderer)
    if (engine::SpriteRenderer* sr = ref.get()) PeltoFramework::SetColore(sr, c);
  // The counterpart of the step in SetAlfa: alfa now matches the alpha just applied.
  alfa = c.a;
}

void SpriteGroup::Reset() {
  PrendiChildren();
  ImpostaValoriIniziali();
}

void SpriteGroup::Reflect(engine::Reflector<SpriteGroup>& r) {
  r.Field("alfa", &SpriteGroup::alfa)
      .Field("colore", &SpriteGroup::colore)
      .Field("listaSpriteRenderer", &SpriteGroup::listaSpriteRenderer)
      .Field("coloriIniziali", &SpriteGroup::coloriIniziali)
      .Method("PrendiChildren", &SpriteGroup::PrendiChildren)
      .Method("ImpostaValoriIniziali", &SpriteGroup::ImpostaValoriIniziali)
      .Method("ReimpostaValoriIniziali", &SpriteGroup::ReimpostaValoriIniziali)
      .Method("SetAlfa", &SpriteGroup::SetAlfa)
      .Method("SetColore", &SpriteGroup::SetColore);
}

// ---- RandomSpriteCasuale ----

void RandomSpriteCasuale::Awake() {
  // With three sprites, indices 0 to 2 pass and 3 or -1 throws. An empty list is accepted because
  // CambiaSprite does nothing with it.
  if (specificaInizio && !listaSprite.empty() &&
      (indiceIniziale < 0 || indiceIniziale >= static_cast<int>(listaSprite.size())))
    throw engine::DataError("RandomSpriteCasuale: indiceIniziale " + std::to_string(indiceIniziale) +
                            " is outside listaSprite (" + std::to_string(listaSprite.size()) + " sprites)");
}

void RandomSpriteCasuale::OnEnable() {
  if (onEnable && !onStart) CambiaSprite();
}

void RandomSpriteCasuale::Start() {
  if (onStart && !onEnable) CambiaSprite();
}

void RandomSpriteCasuale::CambiaSprite() {
  const int n = static_cast<int>(listaSprite.size());
  if (n == 0) return;
  // cambi_ is 0 until a change succeeds, so only the first one honours the start index. Later
  // changes step through the list when ciclo is set, or else draw at random, and a draw may repeat
  // the current sprite because the old index is not compared.
  if (cambi_ == 0) {
    indice_ = specificaInizio ? indiceIniziale : engine::Random::Range(0, n);
  } else if (ciclo) {
    PeltoFramework::Incrementa(indice_, n);
  } else {
    indice_ = engine::Random::Range(0, n);
  }
  if (indice_ < 0 || indice_ >= n) return;  // an out-of-range start index (reported at creation)
  // The fallback renderer is looked up on each call and not stored, so one added later is still
  // found. Without a renderer the change still counts and the sequence moves on.
  engine::SpriteRenderer* sr = spriteRenderer.get();
  if (!sr) sr = GetComponent<engine::SpriteRenderer>();
  if (sr) sr->sprite = listaSprite[static_cast<size_t>(indice_)];
  ++cambi_;
}

void RandomSpriteCasuale::Reflect(engine::Reflector<RandomSpriteCasuale>& r) {
  r.Field("onStart", &RandomSpriteCasuale::onStart)
      .Field("onEnable", &RandomSpriteCasuale::onEnable)
      .Field("specificaInizio", &RandomSpriteCasuale::specificaInizio)
      .Field("indiceIniziale", &RandomSpriteCasuale::indiceIniziale)
      .Field("ciclo", &RandomSpriteCasuale::ciclo)
      .Field("spriteRenderer", &RandomSpriteCasuale::spriteRenderer)
      .Field("listaSprite", &RandomSpriteCasuale::listaSprite)
      .Method("CambiaSprite", &RandomSpriteCasuale::CambiaSprite);
}

// ---- OmbraLineRenderer ----

void OmbraLineRenderer::Start() {
  mio_ = GetComponent<engine::LineRenderer>();
  // Sizes the line early; LateUpdate checks the count again, since the target may gain or lose
  // points.
  if (mio_ && target) mio_->SetPositionCount(target->positionCount());
}

void OmbraLineRenderer::LateUpdate() {
  // The cached pointer may outlive its component, so it is tested for life and fetched again
  // before use.
  if (!mio_ || !engine::IsAlive(mio_)) mio_ = GetComponent<engine::LineRenderer>();
  engine::LineRenderer* t = target.get();
  if (!mio_ || !t) return;
  const int n = t->positionCount();
  // The counts must agree before the loop, because SetPosition writes to existing points only.
  if (mio_->positionCount() != n) mio_->SetPositionCount(n);
  for (int i = 0; i < n; ++i) {
    // Coordinates are copied without any change of space, so both lines need the same local or
    // world setting. In override mode, a point (2, 3, 1) with only overrideY active at 0 becomes
    // (2, 0, 1), which flattens the line onto a plane.
    Vector3 p = t->GetPosition(i);
    if (modalita == ModalitaOmbra::Offset) {
      p += offset;
    } else {
      if (overrideX.attivo) p.x = overrideX.valore;
      if (overrideY.attivo) p.y = overrideY.valore;
      if (overrideZ.attivo) p.z = overrideZ.valore;
    }
    mio_->SetPosition(i, p);
  }
  // With usaBordo off the width is not written at all, so the last multiplier stays.
  if (usaBordo) mio_->widthMultiplier = spessoreBordo;
}

void OmbraLineRenderer::ComponenteOverride::Reflect(engine::Reflector<ComponenteOverride>& r) {
  r.Field("attivo", &ComponenteOverride::attivo).Field("valore", &ComponenteOverride::valore);
}

void OmbraLineRenderer::Reflect(engine::Reflector<OmbraLineRenderer>& r) {
  r.Field("target", &OmbraLineRenderer::target)
      .Field("modalita", &OmbraLineRenderer::modalita)
      .Field("offset", &OmbraLineRenderer::offset)
      .Field("overrideX", &OmbraLineRenderer::overrideX)
      .Field("overrideY", &OmbraLineRenderer::overrideY)
      .Field("overrideZ", &OmbraLineRenderer::overrideZ)
      .Field("usaBordo", &OmbraLineRenderer::usaBordo)
      .Field("spessoreBordo", &OmbraLineRenderer::spessoreBordo);
}

// ---- RompiMesh ----

void RompiMesh::Rompi(bool /*esplodi*/) {
  // Swaps the intact object for the broken one in a single call: pose first, then motion, then
  // visibility. The bool has no influence on the result.
  engine::GameObject* integro = oggettoIntegro.get();
  engine::Transform* rotto = oggettoRotto.get();
  if (!integro || !rotto) return;
  engine::Transform& ti = integro->transform();
  rotto->SetPositionAndRotation(ti.position(), ti.rotation());
  // This is the local scale, unlike the world position and rotation above, so the sizes match only
  // when the two parents have equal scale.
  rotto->SetLocalScale(ti.localScale());
  if (auto* rbIntegro = integro->GetComponent<engine::Rigidbody>()) {
    const Vector3 v = rbIntegro->velocity();
    const Vector3 w = rbIntegro->angularVelocity();
    // Each piece gets the same linear and angular velocity, with no outward push. The list comes
    // from PrendiReferences or from authored data; if it is empty, the swap still happens but the
    // pieces inherit no motion.
    for (auto& ref : listaRigidbody)
      if (engine::Rigidbody* rb = ref.get()) {
        rb->SetVelocity(v);
        rb->SetAngularVelocity(w);
      }
  }
  // Shown only once the pose and velocities are set, so the pieces appear where the intact object
  // was.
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
  // Both lists are filled together, so an index means the same piece in each. Only direct children
  // of the broken object are taken.
  listaPezzi.clear();
  listaRigidbody.clear();
  for (engine::Transform* pezzo : rotto->children()) {
    auto* rb = pezzo->gameObject().GetComponent<engine::Rigidbody>();
    if (!rb) {
      engine::LogWarning("ROMPI MESH: Hai dimenticato di mettere i rigidbody ai cocci!");
      // All or nothing: one piece without a Rigidbody empties both lists, so a partial set is
      // never left behind.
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
  for (engine::Transform* pezzo : rotto->children()) {
    // The body goes before the collider, and each lookup removes at most one component of its kind
    // per piece.
    if (auto* rb = pezzo->gameObject().GetComponent<engine::Rigidbody>()) engine::DestroyImmediate(rb);
    if (auto* c = pezzo->gameObject().GetComponent<engine::Collider>()) engine::DestroyImmediate(c);
  }
  // The listed bodies have just been destroyed, so their references are dropped. listaPezzi stays,
  // because the pieces themselves still exist.
  listaRigidbody.clear();
}

void RompiMesh::Reset() {
  // Relies on child order: the first child is the intact object and the second the broken one.
  // With fewer than two children the existing references are kept.
  if (transform().childCount() < 2) return;
  oggettoIntegro = &transform().GetChild(0)->gameObject();
  oggettoRotto = transform().GetChild(1);
}

void RompiMesh::Reflect(engine::Reflector<RompiMesh>& r) {
  // Rompi is overloaded, so the cast is needed to select the bool version; the bare name would be
  // ambiguous.
  r.Field("oggettoIntegro", &RompiMesh::oggettoIntegro)
      .Field("oggettoRotto", &RompiMesh::oggettoRotto)
      .Field("listaPezzi", &RompiMesh::listaPezzi)
      .Field("listaRigidbody", &RompiMesh::listaRigidbody)
      .Method("Rompi", static_cast<void (RompiMesh::*)(bool)>(&RompiMesh::Rompi))
      .Method("PrendiReferences", &RompiMesh::PrendiReferences)
      .Method("PulisciPezzi", &RompiMesh::PulisciPezzi);
}

ENGINE_REGISTER_ENUM(OmbraLineRenderer::ModalitaOmbra, {{"Offset", 0}, {"Override", 1}})
ENGINE_REGISTER_TYPE(OmbraLineRenderer::ComponenteOverride)
ENGINE_REGISTER_COMPONENT(SpriteStretcher, engine::Component)
ENGINE_REGISTER_COMPONENT(SpriteGroup, engine::Component)
ENGINE_REGISTER_COMPONENT(RandomSpriteCasuale, engine::Component)
ENGINE_REGISTER_COMPONENT(OmbraLineRenderer, engine::Component)
ENGINE_REGISTER_COMPONENT(RompiMesh, engine::Component)
