#pragma once
// One running interpolation of the tween engine (PeltoTween).
//
// A tween drives one value of one scene object (position, scale, rotation, colour, opacity, audio
// volume, or a free float / 2-vector / 3-vector / colour handed to a callback) from an initial
// value to a target over `tempo` seconds, eased by a curve, after an optional delay. A
// DelayedCall tween has no value: it is the program's timer.
//
// Tweens are made only by the factories of PeltoTween, which register them and return them;
// the chained setters return the same tween:
//
//   PeltoTween::Muovi(go, {0, 2, 0}, 0.5f)->SetDelay(0.1f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut)
//       ->SetOnComplete([] { ... });
//
// The initial value is read from the object at the tween's first step, not at creation. A tween
// leaves the engine when it completes, is cancelled, or its object is destroyed; a caller may
// keep the returned pointer to pause, query or cancel it, and a removed tween is never stepped
// again.
//
// Callbacks are bound to an owner: by default the component whose code made the tween (the
// usual `this` of a capturing lambda), or the one given to SetOwner. Once the owner is gone the
// tween's callbacks are dropped, never called. A tween made outside any component's code, or
// given SetOwner(nullptr), calls them whatever happens.
//
// When the tween's object is destroyed the tween is cancelled at once, its cancel callback called
// while the object and its components are still alive (so a callback that reads one of them reads
// live memory), and it leaves the engine.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "PeltoFramework/Tween/CurvaBezier.h"
#include "PeltoFramework/Tween/ElementoGrafico.h"

namespace engine {
class Material;
class AudioSource;
}  // namespace engine

class PeltoTween;

