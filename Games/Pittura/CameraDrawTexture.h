#pragma once
// A canvas that keeps what a camera has seen: the camera draws into its own texture each frame
// (renderTextureCamera), and each frame what it sees now is folded into the output texture
// (renderTextureOutput), where paint once seen stays: what the camera sees over its clear
// background lies over the canvas by its cover, and a clear pixel leaves the canvas as it was. The output can be shown on a quad (quadTela) through a
// sprite made from it. Measurements never read the canvas at full size: it is sampled on the
// small control texture (risoluzioneControlliPercentuale, 32 x 32), bilinearly, and counted there.
//
//   canvas->Inizializza();                                  // when created, with onStart
//   float quota = canvas->PercentualeColore(rosso, 0.1f, false);   // 0..1 of the canvas
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/math/VectorInt.h"
#include "engine/render/Texture.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

// An event that carries a render texture (the canvas, once it exists).
using EventoRenderTexture = engine::Event<engine::Texture*>;

class CameraDrawTexture : public engine::Component {
 public:
  engine::Ref<engine::Camera> telecameraCheDisegna;
  bool onStart = true;
  bool creaAtRuntime = true;
  bool limitaDimensioneMassimaPerDevice = true;
  int width = 1024, height = 1024;
  engine::FilterMode modalitaFiltro = engine::FilterMode::Bilinear;
  engine::FilterMode modalitaFiltroOutput = engine::FilterMode::Bilinear;
  bool doubleBufferedOutput = true;
  engine::Vector2Int risoluzioneControlliPercentuale{32, 32};
  bool autoResize = false;
  engine::Ref<engine::Transform> quadTela;
  int dimensioneMassima = 1024;
  EventoRenderTexture eventoInizializzato;

  // ---- run-time ----
  std::shared_ptr<engine::RenderTexture> renderTextureCamera;
  std::shared_ptr<engine::Texture2D> renderTextureOutput;
  std::shared_ptr<engine::Texture2D> textureControlloColore;
  engine::ResetOnCopy<bool> inizializzato = false;

  // Builds the camera's texture, the canvas and the control texture, and raises eventoInizializzato.
  void Inizializza();
  void Inizializza(int w, int h);
  // The canvas back to transparent black.
  void Resetta();
  // The quad's local scale: (scale y x camera aspect, scale y, 1).
  void ResizeQuadTexture();
  // What the camera shows now, folded into the canvas.
  void Accumula();
  // The share (0..1) of control pixels whose red, green and blue (and alpha with ancheAlfa) each
  // lie within `tolleranza` of `colore`'s, both bounds included.
  float PercentualeColore(const engine::Color& colore, float tolleranza, bool ancheAlfa);
  // The canvas sampled on the control texture, which is returned.
  engine::Texture2D* CopiaRenderTextureInTextureControllo();
  // Each channel's mean over the control texture, 0..1.
  engine::Color PercentualeCanaleRGBA();
  // The mean of the red, green and blue means of `pixels`, 0..255.
  static float AverageColor(const std::vector<engine::Color32>& pixels);
  float PercentualeNero();

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  static void Reflect(engine::Reflector<CameraDrawTexture>& r);

 private:
  float Aspetto() const;

  std::vector<engine::Color32> tela_;  // the canvas's pixels as last folded
  uint64_t versioneAccumulata_ = 0;    // the camera picture folded last
};
