#pragma once
// A measuring aid: the distance between two marker nodes times a factor, kept as a number and as
// text with a fixed number of decimals. The colours and sizes only style the editor's drawing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class Righello : public engine::Component {
 public:
  float misura = 0;
  bool mostraCoordinate = true;
  float raggioSfere = 0.1f;
  engine::Color coloreLinea{1.0f, 0.92f, 0.016f, 1.0f};  // yellow
  engine::Color coloreSfere{1.0f, 0.0f, 0.0f, 1.0f};     // red
  int cifreDecimali = 2;
  float modificatore = 1;
  engine::Ref<engine::Transform> uno;
  engine::Ref<engine::Transform> due;
  float oldMisura = 0;
  std::string testoMisura = "0";

  // Creates the missing markers "A" (one unit to the right) and "B" (one unit to the left) as
  // children that keep their world position.
  void Inizializza();
  // Re-measures while both markers exist; rewrites the text only when the measure changed.
  void Update() override;
  // testoMisura = misura with exactly cifreDecimali decimals.
  void AggiornaScritta();

  static void Reflect(engine::Reflector<Righello>& r);
};
