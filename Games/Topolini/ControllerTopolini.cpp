/*
 * Runs the timing of the mice's match: when a cheese appears, when a paw enters and how quickly
 * the paws follow each other. Update turns the time played into progressoMatch, and each new paw
 * wait is drawn from that value, so the pace rises as the match goes on. The template check at
 * Awake is what lets the later methods use the mice, cheese and paws without testing them.
 */
#include "Games/Topolini/ControllerTopolini.h"

#include <utility>

#include "Games/Topolini/ZampaDanno.h"
#include "PeltoFramework/Libreria/PeltoFrameworkRandom.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Topolini {

namespace {

// Besides the missing parts, it refuses a mouse whose colour does not fit its slot, so topoRosso
// and topoBlu can be relied on to be what they are called.
std::string ErroreTopo(const char* nome, const engine::Ref<Topolino>& ref, Giocatore colore) {
  const Topolino* t = ref.get();
  const std::string n = nome;
  if (!t) return n + " is missing";
  if (t->giocatore != colore) return n + ".giocatore must be " + (colore == Giocatore::ROSSO ? "ROSSO" : "BLU");
  if (!t->myRigid) return n + ".myRigid is missing";
  if (!t->myTrans) return n + ".myTrans is missing";
  return {};
}

std::string ErroreZampa(size_t i, const ZampaGatto* z) {
  const std::string n = "zampe[" + std::to_string(i) + "]";
  if (!z) return n + " is missing";
  // The table reads through z, so it must come after the null test. Its order decides which
  // missing piece is named first.
  const std::pair<const char*, bool> pezzi[] = {{"zampa", static_cast<bool>(z->zampa)},
                                                {"bloccoX", static_cast<bool>(z->bloccoX)},
                                                {"posizioneZampaGiu", static_cast<bool>(z->posizioneZampaGiu)},
                                                {"posizioneZampaSu", static_cast<bool>(z->posizioneZampaSu)},
                                                {"posizioneFuori", static_cast<bool>(z->posizioneFuori)},
                                                {"posizioneLato", static_cast<bool>(z->posizioneLato)},
                                                {"posizioneCentrale", static_cast<bool>(z->posizioneCentrale)},
                                                {"colliderZampaFisico", static_cast<bool>(z->colliderZampaFisico)}};
  for (const auto& [pezzo, c] : pezzi)
    if (!c) return n + "." + pezzo + " is missing";
  const engine::Collider2D* danno = z->colliderDanno.get();
  // The marker must sit on the same object as the collider; one on a parent or child does not
  // count.
  if (!danno || !danno->gameObject().GetComponent<ZampaDanno>()) return n + ".colliderDanno must be a collider marked by ZampaDanno";
  if (!(z->velocitaZampaGiu > 0 && z->velocitaZampaGiu <= 0.9f)) return n + ".velocitaZampaGiu must lie in (0, 0.9]";
  return {};
}

}  // namespace

// Reports only the first problem, and an empty string means the template is good. The mice are
// checked first, then the cheese, the paws and the numbers.
std::string ControllerTopolini::ErroreTemplate() const {
  if (std::string e = ErroreTopo("topoRosso", topoRosso, Giocatore::ROSSO); !e.empty()) return e;
  if (std::string e = ErroreTopo("topoBlu", topoBlu, Giocatore::BLU); !e.empty()) return e;
  const FormaggioTopolini* f = formaggio.get();
  if (!f) return "formaggio is missing";
  if (!f->myCollider) return "formaggio.myCollider is missing";
  if (zampe.empty()) return "zampe is empty: the game needs a paw";
  for (size_t i = 0; i < zampe.size(); ++i)
    if (std::string e = ErroreZampa(i, zampe[i].get()); !e.empty()) return e;
  if (!containerZampe) return "containerZampe is missing";
  // Update divides the time played by this value, so 0 must not get through.
  if (!(tempoMatchPerDifficoltaMassima > 0)) return "tempoMatchPerDifficoltaMassima must be above 0";
  // Equal ends are allowed and give a fixed wait before scaling. A minimum above 0 keeps each wait
  // positive.
  if (!(intervalloTimerZampe.x > 0 && intervalloTimerZampe.x <= intervalloTimerZampe.y))
    return "intervalloTimerZampe needs 0 < min <= max";
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0";
  return {};
}

