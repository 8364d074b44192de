/*
 * Collects the bubbles of a course block, pops them as the view's left edge catches up, and
 * destroys the block once it is far behind; Update does nothing until InizializzaBlocco has run.
 */
#include "Games/Sottacqua/BloccoOstacoliSottacqua.h"

#include "PeltoFramework/Tween/VFXManager.h"

void BloccoOstacoliSottacqua::PrendiBolle() {
  engine::Transform* c = containerBolle.get();
  if (!c) return;
  // Clearing first keeps a second call from listing the bubbles twice.
  bolle.clear();
  for (int i = 0; i < c->childCount(); ++i) bolle.emplace_back(&c->GetChild(i)->gameObject());
}

void BloccoOstacoliSottacqua::InizializzaBlocco(engine::Transform* bordoSinistro, float, engine::Transform* contenitoreBolle) {
  posizioneBordoSinistro = bordoSinistro;
  if (contenitoreBolle) containerBolle = contenitoreBolle;
  inizializzato = true;
}

void BloccoOstacoliSottacqua::Update() {
  if (!inizializzato) return;
  const engine::Transform* bordo = posizioneBordoSinistro.get();
  if (!bordo) return;
  const float x = bordo->position().x;
  for (const auto& ref : bolle) {
    engine::GameObject* b = ref.get();
    // With the edge at 100, active bubbles at x 104 or less pop; deactivating them keeps them from
    // popping again next frame.
    if (!b || !b->activeSelf() || b->transform().position().x > x + 4) continue;
    b->SetActive(false);
    engine::Vector3 dove = b->transform().position();
    if (VFXManager* v = VFXManager::Instance()) v->EsplosioneFrontView(TipoImpatto::RadialePiccolo, dove, 0.5f, 100);
    AudioManagerExtensionMethod::Play(suonoBolleScoppiate, 1, 0.15f, 0.4f, 5, true, false);
  }
  // With the edge at 100, the block goes once its x is below 60.
  if (transform().position().x < x - 40) engine::Destroy(&gameObject());
}

void BloccoOstacoliSottacqua::Reflect(engine::Reflector<BloccoOstacoliSottacqua>& r) {
  ENGINE_FIELDS(r, containerBolle, suonoBolleScoppiate, bolle, posizioneBordoSinistro);
  r.Method("PrendiBolle", &BloccoOstacoliSottacqua::PrendiBolle);
}

ENGINE_REGISTER_COMPONENT(BloccoOstacoliSottacqua, engine::Component)
