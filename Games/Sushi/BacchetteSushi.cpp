/*
 * Runs a pinch as one coroutine: close the sticks, test a circle for a piece, settle the catch or
 * the miss, open again. Presses, PizzicoCPU and the controller's timed pinches all enter through
 * Pizzica, where isPizzicando keeps a second coroutine from starting. The outcome goes to the
 * controller, at once for a miss and on arrival at the mouth for a catch. Awake has to record the
 * open positions first, as each pinch returns to them.
 */
#include "Games/Sushi/BacchetteSushi.h"

#include "Games/Sushi/ControllerSushi.h"
#include "Games/Sushi/Sashimi.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include <cmath>
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Comportamenti/Rotazione.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Sushi {

// Only blue can become the computer's, and then its touch area is switched off so that a finger
// cannot pinch for it. Without a shell, CPU stays false and the labels keep their authored
// colours.
void BacchetteSushi::Awake() {
  Controller* shell = Controller::IsCreato() ? Controller::Instance() : nullptr;
  if (giocatore == Giocatore::BLU && shell) {
    CPU = shell->CPU;
    if (CPU)
      if (Touchable* t = triggerTouchable.get()) t->SetEnabled(false);
  }
  if (shell) {
    const engine::Color colore = shell->PrendiColoreGiocatore(giocatore);
    for (engine::SpriteRenderer* s : {etichettaColorataDX.get(), etichettaColorataSX.get()})
      if (s) s->color = colore;
  }
  if (engine::GameObject* d = bacchettaDestra.get()) posizioneInizialeBacchettaDestra = d->transform().position();
  if (engine::GameObject* s = bacchettaSinistra.get()) posizioneInizialeBacchettaSinistra = s->transform().position();
}

void BacchetteSushi::OnPress() { Pizzica(); }

void BacchetteSushi::Pizzica() {
  ControllerSushi* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap || isPizzicando) return;
  StartCoroutine(PizzicaCoroutine());
}

// Targets are world positions. Similar tweens are asked to cancel, so opening takes over from
// closing on the same sticks.
void BacchetteSushi::MuoviBacchette(engine::Vector3 destra, engine::Vector3 sinistra, float tempo) {
  PeltoTween::Muovi(bacchettaDestra.get(), destra, tempo)->SetCancellaTweenSimili(true);
  PeltoTween::Muovi(bacchettaSinistra.get(), sinistra, tempo)->SetCancellaTweenSimili(true);
}

void BacchetteSushi::EffettoPresa() {
  if (!VFXManager::IsCreato()) return;
  VFXManager::Instance()->Esplosione(TipoImpatto::RadialePiccolo, posizioneSushi->position(), engine::Vector3::forward(),
                                     engine::Vector3::up(), engine::Color{0, 0, 0, 1}, 0.5f, 200);
}