void ControllerTopolini::Awake() {
  // A refused template must leave here, since containerZampe is used below without a test.
  if (RifiutaTemplate("ControllerTopolini", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  containerZampe->SetActive(true);
}

void ControllerTopolini::Inizializza() {
  ControllerLivello::Inizializza();
  // The first wait is drawn here, and later ones are drawn after each paw enters.
  PrendiSogliaZampa();
  areaFormaggio.Aggiorna();
}

void ControllerTopolini::PrendiSogliaZampa() {
  // The factor falls from 1.5 at the start to 0.2 at full progress, so the same draw of 2 s means
  // a wait of 3 s at first and 0.4 s at the end.
  sogliaTimerZampa = engine::Random::Range(intervalloTimerZampe.x, intervalloTimerZampe.y) *
                     PeltoFramework::Remappa(progressoMatch, 0, 1, 1.5f, 0.2f);
}

bool ControllerTopolini::IsFormaggioAttivo() const {
  const FormaggioTopolini* f = formaggio.get();
  return f && f->gameObject().activeSelf();
}

void ControllerTopolini::CompariFormaggio() {
  AudioManagerExtensionMethod::Play(suonoFormaggioSpawnato, 1, 0, 0.5f, 0, false, true);
  const std::vector<engine::Vector3> topi = {topoRosso->transform().position(), topoBlu->transform().position()};
  const engine::Vector3 p = PeltoFramework::RandomInsideBox(topi, 4.5f, areaFormaggio, 100);
  FormaggioTopolini& f = *formaggio;
  // Only x and y come from the random point. The cheese keeps its own z, and with it its depth in
  // the scene.
  f.transform().SetPosition({p.x, p.y, f.transform().position().z});
  if (Transizione* t = f.transizione.get()) t->Appari();
  else f.gameObject().SetActive(true);
}

void ControllerTopolini::Update() {
  if (!TemplateAccettato()) return;
  const float dt = engine::Time::deltaTime();
  const bool inGioco = inizializzato && canTap;
  if (inGioco) timerDifficoltaMassima += dt;
  // The cheese timer runs only while no cheese is active, and it does not depend on inGioco,
  // unlike the two match timers. The wait therefore starts when the last cheese goes away.
  if (!IsFormaggioAttivo()) {
    timerFormaggio += dt;
    if (timerFormaggio > sogliaFormaggio) {
      CompariFormaggio();
      timerFormaggio = 0;
    }
  }
  // Progress stops at 1: with a full time of 60 s, 30 s played give 0.5 and 90 s give 1. It is
  // computed before the paw's turn so that a new wait uses this frame's value.
  progressoMatch = timerDifficoltaMassima < tempoMatchPerDifficoltaMassima
                       ? timerDifficoltaMassima / tempoMatchPerDifficoltaMassima
                       : 1.0f;
  // The timer is compared before it grows, so a paw enters on the frame after the wait is
  // exceeded. The timer is cleared and a new wait drawn together, or the next paw would be timed
  // against the old wait.
  if (timerZampa > sogliaTimerZampa) {
    EntraZampa();
    timerZampa = 0;
    PrendiSogliaZampa();
  } else if (inGioco) {
    timerZampa += dt;
  }
}

void ControllerTopolini::EntraZampa() {
  const int n = static_cast<int>(zampe.size());
  ZampaGatto* z = zampe[static_cast<size_t>(engine::Random::Range(0, n))].get();
  // An occupied paw is drawn again at most twice, and the third draw stands whatever its state.
  // With one of two paws occupied, it is still picked with a chance of 1 in 8. The limit also ends
  // the loop when all the paws are occupied.
  for (int prova = 0; prova < 2 && z->isOccupata; ++prova) z = zampe[static_cast<size_t>(engine::Random::Range(0, n))].get();
  z->Entra(engine::Random::Range(0.3f, 1.0f));
}

void ControllerTopolini::Punto(Giocatore giocatore) {
  // Adds one point, and both mice are blocked only when the call returns true; otherwise they keep
  // moving.
  if (AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 1, TipoCalcoloDifficolta::Elastico)) {
    topoRosso->Blocca();
    topoBlu->Blocca();
  }
}

void ControllerTopolini::Reflect(engine::Reflector<ControllerTopolini>& r) {
  ENGINE_FIELDS(r, intervalloTimerZampe, tempoMatchPerDifficoltaMassima, sogliaFormaggio, suonoFormaggioSpawnato,
                containerZampe, areaFormaggio, topoRosso, topoBlu, zampe, formaggio);
}

}  // namespace Quorvane::Vessaros::Topolini

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Topolini::ControllerTopolini, Quorvane::Vessaros::ControllerLivello)
