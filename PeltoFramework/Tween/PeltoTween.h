#pragma once
// The tween engine: a self-creating singleton component that keeps every live Tween in one list,
// steps them each frame (Update) and each physics step (FixedUpdate), and offers the static
// operations that create, query, pause and cancel tweens.
//
// The first factory call creates the engine on an object named "PeltoTween" that survives scene
// changes. It runs right after the main-thread pump in each frame and physics step.
//
// Cancelling: a tween's own cancel (Cancella with the tween, CancellaTutti) fires its cancel
// callback and leaves non-cancellable tweens alone; removal by object or kind (Cancella with an
// object, CancellaTranne, CancellaTweenCompletati) fires nothing and removes those too.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "PeltoFramework/Base/Singleton.h"
#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "PeltoFramework/Tween/CurvaBezier.h"
#include "PeltoFramework/Tween/Tween.h"

namespace engine {
class Camera;
class Graphic;
class SpriteRenderer;
class TextMesh;
class Renderer;
class CanvasGroup;
class Material;
class AudioSource;
}  // namespace engine

// Instance() gives the engine of the current engine context, created on first request;
// IsCreato() tells whether it exists without creating it.
class PeltoTween : public SingletonIstanziabile<PeltoTween> {
 public:
  using TipoTween = Tween::TipoTween;
  using Ptr = Tween::Ptr;

  // ---- state ----
  int32_t tweenGenerati = 0;  // tweens ever registered
  int32_t tweenAttivi = 0;    // tweens registered now
  float deltaTime = 0;          // scaled frame time of the last frame pass
  float unscaledDeltaTime = 0;  // unscaled frame time of the last frame pass
  CurvaAnimazionePtr curvaAnimazioneLineare, curvaAnimazioneLineareInversa, curvaAnimazioneSmooth,
      curvaAnimazioneEsponenziale, curvaAnimazioneLogaritmica, curvaAnimazioneBackOut, curvaAnimazioneBackIn,
      curvaAnimazionePulse;

  // The registered tweens, in registration order (a new list).
  std::vector<Ptr> listaTween() const;