engine::Routine BacchetteSushi::PizzicaCoroutine() {
  isPizzicando = true;
  MuoviBacchette(posizioneDestraDaRaggiungere->position(), posizioneSinistraDaRaggiungere->position(), velocitaRaccolta);
  // The extra millisecond gives the closing tween time to finish before the catch is tested.
  co_await engine::WaitForSeconds{velocitaRaccolta + 0.001f};
  ControllerSushi* c = controller.get();
  const engine::Vector3 centro = posizioneSushi->position();
  // The query returns a single collider, so one pinch takes at most one piece even if two lie in
  // the circle.
  engine::Collider2D* preso = engine::Physics2D::OverlapCircle({centro.x, centro.y}, raggioCerchioSushi, layerMaskSushi);
  if (preso) {
    // A collider on the mask without a Sashimi counts as neither catch nor miss: the sticks simply
    // open again.
    if (Sashimi* pezzo = preso->gameObject().GetComponent<Sashimi>()) {
      // Off the plate's transform, the piece is no longer carried round by the spin during its
      // flight.
      pezzo->transform().SetParent(&c->transform(), true);
      const bool onigiri = pezzo->isOnigiri;
      // The callback runs after the flight, so it holds a checked reference to the chopsticks and
      // its own copy of the onigiri flag, and does not need the piece.
      engine::Ref<BacchetteSushi> io(this);
      PeltoTween::Muovi(&pezzo->gameObject(), bocca->position(), tempoPortareAllaBocca)->SetOnComplete([io, onigiri] {
        if (BacchetteSushi* b = io.get()) b->PezzoPreso(onigiri);
      });
      if (onigiri) {
        AudioManagerExtensionMethod::Play(c->suoniPresoOnigiri, 1.2f, 0, 0.4f, 4, false, true);
        // Two bursts mark an onigiri; a plain piece gets none.
        EffettoPresa();
        EffettoPresa();
      } else {
        AudioManagerExtensionMethod::Play(c->suoniPreso, 1, 0.02f, 0.4f, 4, false, true);
      }
    }
  } else {
    // An older flash still running would hide the sprite when it completes, cutting the new one
    // short. That can happen when closing and opening together take less than the flash's 0.3 s.
    PeltoTween::Cancella(static_cast<const Tween::Ptr&>(tweenDanno));
    if (engine::SpriteRenderer* flash = visualizzazioneDanno.get()) {
      flash->gameObject().SetActive(true);
      engine::Ref<engine::SpriteRenderer> f(flash);
      tweenDanno = PeltoTween::Colore(&flash->gameObject(), coloreSfondo, coloreVisualizzazioneDanno, 0.3f)
                       ->SetCurvaAnimazione(curvaAnimazioneDanno)
                       ->SetOnUpdate([f](engine::Color colore) {
                         if (engine::SpriteRenderer* s = f.get()) s->color = colore;
                       })
                       ->SetOnComplete([f] {
                         if (engine::SpriteRenderer* s = f.get()) s->gameObject().SetActive(false);
                       });
    }
    c->Mancato(giocatore);
    EffettoPresa();
  }
  MuoviBacchette(posizioneInizialeBacchettaDestra, posizioneInizialeBacchettaSinistra, velocitaRitorno);
  co_await engine::WaitForSeconds{velocitaRitorno};
  // Cleared only after the sticks have had their time to open; until then Pizzica turns away
  // presses and the computer alike.
  isPizzicando = false;
}

void BacchetteSushi::PezzoPreso(bool isOnigiri) {
  if (ControllerSushi* c = controller.get()) c->TogliPezzo(giocatore, isOnigiri);
}

void BacchetteSushi::PizzicoCPU() {
  ControllerSushi* c = controller.get();
  if (giocatore != Giocatore::BLU || !CPU || !c || !c->TemplateAccettato() || !c->canTap) return;
  // The plate must be near full speed, so the computer holds back while it stops for new pieces.
  // With velocitaRotazione 5 the limit is 3.9, which lets through the 4 to 6 that a refill may
  // set. After that difficoltaCPU is the chance: 0.3 pinches about three times in ten.
  if (std::fabs(c->VelocitaPiatto()) > std::fabs(c->velocitaRotazione) - 1.1f && engine::Random::value() < c->difficoltaCPU)
    Pizzica();
  c->CalcolaDifficolta(TipoCalcoloDifficolta::Elastico);
}

// CPU is left out because Awake takes it from the shell.
void BacchetteSushi::Reflect(engine::Reflector<BacchetteSushi>& r) {
  ENGINE_FIELDS(r, controller, giocatore, velocitaRaccolta, velocitaRitorno, tempoPortareAllaBocca, posizioneSushi,
                raggioCerchioSushi, layerMaskSushi, bacchettaDestra, bacchettaSinistra, posizioneDestraDaRaggiungere,
                posizioneSinistraDaRaggiungere, bocca, etichettaColorataDX, etichettaColorataSX, triggerTouchable,
                visualizzazioneDanno, coloreSfondo, coloreVisualizzazioneDanno, curvaAnimazioneDanno);
  r.Method("OnPress", &BacchetteSushi::OnPress).Method("PizzicoCPU", &BacchetteSushi::PizzicoCPU);
}

}  // namespace Quorvane::Vessaros::Sushi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Sushi::BacchetteSushi, engine::Component)
