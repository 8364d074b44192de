#pragma once
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Transform.h"
#include "toolkit/Comportamenti/CicloProgresso.h"

namespace engine {
class GameObject;
}

// Spins its object, or turns it along a curve, through the progress cycle of CicloProgresso
// while isPlaying, from the pose captured at its first frame.
class Rotazione : public CicloProgresso {
 public:
  enum class TipoRotazione { Lineare = 0, Curva = 1 };

  TipoRotazione tipoRotazione = TipoRotazione::Lineare;
  engine::Vector3 rotazione;  // Lineare: rates, x 100 degrees per second on each axis
  engine::Space coordinateLocali = engine::Space::Self;  // 1: own axes, 0: world axes
  Asse asseRotazione = Asse::Z;

  Rotazione();
  // Curve mode only: the unit axis from asseRotazione.
  void Aggiorna();
  // Curve mode: one cycle then stop; linear mode only warns.
  void PlayOneShot() override;
  void BottonePlayOneShot() override;
  engine::Vector3 asse() const { return asse_; }

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<Rotazione>& r);

 protected:
  void PosaDiRiposo() override;

 private:
  engine::Vector3 asse_;
};
