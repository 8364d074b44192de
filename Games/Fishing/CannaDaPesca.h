#pragma once
// One angler's rod, red's at the bottom edge and blue's at the top. A swipe on the player's half
// towards the sea casts the hook potenzaLancio units along it (not while a cast flies or the rod is
// shocked); a finger held on the half reels the hook home at velocitaRitiro, drifting sideways
// towards the finger. The line is drawn along a Bezier curve from the rod tip to the hook. A hook
// that touches the jellyfish shocks the rod for about a second. Against the computer blue's rod
// casts at red's hook while red reels a fish in, and otherwise reels home.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Tween/CurvaBezier.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

class Tocco;

namespace Quorvane::Vessaros::Fishing {

class ControllerFishing;

class CannaDaPesca : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  bool CPU = false;
  float sogliaCPU = 1.5f;  // the computer's base wait between casts (seconds)
  float potenzaLancio = 8;
  engine::Curve curvaAnimazioneLancio = engine::Curve::EaseInOut(0, 0, 1, 1);
  float potenzaRitiro = 1;  // not used by the rod
  float velocitaLancio = 0.5f;  // seconds a cast lasts
  float velocitaRitiro = 3;     // reeling speed, units a second
  float velocitaLerpSuonoMulinello = 10;
  engine::Ref<engine::ParticleSystem> particellaScossa;
  ClipAudio suonoShock;
  engine::Ref<ControllerFishing> controller;
  CurvaBezier curvaFilo;  // rod tip, start handle, end handle, hook
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::GameObject> amo;
  engine::Ref<engine::Transform> bordoSchermo;
  engine::Ref<engine::ParticleSystem> particelleSplash, particelleMulinello;
  engine::Ref<engine::SpriteRenderer> spriteAmo;
  engine::Ref<engine::GameObject> rete;
  engine::Ref<engine::AudioSource> audioMulinello;
  std::vector<ClipAudio> suonoLancio, suonoSplash;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isLanciando = false, isShocking = false, isRitirando = false;
  engine::ResetOnCopy<float> timerCPU = 0;
  engine::ResetOnCopy<engine::Vector3> posizioneAmoIniziale;
  engine::ResetOnCopy<bool> emissioneMulinello = false;

  void OnSwipe(Tocco* tocco);
  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);
  void Lancia(engine::Vector3 direzione);
  void Ritira(engine::Vector3 posizioneRitiro);
  void Scossa();
  void Punto();
  void LancioQuasiCompletato();
  void LancioCompletato();

  void Awake() override;
  void Update() override;

  static void Reflect(engine::Reflector<CannaDaPesca>& r);

 private:
  void TurnoCPU();
  engine::Routine FineScossa();
};

}  // namespace Quorvane::Vessaros::Fishing
