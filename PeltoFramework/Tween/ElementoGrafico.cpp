/*
 * Finds which component of an object carries its colour and sends reads and writes there. Built
 * from an object, it searches the components and trims the result to one; built from a component,
 * it stores just that one. In both cases the material count follows. The getters and setters test
 * the references in the same priority order, so they agree on the target. When none is set, the
 * getters fall back to opaque white and the setters do nothing.
 */
#include "PeltoFramework/Tween/ElementoGrafico.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "PeltoFramework/Tween/PeltoFrameworkColori.h"

using engine::Color;

// ---- Componenti ----

void ElementoGrafico::Componenti::EliminaDoppioni() {
  // `preso` is shared by the calls below: the first set reference turns it on, and later ones are
  // cleared. With a graphic and a renderer present, the graphic is kept and the renderer is reset.
  bool preso = false;
  auto tieni = [&preso](auto& ref) {
    if (preso) ref.reset();
    else if (ref) preso = true;
  };
  tieni(canvasGroup);
  tieni(graphic);
  tieni(spriteRenderer);
  tieni(textMesh);
  tieni(renderer);
}

bool ElementoGrafico::Componenti::AlmenoUnComponenteOttenuto() const {
  return canvasGroup || graphic || spriteRenderer || textMesh || renderer;
}

// ---- construction ----

ElementoGrafico::ElementoGrafico(engine::GameObject* oggetto, bool sopprimiLog_) : gameObject(oggetto), sopprimiLog(sopprimiLog_) {
  // The initialiser list has already stored sopprimiLog, so this search can honour it.
  AggiornaComponenti();
}

// A null component leaves both references empty and the count at 0; the other component
// constructors work the same way.
ElementoGrafico::ElementoGrafico(engine::CanvasGroup* c) {
  componenti.canvasGroup = c;
  if (c) gameObject = &c->gameObject();
  ContaMateriali();
}
ElementoGrafico::ElementoGrafico(engine::Graphic* g) {
  componenti.graphic = g;
  if (g) gameObject = &g->gameObject();
  ContaMateriali();
}
ElementoGrafico::ElementoGrafico(engine::SpriteRenderer* s) {
  componenti.spriteRenderer = s;
  if (s) gameObject = &s->gameObject();
  ContaMateriali();
}
ElementoGrafico::ElementoGrafico(engine::TextMesh* t) {
  componenti.textMesh = t;
  if (t) gameObject = &t->gameObject();
  ContaMateriali();
}
ElementoGrafico::ElementoGrafico(engine::Renderer* r) {
  componenti.renderer = r;
  if (r) gameObject = &r->gameObject();
  ContaMateriali();
}

void ElementoGrafico::AggiornaComponenti() {
  // Old references go first, so an object that is gone leaves none of them behind.
  componenti = {};
  engine::GameObject* go = gameObject.get();
  if (!go) {
    _numeroMaterialiApplicati = 0;
    return;
  }
  componenti.canvasGroup = go->GetComponent<engine::CanvasGroup>();
  componenti.graphic = go->GetComponent<engine::Graphic>();
  componenti.spriteRenderer = go->GetComponent<engine::SpriteRenderer>();
  componenti.textMesh = go->GetComponent<engine::TextMesh>();
  componenti.renderer = go->GetComponent<engine::Renderer>();
  // Must come before the count: ContaMateriali looks at the renderer first and would count the
  // materials of one that is about to be dropped.
  componenti.EliminaDoppioni();
  ContaMateriali();
  // With nothing found the object is forgotten as well, so a later call stops at the null test
  // above until gameObject is assigned again.
  if (!componenti.AlmenoUnComponenteOttenuto()) {
    if (!sopprimiLog) engine::LogWarning("ELEMENTO GRAFICO: Non trovo un elemento grafico sull'oggetto! " + go->name);
    gameObject.reset();
  }
}

void ElementoGrafico::ContaMateriali() {
  // The count is a snapshot: a renderer with three materials gives 3, another holder 1, none 0.
  if (engine::Renderer* r = componenti.renderer.get()) _numeroMaterialiApplicati = r->materialCount();
  else _numeroMaterialiApplicati = componenti.AlmenoUnComponenteOttenuto() ? 1 : 0;
}

bool ElementoGrafico::HasGameObject() const { return gameObject.get() != nullptr; }
bool ElementoGrafico::IsRenderer() const { return componenti.renderer.get() != nullptr; }

// ---- colour and opacity ----

Color ElementoGrafico::GetColore(const std::string& nomeProprietaColore) const {
  // A canvas group has opacity only, so its alpha is returned on white.
  if (auto* c = componenti.canvasGroup.get()) return {1, 1, 1, c->alpha};
  if (auto* g = componenti.graphic.get()) return g->color;
  if (auto* s = componenti.spriteRenderer.get()) return s->color;
  if (auto* t = componenti.textMesh.get()) return t->color;
  if (auto* r = componenti.renderer.get()) return PeltoFramework::GetColore(r->material().get(), nomeProprietaColore);
  return Color::white();
}

std::vector<Color> ElementoGrafico::GetColori(const std::string& nomeProprietaColore) const {
  // A renderer gives one entry per shared material; the other cases give exactly one entry.
  if (auto* r = componenti.renderer.get()) return PeltoFramework::GetColori(r, nomeProprietaColore);
  return {GetColore(nomeProprietaColore)};
}

float ElementoGrafico::GetAlpha(const std::string& nomeProprietaColore) const { return GetColore(nomeProprietaColore).a; }

std::vector<float> ElementoGrafico::GetAlphas(const std::string& nomeProprietaColore) const {
  std::vector<float> alfa;
  for (const Color& c : GetColori(nomeProprietaColore)) alfa.push_back(c.a);
  return alfa;
}

void ElementoGrafico::SetColore(const Color& colore, bool istanziaNuovoMaterial, const std::string& nomeProprietaColore) const {
  // Only the alpha reaches a canvas group; r, g and b are dropped.
  if (auto* c = componenti.canvasGroup.get()) c->alpha = colore.a;
  else if (auto* g = componenti.graphic.get()) g->color = colore;
  else if (auto* s = componenti.spriteRenderer.get()) s->color = colore;
  else if (auto* t = componenti.textMesh.get()) t->color = colore;
  else if (auto* r = componenti.renderer.get()) PeltoFramework::SetColore(r, colore, istanziaNuovoMaterial, nomeProprietaColore);
}

void ElementoGrafico::SetAlpha(float alfa, bool istanziaNuovoMaterial, const std::string& nomeProprietaColore) const {
  // These calls write the alpha alone, so the holder's current r, g and b survive.
  if (auto* c = componenti.canvasGroup.get()) PeltoFramework::SetAlpha(c, alfa);
  else if (auto* g = componenti.graphic.get()) PeltoFramework::SetAlpha(g, alfa);
  else if (auto* s = componenti.spriteRenderer.get()) PeltoFramework::SetAlpha(s, alfa);
  else if (auto* t = componenti.textMesh.get()) PeltoFramework::SetAlpha(t, alfa);
  else if (auto* r = componenti.renderer.get()) PeltoFramework::SetAlpha(r, alfa, istanziaNuovoMaterial, nomeProprietaColore);
}
