#pragma once
// One stretch of the underwater course, created ahead of the camera from a template of its set:
// its piranhas, corals, bubbles and the gaps between them ("Porta" markers the computer fish
// heads for). Once initialised, each frame it pops the bubbles that reach the view's left edge
// (plus 4 units), and when it has fallen 40 units behind that edge it destroys itself, so an
// endless game keeps only the few blocks around the view.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

class BloccoOstacoliSottacqua : public engine::Component {
 public:
  engine::Ref<engine::Transform> containerBolle;
  std::vector<ClipAudio> suonoBolleScoppiate;
  std::vector<engine::Ref<engine::GameObject>> bolle;
  engine::Ref<engine::Transform> posizioneBordoSinistro;
  engine::ResetOnCopy<bool> inizializzato = false;

  // Fills bolle with the children of containerBolle, when there is one.
  void PrendiBolle();
  // Stores the left edge and the bubble holder and starts the per-frame work.
  void InizializzaBlocco(engine::Transform* bordoSinistro, float difficoltaPercorso, engine::Transform* contenitoreBolle);

  void Update() override;
  static void Reflect(engine::Reflector<BloccoOstacoliSottacqua>& r);
};
