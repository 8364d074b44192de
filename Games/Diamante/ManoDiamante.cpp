/*
 * Moves one hand down to the diamond and decides on landing what the reach was worth. OnPress
 * filters the player's taps and hands over to Prendi, whose coroutine waits out the descent and
 * then reads the controller's isTecaAlzata and diamantePreso. A failed reach goes through
 * ImpattoERitorno and a successful one straight to Ritorna. isPrendendo and isRitornando cover the
 * two halves of the movement and keep reaches from overlapping.
 */
#include "Games/Diamante/ManoDiamante.h"

#include "Games/Diamante/ControllerDiamante.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Diamante {

void ManoDiamante::Awake() {
  if (engine::GameObject* m = mano.get()) posizioneManoIniziale = m->transform().position();
}

// The canTap check sits here and not in Prendi, so it binds the player's taps but not the
// computer's direct call.
void ManoDiamante::OnPress(Tocco*) {
  ControllerDiamante* c = controllerDiamante.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  Prendi();
}

void ManoDiamante::Prendi() {
  if (isPrendendo || isRitornando) return;
  if (coroutinePrendi) StopCoroutine(coroutinePrendi);
  coroutinePrendi = StartCoroutine(CoroutinePrendi());
}

engine::Routine ManoDiamante::CoroutinePrendi() {
  ControllerDiamante* c = controllerDiamante.get();
  if (!c || !mano || !posizioneDiamante) co_return;
  isPrendendo = true;
  PeltoTween::MuoviY(mano.get(), posizioneDiamante->position().y, velocitaPrendi)->SetCurvaAnimazione(curvaAnimazionePrendi);
  co_await engine::WaitForSecondsRealtime{velocitaPrendi};
  // Must be cleared before any of the branches below, because Ritorna does nothing while
  // isPrendendo is set and the hand would stay down.
  isPrendendo = false;
  if (!c->isTecaAlzata) {
    // The case is still on: the hand strikes the glass.
    AudioManagerExtensionMethod::Play(suonoTeca, 1, 0.02f, 1, 0, false, true);
    if (engine::Camera* cam = c->telecamera.get())
      PeltoTween::Shake(&cam->gameObject(), 0.2f, 0.2f, engine::Vector3{0, 0, -10});
    ImpattoERitorno();
    co_return;
  }
  if (c->diamantePreso) {
    // The other hand was quicker.
    ImpattoERitorno();
    co_return;
  }
  // Claimed before the lift is awaited, so the first hand to get here wins even if the other lands
  // a frame later.
  c->DiamantePreso(this);
  AudioManagerExtensionMethod::Play(suonoPreso, 1, 0, 1, 0, false, true);
  // The diamond rises with the same duration and curve as the hand, so they travel together. With
  // velocitaPrendi at 0.1 and velocitaRitorna at 1, the point comes about 1.1 seconds after the
  // reach began.
  if (engine::GameObject* d = c->diamante.get())
    PeltoTween::MuoviY(d, posizioneRiportoDiamante->position().y, velocitaRitorna)->SetCurvaAnimazione(curvaAnimazioneRitorna);
  Ritorna(false);
  co_await engine::WaitForSecondsRealtime{velocitaRitorna};
  c->DiamanteScompari(this);
}

void ManoDiamante::ImpattoERitorno() {
  if (VFXManager::IsCreato() && posizioneImpatto && posizioneDiamante) {
    // Keeps only the vertical direction from the diamond towards the hand's home. A home at y 4
    // with the diamond at 0 gives (0, 1, 0), and a home at -4 gives (0, -1, 0), so the burst goes
    // back towards the player.
    engine::Vector3 verso = static_cast<engine::Vector3>(posizioneManoIniziale) - posizioneDiamante->position();
    verso.x = 0;
    verso.z = 0;
    VFXManager::Instance()->Esplosione(TipoImpatto::Direzione, posizioneImpatto->position(), {0, 0, 1},
                                       verso.normalized(), {0, 0, 0, 1}, 1, 200);
  }
  // Outside the effect's condition, so the hand comes back even when no burst can be shown.
  Ritorna(true);
}

void ManoDiamante::Ritorna(bool piano) {
  if (isPrendendo || isRitornando) return;
  if (coroutineRitorno) StopCoroutine(coroutineRitorno);
  coroutineRitorno = StartCoroutine(CoroutineRitorno(piano));
}

engine::Routine ManoDiamante::CoroutineRitorno(bool piano) {
  if (!mano) co_return;
  isRitornando = true;
  const float tempo = piano ? velocitaRitornaPiano : velocitaRitorna;
  PeltoTween::MuoviY(mano.get(), static_cast<engine::Vector3>(posizioneManoIniziale).y, tempo)
      ->SetCurvaAnimazione(piano ? curvaAnimazioneRitornaPiano : curvaAnimazioneRitorna);
  co_await engine::WaitForSecondsRealtime{tempo};
  // Lowered only when the movement's time is up; until then Prendi refuses a new reach.
  isRitornando = false;
}

void ManoDiamante::Reflect(engine::Reflector<ManoDiamante>& r) {
  ENGINE_FIELDS(r, giocatore, velocitaPrendi, curvaAnimazionePrendi, velocitaRitorna, curvaAnimazioneRitorna,
                velocitaRitornaPiano, curvaAnimazioneRitornaPiano, controllerDiamante, mano, posizioneDiamante,
                posizioneImpatto, posizioneRiportoDiamante, suonoTeca, suonoPreso);
  // OnPress is the one method exposed by name, so a call bound that way passes the canTap check.
  r.Method("OnPress", &ManoDiamante::OnPress);
}

}  // namespace Quorvane::Vessaros::Diamante

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Diamante::ManoDiamante, engine::Component)
