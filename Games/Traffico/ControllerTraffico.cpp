/*
 * Checks the template, then scrolls the road and moves the traffic by hand on each Update. Awake
 * starts a Parti coroutine for each vehicle, which sets attivo after its delay; until then Update
 * leaves that vehicle where it is. Road and traffic share velocitaCorsa as a factor, so
 * BloccaTempo freezes both by setting it to zero. The cars are prepared in Awake, initialised in
 * Inizializza and stopped in BloccaTempo.
 */
#include "Games/Traffico/ControllerTraffico.h"

#include "engine/core/Time.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Traffico {

using engine::Vector3;

std::string ControllerTraffico::ErroreTemplate() const {
  // Awake uses index 1 for the blue car, so the size has to be settled here first.
  if (macchinine.size() != 2) return "macchinine must hold the red and the blue car, found " + std::to_string(macchinine.size());
  for (size_t i = 0; i < macchinine.size(); ++i) {
    const std::string nome = "macchinine[" + std::to_string(i) + "]";
    const MacchininaTraffico* m = macchinine[i].get();
    if (!m) return nome + " is missing";
    if (m->viteMassime < 0 || m->viteMassime > 2)
      return nome + ".viteMassime must be 0 to 2 (a body colour for each life left), found " + std::to_string(m->viteMassime);
    if (m->emissioneParticelleFumo.size() < 4)
      return nome + ".emissioneParticelleFumo needs at least 4 entries, found " + std::to_string(m->emissioneParticelleFumo.size());
    if (m->coloriParticelleFumo.size() < 4)
      return nome + ".coloriParticelleFumo needs at least 4 entries, found " + std::to_string(m->coloriParticelleFumo.size());
    // Written as a negated comparison so that NaN is refused too.
    if (!(m->velocitaCaduta > 0)) return nome + ".velocitaCaduta must be above 0, found " + std::to_string(m->velocitaCaduta);
  }
  if (!strada) return "strada is missing";
  if (!posizioneCorsiaSinistra) return "posizioneCorsiaSinistra is missing";
  if (!(sogliaResetStrada > 0)) return "sogliaResetStrada must be above 0, found " + std::to_string(sogliaResetStrada);
  // Relies on the marker check above. A limit at or before the entry point would send a vehicle
  // back again as soon as it moved on.
  if (!(sogliaResetOstacoli > posizioneCorsiaSinistra->position().x))
    return "sogliaResetOstacoli must lie beyond posizioneCorsiaSinistra, found " + std::to_string(sogliaResetOstacoli);
  if (ostacoli.empty()) return "ostacoli is empty";
  for (size_t i = 0; i < ostacoli.size(); ++i) {
    const OstacoloTraffico* o = ostacoli[i].get();
    const std::string nome = "ostacoli[" + std::to_string(i) + "]";
    if (!o) return nome + " is missing";
    if (!o->oggettoAutobus || !o->oggettoMacchina || !o->oggettoCamion) return nome + " needs its three models";
  }
  return {};
}

void ControllerTraffico::Awake() {
  // Returning here skips the base Awake and the coroutines, and Update makes its own check before
  // touching the references.
  if (RifiutaTemplate("ControllerTraffico", ErroreTemplate())) return;
  ControllerLivello::Awake();
  macchinine[1]->CPU = CPU;
  if (Controller* c = controller.get()) c->HideUIPunteggio();
  for (const auto& m : macchinine) m->Prepara();
  for (const auto& o : ostacoli) StartCoroutine(Parti(o));
}

engine::Routine ControllerTraffico::Parti(engine::Ref<OstacoloTraffico> ostacolo) {
  // A delay of zero or less starts the vehicle without waiting. The reference is resolved again
  // afterwards because the vehicle may have gone during the wait.
  if (OstacoloTraffico* o = ostacolo.get(); o && o->delay > 0) co_await engine::WaitForSeconds{o->delay};
  if (OstacoloTraffico* o = ostacolo.get()) {
    o->attivo = true;
    o->GeneraOstacolo();
  }
}

void ControllerTraffico::Inizializza() {
  ControllerLivello::Inizializza();
  for (const auto& m : macchinine) m->Inizializza();
}

void ControllerTraffico::Update() {
  if (!TemplateAccettato()) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform& s = *strada;
  Vector3 p = s.position();
  p.x += velocitaCorsa * dt;
  // The overshoot is dropped: with the default 4, an x of 4.05 becomes -4, not -3.95.
  if (p.x > sogliaResetStrada) p.x = -sogliaResetStrada;
  s.SetPosition(p);
  const Vector3 ingresso = posizioneCorsiaSinistra->position();
  for (const auto& ref : ostacoli) {
    OstacoloTraffico* o = ref.get();
    if (!o || !o->attivo) continue;
    Vector3 q = o->transform().position();
    // The vehicle's own speed multiplies the scroll speed: 4 times 1.5 over 0.02 s moves it 0.12
    // units.
    q.x += velocitaCorsa * o->velocita * dt;
    if (q.x > sogliaResetOstacoli) {
      // Back to the lane's start as a teleport: the vehicle does not sweep the lane on its way.
      q.x = ingresso.x;
      q.z = ingresso.z;
      if (engine::Rigidbody2D* rb = o->GetComponent<engine::Rigidbody2D>()) rb->SetPosition({q.x, q.y});
      o->transform().SetPosition(q);
      // Called on each return to the start, just as Parti does for the first run.
      o->GeneraOstacolo();
      continue;
    }
    o->transform().SetPosition(q);
  }
}

void ControllerTraffico::BloccaTempo() {
  // Update keeps running, but both movements are now multiplied by zero. The earlier speed is not
  // saved.
  velocitaCorsa = 0;
  for (const auto& m : macchinine)
    if (MacchininaTraffico* mt = m.get()) mt->Blocca();
}

void ControllerTraffico::MacchinaCaduta(Giocatore) {}

void ControllerTraffico::Reflect(engine::Reflector<ControllerTraffico>& r) {
  ENGINE_FIELDS(r, velocitaCorsa, sogliaResetStrada, sogliaResetOstacoli, macchinine, ostacoli, strada,
                posizioneCorsiaSinistra);
  // Registered by name, so it can also be reached through reflection.
  r.Method("BloccaTempo", &ControllerTraffico::BloccaTempo);
}

}  // namespace Quorvane::Vessaros::Traffico

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Traffico::ControllerTraffico, Quorvane::Vessaros::ControllerLivello)
