#pragma once
// Appear and disappear animations of panels, popups and pieces.
//
// A Transizione plays an enter animation (Appari) and an exit animation (Scompari), each made of
// up to four parts - scale, position, rotation, opacity - with its own timing, plus a sound and
// two authored events (started, finished). Every part is one tween on the object; the end of the
// whole animation is one delayed call on the same object, which raises the finished event and
// then runs the caller's callback.
//
// Rules the rest of the program relies on:
// - a second Appari while appearing, or Scompari while disappearing, is ignored and its callback
//   is never called; Scompari of an inactive object does nothing and never calls back;
// - Appari during an exit (or Scompari during an enter) cancels the running animation, whose
//   finished event and callback then never come, and starts the new one;
// - disabling the object clears both states and removes every tween of the object;
// - when the tween engine cancels everything (CancellaTutti), the pending finish is dropped and
//   the component returns to idle, so a later Appari plays again.
// The extension operations of TransizioneExtensionMethod run an object's Transizione when it has
// one and otherwise only activate or deactivate it and call back at once.
//
//   {"type": "Transizione", "onEnable": true,
//    "animazioneEntrata": {"SCALA": true, "scala": {"scala": [0, 0, 0], "parametri": {"durata": 0.3}},
//                          "OPACITA": true, "opacita": {"opacita": 0}},
//    "animazioneUscita": {"SCALA": true, "scala": {"scala": [0, 0, 0]}}}
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "PeltoFramework/Tween/ElementoGrafico.h"
#include "PeltoFramework/Tween/Tween.h"
#include "toolkit/Interfaccia/EventoWrapped.h"
#include "toolkit/Interfaccia/ParametriAnimazione.h"

class Transizione : public engine::Component {
 public:
  enum class TipoMovimento : int {
    Vettore = 0,    // the far point is the current position plus vettoreMovimento
    Posizione = 1,  // the far point is the world position of posizioneMovimento
  };

  // Base of the four animated parts.
  struct Animazione {
    ParametriAnimazione parametri;
    static void Reflect(engine::Reflector<Animazione>& r);
  };
  // Enter: the local scale it starts from; exit: the local scale it ends at.
  struct AnimazioneScala : Animazione {
    engine::Vector3 scala{0, 0, 0};
    static void Reflect(engine::Reflector<AnimazioneScala>& r);
  };
  // Enter: the angles it starts from; exit: the local angles it ends at (degrees).
  struct AnimazioneRotazione : Animazione {
    engine::Vector3 rotazione{0, 0, 0};
    static void Reflect(engine::Reflector<AnimazioneRotazione>& r);
  };
  // Enter: the far point it comes from; exit: the far point it goes to.
  struct AnimazioneMovimento : Animazione {
    TipoMovimento tipoMovimento = TipoMovimento::Vettore;
    bool coordinateLocali = false;  // positions relative to the parent
    engine::Vector3 vettoreMovimento{0, 0, 0};
    engine::Ref<engine::Transform> posizioneMovimento;  // needed by a Posizione movement
    bool IsMovimentoVettore() const { return tipoMovimento == TipoMovimento::Vettore; }
    bool IsMovimentoPosizione() const { return tipoMovimento == TipoMovimento::Posizione; }
    static void Reflect(engine::Reflector<AnimazioneMovimento>& r);
  };
  // Enter: the opacity it starts from; exit: the opacity it ends at.
  struct AnimazioneOpacita : Animazione {
    float opacita = 0;
    std::string nomeProprietaColore = "_Color";
    // When set, the alpha read and written is the one of the material property named above;
    // otherwise the graphic's own colour.
    void SetHasMaterial(bool valore) { hasMaterial = valore; }
    bool HasMaterial() const { return hasMaterial; }
    static void Reflect(engine::Reflector<AnimazioneOpacita>& r);

   private:
    bool hasMaterial = false;
  };
  // The sound played when the animation starts: one clip of the list, at random.
  struct ParametriSuono {
    std::vector<std::shared_ptr<engine::AudioClip>> suono;
    float pitch = 1;
    float randomPitch = 0;
    float volume = 1;
    static void Reflect(engine::Reflector<ParametriSuono>& r);
  };
  // One whole enter or exit animation; every switch starts off.
  struct AnimazioneCompleta {
    bool SCALA = false;
    AnimazioneScala scala;
    bool MOVIMENTO = false;
    AnimazioneMovimento movimento;
    bool ROTAZIONE = false;
    AnimazioneRotazione rotazione;
    bool OPACITA = false;
    AnimazioneOpacita opacita;
    bool SUONO = false;
    ParametriSuono suono;
    EventoWrapped eventoAnimazioneIniziata;
    EventoWrapped eventoAnimazioneFinita;

