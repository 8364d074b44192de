#pragma once
// Paints a player's pieces (sprites and lines) in the red or blue player's colour, and flashes
// the sprites when the piece takes a hit.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "PeltoFramework/Base/Giocatore.h"

namespace engine {
class SpriteRenderer;
class LineRenderer;
}  // namespace engine

class PartiDaColorare : public engine::Component {
 public:
  engine::Color coloreRosso{0.8705f, 0.5607f, 0.4313f, 1};
  engine::Color coloreBlu{0.247f, 0.4862f, 0.6745f, 1};
  bool onStart = false;  // paint at the first frame
  Giocatore giocatore = Giocatore::ROSSO;
  std::vector<engine::Ref<engine::SpriteRenderer>> listaSprite;
  std::vector<engine::Ref<engine::LineRenderer>> listaLineRenderer;

  // Sprites take the player's colour as their tint, lines as both end colours; any value other
  // than ROSSO paints blue.
  void Colora(Giocatore giocatore);
  void ColoraRosso() { Colora(Giocatore::ROSSO); }
  void ColoraBlu() { Colora(Giocatore::BLU); }
  // The sprites turn white and go back to the player's colour in 0.2 s, punching their scale.
  void Lampeggia();
  void Lampeggia(const engine::Color& coloreLampeggio, float durataLampeggio = 0.2f);

  void Start() override;
  static void Reflect(engine::Reflector<PartiDaColorare>& r);

 private:
  engine::Color ColoreDi(Giocatore g) const { return g == Giocatore::ROSSO ? coloreRosso : coloreBlu; }
};
