/*
 * Sends notes in mirrored pairs and moves them until they are lost. Each pool, once filled,
 * reports through CallbackPoolInizializzato, which builds that colour's note array and tells the
 * controller. After all pools have reported, Update advances both arrays using the speed and frame
 * time stored in the controller, which also decides when CreaNota sends a pair.
 */
#include "Games/DiscoDance/Altoparlante.h"

#include "Games/DiscoDance/ControllerDiscoDance.h"
#include "Games/DiscoDance/GiocatoreDiscoDance.h"
#include "Games/DiscoDance/NotaDiscoDance.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Transform.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Comportamenti/Scala.h"

namespace Quorvane::Vessaros::DiscoDance {

void Altoparlante::CallbackPoolInizializzato(PoolSystem* pool) {
  ControllerDiscoDance* c = controller.get();
  if (!c || !pool) return;
  // Whatever is not poolRosso counts as blue. The fixed colours below serve only when the shell's
  // controller cannot be reached.
  const bool rosso = pool == poolRosso.get();
  const Giocatore g = rosso ? Giocatore::ROSSO : Giocatore::BLU;
  engine::Color colore = g == Giocatore::ROSSO ? engine::Color{0.898f, 0.2235f, 0.2078f, 1} : engine::Color{0.1176f, 0.5333f, 0.898f, 1};
  if (Controller* shell = c->controller.get()) colore = shell->PrendiColoreGiocatore(g);
  std::vector<engine::Ref<NotaDiscoDance>> note;
  for (const auto& o : pool->oggettiPool)
    if (o)
      if (NotaDiscoDance* n = o->GetComponent<NotaDiscoDance>()) {
        n->Inizializza(g, colore);
        note.emplace_back(n);
      }
  (rosso ? noteRosse : noteBlu) = std::move(note);
  // Reported once per pool, even if no usable note was found, because the controller waits for a
  // fixed number of reports.
  c->PoolInizializzato();
}

void Altoparlante::Update() {
  ControllerDiscoDance* c = controller.get();
  if (!c || !c->tuttiPoolInizializzati) return;
  UpdateNote(noteBlu, Giocatore::BLU);
  UpdateNote(noteRosse, Giocatore::ROSSO);
}

void Altoparlante::UpdateNote(std::vector<engine::Ref<NotaDiscoDance>>& note, Giocatore giocatore) {
  ControllerDiscoDance* c = controller.get();
  if (!c) return;
  const bool blu = giocatore == Giocatore::BLU;
  // Blue climbs and red descends: at speed 5 and a frame of 0.02 seconds, the step is +0.1 for
  // blue and -0.1 for red.
  const float passo = c->velocitaNote * c->deltaTime * (blu ? 1.0f : -1.0f);
  for (const auto& ref : note) {
    NotaDiscoDance* n = ref.get();
    if (!n || !n->attivo) continue;
    engine::Transform& t = n->transform();
    engine::Vector3 p = t.position();
    p.y += passo;
    t.SetPosition(p);
    // The lost line is mirrored around y 0. With coordinataNotaPersa at 4, blue is lost above 4
    // and red below -4. The position was copied into p beforehand, so its x can still choose the
    // side after Disattiva.
    if (blu ? p.y > c->coordinataNotaPersa : p.y < -c->coordinataNotaPersa) {
      n->Disattiva();
      // A lost note's tomato comes from the side of the speaker that sent it.
      GiocatoreDiscoDance* ballerino = (blu ? c->giocatoreBlu : c->giocatoreRosso).get();
      if (ballerino) ballerino->PrendiDanno(p.x < 0 ? Direzione::Left : Direzione::Right);
    }
  }
}

void Altoparlante::CreaNota() {
  if (engine::GameObject* w = centro.get()) PeltoTween::Punch(w, 1.2f, 1.0f, 0.2f);
  const engine::Vector3 qui = transform().position();
  // One call sends a note to each dancer, so both players face the same number of notes from the
  // same side.
  for (bool blu : {true, false}) {
    PoolSystem* pool = (blu ? poolBlu : poolRosso).get();
    engine::GameObject* o = pool ? pool->Istanzia(qui) : nullptr;
    if (NotaDiscoDance* n = PrendiNotaCreata(blu ? noteBlu : noteRosse, o)) n->Parti();
  }
}

// Compares addresses to find the note that owns the pooled object. An object outside the array
// gives null, and CreaNota then does not start it; UpdateNote could not move it anyway.
NotaDiscoDance* Altoparlante::PrendiNotaCreata(const std::vector<engine::Ref<NotaDiscoDance>>& note,
                                               const engine::GameObject* oggetto) {
  if (!oggetto) return nullptr;
  for (const auto& n : note)
    if (n && &n->gameObject() == oggetto) return n.get();
  return nullptr;
}

void Altoparlante::Reflect(engine::Reflector<Altoparlante>& r) {
  ENGINE_FIELDS(r, controller, centro, poolRosso, poolBlu, scriptPulsazione, direzione);
}

}  // namespace Quorvane::Vessaros::DiscoDance

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DiscoDance::Altoparlante, engine::Component)
