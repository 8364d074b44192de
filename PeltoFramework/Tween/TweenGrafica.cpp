// The colour and opacity targets of Colore and Alfa tweens: a material, one graphic element, the
// materials of a renderer, and every graphic below the object.
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "PeltoFramework/Tween/PeltoFrameworkColori.h"
#include "PeltoFramework/Tween/Tween.h"

using engine::Color;
using engine::GameObject;
using engine::Material;

namespace {

std::vector<std::shared_ptr<Material>> MaterialiDi(engine::Renderer& r, bool condivisi) {
  return condivisi ? r.sharedMaterials() : r.materials();
}

// Linear and not clamped: f 0 gives a and f 1 gives b, while f 1.2 from 0 to 10 gives 12, so a
// curve that overshoots carries through to the colour.
Color Interpola(const Color& a, const Color& b, float f) { return a + (b - a) * f; }
float Interpola(float a, float b, float f) { return a + (b - a) * f; }

}  // namespace

// Collects the targets and sizes one start slot and one current slot for each material or graphic.
// The other grafica methods index these lists without checking their sizes, so this has to run
// before them, and again if the targets change. Tweens of other kinds leave here with the lists
// untouched.
void Tween::PreparaGrafica() {
  if (tipoTween != TipoTween::Colore && tipoTween != TipoTween::Alfa) return;
  const bool colore = tipoTween == TipoTween::Colore;

  // Only a renderer needs lists, because it can carry several materials with different starting
  // looks. A graphic of another kind has one value, kept in the plain start and current fields.
  if (elementoGrafico && elementoGrafico->IsRenderer()) {
    engine::Renderer* r = elementoGrafico->componenti.renderer.get();
    listaMaterialiSulRenderer = MaterialiDi(*r, usaSharedMaterial);
    numeroMaterialiPresentiSulRenderer = static_cast<int32_t>(listaMaterialiSulRenderer.size());
    const size_t n = listaMaterialiSulRenderer.size();
    // Only the lists of the tween's own kind are sized. The later methods choose between colour
    // and float lists by the same tipoTween, so it must not change after this point.
    if (colore) {
      listaValoriColoriIniziali.assign(n, Color());
      listaValoriColoriTweening.assign(n, Color());
    } else {
      listaValoriFloatIniziali.assign(n, 0.0f);
      listaValoriFloatTweening.assign(n, 0.0f);
    }
  }

  if (!agisceSuiChildren) return;
  GameObject* go = gameObject.get();
  // Emptied first, so preparing the same tween again does not enter each child twice.
  listaElementiGraficiChildren.clear();
  for (auto* c : go->GetComponentsInChildren<engine::CanvasGroup>(true)) listaElementiGraficiChildren.emplace_back(c);
  for (auto* g : go->GetComponentsInChildren<engine::Graphic>(true)) listaElementiGraficiChildren.emplace_back(g);
  for (auto* s : go->GetComponentsInChildren<engine::SpriteRenderer>(true)) listaElementiGraficiChildren.emplace_back(s);
  for (auto* t : go->GetComponentsInChildren<engine::TextMesh>(true)) listaElementiGraficiChildren.emplace_back(t);
  // Renderers come last because the sprites and texts, already listed, would be found again here.
  // A second entry would write the same graphic twice in each step.
  for (auto* r : go->GetComponentsInChildren<engine::Renderer>(true)) {
    // Sprites and texts were taken above; a renderer beside a sprite is the sprite's.
    if (dynamic_cast<engine::SpriteRenderer*>(r) || dynamic_cast<engine::TextMesh*>(r)) continue;
    if (r->gameObject().GetComponent<engine::SpriteRenderer>()) continue;
    listaElementiGraficiChildren.emplace_back(r);
  }

  // From here on index i means the same child in all the children lists, so elements must not be
  // added, removed or reordered in one list alone.
  const size_t n = listaElementiGraficiChildren.size();
  listaMaterialiSulRendererChildren.assign(n, {});
  if (colore) {
    listaValoriColoriInizialiChildren.assign(n, {});
    listaValoriColoriTweeningChildren.assign(n, {});
  } else {
    listaValoriFloatInizialiChildren.assign(n, {});
    listaValoriFloatTweeningChildren.assign(n, {});
  }
  for (size_t i = 0; i < n; ++i) {
    ElementoGrafico& e = listaElementiGraficiChildren[i];
    // A child that is no renderer has a single value, always in slot 0. A renderer has one slot
    // per material: with three materials, i holds slots 0 to 2, and with none it holds no slots
    // and is passed over by the material loops.
    size_t m = 1;
    if (e.IsRenderer()) {
      listaMaterialiSulRendererChildren[i] = MaterialiDi(*e.componenti.renderer.get(), usaSharedMaterial);
      m = listaMaterialiSulRendererChildren[i].size();
    }
    if (colore) {
      listaValoriColoriInizialiChildren[i].assign(m, Color());
      listaValoriColoriTweeningChildren[i].assign(m, Color());
    } else {
      listaValoriFloatInizialiChildren[i].assign(m, 0.0f);
      listaValoriFloatTweeningChildren[i].assign(m, 0.0f);
    }
  }
}

