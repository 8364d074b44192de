/*
 * Reads and writes colours on materials and on the components that show them, and does small
 * colour arithmetic; it keeps no changing state. The renderer functions loop over the materials
 * and leave the work to the material functions, where the property name decides what is touched.
 * With an empty name, writers change every listed property present while readers take the first.
 * Null holders are skipped by writers, and readers answer with white, an alpha of 1 or an empty
 * list.
 */
#include "PeltoFramework/Tween/PeltoFrameworkColori.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

using engine::Color;
using engine::Color32;
using engine::Material;

namespace PeltoFramework {

namespace {

// The first listed colour property the material has, or nullptr.
const std::string* PrimaProprieta(const Material& m) {
  // List order is precedence: a material with both _Color and _BaseColor answers with _BaseColor.
  // The returned pointer refers to the namespace-level list, so it outlives the call.
  for (const std::string& nome : nomiComuniColoriMaterials)
    if (m.HasColor(nome)) return &nome;
  return nullptr;
}

// The bound is inclusive, so a tolerance of 0 still accepts equal values; a NaN on either side
// never matches.
bool Entro(float a, float b, float tolleranza) { return std::fabs(a - b) <= tolleranza; }

}  // namespace

// ---- materials ----

void SetColore(Material* materiale, const Color& colore, const std::string& nomeProprietaColore) {
  if (!materiale) return;
  if (nomeProprietaColore.empty()) {
    // Writing every match guarantees that the property PrimaProprieta picks on a later read holds
    // the new colour.
    for (const std::string& nome : nomiComuniColoriMaterials)
      if (materiale->HasColor(nome)) materiale->SetColor(nome, colore);
    return;
  }
  if (materiale->HasColor(nomeProprietaColore)) materiale->SetColor(nomeProprietaColore, colore);
}

Color GetColore(const Material* materiale, const std::string& nomeProprietaColore) {
  if (!materiale) return Color::white();
  if (nomeProprietaColore.empty()) {
    const std::string* nome = PrimaProprieta(*materiale);
    return nome ? materiale->GetColor(*nome) : Color::white();
  }
  return materiale->HasColor(nomeProprietaColore) ? materiale->GetColor(nomeProprietaColore) : Color::white();
}

void SetAlpha(Material* materiale, float alfa, const std::string& nomeProprietaColore) {
  if (!materiale) return;
  // Reads the colour back first so that only its alpha changes. It does not test the property
  // itself, so both uses below check HasColor beforehand.
  auto imposta = [&](const std::string& nome) {
    Color c = materiale->GetColor(nome);
    c.a = alfa;
    materiale->SetColor(nome, c);
  };
  if (nomeProprietaColore.empty()) {
    for (const std::string& nome : nomiComuniColoriMaterials)
      if (materiale->HasColor(nome)) imposta(nome);
    return;
  }
  if (materiale->HasColor(nomeProprietaColore)) imposta(nomeProprietaColore);
}

float GetAlpha(const Material* materiale, const std::string& nomeProprietaColore) {
  if (nomeProprietaColore.empty()) {
    // A null material and a material without a listed property take the same path: a warning and
    // 1.
    const std::string* nome = materiale ? PrimaProprieta(*materiale) : nullptr;
    if (!nome) {
      engine::LogWarning("GetAlpha: Non trovo proprietà sul material");
      return 1;
    }
    return materiale->GetColor(*nome).a;
  }
  // The null test must stay first, since the second half dereferences the material.
  if (!materiale || !materiale->HasColor(nomeProprietaColore)) {
    engine::LogWarning("GetAlpha: Non trovo proprietà sul material: " + nomeProprietaColore);
    return 1;
  }
  return materiale->GetColor(nomeProprietaColore).a;
}

// ---- renderers ----

void SetColore(engine::Renderer* renderer, const Color& colore, bool istanziaNuovoMaterial,
               const std::string& nomeProprietaColore) {
  if (!renderer) return;
  // With the shared materials, the change shows on whatever else uses them. Null entries are
  // harmless, as the material overload returns on null.
  const auto materiali = istanziaNuovoMaterial ? renderer->materials() : renderer->sharedMaterials();
  for (const auto& m : materiali) SetColore(m.get(), colore, nomeProprietaColore);
}

void SetAlpha(engine::Renderer* renderer, float alfa, bool istanziaNuovoMaterial, const std::string& nomeProprietaColore) {
  if (!renderer) return;
  const auto materiali = istanziaNuovoMaterial ? renderer->materials() : renderer->sharedMaterials();
  for (const auto& m : materiali) SetAlpha(m.get(), alfa, nomeProprietaColore);
}

std::vector<Color> GetColori(const engine::Renderer* renderer, const std::string& nomeProprietaColore) {
  std::vector<Color> colori;
  if (!renderer) return colori;
  // A null material still adds white, so entry i always belongs to material i.
  for (const auto& m : renderer->sharedMaterials()) colori.push_back(GetColore(m.get(), nomeProprietaColore));
  return colori;
}

std::vector<float> GetAlpha(const engine::Renderer* renderer, const std::string& nomeProprietaColore) {
  std::vector<float> alfa;
  if (!renderer) return alfa;
  // Goes through GetColore because its white fallback already has alpha 1, whereas the material's
  // GetAlpha would log.
  for (const auto& m : renderer->sharedMaterials()) alfa.push_back(GetColore(m.get(), nomeProprietaColore).a);
  return alfa;
}

// ---- other holders ----

void SetColore(engine::SpriteRenderer* spriteRenderer, const Color& colore) {
  if (spriteRenderer) spriteRenderer->color = colore;
}
void SetAlpha(engine::SpriteRenderer* spriteRenderer, float alfa) {
  if (spriteRenderer) spriteRenderer->color.a = alfa;
}
void SetAlpha(engine::Graphic* graphic, float alfa) {
  if (graphic) graphic->color.a = alfa;
}
void SetAlpha(engine::TextMesh* textMesh, float alfa) {
  if (textMesh) textMesh->color.a = alfa;
}
void SetAlpha(engine::CanvasGroup* canvasGroup, float alfa) {
  if (canvasGroup) canvasGroup->alpha = alfa;
}
Color SetAlpha(const Color& colore, float alfa) { return {colore.r, colore.g, colore.b, alfa}; }

// ---- arithmetic ----

bool IsUguale(const Color& colore, const Color& altro, float tolleranza, bool ancheAlfa) {
  // With tolerance 0.05, reds of 0.50 and 0.52 match; one channel outside the limit is enough to
  // reject.
  if (!Entro(colore.r, altro.r, tolleranza) || !Entro(colore.g, altro.g, tolleranza) ||
      !Entro(colore.b, altro.b, tolleranza))
    return false;
  return !ancheAlfa || Entro(colore.a, altro.a, tolleranza);
}

Color CambiaLuminosita(const Color& colore, float luminosita) {
  // The result is not clamped: 0.8 at luminosita 1.5 gives 1.2, which ToColor32 would later cut to
  // 1.
  return {colore.r * luminosita, colore.g * luminosita, colore.b * luminosita, colore.a};
}

Color ToColor(const Color32& c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

Color32 ToColor32(const Color& c) {
  auto byte = [](float v) {
    // Converting a negative or NaN float to an unsigned byte is undefined in C++, so such values
    // leave here. Above, the cap at 1 keeps the product within 255. For example, 0.5 gives 127.5,
    // which rounds to the even 128.
    if (!(v > 0.0f)) return uint8_t{0};  // NaN too
    const float x = std::min(v, 1.0f) * 255.0f;
    return static_cast<uint8_t>(std::nearbyint(x));  // the default rounding mode: halves to even
  };
  return Color32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace PeltoFramework
