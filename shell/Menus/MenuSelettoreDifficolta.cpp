/*
 * Turns a slider from 0 to 1 into one of three difficulties and makes the whole panel follow its
 * position. A slider change records the difficulty and a resting point; once the slider is
 * released, each frame eases it towards that point. The same position drives the roller's
 * rotation, the label transparency, the colours and the face animation, so they stay in step. Play
 * hands the recorded difficulty to Controller, and closing returns to the play-mode panel.
 */
#include "shell/Menus/MenuSelettoreDifficolta.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "shell/Controller/Controller.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Menus/MenuGiocoSelezionato.h"

namespace Quorvane::Vessaros::Menus {

Difficolta MenuSelettoreDifficolta::DifficoltaPerValore(float valore) {
  // Both limits belong to Medium: 0.33 and 0.66 give Medium, 0.32 gives Easy and 0.67 gives Hard.
  if (valore < 0.33f) return Difficolta::Easy;
  if (valore > 0.66f) return Difficolta::Hard;
  return Difficolta::Medium;
}

float MenuSelettoreDifficolta::DetentePerValore(float valore) {
  // The resting point follows from the difficulty, so the two cannot disagree: 0.7 is Hard and
  // rests at 1, 0.4 is Medium and rests at 0.5.
  switch (DifficoltaPerValore(valore)) {
    case Difficolta::Easy: return 0;
    case Difficolta::Hard: return 1;
    default: return 0.5f;
  }
}

void MenuSelettoreDifficolta::Start() {
  // Replaces any authored values of these two fields, so the panel starts out on Medium.
  valoreVoluto = 0.5f;
  difficoltaSelezionata = Difficolta::Medium;
}

void MenuSelettoreDifficolta::OnEnable() {
  if (!animazioneViso) return;
  if (animazioneViso->clip) nomeAnimazione = animazioneViso->clip->name;
  // Speed 0 stops the clip from playing by itself; Aggiorna picks its frame from the slider.
  if (engine::AnimationState* s = animazioneViso->GetState(nomeAnimazione)) s->speed = 0;
}

void MenuSelettoreDifficolta::OnSliderChanged(float valore) {
  difficoltaSelezionata = DifficoltaPerValore(valore);
  valoreVoluto = DetentePerValore(valore);
}

void MenuSelettoreDifficolta::SliderPremuto() {
  // While pressed, Aggiorna leaves the slider where the player holds it but still updates the
  // visuals.
  sliderPremuto = true;
  if (scriptScalaCursore) scriptScalaCursore->SetEnabled(false);
}

void MenuSelettoreDifficolta::SliderLasciato() {
  sliderPremuto = false;
  if (scriptScalaCursore) scriptScalaCursore->SetEnabled(true);
}

void MenuSelettoreDifficolta::Update() { Aggiorna(engine::Time::deltaTime()); }

void MenuSelettoreDifficolta::Aggiorna(float dt) {
  if (!slider) return;
  float t = slider->value();
  if (!sliderPremuto) {
    // The step is capped at 1 so that a long frame lands on the target instead of passing it. With
    // a speed of 10 and a frame of 0.02 s the step is 0.2, taking 0.8 to 0.84 on the way to 1; a
    // frame of 0.2 s would give 2 and is cut to 1.
    t = t + (valoreVoluto - t) * std::min(1.0f, dt * velocitaLerp);
    slider->SetValueWithoutNotify(t);
    // Read back so that the visuals follow the value the slider really holds.
    t = slider->value();
  }
  if (rotazioneRullo && rotazioneRulloEasy && rotazioneRulloHard)
    rotazioneRullo->SetRotation(engine::Quaternion::Slerp(rotazioneRulloEasy->rotation(), rotazioneRulloHard->rotation(), t));
  auto alfa = [t](const engine::Ref<engine::Graphic>& g, const engine::Curve& c) {
    if (!g) return;
    engine::Color col = g->color;
    col.a = c.Evaluate(t);
    g->color = col;
  };
  alfa(scritta_Easy, curvaTrasparenzaEasy);
  alfa(scritta_Normale, curvaTrasparenzaNormal);
  alfa(scritta_Hard, curvaTrasparenzaHard);
  Colora(t);
  if (animazioneViso) {
    if (engine::AnimationState* s = animazioneViso->GetState(nomeAnimazione)) {
      s->SetNormalizedTime(t);
      // Sample applies the pose at once, which is needed because the stopped clip does not
      // advance.
      animazioneViso->Sample();
    }
  }
}

void MenuSelettoreDifficolta::Colora(float t) {
  // Each half of the slider is stretched to 0 to 1 before the curve: 0.25 gives 0.5 between easy
  // and normal, 0.75 gives 0.5 between normal and hard. Exactly 0.5 takes the second branch at 0.
  engine::Color c = t < 0.5f ? engine::Color::Lerp(coloreEasy, coloreNormal, curvaCambioDiColore.Evaluate(2 * t))
                             : engine::Color::Lerp(coloreNormal, coloreHard, curvaCambioDiColore.Evaluate(2 * (t - 0.5f)));
  // The darker shade scales only the colour channels, 0.5 becoming 0.4, and keeps the alpha.
  engine::Color scuro(c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a);
  for (auto& i : immaginiDaColorare)
    if (i) i->color = c;
  for (auto& s : spriteDaColorare)
    if (s) s->color = c;
  for (auto& i : immaginiDaColorareScure)
    if (i) i->color = scuro;
}

void MenuSelettoreDifficolta::PremiPlay() {
  // Uses the recorded choice, not the slider's position, so pressing Play while the slider is
  // still easing starts the chosen difficulty.
  if (Controller* c = Controller::Instance()) c->GiocoPlayerVSCPU(difficoltaSelezionata);
}

void MenuSelettoreDifficolta::Chiudi() {
  Esci();
  // Null is fine here because the function goes by the controller's selection and ignores its
  // argument.
  MenuGiocoSelezionato* pannello = MenuGiocoSelezionato::GetInstanceByGameInfo(nullptr);
  if (pannello) pannello->gameObject().SetActive(true);
  // With no play-mode panel found, this passes null and leaves no panel open.
  if (ControllerMenu* cm = controllerMenu()) cm->ImpostaMenuAperto(pannello);
}

void MenuSelettoreDifficolta::Reflect(engine::Reflector<MenuSelettoreDifficolta>& r) {
  ENGINE_FIELDS(r, velocitaLerp, curvaTrasparenzaEasy, curvaTrasparenzaNormal, curvaTrasparenzaHard,
                curvaCambioDiColore, animazioneViso, coloreEasy, coloreNormal, coloreHard, slider, scriptScalaCursore,
                immaginiDaColorare, immaginiDaColorareScure, spriteDaColorare, scritta_Easy, scritta_Normale,
                scritta_Hard, rotazioneRullo, rotazioneRulloEasy, rotazioneRulloHard, valoreVoluto, sliderPremuto,
                difficoltaSelezionata);
  r.Method("SliderPremuto", &MenuSelettoreDifficolta::SliderPremuto)
      .Method("SliderLasciato", &MenuSelettoreDifficolta::SliderLasciato)
      .Method("OnSliderChanged", &MenuSelettoreDifficolta::OnSliderChanged)
      .Method("PremiPlay", &MenuSelettoreDifficolta::PremiPlay);
}

void PressioneSlider::OnPointerDown(engine::PointerEventData&) {
  // The press comes from pointer events, not value changes, so holding the slider still also keeps
  // the easing off.
  if (menu) menu->SliderPremuto();
}

void PressioneSlider::OnPointerUp(engine::PointerEventData&) {
  if (menu) menu->SliderLasciato();
}

void PressioneSlider::Reflect(engine::Reflector<PressioneSlider>& r) { ENGINE_FIELDS(r, menu); }

}  // namespace Quorvane::Vessaros::Menus

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::MenuSelettoreDifficolta, Quorvane::Vessaros::Menus::MenuInterfaccia)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::PressioneSlider, engine::Component)
