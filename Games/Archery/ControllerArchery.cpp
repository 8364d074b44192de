/*
 * Runs the match as a loop of layouts. Awake links layouts, targets and bows to the controller and
 * checks the template, then Avvio starts the first IniziaSchema after a pause. Hits come back
 * through BersaglioDistrutto and finished flights through FrecciaLanciata; either can call
 * FineSchema, whose CambiaSchema clears the field and calls IniziaSchema again. run_.cambiando
 * keeps a second change from starting while one is under way.
 */
#include "Games/Archery/ControllerArchery.h"

#include "Games/Archery/ArcoArchery.h"
#include "Games/Archery/BersaglioArchery.h"
#include "Games/Archery/FrecciaArchery.h"
#include "Games/Archery/SchemaArchery.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::Archery {

// The null test on the bow has to come first because the later ones read through it. The first
// failure is returned, and an empty string means the bow passed.
std::string ControllerArchery::ErroreArco(const ArcoArchery* arco, const char* nome, Giocatore giocatore) const {
  const std::string n = nome;
  if (!arco) return n + " is missing";
  if (arco->giocatore != giocatore) return n + " belongs to the other player";
  if (!arco->arco) return n + ".arco is missing";
  if (!arco->centro) return n + ".centro is missing";
  if (!arco->posizioneToccoIniziale) return n + ".posizioneToccoIniziale is missing";
  if (!arco->corda) return n + ".corda is missing";
  if (!arco->ancoraCordaSinistra || !arco->ancoraCordaDestra || !arco->ancoraCordaCentrale)
    return n + " needs its three string anchors";
  if (!arco->triggerTouchable) return n + ".triggerTouchable is missing";
  if (!arco->containerFrecceFaretra) return n + ".containerFrecceFaretra is missing";
  if (!arco->posizionePrimaFreccia || !arco->posizioneUltimaFreccia)
    return n + " needs posizionePrimaFreccia and posizioneUltimaFreccia";
  if (!arco->poolFrecceFaretra || !arco->poolFrecceFaretra->prefab) return n + ".poolFrecceFaretra needs a template";
  if (!arco->poolFrecce || !arco->poolFrecce->prefab || !arco->poolFrecce->prefab->GetComponent<FrecciaArchery>())
    return n + ".poolFrecce needs an arrow template";
  // Negating the comparison refuses NaN as well, which a plain `<= 0` test would let through.
  if (!(arco->velocitaThrow > 0)) return n + ".velocitaThrow must be above 0, found " + std::to_string(arco->velocitaThrow);
  return {};
}

std::string ControllerArchery::ErroreTemplate() const {
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be at least 1, found " + std::to_string(punteggioPerVincere);
  if (!containerSchemi) return "containerSchemi is missing";
  if (schemi.empty()) return "containerSchemi holds no layout (SchemaArchery)";
  // The references are read without a null test because Awake has just filled schemi from the
  // components it found.
  for (const auto& ref : schemi) {
    const SchemaArchery& s = *ref;
    const std::string nome = "layout " + s.gameObject().name;
    if (s.munizioni < 1) return nome + ": munizioni must be at least 1, found " + std::to_string(s.munizioni);
    if (s.listaBersagli.empty()) return nome + " has no target";
    for (const auto& b : s.listaBersagli)
      if (!b || !b->myCollider) return nome + " has a target without its trigger area (myCollider)";
  }
  if (std::string e = ErroreArco(arcoRosso.get(), "arcoRosso", Giocatore::ROSSO); !e.empty()) return e;
  return ErroreArco(arcoBlu.get(), "arcoBlu", Giocatore::BLU);
}

void ControllerArchery::Awake() {
  schemi.clear();
  if (engine::GameObject* c = containerSchemi.get())
    for (SchemaArchery* s : c->GetComponentsInChildren<SchemaArchery>(true)) {
      // The layout's targets are its children; each target knows its layout.
      if (s->listaBersagli.empty()) s->PrendiBersagli();
      s->controllerLivello = engine::Ref<ControllerArchery>(this);
      for (const auto& b : s->listaBersagli)
        if (b) b->schema = engine::Ref<SchemaArchery>(s);
      schemi.emplace_back(s);
    }
  // Has to follow the loop, since the check reads the lists built there, and precede the lines
  // below, which use both bows without testing them. After a refusal no layout is started.
  if (RifiutaTemplate("ControllerArchery", ErroreTemplate())) return;
  ControllerLivello::Awake();
  arcoRosso->controller = engine::Ref<ControllerArchery>(this);
  arcoBlu->controller = engine::Ref<ControllerArchery>(this);
  if (CPU) arcoBlu->ImpostaCPU();
  StartCoroutine(Avvio());
}

