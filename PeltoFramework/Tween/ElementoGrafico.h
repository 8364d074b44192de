#pragma once
// One way to read and write the colour and opacity of whatever visible thing an object carries:
// a canvas group, a UI graphic (image or text), a sprite renderer, a 3D text mesh, or any other
// renderer (whose colour lives in its materials). When several are present one is held, by that
// priority. A plain object holding references, not a component.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class CanvasGroup;
class Graphic;
class SpriteRenderer;
class TextMesh;
class Renderer;
}  // namespace engine

class ElementoGrafico {
 public:
  struct Componenti {
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Graphic> graphic;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::TextMesh> textMesh;
    engine::Ref<engine::Renderer> renderer;

    // Keeps only the first present, in the order above.
    void EliminaDoppioni();
    bool AlmenoUnComponenteOttenuto() const;
  };

  ElementoGrafico() = default;
  // Looks for the object's graphic; warns when there is none (unless sopprimiLog).
  explicit ElementoGrafico(engine::GameObject* oggetto, bool sopprimiLog = false);
  // Holds that one component, without looking for others.
  explicit ElementoGrafico(engine::CanvasGroup* canvasGroup);
  explicit ElementoGrafico(engine::Graphic* graphic);
  explicit ElementoGrafico(engine::SpriteRenderer* spriteRenderer);
  explicit ElementoGrafico(engine::TextMesh* textMesh);
  explicit ElementoGrafico(engine::Renderer* renderer);

  engine::Ref<engine::GameObject> gameObject;  // none when no component was found on it
  Componenti componenti;
  int32_t _numeroMaterialiApplicati = 0;
  bool sopprimiLog = false;

  void AggiornaComponenti();
  bool HasGameObject() const;
  bool IsRenderer() const;
  bool IsInizializzata() const { return componenti.AlmenoUnComponenteOttenuto(); }
  int32_t numeroMaterialiApplicati() const { return _numeroMaterialiApplicati; }

  // An empty property name means the material's default colour property.
  engine::Color GetColore(const std::string& nomeProprietaColore = "") const;
  std::vector<engine::Color> GetColori(const std::string& nomeProprietaColore = "") const;
  float GetAlpha(const std::string& nomeProprietaColore = "") const;
  std::vector<float> GetAlphas(const std::string& nomeProprietaColore = "") const;
  void SetColore(const engine::Color& colore, bool istanziaNuovoMaterial = true,
                 const std::string& nomeProprietaColore = "") const;
  void SetAlpha(float alfa, bool istanziaNuovoMaterial = true, const std::string& nomeProprietaColore = "") const;

  // Properties.
  engine::Color colore() const { return GetColore(); }
  void colore(const engine::Color& valore) const { SetColore(valore, true); }
  float alfa() const { return GetAlpha(); }
  void alfa(float valore) const { SetAlpha(valore, true); }

 private:
  void ContaMateriali();
};
