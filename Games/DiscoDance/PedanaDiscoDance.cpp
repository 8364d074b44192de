/*
 * Turns presses on one pad into points or misses. A finger comes in through OnPress and the
 * computer through Update; both end in Premi, which searches the linked speaker's notes and goes
 * on to Preso or Mancato. Inizializza has to run first because it links the speaker: until then
 * noteInCuiCercare returns null and a press has no effect.
 */
#include "Games/DiscoDance/PedanaDiscoDance.h"

#include <cmath>

#include "Games/DiscoDance/Altoparlante.h"
#include "Games/DiscoDance/ControllerDiscoDance.h"
#include "Games/DiscoDance/GiocatoreDiscoDance.h"
#include "Games/DiscoDance/NotaDiscoDance.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "toolkit/Comportamenti/Scala.h"
#include "toolkit/Comportamenti/Shaker.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::DiscoDance {

namespace {

// Null when either the owner or its controller is missing, so callers test a single pointer.
ControllerDiscoDance* Gioco(const engine::Ref<GiocatoreDiscoDance>& g) { return g ? g->controller.get() : nullptr; }

bool Blu(const engine::Ref<GiocatoreDiscoDance>& g) { return g && g->giocatore == Giocatore::BLU; }

}  // namespace

void PedanaDiscoDance::Inizializza() {
  ControllerDiscoDance* c = Gioco(giocatore);
  if (!c) return;
  CPU = c->CPU;
  // With the computer playing blue, fingers are shut out of blue's pads; Update calls Premi
  // directly and does not need the Touchable.
  if (CPU && Blu(giocatore))
    if (Touchable* t = touchable.get()) t->SetEnabled(false);
  altoparlanteCorrelato = direzione == Direzione::Left ? c->altoparlanteSinistra : c->altoparlanteDestra;
  inizializzato = true;
}

const std::vector<engine::Ref<NotaDiscoDance>>* PedanaDiscoDance::noteInCuiCercare() const {
  const Altoparlante* a = static_cast<const engine::Ref<Altoparlante>&>(altoparlanteCorrelato).get();
  if (!a) return nullptr;
  return Blu(giocatore) ? &a->noteBlu : &a->noteRosse;
}

bool PedanaDiscoDance::IsNotaInRange(const NotaDiscoDance& nota) const {
  // Only height counts, and both ends are included: with the pad at y 3 and a reach of 1, notes
  // from y 2 to y 4 qualify, whether still approaching or already past.
  return std::fabs(transform().position().y - nota.transform().position().y) <= raggioPedana;
}

void PedanaDiscoDance::OnPress(Tocco*) { Premi(); }

void PedanaDiscoDance::Premi() {
  ControllerDiscoDance* c = Gioco(giocatore);
  const auto* note = noteInCuiCercare();
  // A press while input is closed ends here without a penalty; it is not a miss.
  if (!c || !c->TemplateAccettato() || !c->canTap || !note) return;
  const bool blu = Blu(giocatore);
  NotaDiscoDance* scelta = nullptr;
  for (const auto& ref : *note) {
    NotaDiscoDance* n = ref.get();
    if (!n || !n->attivo || !IsNotaInRange(*n)) continue;
    // The furthest along its way: the highest for blue, the lowest for red; the first on a tie.
    const float y = n->transform().position().y, migliore = scelta ? scelta->transform().position().y : 0;
    // With notes in reach at y 2.5 and y 3.2, blue takes 3.2 and red takes 2.5.
    if (!scelta || (blu ? y > migliore : y < migliore)) scelta = n;
  }
  if (!scelta) {
    Mancato();
    return;
  }
  // The note leaves play before the point is counted.
  scelta->Presa();
  Preso();
}

void PedanaDiscoDance::Preso() {
  if (Scala* s = scala.get()) s->PlayOneShot();
  const bool blu = Blu(giocatore);
  AudioManagerExtensionMethod::Play(suonoPreso, 1, 0, 0.4f, blu ? 5 : 4, false, false);
  if (VFXManager::IsCreato())
    VFXManager::Instance()->EsplosioneFrontView(TipoImpatto::Radiale, transform().position(), 0.6f, 100);
  if (ControllerDiscoDance* c = Gioco(giocatore)) c->Punto(blu ? Giocatore::BLU : Giocatore::ROSSO);
}

void PedanaDiscoDance::Mancato() {
  GiocatoreDiscoDance* g = giocatore.get();
  if (!g) return;
  g->PrendiDanno(direzione);
  if (ControllerDiscoDance* c = g->controller.get()) c->Errore(g->giocatore);
}

void PedanaDiscoDance::Update() {
  if (!inizializzato || !CPU || !Blu(giocatore)) return;
  ControllerDiscoDance* c = Gioco(giocatore);
  const auto* note = noteInCuiCercare();
  if (!c || !note) return;
  for (const auto& ref : *note) {
    NotaDiscoDance* n = ref.get();
    if (!n || !n->attivo || n->identificata || !IsNotaInRange(*n)) continue;
    // Marked before the draw, so a note that is let go is not drawn again in the next frame;
    // otherwise its chance would grow with each frame in reach.
    n->identificata = true;
    // A strength of 0.7 presses on about 7 notes in 10. Premi makes its own choice, so it may take
    // a note further along than this one, even one let go earlier.
    if (engine::Random::Range(0.0f, 1.0f) < c->difficoltaCalcolata) Premi();
  }
}

void PedanaDiscoDance::Reflect(engine::Reflector<PedanaDiscoDance>& r) {
  ENGINE_FIELDS(r, raggioPedana, touchable, scala, shaker, giocatore, direzione, suonoPreso);
  r.Method("OnPress", &PedanaDiscoDance::OnPress);
}

}  // namespace Quorvane::Vessaros::DiscoDance

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DiscoDance::PedanaDiscoDance, engine::Component)
