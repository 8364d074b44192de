/*
 * Builds up a lasting painting from a camera's successive pictures and measures its colours.
 * Inizializza settles the size, then creates or adopts the camera's texture, makes a canvas of
 * equal size and a small control texture. From then on LateUpdate folds each new picture into the
 * canvas through Accumula, which works on a copy of the pixels in memory and remembers the last
 * picture version it used. The measuring methods resample the canvas onto the control texture at
 * each call, so they see the latest fold but share, and overwrite, one texture.
 */
#include "Games/Pittura/CameraDrawTexture.h"

#include <algorithm>

#include "PeltoFramework/Tween/PeltoFrameworkColori.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using engine::Color;
using engine::Color32;

// Prefers the camera's own aspect, then the screen's, and falls back to 1 when the screen has no
// height, so callers can divide by the result.
float CameraDrawTexture::Aspetto() const {
  if (const engine::Camera* c = telecameraCheDisegna.get(); c && c->aspect() > 0) return c->aspect();
  const int h = engine::Screen::height();
  return h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 1.0f;
}

void CameraDrawTexture::Start() {
  // If other code has already initialised the canvas, a second run here would replace it and lose
  // its paint.
  if (onStart && !inizializzato) Inizializza();
}

// The given size is only a request: the device limit may shrink it, and with autoResize it is
// replaced by one worked out from dimensioneMassima.
void CameraDrawTexture::Inizializza(int w, int h) {
  width = w;
  height = h;
  Inizializza();
}

void CameraDrawTexture::Inizializza() {
  // Forgets the pixel copy and the last folded version, which belong to the canvas about to be
  // replaced.
  Resetta();
  const float aspect = Aspetto();
  if (limitaDimensioneMassimaPerDevice) {
    // The screen side matching the longer side of the camera's picture sets the limit.
    const int limite = aspect > 1 ? engine::Screen::width() : engine::Screen::height();
    if (autoResize) {
      // Only the cap is limited here; the autoResize step below derives both sides from it.
      dimensioneMassima = std::clamp(dimensioneMassima, 0, limite);
    } else if (height > 0) {
      const float b = static_cast<float>(width) / static_cast<float>(height);
      // The longer side is clamped and the other follows from the ratio. A 2048 x 1024 canvas with
      // a limit of 1080 has b = 2 and becomes 1080 x 540.
      if (b > 1) {
        width = std::clamp(width, 0, limite);
        height = static_cast<int>(static_cast<float>(width) / b);
      } else {
        height = std::clamp(height, 0, limite);
        width = static_cast<int>(b * static_cast<float>(height));
      }
    }
  }
  if (autoResize) {
    ResizeQuadTexture();
    // dimensioneMassima goes to the longer side: with 1024 and an aspect of 0.5 the canvas is 512
    // x 1024.
    if (aspect > 1) {
      width = dimensioneMassima;
      height = static_cast<int>(static_cast<float>(dimensioneMassima) / aspect);
    } else {
      height = dimensioneMassima;
      width = static_cast<int>(aspect * static_cast<float>(dimensioneMassima));
    }
  }
  // Clamping to a small limit or truncating a narrow ratio can leave a side at 0, and a texture
  // needs at least one pixel each way.
  width = std::max(1, width);
  height = std::max(1, height);
  engine::Camera* camera = telecameraCheDisegna.get();
  if (creaAtRuntime || !camera || !camera->targetTexture) {
    renderTextureCamera = std::make_shared<engine::RenderTexture>(width, height);
    renderTextureCamera->filterMode = modalitaFiltro;
    if (camera) camera->targetTexture = renderTextureCamera;
  } else {
    // An authored target texture is adopted with its own size, which then overrides width and
    // height.
    renderTextureCamera = camera->targetTexture;
  }
  // Sized from the camera's texture and not from width and height, because Accumula folds only
  // between textures of equal size.
  renderTextureOutput = std::make_shared<engine::Texture2D>(renderTextureCamera->width(), renderTextureCamera->height());
  renderTextureOutput->filterMode = modalitaFiltroOutput;
  renderTextureOutput->name = "Tela";
  // The quad shows the canvas: a sprite one unit tall, sized by the quad's scale.
  if (engine::Transform* q = quadTela.get())
    if (auto* s = q->gameObject().GetComponent<engine::SpriteRenderer>())
      s->sprite = engine::Sprite::Create(renderTextureOutput,
                                         engine::Rect(0, 0, static_cast<float>(renderTextureOutput->width()),
                                                      static_cast<float>(renderTextureOutput->height())),
                                         {0.5f, 0.5f}, static_cast<float>(renderTextureOutput->height()));
  // Listeners run before the control texture is made and before inizializzato is set, so during a
  // first initialisation a measurement taken from a listener returns 0.
  eventoInizializzato.Invoke(renderTextureOutput.get());
  textureControlloColore = std::make_shared<engine::Texture2D>(std::max(1, risoluzioneControlliPercentuale.x),
                                                               std::max(1, risoluzioneControlliPercentuale.y));
  textureControlloColore->filterMode = engine::FilterMode::Point;
  inizializzato = true;
}

