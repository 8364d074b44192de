#pragma once
// One player's fish. Its stick (Muovi, bound to the stick's keep event) sets the way it wants to
// swim; the drawn fish turns toward that way at velocitaRotazione and is pushed along its own
// heading, velocitaAccelerazione times the stick's deflection, up to velocitaMassima. Tail and
// body swing faster as it speeds up. It is never left behind: each physics step keeps it at least
// 2 units inside the view's left edge. Touching a piranha ("Proiettile") or a coral
// ("TestaSerpente") costs dannoPirana or dannoCorallo lives, knocks it away and makes it flash
// for durataInvicibilitaDanno s, during which nothing else costs a life; bubbles ("Palla") only
// sound. The player whose fish runs out of lives loses 1 s later.
//
// Against the computer the blue fish swims itself: every frequenzaControlloCPU s (by difficulty
// setting) it aims at the first gap ("Porta") ahead of the camera within distanzaMassimaCheckpoint,
// or at checkpointSenzaMeta when there is none, and each physics step swims that way with its
// strength; only close to the target does the strength shorten the push.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "toolkit/Comportamenti/Pendolo.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
class Collision2D;
class Collider2D;
}  // namespace engine

namespace Quorvane::Vessaros::Sottacqua {

class ControllerSottacqua;

class PesceSottacqua : public engine::Component {
 public:
  enum class TipoDanno { Corallo = 0, Pirana = 1 };

  float velocitaRotazione = 6;
  Giocatore giocatore = Giocatore::ROSSO;
  float velocitaAccelerazione = 20;
  float velocitaMassima = 6;
  float durataInvicibilitaDanno = 1.2f;
  float velocitaLampeggia = 0.15f;
  engine::Color coloreLampeggia{1, 1, 1, 1};
  int dannoPirana = 1, dannoCorallo = 1;
  float potenzaSbalzo = 6;
  engine::Vector2 intervalloVelocitaPendolo{1, 4};
  float distanzaMassimaCheckpoint = 10;
  engine::Ref<engine::Transform> checkpointSenzaMeta;
  std::vector<ClipAudio> suonoBolla, suonoMorso, suonoDannoCorallo;
  engine::Ref<ControllerSottacqua> controller;
  engine::Ref<engine::Rigidbody2D> rigidbodyPesce;
  engine::Ref<engine::Transform> pesce;
  engine::Ref<engine::SpriteRenderer> spriteCorpo;
  engine::Ref<Pendolo> pendoloCoda, pendoloCorpo;

  // ---- run-time ----
  engine::ResetOnCopy<int> vita = 0;
  engine::ResetOnCopy<float> frequenzaControlloCPU = 0, timerControlloCPU = 0;
  engine::ResetOnCopy<float> velocitaAttuale = 0;
  engine::ResetOnCopy<engine::Vector3> direzioneAttuale;
  engine::ResetOnCopy<bool> isPrendendoDanno = false;
  engine::ResetOnCopy<engine::Color> coloreOriginale;

  // The stick's keep event (the computer fish calls it every physics step).
  void Muovi(engine::Vector2 direzione);
  // Body colour, lives, and the wanted way: up for red, down for blue.
  void Inizializza();
  // Starts the hit routine unless one runs.
  void PrendiDanno(int danno, engine::Vector3 posizione, engine::Vector3 posizioneContatto, TipoDanno tipoDanno);
  // The first gap ahead of the camera within `distanzaMassimaRicerca`, else checkpointSenzaMeta.
  engine::Transform* PrendiCheckPoint(float distanzaMassimaRicerca) const;
  // The re-aim interval of the game's difficulty setting (0 for none of the three).
  float PrendiFrequenzaControlloCPU() const;
  bool IsCPU() const;
  // One physics step of the computer fish.
  void PassoCPU(float dt);

  void Update() override;
  void FixedUpdate() override;
  void OnCollisionStay2D(engine::Collision2D& collision) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<PesceSottacqua>& r);

 private:
  void Contatto(const engine::GameObject& altro, engine::Vector3 punto);
  engine::Routine Danno(int danno, engine::Vector3 posizione, engine::Vector3 posizioneContatto, TipoDanno tipoDanno);
};

}  // namespace Quorvane::Vessaros::Sottacqua
