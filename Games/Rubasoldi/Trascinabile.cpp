/*
 * Moves one piece of money under the pulls of fingers and computer claws. OnPress and OnPressCPU
 * add a pull to the piece's own lists and report it to the controller; Update averages the pulls
 * into a target point, moves the claws along and eases the piece toward it. Releasing, tearing or
 * entering a trigger must undo a pull in both places, the lists here and the controller, which is
 * why PulisciTocchi handles them together. Once inCassaforte is set, the piece takes no new pulls
 * and stops updating.
 */
#include "Games/Rubasoldi/Trascinabile.h"

#include <algorithm>

#include "Games/Rubasoldi/Cassaforte.h"
#include "Games/Rubasoldi/ControllerRubasoldi.h"
#include "Games/Rubasoldi/RampinoRubasoldi.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Rubasoldi {

namespace {

constexpr float kStrappo = 1.7f;  // a banknote stretched beyond this tears

// Caps an interpolation step at the whole way, so a long frame can't overshoot: dt 0.2 at speed 10
// gives 2, used as 1.
float Frazione(float f) { return std::clamp(f, 0.0f, 1.0f); }

// Linear map without clamping: 5 from -10..10 to -0.5..0.5 gives 15 / 20 * 1 - 0.5 = 0.25. The
// source range must not be empty, as its width is the divisor.
float Remap(float v, float daMin, float daMax, float aMin, float aMax) {
  return (v - daMin) / (daMax - daMin) * (aMax - aMin) + aMin;
}

}  // namespace

bool Trascinabile::PuoGiocare() const {
  const ControllerRubasoldi* c = controllerLivello.get();
  return c && c->TemplateAccettato() && c->canTap;
}

engine::Vector3 Trascinabile::MondoDaViewport(engine::Vector3 viewport) const {
  const ControllerRubasoldi* c = controllerLivello.get();
  const engine::Camera* cam = c ? c->telecamera.get() : nullptr;
  if (!cam) return engine::Vector3::zero();
  // The depth is the camera's distance to the z = 0 plane, so a camera at z -10 projects at depth
  // 10 and the point lands on the table.
  viewport.z = -cam->transform().position().z;
  engine::Vector3 p = cam->ViewportToWorldPoint(viewport);
  p.z = 0;
  return p;
}

void Trascinabile::OnEnable() {
  ControllerRubasoldi* c = controllerLivello.get();
  if (!c || !c->TemplateAccettato()) return;
  // direzione is a point in the world, not a unit vector. Until something pulls the piece, it
  // glides to a spot one unit above or below its start.
  direzione = transform().position() + engine::Vector3{0, engine::Random::Range(0.0f, 1.0f) < 0.5f ? 1.0f : -1.0f, 0};
  // Update derives velocita from this copy, so the 1.5 boost doesn't compound from frame to frame.
  velocitaIniziale = velocita;
  // The claw limit is compared when the call is scheduled, not when it fires. The controller is
  // looked up again inside the callback because it may be gone after the delay.
  if (c->CPU && static_cast<int>(c->listaTocchiCPUPresenti.size()) < c->PrendiRampiniMassimiCPU()) {
    const engine::Vector2 r = c->PrendiIntervalloTempoReazioneCPU();
    PeltoTween::DelayedCall(
        &gameObject(),
        [this] {
          if (ControllerRubasoldi* k = controllerLivello.get()) k->PrendiCPU(this);
        },
        engine::Random::Range(r.x, r.y));
  }
}

void Trascinabile::OnPress(Tocco* tocco) {
  if (!PuoGiocare() || !tocco || inCassaforte) return;
  listaTocchiSuOggetto.emplace_back(tocco);
  controllerLivello->AggiungiTocco(tocco);
}

void Trascinabile::OnRelease(Tocco* tocco) {
  if (!PuoGiocare() || !tocco) return;
  auto& l = static_cast<std::vector<ToccoTenuto>&>(listaTocchiSuOggetto);
  auto it = std::find_if(l.begin(), l.end(), [tocco](const ToccoTenuto& t) { return t == tocco; });
  // A touch that OnPress didn't accept isn't in the list, so the controller isn't told of its
  // release.
  if (it == l.end()) return;
  l.erase(it);
  controllerLivello->RimuoviTocco(tocco);
}

