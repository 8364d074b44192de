#pragma once
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Transform.h"
#include "toolkit/Comportamenti/CicloProgresso.h"

namespace engine {
class GameObject;
}

// Moves its object (along a vector, or toward a position) through the progress cycle of
// CicloProgresso while isPlaying, from the pose captured at its first frame.
class Muovi : public CicloProgresso {
 public:
  enum class TipoMovimento { Vettore = 0, Posizione = 1 };

  TipoMovimento tipoMovimento = TipoMovimento::Vettore;
  bool isLocale = false;  // Vettore mode: move the local position instead of the world position
  engine::Vector3 vettoreMovimento;
  engine::Ref<engine::Transform> posizioneIniziale;  // Posizione mode: from here...
  engine::Ref<engine::Transform> posizioneFinale;    // ...to here

  Muovi();
  // Editor's reset: the five-key wave.
  void Reset();
  engine::Vector3 posizioneDiPartenza() const { return posizioneDiPartenza_; }

  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<Muovi>& r);

 protected:
  void PosaDiRiposo() override;

 private:
  void Applica(float valore);

  engine::Vector3 posizioneDiPartenza_;
  engine::Vector2 anchoredDiPartenza_;
  bool isUI_ = false;
};
