#include "Games/Minigolf/VentoMinigolf.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::Minigolf {

void VentoMinigolf::MettiRotazioneCaso() {
  const int caso = engine::Random::Range(0, 3);
  transform().SetLocalEulerAngles({0, 0, caso == 0 ? 0.0f : caso == 1 ? 25.0f : -25.0f});
}

namespace {
void Volume(engine::AudioSource* s, float a) {
  if (!s) return;
  engine::Ref<engine::AudioSource> ref(s);
  PeltoTween::Valore(&s->gameObject(), s->volume(), a, 1)->SetOnUpdate([ref](float v) {
    if (engine::AudioSource* x = ref.get()) x->SetVolume(v);
  });
}
}  // namespace

void VentoMinigolf::AccendiVento() {
  Volume(suonoVento.get(), 1);
  if (engine::ParticleSystem* p = particellaVento.get()) p->emission.rateOverTime = 10.0f;
}

void VentoMinigolf::SpegniVento() {
  Volume(suonoVento.get(), 0);
  if (engine::ParticleSystem* p = particellaVento.get()) p->emission.rateOverTime = 0.0f;
}

void VentoMinigolf::Reflect(engine::Reflector<VentoMinigolf>& r) {
  ENGINE_FIELDS(r, particellaVento, suonoVento);
  r.Method("MettiRotazioneCaso", &VentoMinigolf::MettiRotazioneCaso)
      .Method("AccendiVento", &VentoMinigolf::AccendiVento)
      .Method("SpegniVento", &VentoMinigolf::SpegniVento);
}

}  // namespace Quorvane::Vessaros::Minigolf

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Minigolf::VentoMinigolf, engine::Component)
