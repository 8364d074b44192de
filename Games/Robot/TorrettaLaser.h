#pragma once
// A laser turret of the robot arena, taken from the controller's pool at a corner with its
// heading. Accendi: 0.8 s later the beam comes out (the clip animazioneEntrata grows the beam and
// its damaging trigger, tagged "Muro"), the turret shakes and hums; Spegni: the beam goes back in
// (animazioneUscita), the hum fades, and the turret leaves through its exit transition back to the
// pool. Accendi works only while off, Spegni only while on, neither while the turret is moving.
#include <memory>
#include <string>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class Shaker;

namespace engine {
class Animation;
class AnimationClip;
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace Quorvane::Vessaros::Robot {

class ControllerRobotArena;

class TorrettaLaser : public engine::Component {
 public:
  // The turret kinds of both turrets.
  enum class TipoLaser {
    MovibileAlto = 0,
    MovibileBasso = 1,
    DiagonaleAlto = 2,
    DiagonaleBasso = 3,
    DiagonaleAltoDestra = 4,
    DiagonaleBassoDestra = 5
  };

  float velocitaAccensione = 0.2f;
  engine::Ref<engine::Animation> animazione;
  std::shared_ptr<engine::AnimationClip> animazioneEntrata, animazioneUscita;
  engine::Ref<Shaker> shaker;
  engine::Ref<engine::ParticleSystem> particelle;
  ClipAudio suonoShot, suonoRicarica;
  engine::Ref<engine::AudioSource> suonoLoop;
  engine::Ref<ControllerRobotArena> controller;

  // ---- run-time ----
  engine::ResetOnCopy<TipoLaser> tipo = TipoLaser::DiagonaleAlto;
  engine::ResetOnCopy<bool> isAcceso = false, isAnimating = false;

  void Inizializza(ControllerRobotArena* controllerArena, TipoLaser tipoLaser);
  void Accendi();
  void Spegni();

  void Awake() override;
  void OnEnable() override;
  static void Reflect(engine::Reflector<TorrettaLaser>& r);

 private:
  engine::Routine AccendiCo();
  engine::Routine SpegniCo();
  void Suona(const std::shared_ptr<engine::AnimationClip>& clip);
  float Durata(const std::shared_ptr<engine::AnimationClip>& clip) const;
};

}  // namespace Quorvane::Vessaros::Robot