// Forces one given start on the listed targets, where LeggiGraficaIniziale takes over the look
// they already have. The value goes both into the start slots, from which ApplicaGrafica
// interpolates, and onto the graphics, so that they show it before the first step.
void Tween::ImpostaGraficaIniziale() {
  if (tipoTween == TipoTween::Colore) {
    const Color c = valoreColoreIniziale;
    for (size_t i = 0; i < listaMaterialiSulRenderer.size(); ++i) {
      listaValoriColoriIniziali[i] = c;
      PeltoFramework::SetColore(listaMaterialiSulRenderer[i].get(), c);
    }
    if (agisceSuiChildren) {
      for (size_t i = 0; i < listaElementiGraficiChildren.size(); ++i) {
        for (Color& v : listaValoriColoriInizialiChildren[i]) v = c;
        // The whole element is written in one call here, renderers included, while the slots are
        // filled one by one. ApplicaGrafica goes material by material instead, since by then the
        // slots may differ.
        listaElementiGraficiChildren[i].SetColore(c, !usaSharedMaterial);
      }
    }
  } else {
    const float a = valoreFloatIniziale;
    for (size_t i = 0; i < listaMaterialiSulRenderer.size(); ++i) {
      listaValoriFloatIniziali[i] = a;
      PeltoFramework::SetAlpha(listaMaterialiSulRenderer[i].get(), a, nomeProprietaColore);
    }
    if (agisceSuiChildren) {
      for (size_t i = 0; i < listaElementiGraficiChildren.size(); ++i) {
        for (float& v : listaValoriFloatInizialiChildren[i]) v = a;
        listaElementiGraficiChildren[i].SetAlpha(a, !usaSharedMaterial, nomeProprietaColore);
      }
    }
  }
}

// Records the present look as the start of the tween. Listed targets each keep their own start, so
// a red and a blue material both end at the target colour but travel there by different paths.
void Tween::LeggiGraficaIniziale() {
  const bool colore = tipoTween == TipoTween::Colore;
  if (myMaterial) {
    if (colore) valoreColoreIniziale = PeltoFramework::GetColore(myMaterial.get());
    else valoreFloatIniziale = PeltoFramework::GetAlpha(myMaterial.get());
  }
  // Read after myMaterial and into the same field, so when both are set the element's value is the
  // one that stays.
  if (elementoGrafico && elementoGrafico->IsInizializzata() && !elementoGrafico->IsRenderer()) {
    if (colore) valoreColoreIniziale = elementoGrafico->GetColore();
    else valoreFloatIniziale = elementoGrafico->GetAlpha();
  }
  // Runs zero times unless PreparaGrafica found a renderer, since only then does the list hold
  // materials.
  for (size_t i = 0; i < listaMaterialiSulRenderer.size(); ++i) {
    const Material* m = listaMaterialiSulRenderer[i].get();
    if (colore) listaValoriColoriIniziali[i] = PeltoFramework::GetColore(m, nomeProprietaColore);
    else listaValoriFloatIniziali[i] = PeltoFramework::GetAlpha(m, nomeProprietaColore);
  }
  if (!agisceSuiChildren) return;
  for (size_t i = 0; i < listaElementiGraficiChildren.size(); ++i) {
    const ElementoGrafico& e = listaElementiGraficiChildren[i];
    if (!e.IsRenderer()) {
      // Slot 0 exists for sure here, because PreparaGrafica gives one slot to each child that is
      // not a renderer.
      if (colore) listaValoriColoriInizialiChildren[i][0] = e.GetColore();
      else listaValoriFloatInizialiChildren[i][0] = e.GetAlpha();
      continue;
    }
    const auto& materiali = listaMaterialiSulRendererChildren[i];
    for (size_t j = 0; j < materiali.size(); ++j) {
      if (colore) listaValoriColoriInizialiChildren[i][j] = PeltoFramework::GetColore(materiali[j].get());
      else listaValoriFloatInizialiChildren[i][j] = PeltoFramework::GetAlpha(materiali[j].get(), nomeProprietaColore);
    }
  }
}

