/*
 * Takes one sword from grab to disappearance. Awake leaves it inert, Inizializza opens it to the
 * finger, and OnPress ties it to a finger id that OnKeep and OnRelease check through Mio. While it
 * is held, OnKeep moves the whole object and Update tilts the mesh; on release only the mesh flies
 * off or withdraws, and the controller is asked for a new sword straight away. Rompi can strike in
 * the hand or in flight, and a sword broken in the hand still ends through OnRelease.
 */
#include "Games/Spade/Spada.h"

#include <algorithm>
#include <cmath>

#include "Games/Spade/ControllerSpade.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Spade {

namespace {

engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

// The rotation about the screen normal whose up axis points along `d`.
engine::Quaternion SuVerso(engine::Vector2 d) {
  // atan2(-x, y) measures from the up axis: (0, 1) gives 0 and (1, 0) gives -90 degrees, a
  // clockwise turn. The factor turns radians into degrees.
  return engine::Quaternion::Euler(0, 0, std::atan2(-d.x, d.y) * 57.29577951f);
}

}  // namespace

void Spada::Awake() {
  // Equal positions make the first Update measure movement from here and not from the origin.
  posizione = oldPosizione = XY(transform().position());
  if (engine::GameObject* m = mesh.get()) rotazioneInizialeMesh = m->transform().rotation();
  // The blade stays off until OnPress, so a waiting sword neither breaks nor scores.
  Lama(false);
  if (engine::GameObject* t = triggerSpada.get()) t->SetActive(false);
}

void Spada::Lama(bool on) {
  if (engine::Collider2D* c = colliderLama.get()) c->SetEnabled(on);
}

void Spada::Inizializza() { SetInteractable(true); }

void Spada::SetInteractable(bool on) {
  interactable = on;
  if (engine::GameObject* t = triggerSpada.get()) t->SetActive(on);
}

bool Spada::Mio(const Tocco* tocco) const { return tocco && presa && tocco->fingerId == toccoCheHaPreso; }

void Spada::OnPress(Tocco* tocco) {
  ControllerSpade* c = controllerSpade.get();
  if (!tocco || !c || !c->canTap || presa) return;
  // A sword is taken only from its owner's half, whatever of it reaches across the line.
  const float y = tocco->posizioneWorld.y;
  if (giocatore == Giocatore::ROSSO ? y > 0 : y < 0) return;
  presa = true;
  toccoCheHaPreso = tocco->fingerId;
  (giocatore == Giocatore::ROSSO ? c->toccoRossoAttivo : c->toccoBluAttivo) = tocco->fingerId;
  Sfodera();
  Lama(true);
}

void Spada::Sfodera() {
  engine::GameObject* m = mesh.get();
  const engine::Transform* d = direzioneDritto.get();
  if (!m || !d) return;
  // canAnimate rises only once the turn is done; before that, Update would rotate the mesh against
  // the tween.
  PeltoTween::Ruota(m, d->rotation(), 0.15f)->SetOnComplete([this] { Sfoderato(); });
}

void Spada::Sfoderato() { canAnimate = true; }

void Spada::OnKeep(Tocco* tocco) {
  ControllerSpade* c = controllerSpade.get();
  if (!Mio(tocco) || !c || !c->canTap) return;
  engine::Vector3 obiettivo = tocco->posizioneWorld;
  // The finger may cross the line but the sword may not: red's finger at y = 3 gives a target of
  // 0.
  if (giocatore == Giocatore::ROSSO) obiettivo.y = std::min(obiettivo.y, 0.0f);
  else obiettivo.y = std::max(obiettivo.y, 0.0f);
  obiettivo.z = transform().position().z;
  const float t = engine::Math::Clamp01(engine::Time::deltaTime() * velocitaLerpMovimento);
  transform().SetPosition(transform().position() + (obiettivo - transform().position()) * t);
}

void Spada::Update() {
  posizione = XY(transform().position());
  // This is movement per frame, not per second; oldPosizione must be renewed only after it has
  // been read here.
  velocita = static_cast<const engine::Vector2&>(posizione) - static_cast<const engine::Vector2&>(oldPosizione);
  inclinazione = std::clamp(modificatoreInclinazione * velocita.x, -1.0f, 1.0f);
  engine::GameObject* m = mesh.get();
  const engine::Transform* sx = rotazioneMassimaSinistra.get();
  const engine::Transform* dx = rotazioneMassimaDestra.get();
  if (canAnimate && m && sx && dx) {
    // At rest the 0.5 gives the middle between the two limits; an inclinazione of 0.5 or more
    // reaches the right one, -0.5 or less the left.
    const engine::Quaternion obiettivo =
        engine::Quaternion::Slerp(sx->rotation(), dx->rotation(), engine::Math::Clamp01(inclinazione + 0.5f));
    m->transform().SetRotation(engine::Quaternion::Slerp(
        m->transform().rotation(), obiettivo, engine::Math::Clamp01(engine::Time::deltaTime() * velocitaLerp)));
  }
  oldPosizione = static_cast<const engine::Vector2&>(posizione);
}