void CameraDrawTexture::Resetta() {
  tela_.clear();
  // With the version back at 0, a picture that was already folded can be folded again onto the
  // cleared canvas.
  versioneAccumulata_ = 0;
  if (engine::Texture2D* t = renderTextureOutput.get()) {
    t->Reinitialize(t->width(), t->height(), Color32(0, 0, 0, 0));
    t->Apply();
  }
}

void CameraDrawTexture::ResizeQuadTexture() {
  engine::Transform* q = quadTela.get();
  if (!q) return;
  // The height is the fixed side: a quad with y scale 10 and an aspect of 0.5 becomes 5 wide.
  const float y = q->localScale().y;
  q->SetLocalScale({y * Aspetto(), y, 1});
}

void CameraDrawTexture::Accumula() {
  engine::RenderTexture* sorgente = renderTextureCamera.get();
  engine::Texture2D* tela = renderTextureOutput.get();
  if (!sorgente || !tela || sorgente->width() != tela->width() || sorgente->height() != tela->height()) return;
  // Nothing new since the last fold: the camera has not drawn again.
  if (sorgente->contentVersion() == versioneAccumulata_) return;
  versioneAccumulata_ = sorgente->contentVersion();
  const std::vector<Color32>& visto = sorgente->pixels();
  std::vector<Color32>& pixel = tela_;
  // The copy is read from the texture only when its size differs, as after Resetta. Otherwise it
  // stands for the canvas, so pixels written to the texture by other code are overwritten at the
  // next change.
  if (pixel.size() != tela->pixels().size()) pixel = tela->GetPixels32();
  bool cambiato = false;
  for (size_t i = 0; i < visto.size() && i < pixel.size(); ++i) {
    const Color32 v = visto[i];
    if (v.a == 0) continue;
    // The camera's picture over its clear background is premultiplied by its cover: the paint
    // seen now lies over the canvas by that cover.
    const Color32 p = pixel[i];
    // Half-covering red (128, 0, 0, 128) over opaque blue leaves resto = 127 and gives (128, 0,
    // 127, 255). Cover builds up when a pixel is seen again: alpha 128 over 128 makes 191.
    const int resto = 255 - v.a;
    const Color32 n(static_cast<uint8_t>(std::min(255, v.r + p.r * resto / 255)), static_cast<uint8_t>(std::min(255, v.g + p.g * resto / 255)),
                    static_cast<uint8_t>(std::min(255, v.b + p.b * resto / 255)), static_cast<uint8_t>(std::min(255, v.a + p.a * resto / 255)));
    // Opaque paint that stays still gives the same pixel again, so the texture is not written and
    // applied for nothing.
    if (n.r != p.r || n.g != p.g || n.b != p.b || n.a != p.a) {
      pixel[i] = n;
      cambiato = true;
    }
  }
  if (cambiato) {
    tela->SetPixels32(pixel);
    tela->Apply();
  }
}

void CameraDrawTexture::LateUpdate() {
  if (inizializzato) Accumula();
}