  // ---- factories (all return the new, registered tween) ----
  static Ptr DelayedCall(engine::GameObject* oggetto, std::function<void()> azione, float delay);
  static Ptr Valore(engine::GameObject* oggetto, float valoreIniziale, float valoreDaRaggiungere, float tempo);
  static Ptr Valore(engine::GameObject* oggetto, const engine::Vector3& valoreIniziale,
                    const engine::Vector3& valoreDaRaggiungere, float tempo);
  static Ptr Valore(engine::GameObject* oggetto, const engine::Vector2& valoreIniziale,
                    const engine::Vector2& valoreDaRaggiungere, float tempo);
  static Ptr Colore(engine::GameObject* oggetto, const engine::Color& coloreIniziale,
                    const engine::Color& coloreDaRaggiungere, float tempo);
  static Ptr Colore(engine::Graphic* graphic, const engine::Color& coloreDaRaggiungere, float tempo);
  static Ptr Colore(engine::SpriteRenderer* spriteRenderer, const engine::Color& coloreDaRaggiungere, float tempo);
  static Ptr Colore(engine::TextMesh* textMesh, const engine::Color& coloreDaRaggiungere, float tempo);
  static Ptr Colore(engine::Renderer* renderer, const engine::Color& coloreDaRaggiungere, float tempo);
  static Ptr Colore(engine::GameObject* oggetto, std::shared_ptr<engine::Material> materiale,
                    const engine::Color& coloreDaRaggiungere, float tempo);
  static Ptr Colore(engine::GameObject* oggetto, const engine::Color& coloreDaRaggiungere, float tempo);
  static Ptr Audio(engine::AudioSource* audioSource, float valoreDaRaggiungere, float tempo);
  static Ptr Alpha(engine::CanvasGroup* canvasGroup, float valoreDaRaggiungere, float tempo);
  static Ptr Alpha(engine::Graphic* graphic, float valoreDaRaggiungere, float tempo);
  static Ptr Alpha(engine::SpriteRenderer* spriteRenderer, float valoreDaRaggiungere, float tempo);
  static Ptr Alpha(engine::TextMesh* textMesh, float valoreDaRaggiungere, float tempo);
  static Ptr Alpha(engine::Renderer* renderer, float valoreDaRaggiungere, float tempo,
                   const std::string& nomeProprietaColore = "");
  static Ptr Alpha(engine::GameObject* oggetto, std::shared_ptr<engine::Material> materiale,
                   float valoreDaRaggiungere, float tempo);
  static Ptr Alpha(engine::GameObject* oggetto, float valoreDaRaggiungere, float tempo);
  static Ptr Scala(engine::GameObject* oggetto, float scalaDaRaggiungere, float tempo);
  static Ptr Scala(engine::GameObject* oggetto, const engine::Vector3& scalaDaRaggiungere, float tempo);
  static Ptr Scala(engine::GameObject* oggetto, float x, float y, float z, float tempo);
  static Ptr ScalaX(engine::GameObject* oggetto, float scalaDaRaggiungere, float tempo);
  static Ptr ScalaY(engine::GameObject* oggetto, float scalaDaRaggiungere, float tempo);
  static Ptr ScalaZ(engine::GameObject* oggetto, float scalaDaRaggiungere, float tempo);
  static Ptr Muovi(engine::GameObject* oggetto, const engine::Vector3& posizioneDaRaggiungere, float tempo);
  // Both forms follow the curve itself: changes to its points show at the next step. The
  // reference form follows the caller's curve for as long as it lives where it is, then goes on
  // along the points it last saw.
  static Ptr Muovi(engine::GameObject* oggetto, std::shared_ptr<CurvaBezier> curvaBezierDaSeguire, float tempo);
  static Ptr Muovi(engine::GameObject* oggetto, const CurvaBezier& curvaBezierDaSeguire, float tempo);
  static Ptr MuoviX(engine::GameObject* oggetto, float coordinataDaRaggiungere, float tempo);
  static Ptr MuoviY(engine::GameObject* oggetto, float coordinataDaRaggiungere, float tempo);
  static Ptr MuoviZ(engine::GameObject* oggetto, float coordinataDaRaggiungere, float tempo);
  static Ptr Ruota(engine::GameObject* oggetto, const engine::Vector3& angoliDaRaggiungere, float tempo);  // local
  static Ptr RuotaX(engine::GameObject* oggetto, float angolo, float tempo);  // local
  static Ptr RuotaY(engine::GameObject* oggetto, float angolo, float tempo);  // local
  static Ptr RuotaZ(engine::GameObject* oggetto, float angolo, float tempo);  // local
  static Ptr Ruota(engine::GameObject* oggetto, const engine::Quaternion& rotazioneDaRaggiungere, float tempo);  // world
  // An absolute pulse of the local scale from scalaIniziale to scalaDaRaggiungere and back.
  static Ptr Punch(engine::GameObject* oggetto, float scalaDaRaggiungere = 1.2f, float scalaIniziale = 1.0f,
                   float tempo = 0.3f, CurvaAnimazionePtr curvaAnimazione = nullptr);
  // A pulse relative to the scale at the first step; replaces the object's other punches.
  static Ptr Punch(engine::GameObject* oggetto, const engine::Vector3& scalaDaRaggiungere, float tempo = 0.3f,
                   CurvaAnimazionePtr curvaAnimazione = nullptr);
  static Ptr Salta(engine::GameObject* oggetto, const engine::Vector3& direzioneSalto, float tempo = 0.3f,
                   CurvaAnimazionePtr curvaAnimazione = nullptr);
  static void Shake(engine::GameObject* oggetto, float tempoVibrazioneTotale = 0.5f, float magnitudine = 0.5f,
                    std::optional<engine::Vector3> posizioneLocaleIniziale = std::nullopt,
                    std::optional<engine::Vector3> modificatoreAssi = std::nullopt);
  static void Shake(engine::GameObject* oggetto, int numeroVibrazioni, float tempoPerVibrazione, float magnitudine,
                    CurvaAnimazionePtr curvaAnimazione = nullptr,
                    std::optional<engine::Vector3> posizioneLocaleIniziale = std::nullopt,
                    std::optional<engine::Vector3> modificatoreAssi = std::nullopt);
  static void CameraHitPOV(engine::Camera* telecamera = nullptr, float fovIniziale = 0, float fovFinale = 0,
                           int numeroVibrazioni = 4, float tempoPerVibrazione = 0.1f,
                           CurvaAnimazionePtr curvaAnimazione = nullptr);

