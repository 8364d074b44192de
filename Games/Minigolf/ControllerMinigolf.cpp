#include "Games/Minigolf/ControllerMinigolf.h"

#include <cmath>

#include "Games/Minigolf/PistaMinigolf.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Minigolf {

namespace {
Giocatore Altro(Giocatore g) { return g == Giocatore::ROSSO ? Giocatore::BLU : Giocatore::ROSSO; }
}  // namespace

std::string ControllerMinigolf::ErroreTemplate() const {
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be at least 1, found " + std::to_string(punteggioPerVincere);
  if (listaPiste.empty()) return "listaPiste is empty";
  for (size_t i = 0; i < listaPiste.size(); ++i) {
    if (!listaPiste[i]) return "listaPiste[" + std::to_string(i) + "] is missing";
    if (!listaPiste[i]->posizioneLancioCpuPerfetto)
      return "listaPiste[" + std::to_string(i) + "].posizioneLancioCpuPerfetto is missing";
  }
  if (!touchablePallina || !touchableSfondo) return "touchablePallina and touchableSfondo are needed";
  if (!lineaTraiettoria) return "lineaTraiettoria is missing";
  if (!pallinaTrans || !pallinaRigid) return "pallinaTrans and pallinaRigid are needed";
  if (!buca) return "buca is missing";
  if (!posizioneGiocatoreBlu || !posizioneGiocatoreRosso) return "posizioneGiocatoreBlu and posizioneGiocatoreRosso are needed";
  if (!(potenzaMinima > 0)) return "potenzaMinima must be above 0, found " + std::to_string(potenzaMinima);
  for (const auto& [nome, v] : {std::pair<const char*, float>{"potenzaMassima", potenzaMassima},
                                {"potenzaMassimaCPUEasy", potenzaMassimaCPUEasy},
                                {"potenzaMassimaCPUMedium", potenzaMassimaCPUMedium},
                                {"potenzaMassimaCPUHard", potenzaMassimaCPUHard}})
    if (!(v >= potenzaMinima)) return std::string(nome) + " must be at least potenzaMinima";
  if (!(modificatorePotenza > 0)) return "modificatorePotenza must be above 0";
  return {};
}

void ControllerMinigolf::Awake() {
  if (RifiutaTemplate("ControllerMinigolf", ErroreTemplate())) return;
  ControllerLivello::Awake();
  turno = engine::Random::value() < 0.5f ? Giocatore::BLU : Giocatore::ROSSO;
  turnoIniziale = Altro(turno);
  RandomizerNonRipete r(0, static_cast<int>(listaPiste.size()));
  r.SetNumeroComeGiaEstratto(0);
  randomizzatorePiste = r;
  pistaCorrente = 0;
  for (size_t i = 0; i < listaPiste.size(); ++i)
    if (i != 0) listaPiste[i]->Esci();
  listaPiste[0]->Entra();
  if (engine::LineRenderer* l = lineaTraiettoria.get()) l->gameObject().SetActive(false);
  if (Transizione* b = bordoSelezionato.get()) b->gameObject().SetActive(false);
  BloccaPalla();
  CambiaTurno();
}

void ControllerMinigolf::Scala(float s, float tempo, bool backOut) {
  for (engine::GameObject* g : {pallinaTrans ? &pallinaTrans->gameObject() : nullptr, buca.get()})
    if (g) {
      Tween::Ptr t = PeltoTween::Scala(g, s, tempo);
      if (backOut) t->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
    }
}

void ControllerMinigolf::CambiaTurno() {
  if (!TemplateAccettato() || isCambiandoTurno || vinto) return;
  StartCoroutine(CambiaTurnoRoutine());
}

engine::Routine ControllerMinigolf::CambiaTurnoRoutine() {
  isCambiandoTurno = true;
  rimbalzi = 0;
  turno = Altro(turno);
  numeroTurno = numeroTurno + 1;
  if (numeroTurno >= 2 && numeroTurno % 2 == 0) CambiaPista();
  if (Controller::IsCreato()) {
    Controller::Instance()->Turno(turno);
    if (engine::SpriteRenderer* s = sfondoCampo.get())
      PeltoTween::Colore(s, Controller::Instance()->PrendiColoreGiocatore(turno), 0.35f);
  }
  Scala(0, 0.25f, false);
  BloccaPalla();
  co_await engine::WaitForSecondsRealtime{0.5f};
  PosizionaBucaPalla();
  Scala(1, 0.2f, true);
  co_await engine::WaitForSecondsRealtime{0.2f};
  SbloccaPalla();
  if (CPU && turno == Giocatore::BLU) {
    co_await engine::WaitForSecondsRealtime{numeroTurno == 0 ? 1.8f : 1.0f};
    if (pistaCorrente == 5) co_await engine::WaitForSecondsRealtime{0.2f};
    PistaMinigolf* p = listaPiste[static_cast<size_t>(pistaCorrente)].get();
    Lancia(p->posizioneLancioCpuPerfetto->position() + VettoreDifficolta());
  } else {
    touchablePallina->SetEnabled(true);
    touchableSfondo->SetEnabled(true);
    if (numeroTurno >= 1) canTap = true;
  }
  isCambiandoTurno = false;
}

