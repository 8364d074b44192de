/*
 * Colours a cane for its owner shortly after it awakes and, when the blade calls Taglia, hides its
 * upper part and marks it as cut.
 */
#include "Games/Shuriken/CannaBamboo.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Shuriken {

void CannaBamboo::Awake() { StartCoroutine(Entra()); }

engine::Routine CannaBamboo::Entra() {
  co_await engine::WaitForSecondsRealtime{0.4f};
  Colora();
}

void CannaBamboo::Colora() {
  // Without the shell's controller there are no player colours to read, and the cane keeps its
  // own.
  if (!Controller::IsCreato()) return;
  const Controller& c = *Controller::Instance();
  const engine::Color colore = giocatore == Giocatore::ROSSO ? c.coloreRosso : c.coloreBlu;
  for (const auto* s : {&sopra, &sotto})
    if (engine::SpriteRenderer* r = s->get()) PeltoTween::Colore(r, colore, 2);
  // Set in one go, unlike the sprites, which fade to the colour.
  if (engine::ParticleSystem* p = particella.get()) p->main.startColor = engine::MinMaxGradient(colore);
}

// Does not look at tagliata itself: the caller must, or a second cut would replay splinters and
// sound.
void CannaBamboo::Taglia() {
  if (engine::SpriteRenderer* s = sopra.get()) s->gameObject().SetActive(false);
  if (engine::ParticleSystem* p = particella.get()) p->Play();
  tagliata = true;
  AudioManagerExtensionMethod::Play(suonoTaglio, 1, 0, 1, 0, false, true);
}

void CannaBamboo::Reflect(engine::Reflector<CannaBamboo>& r) { ENGINE_FIELDS(r, giocatore, sopra, sotto, particella, suonoTaglio); }

}  // namespace Quorvane::Vessaros::Shuriken

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Shuriken::CannaBamboo, engine::Component)
