#pragma once
// The program's own animated button.
//
// Pointer input on the button's object becomes press, keep, long-press, tap, release, exit
// (cancel), drag and activate/deactivate events (the eleven EventoWrapped of `callback`), and each
// moment gives the button's graphic elements a look - scale, position, angles, colour, each with
// its own timing - and a sound. Three sources drive it: the UI layer's pointer events, a
// Touchable's touch events bound in the scene (the forms taking a Tocco), or argument-less calls
// bound to any other authored event.
//
// A press ends at the pointer's release: with a tap unless the finger left the button, a long
// press fired or the press was cancelled. Leaving the button, starting a drag inside a scroll
// list, or disabling the object cancel the press (the cancel look and onExit) without ending it.
// Inside a scroll list the pointer-event forms hand the drag to the list, so a swipe scrolls it.
// The long press fires only when the scene wires a listener to onLongPress.
//
//   {"type": "Bottone", "SUONO": true, "suono": {"onTap": {"suono": {"asset": "Suoni/Click"}}},
//    "callback": {"onTap": {"evento": [{"target": {"ref": "/"}, "method": "Menu.Gioca"}]}},
//    "elementi": [{"gameObject": {"ref": "Bottone/Faccia"}, "SCALA": true, "COLORE": true}]}
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/ui/EventInterfaces.h"
#include "toolkit/Interfaccia/EventoWrapped.h"
#include "toolkit/Interfaccia/ParametriAnimazione.h"

namespace engine {
class Graphic;
class RectTransform;
class ScrollRect;
}  // namespace engine

class Tocco;
class Touchable;