void ControllerMinigolf::PosizionaBucaPalla() {
  BloccaPalla();
  engine::Transform* tira = turno == Giocatore::ROSSO ? posizioneGiocatoreRosso.get() : posizioneGiocatoreBlu.get();
  engine::Transform* altro = turno == Giocatore::ROSSO ? posizioneGiocatoreBlu.get() : posizioneGiocatoreRosso.get();
  const engine::Vector3 p = tira->position();
  pallinaRigid->SetPosition({p.x, p.y});
  pallinaTrans->SetPosition({p.x, p.y, pallinaTrans->position().z});
  const engine::Vector3 q = altro->position();
  buca->transform().SetPosition({q.x, q.y, buca->transform().position().z});
  touchableSfondo->transform().SetPosition({p.x, p.y, touchableSfondo->transform().position().z});
}

void ControllerMinigolf::BloccaPalla() {
  if (engine::Rigidbody2D* rb = pallinaRigid.get()) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    rb->bodyType = engine::RigidbodyType2D::Kinematic;
  }
}

void ControllerMinigolf::SbloccaPalla() {
  if (engine::Rigidbody2D* rb = pallinaRigid.get()) rb->bodyType = engine::RigidbodyType2D::Dynamic;
}

void ControllerMinigolf::PrendiPallina(Tocco*) {
  if (!TemplateAccettato() || !canTap || pallinaPresa || isCambiandoTurno || run_.inVolo) return;
  if (CPU && turno == Giocatore::BLU) return;
  pallinaPresa = true;
  run_.primoMovimento = true;
  // The ball's own touch area goes off with the shot (Lancia), not inside its own press: switched
  // off from its press call it keeps that press as a live touch and refuses the next one.
  lineaTraiettoria->startWidth = 0;
}

void ControllerMinigolf::MuoviDito(Tocco* t) {
  if (!TemplateAccettato() || !pallinaPresa || !t) return;
  engine::LineRenderer* l = lineaTraiettoria.get();
  if (run_.primoMovimento) {
    run_.primoMovimento = false;
    engine::Ref<engine::LineRenderer> ref(l);
    PeltoTween::Valore(&l->gameObject(), 0.0f, 2.0f, 0.1f)->SetOnUpdate([ref](float v) {
      if (engine::LineRenderer* x = ref.get()) x->startWidth = v;
    });
    l->gameObject().SetActive(true);
  }
  if (Transizione* b = bordoSelezionato.get(); b && !b->gameObject().activeSelf()) {
    b->gameObject().SetActive(true);
    b->Appari();
  }
  const engine::Vector3 palla = pallinaTrans->position();
  l->SetPositionCount(2);
  l->SetPosition(0, {palla.x, palla.y, -3});
  l->SetPosition(1, {t->posizioneWorld.x, t->posizioneWorld.y, -3});
}

void ControllerMinigolf::LasciaPallina(Tocco* t) {
  if (!TemplateAccettato() || !pallinaPresa || !t) return;
  lineaTraiettoria->gameObject().SetActive(false);
  if (Transizione* b = bordoSelezionato.get()) b->Scompari(true);
  pallinaPresa = false;
  Lancia(t->posizioneWorld);
}

float ControllerMinigolf::MassimaCPU() const {
  switch (impostazioneDifficolta) {
    case Difficolta::Easy: return potenzaMassimaCPUEasy;
    case Difficolta::Medium: return potenzaMassimaCPUMedium;
    default: return potenzaMassimaCPUHard;
  }
}

engine::Vector2 ControllerMinigolf::VelocitaLancio(engine::Vector3 p, float massima) const {
  const engine::Vector3 palla = pallinaTrans->position();
  engine::Vector2 tiro{palla.x - p.x, palla.y - p.y};
  const float l = tiro.magnitude();
  if (l < potenzaMinima) {
    // A release on the ball itself has no direction: it goes towards the hole.
    engine::Vector2 verso = tiro;
    if (l < 1e-4f) {
      const engine::Vector3 b = buca->transform().position();
      verso = {b.x - palla.x, b.y - palla.y};
    }
    tiro = verso.normalized() * potenzaMinima;
  } else if (l > massima) {
    tiro = tiro * (massima / l);
  }
  return tiro * modificatorePotenza;
}

void ControllerMinigolf::Lancia(engine::Vector3 p) {
  if (!TemplateAccettato() || run_.inVolo) return;
  const bool cpu = CPU && turno == Giocatore::BLU;
  SbloccaPalla();
  pallinaRigid->SetVelocity(VelocitaLancio(p, cpu ? MassimaCPU() : potenzaMassima));
  touchableSfondo->SetEnabled(false);
  touchablePallina->SetEnabled(false);
  run_.inVolo = true;
}

