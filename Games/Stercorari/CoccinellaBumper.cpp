/*
 * Kicks a ball that strikes the bumper and moves the two wings open and shut. A collision and
 * ApriAli both start the coroutine Ali, and both do nothing while isAnimando is set, so the wing
 * movement also spaces out the kicks. Awake must have stored the resting rotation before Ali runs,
 * since the closing half turns both wings back to it.
 */
#include "Games/Stercorari/CoccinellaBumper.h"

#include "Games/Stercorari/PallinaLetame.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::Stercorari {

using engine::Vector3;

void CoccinellaBumper::Awake() {
  if (engine::Transform* a = alaSinistra.get()) rotazioneAlaIniziale = a->rotation();
}

void CoccinellaBumper::ApriAli() {
  if (!isAnimando) StartCoroutine(Ali());
}

void CoccinellaBumper::OnCollisionEnter2D(engine::Collision2D& collision) {
  if (isAnimando || !collision.gameObject) return;
  PallinaLetame* palla = collision.gameObject->GetComponent<PallinaLetame>();
  if (!palla) return;
  // The kick grows with the distance between the centres and replaces the ball's velocity instead
  // of adding to it: a ball 0.5 to the right and 0.5 above, with potenza 4, leaves at (2, 2).
  const Vector3 via = palla->transform().position() - transform().position();
  if (engine::Rigidbody2D* rb = palla->myRigidbody.get()) rb->SetVelocity(engine::Vector2(via.x, via.y) * potenza);
  StartCoroutine(Ali());
}

engine::Routine CoccinellaBumper::Ali() {
  isAnimando = true;
  if (AudioManager* a = AudioManager::Instance()) a->Play(suonoCoccinella, 1, 0, 0.5f, 0, false, true);
  const std::pair<engine::Transform*, engine::Transform*> ali[] = {{alaDestra.get(), rotazioneAlaDestra.get()},
                                                                     {alaSinistra.get(), rotazioneAlaSinistra.get()}};
  for (const auto& [ala, aperta] : ali)
    if (ala && aperta)
      PeltoTween::Ruota(&ala->gameObject(), aperta->rotation(), velocitaAperturaAli)->SetCurvaAnimazione(curvaAperturaAli);
  // The extra 0.01 s lets the opening tween finish before the closing one takes over the same
  // wing. With the default times a cycle lasts 0.12 + 0.01 + 0.3 = 0.43 s.
  co_await engine::WaitForSeconds{velocitaAperturaAli + 0.01f};
  for (const auto& [ala, aperta] : ali)
    if (ala)
      PeltoTween::Ruota(&ala->gameObject(), static_cast<engine::Quaternion>(rotazioneAlaIniziale), velocitaChiusuraAli)
          ->SetCurvaAnimazione(curvaChiusuraAli);
  co_await engine::WaitForSeconds{velocitaChiusuraAli};
  isAnimando = false;
}

void CoccinellaBumper::Reflect(engine::Reflector<CoccinellaBumper>& r) {
  ENGINE_FIELDS(r, potenza, velocitaAperturaAli, velocitaChiusuraAli, curvaAperturaAli, curvaChiusuraAli, suonoCoccinella,
                alaSinistra, alaDestra, rotazioneAlaDestra, rotazioneAlaSinistra);
  r.Method("ApriAli", &CoccinellaBumper::ApriAli);
}

}  // namespace Quorvane::Vessaros::Stercorari

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Stercorari::CoccinellaBumper, engine::Component)
