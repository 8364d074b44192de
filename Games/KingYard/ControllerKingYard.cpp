/*
 * Runs the shared side of the match, while each GiocatoreKingYard looks after its own runner.
 * Awake refuses an unusable template before doing anything else, which is what lets the later
 * methods dereference the characters, boxes and drink spots without checks. Update advances the
 * drink and invincibility timers; FixedUpdate looks for a theft, which hands the crown over and
 * restarts the invincibility that blocks the next one. The mower runs apart from both, the end of
 * each leg starting another.
 */
#include "Games/KingYard/ControllerKingYard.h"

#include <algorithm>

#include "Games/KingYard/PersonaggioCPU.h"
#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::KingYard {

using engine::Vector2;
using engine::Vector3;

// Returns the first problem found, or an empty string when there is none. The characters must be
// checked first, because the computer check below dereferences giocatoreBlu.
std::string ControllerKingYard::ErroreTemplate() const {
  const std::pair<const char*, const engine::Ref<GiocatoreKingYard>*> giocatori[] = {
      {"giocatoreRosso", &giocatoreRosso}, {"giocatoreBlu", &giocatoreBlu}};
  for (const auto& [nome, ref] : giocatori) {
    const GiocatoreKingYard* g = ref->get();
    if (!g) return std::string(nome) + " is missing";
    const GuardieLadri::Personaggio* p = g->personaggio.get();
    if (!p) return std::string(nome) + ".personaggio is missing";
    // The negated comparison refuses NaN as well as zero and negative values.
    if (!(p->velocitaMassima > 0))
      return std::string(nome) + ".personaggio.velocitaMassima must be above 0, found " + std::to_string(p->velocitaMassima);
  }
  // The computer script is required in a game between two people too, since CPU is not consulted
  // here.
  const PersonaggioCPU* cpu = giocatoreBlu->scriptCPU.get();
  if (!cpu) return "giocatoreBlu.scriptCPU is missing";
  if (cpu->risoluzioneDirezioniRaycast < 1)
    return "giocatoreBlu.scriptCPU.risoluzioneDirezioniRaycast must be at least 1, found " +
           std::to_string(cpu->risoluzioneDirezioniRaycast);
  if (posizioniEnergyDrink.empty()) return "posizioniEnergyDrink is empty";
  for (size_t i = 0; i < posizioniEnergyDrink.size(); ++i)
    if (!posizioniEnergyDrink[i]) return "posizioniEnergyDrink[" + std::to_string(i) + "] is missing";
  if (!energyDrink) return "energyDrink is missing";
  if (!tagliaErba) return "tagliaErba is missing";
  if (!(velocitaMovimentoTagliaerba > 0))
    return "velocitaMovimentoTagliaerba must be above 0, found " + std::to_string(velocitaMovimentoTagliaerba);
  if (!areaClampGiardino.verticeTransformUno || !areaClampGiardino.verticeTransformDue)
    return "areaClampGiardino needs both corner objects";
  if (!areaTagliaerba.verticeTransformUno || !areaTagliaerba.verticeTransformDue)
    return "areaTagliaerba needs both corner objects";
  if (!telecamera) return "telecamera is missing";
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  return {};
}

void ControllerKingYard::Awake() {
  if (RifiutaTemplate("ControllerKingYard", ErroreTemplate())) return;
  ControllerLivello::Awake();
  // Both boxes are refreshed before Tagliaerba picks its first destination inside areaTagliaerba.
  // The mower is therefore already moving during the countdown.
  areaClampGiardino.Aggiorna();
  areaTagliaerba.Aggiorna();
  Tagliaerba();
  if (CPU)
    if (PersonaggioCPU* cpu = giocatoreBlu->scriptCPU.get()) cpu->CambiaStato(PersonaggioCPU::Stato::Chase);
  // Replaces the range the field was built with, now that the number of spots is known. Update
  // uses the drawn number directly as an index into posizioniEnergyDrink, so the range has to
  // follow that list's size.
  randomizerPosizioniEnergyDrink = RandomizerNonRipete(0, static_cast<int>(posizioniEnergyDrink.size()));
  // The runners wait for the end of the countdown, as the computer does.
  for (GiocatoreKingYard* g : {giocatoreRosso.get(), giocatoreBlu.get()}) g->personaggio->canTap = false;
}