  // ---- queries (a registered tween counts while paused, delayed, or completed and kept) ----
  static bool IsTweening(const Ptr& tween);
  static bool IsTweening(const engine::GameObject* oggetto);
  static bool IsTweening(const engine::GameObject* oggetto, TipoTween tipo);
  static bool IsTweening(const engine::GameObject* oggetto, TipoTween tipo, const Tween* tweenDaEscludere);
  static std::vector<Ptr> TweenSuGameObject(const engine::GameObject* oggetto);

  // ---- pause ----
  static void Pausa(const engine::GameObject* oggetto);  // the tweens registered on it now
  static void Riprendi(const engine::GameObject* oggetto);
  static void Pausa(const Ptr& tween);
  static void Riprendi(const Ptr& tween);

  // ---- cancel ----
  // Removal, last registered first, without callbacks (non-cancellable tweens too).
  static void Cancella(const engine::GameObject* oggetto);
  static void Cancella(const engine::GameObject* oggetto, TipoTween tipoTweenDaCancellare);
  static void CancellaTranne(const engine::GameObject* oggetto, const Tween* tweenDaTenere,
                             TipoTween tipoTweenDaCancellare);
  // The tween's own cancel, with its callback.
  static void Cancella(const Ptr& tween);
  // Own cancel of every registered tween (of that kind), last registered first.
  static void CancellaTutti(TipoTween tipo);
  static void CancellaTutti();
  // Removal of every completed tween that was kept.
  static void CancellaTweenCompletati();

  // ---- others ----
  static void Crea() {}
  static void StampaTweenAttivi();

  // Registration and removal, used by the tweens.
  void AggiungiTween(const Ptr& tween);
  void RimuoviTween(Tween* tween);

  // ---- component ----
  PeltoTween() = default;
  ~PeltoTween() override;
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  static void Reflect(engine::Reflector<PeltoTween>& r);

 private:
  // The engine when it exists, without creating it.
  static PeltoTween* Esistente();
  static Ptr Nuovo(TipoTween tipo, engine::GameObject* oggetto, float tempo);
  static Ptr ColoreSu(ElementoGrafico elemento, engine::GameObject* oggetto, const engine::Color& colore, float tempo);
  static Ptr AlphaSu(ElementoGrafico elemento, engine::GameObject* oggetto, float alfa, float tempo);

  // Frame or physics pass.
  void Passo(bool fisica);
  // Visits every registered tween from the last registered to the first.
  template <class F>
  void DallUltimo(F&& f);
  void Compatta();
  // Destroy watcher: cancels the tweens of the dying objects.
  void OggettiDistrutti(std::span<engine::GameObject* const> oggetti);

  // Keeps removed entries out of the list's way while a pass or walk is under way.
  struct Visita {
    explicit Visita(PeltoTween& m) : motore(m) { ++motore.profondita_; }
    ~Visita();
    PeltoTween& motore;
  };

  std::vector<Ptr> lista_;  // registered tweens, plus removed ones until the next compaction
  size_t rimossi_ = 0;       // removed entries still in lista_
  int profondita_ = 0;       // passes and walks under way
  uint64_t osservatore_ = 0;  // destroy watcher id
  std::vector<uint32_t> morenti_;  // slots of the objects being destroyed
};

// Debugging aid kept for the callers that name it: checks nothing in the game.
class TweenDebugger {
 public:
  static void ControllaTweenAttivi();
};
