#pragma once
// One speaker of the dance-off (left or right). Each note wave it sends one blue note up towards
// blue's dancer and one red note down towards red's, taken from its two pools, and each frame it
// moves its flying notes; a note that runs past its dancer is lost and throws a tomato at them.
// The note arrays are built once, from what each pool holds when it is filled.
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

class PoolSystem;
class Scala;

namespace Quorvane::Vessaros::DiscoDance {

class ControllerDiscoDance;
class NotaDiscoDance;

class Altoparlante : public engine::Component {
 public:
  engine::Ref<ControllerDiscoDance> controller;
  engine::Ref<engine::GameObject> centro;       // the pulsing woofer
  engine::Ref<PoolSystem> poolRosso, poolBlu;   // the notes of each colour
  engine::Ref<Scala> scriptPulsazione;          // the cabinet's continuous pulse, its speed by the rhythm
  Direzione direzione = Direzione::Left;        // no effect

  // ---- run-time ----
  engine::ResetOnCopy<std::vector<engine::Ref<NotaDiscoDance>>> noteRosse, noteBlu;
  engine::ResetOnCopy<bool> inizializzato = false;  // no effect

  void Update() override;

  void CallbackPoolInizializzato(PoolSystem* pool);
  void UpdateNote(std::vector<engine::Ref<NotaDiscoDance>>& note, Giocatore giocatore);
  void CreaNota();
  // The note of `note` whose object is `oggetto`, or none.
  static NotaDiscoDance* PrendiNotaCreata(const std::vector<engine::Ref<NotaDiscoDance>>& note,
                                          const engine::GameObject* oggetto);

  static void Reflect(engine::Reflector<Altoparlante>& r);
};

}  // namespace Quorvane::Vessaros::DiscoDance
