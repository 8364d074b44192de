#pragma once
#include <memory>
#include <vector>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "toolkit/Comportamenti/CicloProgresso.h"

// Deforms a uniformly scaled object along one axis keeping its volume, driven by the progress
// cycle's curve or by the object's own motion.
class SquashStretch : public CicloProgresso {
 public:
  float stretch = 0;
  float modificatore = 3;
  Asse asse = Asse::Y;
  bool mantieniPivotAllaBase = false;
  bool isVelocityBased = false;
  float velocitaLerpVelocityBased = 10;
  float direzioneAsse = 1;

  SquashStretch();
  void BottonePlayOneShot() override;
  // Editor's reset: the five-key wave.
  void Reset();
  // Writes the scale (and position) for the current stretch.
  void Applica();
  float volume() const { return volume_; }

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<SquashStretch>& r);

 protected:
  void PosaDiRiposo() override;

 private:
  engine::Vector3 scalaIniziale_{1, 1, 1};
  engine::Vector3 posizioneIniziale_;
  engine::Vector3 posizionePrecedente_;
  float volume_ = 1;
  float stretchTarget_ = 0;
};