engine::Routine ControllerArchery::Avvio() {
  co_await engine::WaitForSecondsRealtime{1};
  IniziaSchema();
}

void ControllerArchery::IniziaSchema() {
  if (!TemplateAccettato() || schemi.empty()) return;
  SchemaArchery* s = schemi[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(schemi.size())))].get();
  schemaAttivo = engine::Ref<SchemaArchery>(s);
  s->Imposta();
  // Both counts are overwritten, not added to, so arrows left from the last layout are not carried
  // over: 2 left and a layout of 3 gives 3.
  arcoRosso->munizioni = arcoBlu->munizioni = s->munizioni;
  bersagliInCampo = static_cast<int>(s->listaBersagli.size());
  ArcoArchery* rosso = arcoRosso.get();
  ArcoArchery* blu = arcoBlu.get();
  // The nocking is handed over as a callback, so each bow gets its first arrow by way of its own
  // fill and does not wait for the other's.
  rosso->RiempiFaretra([rosso] { rosso->SpawnaFreccia(); });
  blu->RiempiFaretra([blu] { blu->SpawnaFreccia(); });
}

// The point is added before vinto is tested, so a win it brings is seen in the same call. With
// three targets the count goes 2, 1, 0 and the third hit ends the layout.
void ControllerArchery::BersaglioDistrutto(Giocatore giocatore) {
  if (!TemplateAccettato()) return;
  AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico);
  AudioManagerExtensionMethod::Play(suonoBersaglio, 1, 0, 1, 0, false, true);
  bersagliInCampo = bersagliInCampo - 1;
  // A decided game draws no further layout.
  if (bersagliInCampo <= 0 && !vinto) FineSchema();
}

void ControllerArchery::FrecciaLanciata() {
  if (!TemplateAccettato() || vinto) return;
  // Both bows must have run out: red at 0 with blue at 1 keeps the layout going.
  if (arcoRosso->munizioni <= 0 && arcoBlu->munizioni <= 0) FineSchema();
}

void ControllerArchery::FineSchema() {
  // The last target and the last arrow can both ask for a change; the request that comes while one
  // is running is dropped here.
  if (!TemplateAccettato() || run_.cambiando) return;
  arcoRosso->LasciaTouchable();
  arcoBlu->LasciaTouchable();
  StartCoroutine(CambiaSchema());
}

// The flag stays up across both waits, 0.6 s of real time in all, and is lowered after the new
// layout is set up. Quivers are emptied before IniziaSchema refills them, and the second wait
// gives the disappear animations time before the same layout may be drawn again.
engine::Routine ControllerArchery::CambiaSchema() {
  run_.cambiando = true;
  co_await engine::WaitForSecondsRealtime{0.3f};
  arcoRosso->SvuotaFaretra();
  arcoBlu->SvuotaFaretra();
  DisattivaSchemi();
  co_await engine::WaitForSecondsRealtime{0.3f};
  IniziaSchema();
  run_.cambiando = false;
}

void ControllerArchery::DisattivaSchemi() {
  for (const auto& s : schemi)
    if (s) s->DisattivaBersagli(true);
}

void ControllerArchery::Reflect(engine::Reflector<ControllerArchery>& r) {
  ENGINE_FIELDS(r, containerSchemi, arcoRosso, arcoBlu, suonoBersaglio);
  r.Method("IniziaSchema", &ControllerArchery::IniziaSchema)
      .Method("FineSchema", &ControllerArchery::FineSchema)
      .Method("DisattivaSchemi", &ControllerArchery::DisattivaSchemi);
}

}  // namespace Quorvane::Vessaros::Archery

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Archery::ControllerArchery, Quorvane::Vessaros::ControllerLivello)