namespace detail_tween {
// The single argument type of a callable (lambdas without auto parameters, functions, std::function).
template <class F>
struct ArgomentoUnico : ArgomentoUnico<decltype(&F::operator())> {};
template <class C, class R, class A>
struct ArgomentoUnico<R (C::*)(A) const> { using tipo = std::decay_t<A>; };
template <class C, class R, class A>
struct ArgomentoUnico<R (C::*)(A)> { using tipo = std::decay_t<A>; };
template <class R, class A>
struct ArgomentoUnico<R (*)(A)> { using tipo = std::decay_t<A>; };
template <class R, class A>
struct ArgomentoUnico<R(A)> { using tipo = std::decay_t<A>; };
}  // namespace detail_tween

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  enum class TipoTween : int32_t {
    Default = 0,
    Muovi = 1,
    Scala = 2,
    Ruota = 3,
    ValoreFloat = 4,
    Alfa = 5,
    DelayedCall = 6,
    Punch = 7,
    Colore = 8,
    ValoreVector3 = 9,
    ValoreVector2 = 10,
    Salto = 11,
    Audio = 12,
  };

  using Ptr = std::shared_ptr<Tween>;

  // Only PeltoTween makes tweens.
  class Chiave {
    friend class PeltoTween;
    Chiave() = default;
  };
  Tween(Chiave, TipoTween tipo, engine::GameObject* oggetto, float tempo);
  ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- record ----
  int32_t id = 0;  // how many tweens the engine had registered before this one
  TipoTween tipoTween = TipoTween::Default;
  engine::Ref<engine::GameObject> gameObject;  // the driven object
  float tempo = 0;                             // duration; the delay of a DelayedCall

  std::shared_ptr<CurvaBezier> curvaBezierMovimento;  // a Muovi tween follows it when set
  bool muoviX = false, muoviY = false, muoviZ = false;

  engine::Vector3 valoreVector3Iniziale, valoreVector3Tweening, valoreVector3DaRaggiungere;
  engine::Vector2 valoreVector2Iniziale, valoreVector2Tweening, valoreVector2DaRaggiungere;
  float valoreFloatIniziale = 0, valoreFloatTweening = 0, valoreFloatDaRaggiungere = 0;
  std::vector<float> listaValoriFloatIniziali, listaValoriFloatTweening;
  std::vector<std::vector<float>> listaValoriFloatInizialiChildren, listaValoriFloatTweeningChildren;
  engine::Quaternion valoreQuaternioneIniziale{0, 0, 0, 0}, valoreQuaternioneTweening{0, 0, 0, 0},
      valoreQuaternioneDaRaggiungere{0, 0, 0, 0};
  engine::Color valoreColoreIniziale{0, 0, 0, 0}, valoreColoreTweening{0, 0, 0, 0},
      valoreColoreDaRaggiungere{0, 0, 0, 0};
  std::vector<engine::Color> listaValoriColoriIniziali, listaValoriColoriTweening;
  std::vector<std::vector<engine::Color>> listaValoriColoriInizialiChildren, listaValoriColoriTweeningChildren;

  std::shared_ptr<ElementoGrafico> elementoGrafico;  // the graphic whose colour or opacity is driven
  std::shared_ptr<engine::Material> myMaterial;      // a material whose colour or opacity is driven
  std::string nomeProprietaColore;                   // colour property of renderer materials; "" = default
  std::vector<ElementoGrafico> listaElementiGraficiChildren;
  engine::Ref<engine::AudioSource> audioSource;

  std::function<void()> delayedCall;

  bool nonCancellabile = false;
  bool eliminaOnComplete = true;
  float delay = 0;
  CurvaAnimazionePtr curvaAnimazione;  // none: the factor is the progress
  bool usaUnscaledTimeScale = false;

  std::function<void()> eventoOnStart, eventoOnComplete, eventoOnUpdate;
  std::function<void(float)> eventoOnUpdateFloat;
  std::function<void(engine::Vector2)> eventoOnUpdateVector2;
  std::function<void(engine::Vector3)> eventoOnUpdateVector3;
  std::function<void(engine::Color)> eventoOnUpdateColor;
  std::function<void()> eventoOnCancel;

  bool runOnFixedUpdate = false;
  bool cancellaTweenDelloStessoTipo = false;
  bool localCoordinate = false;
  bool isAdditivo = false;
  bool ignoraSeIsTweening = false;
  TipoTween tipoTweenDaControllare = TipoTween::Default;
  bool usaSharedMaterial = false;
  bool agisceSuiChildren = false;
  std::vector<std::shared_ptr<engine::Material>> listaMaterialiSulRenderer;
  std::vector<std::vector<std::shared_ptr<engine::Material>>> listaMaterialiSulRendererChildren;
  int32_t numeroMaterialiPresentiSulRenderer = 0;
  bool hasSetFrom = false;
  float delayTrascorso = 0;
  float percentualeProgresso = 0;  // raw progress 0..1 (1 from creation for a DelayedCall)
  bool prontoPerEssereEliminato = false;
  float fixedDeltaTime = 0;
  float deltaTime = 0;
  bool eventoOnStartInvocato = false;
  engine::Ref<PeltoTween> peltoTween;
  bool inizializzato = false, inPausa = false, completato = false;

  // ---- chained setters (take effect at the next step; the ones that shape initialisation
  // belong in the factory's chain) ----
  Ptr SetCurvaAnimazione(CurvaAnimazionePtr curva);
  Ptr SetCurvaAnimazione(const engine::Curve& curva);  // keeps a copy
  Ptr SetCurvaAnimazione(TipoCurvaAnimazione tipoCurvaAnimazione);
  Ptr SetDelay(float valore);
  Ptr SetIgnoreTimeScale(bool ignoraTimeScale = true);
  Ptr SetRunOnFixedUpdate(bool valore = true);
  Ptr SetLocalCoordinate(bool valore = true);
  Ptr SetAdditivo(bool valore = true);
  Ptr SetFrom(float valore);
  Ptr SetFrom(const engine::Vector3& valore);
  Ptr SetFrom(float x, float y, float z) { return SetFrom(engine::Vector3(x, y, z)); }
  Ptr SetFrom(const engine::Quaternion& valore);
  Ptr SetFrom(const engine::Color& valore);
  Ptr SetOnStart(std::function<void()> evento);
  Ptr SetOnComplete(std::function<void()> evento);
  Ptr SetOnCancel(std::function<void()> evento);
  // With a callable taking nothing, a float, a Vector2, a Vector3 or a Color.
  template <class F>
  Ptr SetOnUpdate(F&& evento);
  Ptr SetCancellaTweenSimili(bool cancella = true);
  Ptr SetIgnoraSeIsTweening(TipoTween tipo = TipoTween::Default, bool ignora = true);
  Ptr SetNonCancellabile(bool valore = true);
  Ptr SetSharedMaterial(bool cambiaShaderMaterial = true);
  Ptr SetAgisceSuiChildren(bool valore = true);
  Ptr SetIniziaInPausa(bool valore = true);
  Ptr SetNonEliminareOnComplete(bool elimina = false);
  // Binds every callback of this tween to `owner` instead of the component that made it: once
  // it is gone they are dropped. nullptr: bound to nothing.
  Ptr SetOwner(const engine::Object* owner);

  // ---- other operations ----
  // The tween's own cancel: nothing for a non-cancellable tween or one no longer registered;
  // otherwise the cancel callback (when asked and set), then removal from the engine.
  void Cancella(bool chiamaEventoOnCancel = true);
  void Pausa() { inPausa = true; }
  void Riprendi() { inPausa = false; }
  void PlayTween() { inPausa = false; }
  bool isPlaying() const { return inizializzato && !inPausa && !completato; }
  float GetPercentualeProgresso() const { return percentualeProgresso; }
  // Whether the engine still holds the tween.
  bool IsRegistrato() const { return registrato_; }
  void Reset() {}
  void Stampa() {}

 private:
  friend class PeltoTween;

  // One step of the frame or physics pass.
  void Step(PeltoTween& motore);
  // First-step set-up; false when the tween dropped itself (ignoraSeIsTweening).
  bool Inizializza();
  void LeggiValoriIniziali();
  void Completa();
  void Applica(float f);
  engine::Vector3 PosizioneCorrente() const;
  void ScriviPosizione(const engine::Vector3& p) const;
  // Colour and opacity targets (TweenGrafica.cpp).
  void PreparaGrafica();
  void ImpostaGraficaIniziale();
  void LeggiGraficaIniziale();
  void ApplicaGrafica(float f);
  // Audio source volume (TweenAudio.cpp).
  void LeggiVolumeIniziale();
  void ScriviVolume(float volume);

  bool CallbackValide() const { return !owner_.assigned() || owner_.get() != nullptr; }
  // Per-step callbacks.
  template <class Fn, class... A>
  void Chiama(const Fn& fn, A&&... a) {
    if (!fn || !CallbackValide()) return;
    engine::RunningOwnerScope scope(owner_.id());
    fn(std::forward<A>(a)...);
  }
  // One-shot callbacks run from a copy, so that they may replace themselves.
  void ChiamaUnaVolta(const std::function<void()>& fn) {
    if (!fn || !CallbackValide()) return;
    engine::RunningOwnerScope scope(owner_.id());
    auto copia = fn;
    copia();
  }

  engine::Ref<engine::Object> owner_;
  std::shared_ptr<const CurvaBezier::Seguito> curvaSeguita_;  // the caller's curve, while it lives
  bool registrato_ = false;
  size_t indice_ = 0;  // slot in the engine's list while registered
};

template <class F>
Tween::Ptr Tween::SetOnUpdate(F&& evento) {
  using D = std::decay_t<F>;
  if constexpr (std::is_invocable_v<D&>) {
    eventoOnUpdate = std::forward<F>(evento);
  } else {
    using A = typename detail_tween::ArgomentoUnico<std::remove_pointer_t<D>>::tipo;
    if constexpr (std::is_same_v<A, float>) eventoOnUpdateFloat = std::forward<F>(evento);
    else if constexpr (std::is_same_v<A, engine::Vector2>) eventoOnUpdateVector2 = std::forward<F>(evento);
    else if constexpr (std::is_same_v<A, engine::Vector3>) eventoOnUpdateVector3 = std::forward<F>(evento);
    else if constexpr (std::is_same_v<A, engine::Color>) eventoOnUpdateColor = std::forward<F>(evento);
    else static_assert(std::is_same_v<A, float>, "SetOnUpdate takes nothing, a float, a Vector2, a Vector3 or a Color");
  }
  return shared_from_this();
}