engine::Texture2D* CameraDrawTexture::CopiaRenderTextureInTextureControllo() {
  engine::Texture2D* controllo = textureControlloColore.get();
  const engine::Texture2D* tela = renderTextureOutput.get();
  // Before initialisation this returns null, which the measuring methods turn into 0.
  if (!controllo || !tela) return controllo;
  const int w = controllo->width(), h = controllo->height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Each control pixel samples the canvas at its centre, with the canvas's filtering.
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      // The half-pixel shift keeps u and v strictly between 0 and 1, so the point lookup stays
      // inside the canvas. With 32 control pixels over 1024, the first reads column 16 and the
      // last column 1008.
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      Color c;
      if (tela->filterMode == engine::FilterMode::Point)
        c = tela->GetPixel(static_cast<int>(u * static_cast<float>(tela->width())), static_cast<int>(v * static_cast<float>(tela->height())));
      else
        c = tela->GetPixelBilinear(u, v);
      controllo->SetPixel(x, y, c);
    }
  controllo->Apply();
  return controllo;
}

float CameraDrawTexture::PercentualeColore(const Color& colore, float tolleranza, bool ancheAlfa) {
  const engine::Texture2D* controllo = CopiaRenderTextureInTextureControllo();
  if (!controllo || controllo->pixels().empty()) return 0;
  int uguali = 0;
  for (const Color32& p : controllo->pixels())
    if (PeltoFramework::IsUguale(PeltoFramework::ToColor(p), colore, tolleranza, ancheAlfa)) ++uguali;
  // Unpainted pixels stay in the divisor, so this is a share of the whole canvas: 256 matches out
  // of 1024 give 0.25.
  return static_cast<float>(uguali) / static_cast<float>(controllo->pixels().size());
}

Color CameraDrawTexture::PercentualeCanaleRGBA() {
  const engine::Texture2D* controllo = CopiaRenderTextureInTextureControllo();
  if (!controllo || controllo->pixels().empty()) return Color(0, 0, 0, 0);
  double r = 0, g = 0, b = 0, a = 0;
  for (const Color32& p : controllo->pixels()) {
    r += p.r;
    g += p.g;
    b += p.b;
    a += p.a;
  }
  // The divisor holds both the pixel count and the 255 steps of a channel, so one division gives a
  // mean from 0 to 1.
  const double n = static_cast<double>(controllo->pixels().size()) * 255.0;
  auto c = [](double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); };
  return Color(c(r / n), c(g / n), c(b / n), c(a / n));
}

// Alpha is ignored: pixels of pure red average (255 + 0 + 0) / 3 = 85.
float CameraDrawTexture::AverageColor(const std::vector<Color32>& pixels) {
  if (pixels.empty()) return 0;
  double r = 0, g = 0, b = 0;
  for (const Color32& p : pixels) {
    r += p.r;
    g += p.g;
    b += p.b;
  }
  const double n = static_cast<double>(pixels.size());
  return static_cast<float>(std::clamp((r / n + g / n + b / n) / 3.0, 0.0, 255.0));
}

// Gives the mean brightness from 0 to 1: a black control texture yields 0, a white one 1.
float CameraDrawTexture::PercentualeNero() {
  const engine::Texture2D* controllo = CopiaRenderTextureInTextureControllo();
  return controllo ? AverageColor(controllo->pixels()) / 255.0f : 0;
}

void CameraDrawTexture::OnDestroy() {
  // The camera lets go of the texture only if it still draws into this one; a target assigned
  // since then is left in place.
  if (engine::Camera* c = telecameraCheDisegna.get(); c && c->targetTexture == renderTextureCamera) c->targetTexture.reset();
  renderTextureCamera.reset();
  renderTextureOutput.reset();
  textureControlloColore.reset();
}

void CameraDrawTexture::Reflect(engine::Reflector<CameraDrawTexture>& r) {
  ENGINE_FIELDS(r, telecameraCheDisegna, onStart, creaAtRuntime, limitaDimensioneMassimaPerDevice, width, height,
                modalitaFiltro, modalitaFiltroOutput, doubleBufferedOutput, risoluzioneControlliPercentuale, autoResize,
                quadTela, dimensioneMassima, eventoInizializzato);
  // Inizializza has two overloads, so the cast is needed to pick the one without arguments.
  r.Method("Inizializza", static_cast<void (CameraDrawTexture::*)()>(&CameraDrawTexture::Inizializza))
      .Method("Resetta", &CameraDrawTexture::Resetta)
      .Method("ResizeQuadTexture", &CameraDrawTexture::ResizeQuadTexture);
}

ENGINE_REGISTER_COMPONENT(CameraDrawTexture, engine::Component)
