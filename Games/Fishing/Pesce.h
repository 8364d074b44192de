#pragma once
// A fish of the pool. It cruises across the sea from one side to the other; within
// sogliaPresoDallaCanna of a hook that is not being cast it turns to follow the nearer hook (blue's
// only when strictly nearer), faster the farther it is and backing off nearer than 0.2 units; in a
// landing net (a trigger tagged "Rosso" or "Blu") it is caught, swims up to that player's rod tip
// and scores, then goes back to the pool. Past its leaving point it goes back to the pool.
#include <optional>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics2d/Collider2D.h"
#include "toolkit/Comportamenti/Pendolo.h"

namespace Quorvane::Vessaros::Fishing {

class CannaDaPesca;

class Pesce : public engine::Component {
 public:
  float velocitaIdle = 1;
  float velocitaIdleMinima = 0.8f, velocitaIdleMassima = 1.6f;
  float velocitaInseguimentoMassima = 1;
  float velocitaLerpRotazione = 10;
  float sogliaPresoDallaCanna = 1;  // radius within which a hook attracts it
  engine::Vector3 direzioneIniziale{1, 0, 0};
  engine::Ref<Pendolo> pendoloCorpo, pendoloCoda;
  float velocitaMassimaAnimazionePendolo = 2;
  float velocitaPendoloCorpoMinima = 1, velocitaPendoloCodaMinima = 1;
  ClipAudio suonoPreso;
  engine::Ref<CannaDaPesca> cannaDaPescaRossa, cannaDaPescaBlu;
  engine::Ref<engine::Collider2D> collisore;

  // ---- run-time ----
  engine::ResetOnCopy<float> velocitaPendoloCorpoIniziale = 0, velocitaPendoloCodaIniziale = 0;
  engine::ResetOnCopy<engine::Vector3> coordinataDiMorte, posizioneLastFrame;
  engine::ResetOnCopy<float> velocita = 0;  // distance moved in the last frame
  engine::ResetOnCopy<float> velocitaInseguimento = 0;
  engine::ResetOnCopy<bool> isAmmaliato = false;
  engine::ResetOnCopy<Giocatore> ammaliatore = Giocatore::ROSSO;
  engine::ResetOnCopy<bool> isPescato = false;
  engine::ResetOnCopy<Direzione> direzione = Direzione::Right;

  void Resetta(engine::Vector3 direzione, engine::Vector3 coordinataDiMorte);
  void Pescato(Giocatore giocatore);
  // The hook that attracts it at these distances: none when both are beyond its reach, blue's
  // when strictly nearer, else red's.
  std::optional<Giocatore> Ammaliatore(float dRosso, float dBlu) const;
  // The chase speed at `distanza` from the attracting hook: 0 at 0.2, velocitaInseguimentoMassima
  // at sogliaPresoDallaCanna, negative nearer than 0.2.
  float VelocitaInseguimento(float distanza) const;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& altro) override;

  static void Reflect(engine::Reflector<Pesce>& r);
};

}  // namespace Quorvane::Vessaros::Fishing