void Spada::OnRelease(Tocco* tocco) {
  ControllerSpade* c = controllerSpade.get();
  if (!Mio(tocco) || !c || !c->canTap) return;
  presa = false;
  canAnimate = false;
  if (engine::GameObject* t = triggerSpada.get()) t->SetActive(false);
  engine::GameObject* m = mesh.get();
  // Ends Sfodera's turn if the sword is let go within its 0.15 s; it would otherwise work against
  // the rotation started below.
  if (m) PeltoTween::Cancella(m);
  const engine::Vector2 movimento = XY(tocco->deltaPosizioneWorldSmooth);
  // A smoothed movement of (0.03, 0.03) is about 0.042 long and withdraws the sword; (0.3, 0.4)
  // throws it along (0.6, 0.8), that is by (24, 32).
  if (movimento.magnitude() < 0.05f) {
    // Withdrawn: back towards the owner's edge, fading away.
    const engine::Vector2 verso{0, giocatore == Giocatore::ROSSO ? -1.0f : 1.0f};
    if (m) {
      PeltoTween::Muovi(m, m->transform().position() + engine::Vector3{verso.x, verso.y, 0} * 10, 1)
          ->SetCurvaAnimazione(TipoCurvaAnimazione::BackIn)
          ->SetOnComplete([this] { Disattiva(); });
      PeltoTween::Ruota(m, SuVerso(verso), 1);
    }
    if (engine::SpriteRenderer* s = spriteRendererLamaIntera.get()) PeltoTween::Alpha(s, 0, 1);
    if (engine::SpriteRenderer* s = spriteRendererElsa.get()) PeltoTween::Alpha(s, 0, 1);
    if (engine::SpriteRenderer* s = spriteMeshOmbra.get()) PeltoTween::Alpha(s, 0, 0.1f);
    Lama(false);
  } else {
    // Unlike the withdrawal, this branch leaves the blade collider as it is, so an unbroken sword
    // can still hit while it flies.
    const engine::Vector2 verso = movimento.normalized();
    if (m) {
      PeltoTween::Muovi(m, m->transform().position() + engine::Vector3{verso.x, verso.y, 0} * 40, 0.7f)
          ->SetOnComplete([this] { Disattiva(); });
      PeltoTween::Ruota(m, SuVerso(verso), 0.07f);
    }
    if (!isRotta) c->SpadaLanciata();
    (giocatore == Giocatore::ROSSO ? c->spadaLanciataRossa : c->spadaLanciataBlu) = engine::Ref<Spada>(this);
    if (giocatore == Giocatore::ROSSO) c->LanciaSpadaRossa();
  }
  // Both outcomes need a successor; this object stays active until Disattiva.
  c->CreaSpada(giocatore);
}

void Spada::OnCancel(Tocco*) { presa = false; }

void Spada::Disattiva() { gameObject().SetActive(false); }

void Spada::Rompi() {
  if (isBreaking) return;
  isBreaking = true;
  ControllerSpade* c = controllerSpade.get();
  if (c && !(AudioManager::IsCreato() && AudioManager::Instance()->IsChannelPlaying(5)))
    AudioManagerExtensionMethod::Play(c->suoniClang, 1, 0.1f, 1, 10, false, true);
  if (engine::SpriteRenderer* s = spriteRendererLamaIntera.get()) s->color.a = 0;
  if (engine::GameObject* pezzi = containerLamaSpezzata.get()) {
    pezzi->SetActive(true);
    if (engine::Animation* a = animazioneSpadaRotta.get()) a->Play();
    // The pieces move to containerSpade because Disattiva would hide them together with the sword,
    // were they still its children.
    if (c && c->containerSpade) pezzi->transform().SetParent(&c->containerSpade->transform(), true);
  }
  if (c) c->ScuotiCamera(0.1f);
  Lama(false);
  if (engine::SpriteRenderer* s = spriteMeshOmbra.get()) PeltoTween::Alpha(s, 0, 0.1f);
  // CPU_Spada::Update watches this flag to let go, and OnRelease skips the throw sound for it.
  isRotta = true;
}

void Spada::Colora() {
  const engine::Color colore = giocatore == Giocatore::ROSSO ? coloreRosso : coloreBlu;
  // Writes the whole colour, alpha included, so a call after Rompi would replace the alpha of 0 it
  // gave the blade.
  for (const auto* s : {&spriteRendererLamaIntera, &spriteRendererElsa})
    if (engine::SpriteRenderer* r = s->get()) r->color = colore;
  for (const auto& s : spriteRendererPezziRotti)
    if (engine::SpriteRenderer* r = s.get()) r->color = colore;
}

void Spada::Reflect(engine::Reflector<Spada>& r) {
  ENGINE_FIELDS(r, giocatore, controllerSpade, velocitaLerp, velocitaLerpMovimento, modificatoreInclinazione,
                coloreRosso, coloreBlu, mesh, rotazioneMassimaSinistra, rotazioneMassimaDestra, triggerSpada,
                spriteRendererLamaIntera, spriteRendererElsa, spriteRendererPezziRotti, containerLamaSpezzata,
                animazioneSpadaRotta, colliderLama, direzioneDritto, spriteMeshOmbra);
  r.Method("OnPress", &Spada::OnPress).Method("OnRelease", &Spada::OnRelease).Method("OnCancel", &Spada::OnCancel);
  r.Method("Colora", &Spada::Colora);
}

}  // namespace Quorvane::Vessaros::Spade

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Spade::Spada, engine::Component)