void Trascinabile::OnPressCPU() {
  if (!PuoGiocare() || inCassaforte) return;
  auto t = std::make_shared<ToccoCPU>();
  // The claw hooks 1.5 above the piece and pulls toward (0, 10, 0). Update repeats the 1.5 offset
  // to keep the paw attached as the piece moves.
  t->posizioneIniziale = transform().position() + engine::Vector3{0, 1.5f, 0};
  t->posizione = {0, 10, 0};
  listaTocchiCPU.push_back(t);
  controllerLivello->AggiungiTocco(t);
}

Tocco* Trascinabile::TrovaToccoPiuANord() const {
  Tocco* migliore = nullptr;
  for (const ToccoTenuto& t : listaTocchiSuOggetto)
    if (Tocco* p = t.get(); p && (!migliore || p->posizioneScreen.y > migliore->posizioneScreen.y)) migliore = p;
  return migliore;
}

Tocco* Trascinabile::TrovaToccoPiuASud() const {
  Tocco* migliore = nullptr;
  for (const ToccoTenuto& t : listaTocchiSuOggetto)
    if (Tocco* p = t.get(); p && (!migliore || p->posizioneScreen.y < migliore->posizioneScreen.y)) migliore = p;
  return migliore;
}

void Trascinabile::Update() {
  ControllerRubasoldi* c = controllerLivello.get();
  if (!c || !c->TemplateAccettato() || inCassaforte) return;
  const float dt = engine::Time::deltaTime();
  const engine::Vector3 qui = transform().position();
  engine::Vector3 somma;
  int bersagli = 0;
  for (const ToccoTenuto& t : listaTocchiSuOggetto) {
    Tocco* tocco = t.get();
    if (!tocco) continue;
    // Adding the first-catch offset keeps the piece from jumping its centre onto the finger. The
    // paw gets the opposite: a piece at (3, 1) with a world offset of (0.2, 0) has its paw at
    // (2.8, 1).
    somma = somma + MondoDaViewport(tocco->posizioneScreen + tocco->offsetToccoInizialeScreen);
    ++bersagli;
    if (RampinoRubasoldi* r = c->TrovaRampinoConToccoAssociato(tocco))
      r->SetPosizioni(MondoDaViewport(tocco->posizioneScreen), qui - tocco->offsetToccoInizialeWorld);
  }
  for (const auto& t : listaTocchiCPU) {
    somma = somma + t->posizione;
    ++bersagli;
    if (RampinoRubasoldi* r = c->TrovaRampinoConToccoAssociato(t.get()))
      r->SetPosizioni(t->posizione, qui + engine::Vector3{0, 1.5f, 0});
  }
  engine::Vector3 su{0, 1, 0};
  if (bersagli > 0) {
    // Every pull weighs the same: targets (0, 10) and (4, 2) give (2, 6). With no pulls the old
    // point stays, which makes the piece glide on.
    direzione = somma / static_cast<float>(bersagli);
    velocita = velocitaIniziale * 1.5f;
    const engine::Vector3 d = direzione;
    // Lean grows with the target's x and flips when it lies at or below y 0: x 10 gives 0.5 for a
    // positive y and -0.5 otherwise.
    su = {Remap(d.x, -10, 10, -0.5f, 0.5f) * (d.y > 0 ? 1.0f : -1.0f), 1, 0};
  } else {
    velocita = velocitaIniziale;
  }
  transform().SetUp(engine::Vector3::Lerp(transform().up(), su, Frazione(dt)));
  engine::GameObject* corpo = mesh.get();
  if (isBanconota && corpo) {
    engine::Transform& m = corpo->transform();
    if (bersagli >= 2) {
      float obiettivo = 2.5f;
      if (listaTocchiCPU.empty()) {
        const Tocco* nord = TrovaToccoPiuANord();
        const Tocco* sud = TrovaToccoPiuASud();
        // Fingers 0.4 of the viewport apart vertically aim at 1 + 0.8 = 1.8, past the tearing
        // point; 0.3 apart aims at 1.6, which never reaches it.
        if (nord && sud) obiettivo = 1 + Remap(std::fabs(nord->posizioneScreen.y - sud->posizioneScreen.y), 0, 0.5f, 0, 1);
        else obiettivo = 1;
      }
      engine::Vector3 s = m.localScale();
      s.y += (obiettivo - s.y) * Frazione(2 * dt * velocita);
      m.SetLocalScale(s);
      if (s.y > kStrappo) {
        StrappaBanconota();
        // The piece is now inactive and its pulls are gone, so the rest of the frame must not move
        // it.
        return;
      }
    }
    m.SetLocalScale(engine::Vector3::Lerp(m.localScale(), engine::Vector3::one(), Frazione(2 * dt * velocita)));
  }
  // Covers a share of the remaining distance, so the piece slows as it arrives: at dt 0.02, speed
  // 10 closes 20% of the gap and the pulled speed 15 closes 30%.
  transform().SetPosition(engine::Vector3::Lerp(qui, direzione, Frazione(dt * velocita)));
}