void ControllerKingYard::Inizializza() {
  ControllerLivello::Inizializza();
  for (GiocatoreKingYard* g : {giocatoreRosso.get(), giocatoreBlu.get()}) g->personaggio->canTap = true;
  if (engine::Transform* d = divisore.get())
    PeltoTween::ScalaY(&d->gameObject(), 1, 0.5f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
}

void ControllerKingYard::Update() {
  if (!TemplateAccettato()) return;
  const float dt = engine::Time::deltaTime();
  // The timer runs only while no drink is out, so the wait counts from the moment the last one was
  // taken: with tempoEnergyDrink at 10, a drink taken at second 14 is followed by another at about
  // second 24.
  if (!isEnergyDrinkAttivo) {
    timerEnergyDrink += dt;
    if (timerEnergyDrink >= tempoEnergyDrink) {
      Transizione* drink = energyDrink.get();
      const int posto = randomizerPosizioniEnergyDrink.Estrai();
      // Moved before it appears, so that it does not show up at its previous spot first.
      drink->transform().SetPosition(posizioniEnergyDrink[static_cast<size_t>(posto)]->position());
      drink->Appari();
      isEnergyDrinkAttivo = true;
      timerEnergyDrink = 0;
    }
  }
  if (timerInvincibilita > 0) timerInvincibilita -= dt;
  if (engine::Transform* l = audioListener.get()) {
    const Vector3 m = (giocatoreRosso->transform().position() + giocatoreBlu->transform().position()) * 0.5f;
    l->SetPosition({m.x, m.y, 0});
  }
}

void ControllerKingYard::FixedUpdate() {
  if (TemplateAccettato()) Furto();
}

// Hands the crown from the wearer to the other character on contact. With blue's raggioGiocatore
// at 2, contact means a distance strictly below 4. Nothing happens while the invincibility timer
// is running or while nobody wears the crown.
void ControllerKingYard::Furto() {
  GiocatoreKingYard* rosso = giocatoreRosso.get();
  GiocatoreKingYard* blu = giocatoreBlu.get();
  if (timerInvincibilita > 0 || !(PrendiDistanzaGiocatori() < 2 * blu->raggioGiocatore)) return;
  GiocatoreKingYard* portatore = blu->hasCorona ? blu : rosso->hasCorona ? rosso : nullptr;
  if (!portatore) return;
  GiocatoreKingYard* ladro = portatore == blu ? rosso : blu;
  // Points from the thief to the wearer, so the wearer is pushed away. With the thief at (0, 0),
  // the wearer at (1.8, 2.4) and a power of 10, the direction is (0.6, 0.8) and the push (6, 8).
  const Vector2 verso = (portatore->Posizione2D() - ladro->Posizione2D()).normalized() * blu->potenzaDannoGiocatore;
  // The result is not looked at: the crown changes hands even when the wearer is already being
  // knocked back and gets no new push.
  portatore->PrendiDanno({verso.x, verso.y, 0});
  portatore->LasciaCorona();
  ladro->PrendiCorona();
  if (VFXManager* vfx = VFXManager::Instance())
    vfx->EsplosioneFrontView(TipoImpatto::Radiale, (rosso->transform().position() + blu->transform().position()) * 0.5f,
                             1, 100);
  timerInvincibilita = tempoInvincibilita;
}

void ControllerKingYard::Tagliaerba() {
  engine::Transform* t = tagliaErba.get();
  if (!t) return;
  const Vector3 qui = t->position();
  Vector3 meta = PeltoFramework::RandomInsideBox(qui, 4, areaTagliaerba, 100);
  // Keeps the mower at its own depth, whatever z the random point came with.
  meta.z = qui.z;
  // Runs from the destination back to the mower, so its local up axis ends up pointing backwards
  // along the leg.
  const Vector3 su = qui - meta;
  // A leg of almost no length gives no direction to turn to, so the mower keeps its heading.
  if (su.sqrMagnitude() > 1e-8f)
    PeltoTween::Ruota(&t->gameObject(), engine::Quaternion::LookRotation(Vector3::forward(), su), 0.25f)
        ->SetCancellaTweenSimili(true);
  // The field is seconds per unit, so the pace is the same on long and short legs: 5 units at 0.4
  // take 2 seconds. Raising the value slows the mower down.
  const float durata = Vector2::Distance({qui.x, qui.y}, {meta.x, meta.y}) * velocitaMovimentoTagliaerba;
  PeltoTween::Muovi(&t->gameObject(), meta, durata)->SetOnComplete([this] { Tagliaerba(); });
}

void ControllerKingYard::PrendiEnergyDrink() {
  isEnergyDrinkAttivo = false;
  if (Transizione* d = energyDrink.get()) d->Scompari(true);
}

// Called when a point ends the game. Clearing canTap alone would not stop a runner already moving,
// hence Fermati as well.
void ControllerKingYard::BloccaTutto() {
  for (GiocatoreKingYard* g : {giocatoreRosso.get(), giocatoreBlu.get()})
    if (GuardieLadri::Personaggio* p = g->personaggio.get()) {
      p->canTap = false;
      p->Fermati();
    }
}

float ControllerKingYard::PrendiDistanzaGiocatori() const {
  return Vector2::Distance(giocatoreRosso->Posizione2D(), giocatoreBlu->Posizione2D());
}

GiocatoreKingYard* ControllerKingYard::PrendiGiocatoreInverso(Giocatore giocatore) const {
  return giocatore == Giocatore::ROSSO ? giocatoreBlu.get() : giocatoreRosso.get();
}

// Moves the corner objects themselves, so a second call would shrink the box again. With a marker
// at local x 3 and an orthographicSize of 5, corners at (-10, 8) and (10, -8) become (-7, 3) and
// (7, -3). The signs make verticeTransformUno the top left corner and verticeTransformDue the
// bottom right one.
void ControllerKingYard::CalcolaAreaGiardinoClampata(engine::Ref<engine::Transform> raggioTransform) {
  const engine::Transform* raggio = raggioTransform.get();
  if (!TemplateAccettato() || !raggio) return;
  const float margine = raggio->localPosition().x;
  const float dimensione = telecamera->orthographicSize;
  engine::Transform* uno = areaClampGiardino.verticeTransformUno.get();
  engine::Transform* due = areaClampGiardino.verticeTransformDue.get();
  uno->SetPosition(uno->position() + Vector3(margine, -dimensione, 0));
  due->SetPosition(due->position() + Vector3(-margine, dimensione, 0));
  areaClampGiardino.Aggiorna();
  // Raised only after the box has been refreshed, so whoever waits for the flag finds the shrunken
  // area.
  areaRicalcolata = true;
}

void ControllerKingYard::Reflect(engine::Reflector<ControllerKingYard>& r) {
  ENGINE_FIELDS(r, velocitaMovimentoTagliaerba, tempoEnergyDrink, tempoInvincibilita, corona, audioListener,
                giocatoreRosso, giocatoreBlu, areaClampGiardino, areaTagliaerba, areaRicalcolata, telecamera, tagliaErba,
                energyDrink, divisore, posizioniEnergyDrink);
  r.Method("Tagliaerba", &ControllerKingYard::Tagliaerba)
      .Method("BloccaTutto", &ControllerKingYard::BloccaTutto)
      .Method("CalcolaAreaGiardinoClampata", &ControllerKingYard::CalcolaAreaGiardinoClampata);
}

}  // namespace Quorvane::Vessaros::KingYard

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::KingYard::ControllerKingYard, Quorvane::Vessaros::ControllerLivello)