void Tween::ApplicaGrafica(float f) {
  if (tipoTween == TipoTween::Colore) {
    const Color& target = valoreColoreDaRaggiungere;
    if (myMaterial) PeltoFramework::SetColore(myMaterial.get(), valoreColoreTweening);
    // A renderer is left out because its materials are written one by one in the loop below.
    if (elementoGrafico && !elementoGrafico->IsRenderer()) elementoGrafico->SetColore(valoreColoreTweening, true);
    for (size_t i = 0; i < listaMaterialiSulRenderer.size(); ++i) {
      listaValoriColoriTweening[i] = Interpola(listaValoriColoriIniziali[i], target, f);
      PeltoFramework::SetColore(listaMaterialiSulRenderer[i].get(), listaValoriColoriTweening[i]);
    }
    if (!agisceSuiChildren) return;
    for (size_t i = 0; i < listaElementiGraficiChildren.size(); ++i) {
      const ElementoGrafico& e = listaElementiGraficiChildren[i];
      auto& iniziali = listaValoriColoriInizialiChildren[i];
      auto& correnti = listaValoriColoriTweeningChildren[i];
      if (!e.IsRenderer()) {
        correnti[0] = Interpola(iniziali[0], target, f);
        e.SetColore(correnti[0], true);
        continue;
      }
      const auto& materiali = listaMaterialiSulRendererChildren[i];
      for (size_t j = 0; j < materiali.size(); ++j) {
        correnti[j] = Interpola(iniziali[j], target, f);
        PeltoFramework::SetColore(materiali[j].get(), correnti[j]);
      }
    }
    return;
  }

  // Reached by whatever is not a Colore tween. The steps mirror the colour ones, with the opacity
  // in place of the whole colour.
  const float target = valoreFloatDaRaggiungere;
  if (myMaterial) PeltoFramework::SetAlpha(myMaterial.get(), valoreFloatTweening);
  if (elementoGrafico && !elementoGrafico->IsRenderer()) elementoGrafico->SetAlpha(valoreFloatTweening, true);
  for (size_t i = 0; i < listaMaterialiSulRenderer.size(); ++i) {
    listaValoriFloatTweening[i] = Interpola(listaValoriFloatIniziali[i], target, f);
    PeltoFramework::SetAlpha(listaMaterialiSulRenderer[i].get(), listaValoriFloatTweening[i], nomeProprietaColore);
  }
  if (!agisceSuiChildren) return;
  for (size_t i = 0; i < listaElementiGraficiChildren.size(); ++i) {
    const ElementoGrafico& e = listaElementiGraficiChildren[i];
    auto& iniziali = listaValoriFloatInizialiChildren[i];
    auto& correnti = listaValoriFloatTweeningChildren[i];
    if (!e.IsRenderer()) {
      correnti[0] = Interpola(iniziali[0], target, f);
      e.SetAlpha(correnti[0], true);
      continue;
    }
    const auto& materiali = listaMaterialiSulRendererChildren[i];
    for (size_t j = 0; j < materiali.size(); ++j) {
      // Computed from the fixed start and not from the previous step, so rounding does not add up
      // and f may also run backwards.
      correnti[j] = Interpola(iniziali[j], target, f);
      PeltoFramework::SetAlpha(materiali[j].get(), correnti[j], nomeProprietaColore);
    }
  }
}
