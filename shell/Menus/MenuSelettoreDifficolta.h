#pragma once
// The difficulty panel: a three-position slider (Easy, Medium, Hard) that glides to its detent
// when released, recolouring the panel, turning a roller, fading three labels and scrubbing a
// face animation as it moves. Play starts the selected game against the computer.
//
// Cut-offs: below 0.33 Easy (detent 0), above 0.66 Hard (detent 1), else Medium (detent 0.5);
// 0.33 and 0.66 themselves are Medium.
#include <memory>
#include <string>
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/ui/EventInterfaces.h"
#include "shell/Menus/MenuInterfaccia.h"

namespace engine {
class Animation;
class Image;
class Slider;
class SpriteRenderer;
class Transform;
class Graphic;
}  // namespace engine

namespace Quorvane::Vessaros::Menus {

class MenuSelettoreDifficolta : public MenuInterfaccia {
 public:
  float velocitaLerp = 10;  // how fast the slider glides to its detent
  engine::Curve curvaTrasparenzaEasy;
  engine::Curve curvaTrasparenzaNormal;
  engine::Curve curvaTrasparenzaHard;
  engine::Curve curvaCambioDiColore;
  engine::Ref<engine::Animation> animazioneViso;  // scrubbed by the slider, never played
  engine::Color coloreEasy{0.263f, 0.627f, 0.278f, 1};
  engine::Color coloreNormal{1, 0.757f, 0.027f, 1};
  engine::Color coloreHard{0.827f, 0.184f, 0.184f, 1};
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Component> scriptScalaCursore;  // the handle's pulse, off while held
  std::vector<engine::Ref<engine::Image>> immaginiDaColorare;
  std::vector<engine::Ref<engine::Image>> immaginiDaColorareScure;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteDaColorare;
  engine::Ref<engine::Graphic> scritta_Easy;
  engine::Ref<engine::Graphic> scritta_Normale;
  engine::Ref<engine::Graphic> scritta_Hard;
  engine::Ref<engine::Transform> rotazioneRullo;
  engine::Ref<engine::Transform> rotazioneRulloEasy;
  engine::Ref<engine::Transform> rotazioneRulloHard;

  float valoreVoluto = 0.5f;  // the detent the slider glides to
  bool sliderPremuto = false;
  std::string nomeAnimazione;
  Difficolta difficoltaSelezionata = Difficolta::Medium;

  // The setting and detent of a slider value.
  static Difficolta DifficoltaPerValore(float valore);
  static float DetentePerValore(float valore);

  void SliderPremuto();
  void SliderLasciato();
  virtual void OnSliderChanged(float valore);
  void PremiPlay();
  void Chiudi() override;

  // One frame of the glide and the looks for slider value `t` after `dt` seconds.
  void Aggiorna(float dt);

  MenuSelettoreDifficolta() { tipoMenu = TipoMenu::SelettoreDifficolta; }
  void Start() override;
  void OnEnable() override;
  void Update() override;
  static void Reflect(engine::Reflector<MenuSelettoreDifficolta>& r);

 private:
  void Colora(float t);
};

// On the slider's object: tells the difficulty panel when a finger presses and lifts.
class PressioneSlider : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Ref<MenuSelettoreDifficolta> menu;
  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData&) override;
  static void Reflect(engine::Reflector<PressioneSlider>& r);
};

}  // namespace Quorvane::Vessaros::Menus