void ControllerMinigolf::Collisione() {
  if (!TemplateAccettato() || !run_.inVolo) return;
  rimbalzi = rimbalzi + 1;
  if (rimbalzi >= rimbalziPrimaDiFermarsi && !isFrenando) {
    isFrenando = true;
    engine::Ref<engine::Rigidbody2D> rb(pallinaRigid.get());
    tweenFrenata = PeltoTween::Valore(&gameObject(), pallinaRigid->drag, 10.0f, tempoFrenata)
                       ->SetOnUpdate([rb](float v) {
                         if (engine::Rigidbody2D* r = rb.get()) r->drag = v;
                       })
                       ->SetOnComplete([this] { PallaFerma(); });
  }
}

void ControllerMinigolf::PallaInBuca() {
  if (!TemplateAccettato() || !run_.inVolo || vinto) return;
  run_.inVolo = false;
  const engine::Vector3 b = buca->transform().position();
  if (VFXManager::IsCreato())
    VFXManager::Instance()->Esplosione(TipoImpatto::RadialePiccolo, {b.x, b.y, -5}, engine::Vector3::forward(),
                                       engine::Vector3::up(), engine::Color::black(), 0.5f, 100);
  if (const Tween::Ptr& t = tweenFrenata; t) PeltoTween::Cancella(t);
  isFrenando = false;
  AudioManagerExtensionMethod::Play(suonoPallaInBuca, 1, 0, 1, 0, false, true);
  BloccaPalla();
  PeltoTween::Muovi(&pallinaTrans->gameObject(), {b.x, b.y, pallinaTrans->position().z}, 0.2f);
  PeltoTween::Scala(&pallinaTrans->gameObject(), 0.0f, 0.2f)->SetOnComplete([this] { PallaFerma(); });
  AumentaPunteggioGiocatore(turno, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
}

void ControllerMinigolf::PallaFerma() {
  if (!TemplateAccettato()) return;
  run_.inVolo = false;
  isFrenando = false;
  BloccaPalla();
  pallinaRigid->drag = 0;
  if (numeroTurno >= 7 && numeroTurno % 2 == 1 && std::abs(punteggioBlu - punteggioRosso) >= punteggioPerVincere) {
    Vittoria();
    return;
  }
  CambiaTurno();
}

void ControllerMinigolf::Vittoria() {
  if (punteggioBlu > punteggioRosso) ControllerLivello::Vittoria(Giocatore::BLU, 0);
  else if (punteggioRosso > punteggioBlu) ControllerLivello::Vittoria(Giocatore::ROSSO, 0);
}

void ControllerMinigolf::CambiaPista() {
  if (PistaMinigolf* p = listaPiste[static_cast<size_t>(pistaCorrente)].get()) p->Esci();
  std::optional<RandomizerNonRipete>& r = randomizzatorePiste;
  if (r) pistaCorrente = r->Estrai();
  if (PistaMinigolf* p = listaPiste[static_cast<size_t>(pistaCorrente)].get()) p->Entra();
}

engine::Vector3 ControllerMinigolf::VettoreDifficolta() const {
  const engine::Vector2 c = engine::Random::insideUnitCircle() * (2 * difficoltaCalcolataInversa);
  return {c.x, c.y, 0};
}

void ControllerMinigolf::Reflect(engine::Reflector<ControllerMinigolf>& r) {
  ENGINE_FIELDS(r, pallinaPresa, turno, rimbalzi, pistaCorrente, turnoIniziale, numeroTurno, modificatorePotenza,
                potenzaMassima, potenzaMassimaCPUEasy, potenzaMassimaCPUMedium, potenzaMassimaCPUHard, potenzaMinima,
                rimbalziPrimaDiFermarsi, tempoFrenata, touchablePallina, touchableSfondo, lineaTraiettoria, pallinaTrans,
                pallinaRigid, sfondoCampo, buca, posizioneGiocatoreBlu, posizioneGiocatoreRosso, bordoSelezionato,
                suonoPallaInBuca, listaPiste);
  r.Method("PrendiPallina", &ControllerMinigolf::PrendiPallina)
      .Method("MuoviDito", &ControllerMinigolf::MuoviDito)
      .Method("LasciaPallina", &ControllerMinigolf::LasciaPallina)
      .Method("Collisione", &ControllerMinigolf::Collisione)
      .Method("PallaInBuca", &ControllerMinigolf::PallaInBuca)
      .Method("CambiaTurno", &ControllerMinigolf::CambiaTurno);
}

}  // namespace Quorvane::Vessaros::Minigolf

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Minigolf::ControllerMinigolf, Quorvane::Vessaros::ControllerLivello)