void Trascinabile::StrappaBanconota() {
  ControllerRubasoldi* c = controllerLivello.get();
  PeltoTween::Cancella(&gameObject());
  AudioManagerExtensionMethod::Play(suonoStrappo, 1, 0, 0.5f, 0, false, true);
  if (engine::GameObject* modello = prefabBanconotaStrappata.get()) {
    engine::Transform* contenitore = c && c->containerSoldi ? &c->containerSoldi->transform() : nullptr;
    if (engine::GameObject* g = engine::Instantiate(*modello, transform().position(), transform().rotation(), contenitore)) {
      g->transform().SetLocalScale(transform().localScale());
      g->SetActive(true);
    }
  }
  // The claws are found through the pull lists, so they must be put away before PulisciTocchi
  // empties those lists.
  TogliRampiniSuDiMe();
  PulisciTocchi();
  if (c) --c->moneteInGioco;
  gameObject().SetActive(false);
}

void Trascinabile::TogliRampiniSuDiMe() {
  const ControllerRubasoldi* c = controllerLivello.get();
  if (!c) return;
  for (const auto& t : listaTocchiCPU)
    if (RampinoRubasoldi* r = c->TrovaRampinoConToccoAssociato(t.get())) r->gameObject().SetActive(false);
  for (const ToccoTenuto& t : listaTocchiSuOggetto)
    if (RampinoRubasoldi* r = c->TrovaRampinoConToccoAssociato(t.get())) r->gameObject().SetActive(false);
}

void Trascinabile::PulisciTocchi() {
  ControllerRubasoldi* c = controllerLivello.get();
  if (c) {
    // The controller is told about each pull while the lists still hold it; clearing first would
    // leave its own records behind.
    for (const ToccoTenuto& t : listaTocchiSuOggetto) c->RimuoviTocco(t.get());
    for (const auto& t : listaTocchiCPU) c->RimuoviTocco(t);
  }
  listaTocchiSuOggetto.clear();
  listaTocchiCPU.clear();
}

void Trascinabile::OnTriggerEnter2D(engine::Collider2D& other) {
  const ControllerRubasoldi* c = controllerLivello.get();
  if (!c || !c->TemplateAccettato() || inCassaforte) return;
  PulisciTocchi();
  if (Cassaforte* s = other.gameObject().GetComponent<Cassaforte>()) s->PrendiSoldo(this);
}

void Trascinabile::Reflect(engine::Reflector<Trascinabile>& r) {
  ENGINE_FIELDS(r, velocita, isBanconota, prefabBanconotaStrappata, controllerLivello, spriteRenderer, mesh,
                colliderOggetto, suonoStrappo);
  r.Limit(&Trascinabile::velocita, 0, 1000);
  // These two are bound by name for touch events; OnPressCPU isn't bound here.
  r.Method("OnPress", &Trascinabile::OnPress).Method("OnRelease", &Trascinabile::OnRelease);
}

}  // namespace Quorvane::Vessaros::Rubasoldi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Rubasoldi::Trascinabile, engine::Component)
