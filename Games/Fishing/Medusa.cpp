/*
 * Launches a jellyfish, pushes it forward in separate pulses and switches it off once it has
 * crossed the sea. Spawna sets the heading that later pulses follow, because MuoviAvanti moves
 * along the up axis. Between pulses Update only checks the leaving point and redraws the
 * tentacles.
 */
#include "Games/Fishing/Medusa.h"

#include <cmath>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::Fishing {

void Medusa::Spawna(engine::Vector3 posizione, engine::Vector3 d, engine::Vector3 morte) {
  direzione = d.x > 0 ? Direzione::Right : Direzione::Left;
  transform().SetPosition(posizione);
  // The up axis has to point along the heading: (1, 0) gives -90 degrees, which turns up to the
  // right.
  transform().SetEulerAngles({0, 0, std::atan2(-d.x, d.y) * 57.2957795f});
  coordinataDiMorte = morte;
  // A push left over from the last crossing would fight the new position. The flag is cleared by
  // hand below so that the first new pulse is accepted.
  if (const Tween::Ptr& t = tweenMovimento; t) PeltoTween::Cancella(t);
  static_cast<Tween::Ptr&>(tweenMovimento).reset();
  isAvanzando = false;
  potenzaSpinta = engine::Random::Range(potenzaSpintaMinima, potenzaSpintaMassima);
  DisegnaTentacoli();
  gameObject().SetActive(true);
}

float Medusa::Volume(float x) const {
  const float bordo = limiteDestro ? limiteDestro->position().x : 5;
  // With the edge at 5, x = 5 gives half volume and x = 10 gives silence.
  return PeltoFramework::Remap(std::fabs(x), 0, 2 * bordo, 1, 0);
}

void Medusa::MuoviAvanti() {
  // A pulse that arrives during a push is dropped, so two movement tweens never overlap.
  if (isAvanzando) return;
  if (engine::ParticleSystem* b = bolle.get()) b->Play();
  AudioManagerExtensionMethod::Play(suonoMedusa, 1, 0.14f, Volume(transform().position().x), 0, false, true);
  isAvanzando = true;
  const engine::Vector3 meta = transform().position() + transform().up() * potenzaSpinta;
  tweenMovimento = PeltoTween::Muovi(&gameObject(), meta, tempoSpinta)
                       ->SetCurvaAnimazione(curvaAnimazioneSpinta)
                       ->SetOnComplete([this] { isAvanzando = false; });
}

void Medusa::DisegnaTentacoli() {
  curvaTentacoloSinistra.Disegna(tentacoloSinistraOutline.get(), 10);
  curvaTentacoloSinistra.Disegna(tentacoloSinistraFill.get(), 10);
  curvaTentacoloDestra.Disegna(tentacoloDestraOutline.get(), 10);
  curvaTentacoloDestra.Disegna(tentacoloDestraFill.get(), 10);
}

void Medusa::Update() {
  const engine::Vector3 p = transform().position();
  const engine::Vector3 morte = coordinataDiMorte;
  // The test depends on the heading, since the entry side lies beyond the opposite limit.
  if ((direzione == Direzione::Left && p.x < morte.x) || (direzione == Direzione::Right && p.x > morte.x)) {
    gameObject().SetActive(false);
    return;
  }
  DisegnaTentacoli();
}

void Medusa::Reflect(engine::Reflector<Medusa>& r) {
  ENGINE_FIELDS(r, bolle, suonoMedusa, curvaAnimazioneSpinta, potenzaSpinta, potenzaSpintaMinima, potenzaSpintaMassima,
                tempoSpinta, limiteDestro, tentacoloSinistraOutline, tentacoloSinistraFill, tentacoloDestraOutline,
                tentacoloDestraFill, curvaTentacoloSinistra, curvaTentacoloDestra);
  r.Method("MuoviAvanti", &Medusa::MuoviAvanti);
}

}  // namespace Quorvane::Vessaros::Fishing

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fishing::Medusa, engine::Component)
