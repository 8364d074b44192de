#pragma once
// One pad of a dancer, fed by one speaker (`direzione` Left: the left speaker, else the right).
//
// A press (a finger through its Touchable, or the computer) while the game takes input takes the
// note of the owner's colour from that speaker that is furthest along its way among those within
// `raggioPedana` of the pad's height: a point. With no such note it is a miss: a point lost (never
// below 0) and a tomato at the dancer. Against the computer a blue pad decides once on each of its
// notes, in the first frame the note is in reach: it presses with the computer's strength as its
// chance, and never presses an empty pad.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

class Scala;
class Shaker;
class Tocco;
class Touchable;

namespace Quorvane::Vessaros::DiscoDance {

class Altoparlante;
class GiocatoreDiscoDance;
class NotaDiscoDance;

class PedanaDiscoDance : public engine::Component {
 public:
  float raggioPedana = 1;  // a note within this of the pad's height is in reach
  engine::Ref<Touchable> touchable;
  engine::Ref<Scala> scala;      // the pulse of a note taken
  engine::Ref<Shaker> shaker;    // the shake of a miss
  engine::Ref<GiocatoreDiscoDance> giocatore;  // the owner
  Direzione direzione = Direzione::Left;
  ClipAudio suonoPreso;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Ref<Altoparlante>> altoparlanteCorrelato;
  engine::ResetOnCopy<bool> CPU = false, inizializzato = false;

  void Update() override;

  void Inizializza();
  bool IsNotaInRange(const NotaDiscoDance& nota) const;
  void Premi();
  void OnPress(Tocco* tocco);
  void Preso();
  void Mancato();
  // That speaker's notes of the owner's colour.
  const std::vector<engine::Ref<NotaDiscoDance>>* noteInCuiCercare() const;

  static void Reflect(engine::Reflector<PedanaDiscoDance>& r);
};

}  // namespace Quorvane::Vessaros::DiscoDance
