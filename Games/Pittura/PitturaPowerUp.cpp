/*
 * Dresses the painting game's power-up for its current kind and clears it away once a roller takes
 * it. Crea stores the kind in tipoPowerUp, and Raccolto later reads the same field to choose its
 * sound. Crea leaves attivo alone, so a freshly created power-up can't be collected until the flag
 * is raised elsewhere.
 */
#include "Games/Pittura/PitturaPowerUp.h"

#include "Games/Pittura/ControllerPittura.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Pittura {

void PitturaPowerUp::Crea(TipoPowerUp tipo) {
  tipoPowerUp = tipo;
  AudioManagerExtensionMethod::Play(suonoCreato);
  if (engine::SpriteRenderer* s = spriteRenderer.get())
    s->sprite = tipo == TipoPowerUp::Velocita ? spriteVelocita : tipo == TipoPowerUp::Ingrandimento ? spriteIngrandimento : spriteBomba;
}

void PitturaPowerUp::Raccolto(Giocatore) {
  AudioManagerExtensionMethod::Play(tipoPowerUp == TipoPowerUp::Velocita ? suonoVelocita
                                    : tipoPowerUp == TipoPowerUp::Ingrandimento ? suonoIngrandimento
                                                                                 : suonoBomba);
  if (VFXManager* v = VFXManager::Instance()) v->EsplosioneFrontView(TipoImpatto::Radiale, transform().position(), 0.5f, 100);
  // Lowered before the disappearing transition starts, so a second roller that touches the fading
  // object is turned away by the attivo test in RulloPittura::OnTriggerEnter2D.
  attivo = false;
  TransizioneExtensionMethod::Scompari(&gameObject(), true);
  // The computer's roller reads this flag at its next decision in PassoCPU and then no longer
  // steers for the power-up.
  if (ControllerPittura* c = controller.get()) c->powerUpInCampo = false;
}

void PitturaPowerUp::Reflect(engine::Reflector<PitturaPowerUp>& r) {
  ENGINE_FIELDS(r, tipoPowerUp, attivo, controller, spriteRenderer, spriteVelocita, spriteIngrandimento, spriteBomba,
                suonoVelocita, suonoIngrandimento, suonoBomba, suonoCreato);
  r.Method("CreaVelocita", &PitturaPowerUp::CreaVelocita)
      .Method("CreaIngrandimento", &PitturaPowerUp::CreaIngrandimento)
      .Method("CreaBomba", &PitturaPowerUp::CreaBomba);
}

}  // namespace Quorvane::Vessaros::Pittura

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pittura::PitturaPowerUp, engine::Component)