class Bottone : public engine::Component,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler,
                public engine::IPointerExitHandler {
 public:
  enum class TipoAnimazione : int { Premi = 0, Rilascia = 1, Cancella = 2, Attiva = 3, Disattiva = 4 };

  // One animated graphic of the button (its face, its icon, its label).
  class Elemento {
   public:
    // The timing of one part for each moment.
    struct Animazione {
      TipoAnimazione animazioneDaModificare = TipoAnimazione::Premi;  // for the authoring tool only
      ParametriAnimazione onPress = Parametri(0.2f, false);
      ParametriAnimazione onRelease = Parametri(0.2f, false);
      ParametriAnimazione onCancel = Parametri(0.5f, true);
      ParametriAnimazione onActivate = Parametri(0.2f, false);
      ParametriAnimazione onDeactivate = Parametri(0.2f, true);

      const ParametriAnimazione& PrendiParametriInBaseAlTipoAnimazione(TipoAnimazione tipo) const;
      static void Reflect(engine::Reflector<Animazione>& r);

     private:
      static ParametriAnimazione Parametri(float durata, bool logaritmica);
    };
    // Absolute local scale; with usaRectTransform, x and y are the rectangle's width and height.
    struct Scala : Animazione {
      engine::Vector3 valorePremuto{1.2f, 1.2f, 1.2f};
      engine::Vector3 valoreDisattivato{0.8f, 0.8f, 0.8f};
      engine::Vector3 valoreIniziale{1, 1, 1};
      bool usaRectTransform = false;
      static void Reflect(engine::Reflector<Scala>& r);
    };
    // Pressed and disabled values are offsets added to the rest local position.
    struct Movimento : Animazione {
      engine::Vector3 valorePremuto{0, 0, 0};
      engine::Vector3 valoreDisattivato{0, 0, 0};
      engine::Vector3 valoreIniziale{0, 0, 0};
      static void Reflect(engine::Reflector<Movimento>& r);
    };
    // Absolute local angles, degrees.
    struct Rotazione : Animazione {
      engine::Vector3 valorePremuto{0, 0, 0};
      engine::Vector3 valoreDisattivato{0, 0, 0};
      engine::Vector3 valoreIniziale{0, 0, 0};
      static void Reflect(engine::Reflector<Rotazione>& r);
    };
    // Absolute colour of the element's UI graphic.
    struct Colore : Animazione {
      engine::Color valorePremuto = engine::Color::white();
      engine::Color valoreDisattivato{0.5f, 0.5f, 0.5f, 1};
      engine::Color valoreIniziale = engine::Color::white();
      static void Reflect(engine::Reflector<Colore>& r);
    };

    std::string nome;
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::Graphic> graphic;  // may be absent
    bool SCALA = false;
    Scala scala;
    bool MOVIMENTO = false;
    Movimento movimento;
    bool ROTAZIONE = false;
    Rotazione rotazione;
    bool COLORE = false;
    Colore colore;

    Elemento() = default;
    // Takes the object's name and UI graphic and captures the rest values.
    explicit Elemento(engine::GameObject* oggetto);

    // Takes the name and the UI graphic of the element's object.
    void AggiornaGraphicElemento();
    // Captures the rest values from the object as it is now; the colour only when isAttivo.
    void PrendiValoriIniziali(bool isAttivo = false);
    bool IsGraphicMancante() const;
    bool IsGameObjectMancante() const;
    // The rectangle that usaRectTransform sizes (the graphic's, else the object's).
    engine::RectTransform* Rettangolo() const;

    static void Reflect(engine::Reflector<Elemento>& r);
  };

  // The six sounds.
  class Suono {
   public:
    enum class TipoSuono : int { OnPress = 0, OnTap = 1, OnLongPress = 2, OnCancel = 3, OnActivate = 4, OnDeactivate = 5 };
    struct ParametriSuono {
      std::shared_ptr<engine::AudioClip> suono;
      float pitch = 1;
      float randomPitch = 0;
      float volume = 1;
      static void Reflect(engine::Reflector<ParametriSuono>& r);
    };

    TipoSuono tipoSuonoSelezionato = TipoSuono::OnPress;  // for the authoring tool only
    ParametriSuono onPress, onTap, onLongPress, onCancel, onActivate, onDeactivate;

    const ParametriSuono& PrendiParametriInBaseAlTipoSuono(TipoSuono tipo) const;
    static void Reflect(engine::Reflector<Suono>& r);
  };

  // The eleven authored events.
  struct Callback {
    EventoWrapped onTap, onLongPress, onPress, onKeep, onRelease, onExit, onBeginDrag, onDrag, onEndDrag, onAttiva,
        onDisattiva;
    static void Reflect(engine::Reflector<Callback>& r);
  };

  // ---- authored ----
  bool debug = false;  // write each event's name to the engine log
  bool SUONO = false;
  Suono suono;
  float sogliaLongPress = 0.5f;  // seconds held before the long press
  Callback callback;
  std::vector<Elemento> elementi;

  // ---- UI layer's pointer events ----
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  // ---- a Touchable's touch events ----
  void OnPointerDown(Tocco* tocco);
  void OnPointerUp(Tocco* tocco);
  void OnBeginDrag(Tocco* tocco);
  void OnDrag(Tocco* tocco);
  void OnEndDrag(Tocco* tocco);
  void OnPointerExit(Tocco* tocco);
  // ---- any other authored event ----
  void OnPointerDown();
  void OnPointerUp();
  void OnBeginDrag();
  void OnDrag();
  void OnEndDrag();
  void OnPointerExit();

  // Active look, presses accepted; activate sound and event.
  void Attiva(bool animazioneIstantantea);
  void Attiva() { Attiva(false); }
  // Disabled look, presses refused; deactivate sound and event.
  void Disattiva(bool animazioneIstantantea);
  void Disattiva() { Disattiva(false); }
  // Only the interactable flag: no look, no sound, no event.
  void AttivaInterazione() { interactable = true; }
  void DisattivaInterazione() { interactable = false; }
  bool IsAttivo() const { return attivo; }
  bool IsInteractable() const { return interactable; }
  bool HasDragged() const { return hasDragged; }

  void AggiungiElementoRuntime(const Elemento& elemento) { elementi.push_back(elemento); }
  void SetTouchable(Touchable* t);
  void RimuoviTouchable();
  bool HasTouchable() const;
  void ImpostaTouchable() {}
  void DebugPrint(const std::string& mess) const;

  // ---- authoring aids ----
  void AggiungiElemento() { elementi.emplace_back(); }
  // Captures every element's rest values, colours included.
  void SalvaValoriIniziali();
  // Applies the authored `attivo` (capturing the rest values first when it turns the button off).
  void ValoreAttivoCambiatoInspector();
  void ImpostaValoriIniziali() {}

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnApplicationQuit() override;

  static void Reflect(engine::Reflector<Bottone>& r);

 private:
  void OnPress();
  void OnTap();
  void OnRelease();
  void OnKeep();
  void OnLongPress();
  void OnCancel();
  // Shared steps of the three entry forms.
  void Giu();
  void Su();
  void InizioDrag();
  void Drag();
  void FineDrag();
  void Uscita();
  void Anima(TipoAnimazione tipoAnimazione, bool istantaneo = false);
  void Suona(Suono::TipoSuono tipoSuono) const;
  // Whether onLongPress has any listener, authored or added by code.
  bool HasLongPress() const;
  bool IsQuitting() const;

  bool attivo = true;
  engine::Ref<Touchable> touchable;
  bool interactable = true;
  bool premuto = false;
  float timerPremuto = 0;
  bool hasLongPressed = false, hasExit = false, hasDragged = false, hasCanceled = false;
  engine::Ref<engine::ScrollRect> scrollRect;
  bool isInsideScrollRect = false;
  bool isApplicationQuitting = false;
};
