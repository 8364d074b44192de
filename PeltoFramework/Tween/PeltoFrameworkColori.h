#pragma once
// PeltoFramework: colours on materials, renderers, sprites, UI graphics, canvas groups and 3D
// texts, and the small colour arithmetic beside them.
//
// A material's colour is looked for under the common colour property names, in this order; an
// empty property name in the operations below means "use the list".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Material;
class Renderer;
class SpriteRenderer;
class Graphic;
class TextMesh;
class CanvasGroup;
}  // namespace engine

namespace PeltoFramework {

inline const std::vector<std::string> nomiComuniColoriMaterials{"_BaseColor", "_Color", "_TintColor", "_Colore"};

// ---- materials ----
// Empty name: every listed property the material has. A name: that property, when present.
void SetColore(engine::Material* materiale, const engine::Color& colore, const std::string& nomeProprietaColore = "");
// Empty name: the first listed property the material has. Missing property: white.
engine::Color GetColore(const engine::Material* materiale, const std::string& nomeProprietaColore = "");
// As SetColore, each property keeping its r, g, b.
void SetAlpha(engine::Material* materiale, float alfa, const std::string& nomeProprietaColore = "");
// The alpha GetColore would read; a missing property warns and gives 1.
float GetAlpha(const engine::Material* materiale, const std::string& nomeProprietaColore = "");

// ---- renderers: own material copies (istanziaNuovoMaterial) or the shared materials ----
void SetColore(engine::Renderer* renderer, const engine::Color& colore, bool istanziaNuovoMaterial = true,
               const std::string& nomeProprietaColore = "");
void SetAlpha(engine::Renderer* renderer, float alfa, bool istanziaNuovoMaterial = true,
              const std::string& nomeProprietaColore = "");
// One colour per shared material.
std::vector<engine::Color> GetColori(const engine::Renderer* renderer, const std::string& nomeProprietaColore = "");
// One alpha per shared material (a missing property gives 1, without warning).
std::vector<float> GetAlpha(const engine::Renderer* renderer, const std::string& nomeProprietaColore = "");

// ---- other holders of a colour ----
void SetColore(engine::SpriteRenderer* spriteRenderer, const engine::Color& colore);
void SetAlpha(engine::SpriteRenderer* spriteRenderer, float alfa);
void SetAlpha(engine::Graphic* graphic, float alfa);
void SetAlpha(engine::TextMesh* textMesh, float alfa);
void SetAlpha(engine::CanvasGroup* canvasGroup, float alfa);
engine::Color SetAlpha(const engine::Color& colore, float alfa);

// ---- arithmetic ----
// r, g and b each within tolleranza (inclusive); alpha too when ancheAlfa.
bool IsUguale(const engine::Color& colore, const engine::Color& coloreDaComparare, float tolleranza = 0,
              bool ancheAlfa = false);
// r, g and b times luminosita; alpha kept.
engine::Color CambiaLuminosita(const engine::Color& colore, float luminosita);
engine::Color ToColor(const engine::Color32& color32);
// Each channel clamped to 0..1, times 255, rounded to nearest (halves to even).
engine::Color32 ToColor32(const engine::Color& color);

}  // namespace PeltoFramework
