#pragma once
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Transform.h"
#include "toolkit/Comportamenti/CicloProgresso.h"

namespace engine {
class GameObject;
}

// Swings one angle of its object through the progress cycle of CicloProgresso while isPlaying,
// from the angles captured at its first frame.
class Pendolo : public CicloProgresso {
 public:
  Asse asseRotazione = Asse::Z;
  float angolo = 90;  // degrees at curve value 1

  Pendolo();
  // Editor's reset: the five-key wave.
  void Reset();
  void BottonePlayOneShot() override;
  engine::Vector3 angoliIniziali() const { return angoliIniziali_; }

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<Pendolo>& r);

 protected:
  void PosaDiRiposo() override;

 private:
  void ImpostaAngolo(float valore);

  engine::Vector3 angoliIniziali_;
  bool valido_ = false;
};