    // The longest delay + length among the parts switched on (not the sound); 0 when none is.
    float TempoAnimazioneTotale() const;
    static void Reflect(engine::Reflector<AnimazioneCompleta>& r);
  };

  // ---- authored ----
  bool timeIndipendent = true;  // the part tweens run on real time
  bool statico = true;          // the rest position is the one captured at initialisation
  bool onEnable = false;        // appear every time the object is enabled
  bool onStart = false;         // appear at the object's first frame
  AnimazioneCompleta animazioneEntrata;
  bool disattivaAllUscita = true;  // BottoneScompari deactivates at the end
  AnimazioneCompleta animazioneUscita;

  // ---- state ----
  bool isAppearing = false;
  bool isDisappearing = false;
  bool inizializzato = false;

  // Plays the enter animation; the callback runs at its end.
  void Appari();
  void Appari(std::function<void()> callbackAppariRuntime);
  // Plays the exit animation; at its end the callback runs and then, when `disattiva`, the
  // object is deactivated.
  void Scompari(bool disattiva = true, std::function<void()> callbackScompariRuntime = nullptr);
  // The same with `disattiva` true.
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, bool>>>
  void Scompari(F&& callbackScompariRuntime) {
    Scompari(true, std::function<void()>(std::forward<F>(callbackScompariRuntime)));
  }
  // Takes the references and the rest values, once.
  void Inizializza();
  // Deactivates the object without animation (bound in scenes and animations).
  void Disattiva();
  // Preview operations of the authoring tool.
  void BottoneAppari();
  void BottoneScompari();
  bool IsPlaying() const;

  float GetOpacity(const AnimazioneOpacita& parte) const;
  void SetOpacity(float valore, const AnimazioneOpacita& parte);
  // Removes every tween of the object when any runs on it; true when there were some.
  bool CancellaAnimazione();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnApplicationQuit() override;

  static void Reflect(engine::Reflector<Transizione>& r);

 private:
  void PrendiReference();
  void PrendiValoriIniziali();
  // Finishing steps of the enter and the exit.
  void CallbackApparsa(const std::function<void()>& callback);
  void CallbackScomparsa(bool disattiva, const std::function<void()>& callback);
  void ScomparsaFinita(bool disattiva);
  // The pending finish was cancelled by the tween engine: back to idle.
  void FineAnnullata();
  Tween::Ptr Temporizza(const Tween::Ptr& tween, const ParametriAnimazione& parametri) const;
  void Suona(const ParametriSuono& suono) const;
  void ScompariAutorato(bool disattiva) { Scompari(disattiva); }
  bool IsQuitting() const;

  engine::Vector3 scalaIniziale{1, 1, 1};
  engine::Vector3 posizioneIniziale;
  engine::Vector3 posizioneLocaleIniziale;
  engine::Vector3 rotazioneIniziale;
  float opacitaIniziale = 1;
  ElementoGrafico elementoGrafico;
  engine::Ref<engine::GameObject> myGameObject;
  engine::Ref<engine::Transform> myTransform;
  bool isUI = false;
  bool isApplicationQuitting = false;
};

// Appear and disappear on any object: through its Transizione when it has one (on the object
// itself, not its children), otherwise plain activation with the callback called at once.
class TransizioneExtensionMethod {
 public:
  static void Appari(engine::GameObject* oggetto, std::function<void()> callbackAppari = nullptr);
  static void Appari(engine::Transform* nodo, std::function<void()> callbackAppari = nullptr);
  // Without a Transizione the object is deactivated whatever `disattiva` says.
  static void Scompari(engine::GameObject* oggetto, bool disattiva = true, std::function<void()> callbackScompari = nullptr);
  static void Scompari(engine::Transform* nodo, bool disattiva = true, std::function<void()> callbackScompari = nullptr);
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, bool>>>
  static void Scompari(engine::GameObject* oggetto, F&& callbackScompari) {
    Scompari(oggetto, true, std::function<void()>(std::forward<F>(callbackScompari)));
  }
  template <class F, class = std::enable_if_t<std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, bool>>>
  static void Scompari(engine::Transform* nodo, F&& callbackScompari) {
    Scompari(nodo, true, std::function<void()>(std::forward<F>(callbackScompari)));
  }
};
