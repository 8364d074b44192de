/*
 * Sets up a match and keeps its score. Awake checks the template, locks the puck and starts two
 * routines, one for the camera's opening zoom and one that builds the canes and sets both scores
 * from their number. Inizializza then unlocks the puck. During play OnDrag turns finger movement
 * into the puck's side push, and the blade reports cut canes to CannaTagliata, which takes lives
 * and declares the winner.
 */
#include "Games/Shuriken/ControllerShuriken.h"

#include <algorithm>

#include "Games/Shuriken/CannaBamboo.h"
#include "Games/Shuriken/Shuriken.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/Draggable.h"
#include "toolkit/Tocco/Tocco.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Shuriken {

// Checks run in order and the first failure is returned, so the puck's own fields are read only
// once the puck is known to exist. The form !(x > 0) also refuses NaN, which x <= 0 would let
// through.
std::string ControllerShuriken::ErroreTemplate() const {
  if (!telecamera) return "telecamera is missing";
  const Shuriken* s = shuriken.get();
  if (!s) return "shuriken is missing";
  if (!s->myRigid || !s->scriptDraggable || !s->scriptTouchable) return "shuriken needs myRigid, scriptDraggable and scriptTouchable";
  if (!(s->velocitaMassima > 0)) return "shuriken.velocitaMassima must be above 0";
  if (!(s->velocitaRotazioneMassima > 0)) return "shuriken.velocitaRotazioneMassima must be above 0";
  if (!(incrementoCanna > 0)) return "incrementoCanna must be above 0";
  if (!containerCanne) return "containerCanne is missing";
  if (!limiteDx) return "limiteDx is missing";
  if (!coordinataCanneBlu) return "coordinataCanneBlu is missing";
  if (!prefabCannaBlu || prefabCannaBlu->giocatore != Giocatore::BLU) return "prefabCannaBlu needs a blue cane";
  if (!prefabCannaRossa || prefabCannaRossa->giocatore != Giocatore::ROSSO) return "prefabCannaRossa needs a red cane";
  return {};
}

void ControllerShuriken::Awake() {
  // Must come first: the code below uses the puck and the camera without null checks. The later
  // entry points ask TemplateAccettato for the same reason.
  if (RifiutaTemplate("ControllerShuriken", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  SetControlliCPU(CPU);
  shuriken->controller = engine::Ref<ControllerShuriken>(this);
  // The puck stays out of reach until Inizializza enables it.
  shuriken->DisattivaInterazione();
  // The drag areas are for fingers only: the puck slides under them.
  for (Touchable* t : gameObject().GetComponentsInChildren<Touchable>(true)) {
    if (t == shuriken->scriptTouchable.get()) continue;
    for (engine::Collider2D* area : t->gameObject().GetComponents<engine::Collider2D>())
      for (engine::Collider2D* parte : shuriken->gameObject().GetComponentsInChildren<engine::Collider2D>(true))
        engine::Physics2D::IgnoreCollision(*area, *parte);
  }
  telecamera->orthographicSize = 10;
  StartCoroutine(CoroutineStart());
  StartCoroutine(CostruisciCanne());
}

// The view starts at 10, jumps to 13 after 0.1 s, stays there for 1 s and returns to 10 in another
// second, about 2.1 s after Awake.
engine::Routine ControllerShuriken::CoroutineStart() {
  co_await engine::WaitForSecondsRealtime{0.1f};
  if (engine::Camera* cam = telecamera.get()) cam->orthographicSize = 13;
  co_await engine::WaitForSecondsRealtime{1};
  PeltoTween::Valore(&gameObject(), 13.0f, 10.0f, 1)->SetOnUpdate([this](float v) {
    // Looked up again at each step, since the camera may be gone before the tween ends.
    if (engine::Camera* cam = telecamera.get()) cam->orthographicSize = v;
  });
}

engine::Routine ControllerShuriken::CostruisciCanne() {
  listaCanneBlu.clear();
  listaCanneRosse.clear();
  co_await engine::WaitForSecondsRealtime{0.1f};
  // ErroreTemplate has already checked both, but the wait above gives them time to be destroyed.
  CannaBamboo* blu = prefabCannaBlu.get();
  CannaBamboo* rossa = prefabCannaRossa.get();
  if (!blu || !rossa) co_return;
  blu->gameObject().SetActive(true);
  rossa->gameObject().SetActive(true);
  engine::Transform* contenitore = containerCanne ? &containerCanne->transform() : nullptr;
  // Red copies keep the rotation of their template, while blue ones are created unrotated.
  const engine::Quaternion rotazioneRossa = rossa->transform().rotation();
  engine::Vector3 p = coordinataCanneBlu->position();
  int passi = 0;
  for (;;) {
    // Each step adds a mirrored pair per side, around x = 0. With the middle cane at 0, a spacing
    // of 1 and a limit of 4.5, x takes the values 1, 2, 3 and 4, and 5 ends the loop: 4 steps, 8
    // new canes per side.
    p.x += incrementoCanna;
    if (p.x > limiteDx->position().x) break;
    ++passi;
    auto crea = [&](CannaBamboo& modello, engine::Vector3 dove, engine::Quaternion rotazione,
                    std::vector<engine::Ref<CannaBamboo>>& lista) {
      engine::GameObject* g = engine::Instantiate(modello.gameObject(), dove, rotazione, contenitore);
      if (!g) return;
      g->SetActive(true);
      if (CannaBamboo* cb = g->GetComponent<CannaBamboo>()) lista.emplace_back(cb);
    };
    crea(*blu, {p.x, p.y, 0}, engine::Quaternion::identity(), listaCanneBlu);
    crea(*blu, {-p.x, p.y, 0}, engine::Quaternion::identity(), listaCanneBlu);
    crea(*rossa, {p.x, -p.y, 0}, rotazioneRossa, listaCanneRosse);
    crea(*rossa, {-p.x, -p.y, 0}, rotazioneRossa, listaCanneRosse);
  }
  // The 1 is the middle cane, which is the template itself and is not in the lists. The 4 steps
  // above give 1 + 2 * 4 = 9 lives.
  punteggioRosso = punteggioBlu = 1 + 2 * passi;
  if (Controller* c = controller.get()) {
    c->Punto(Giocatore::ROSSO, punteggioRosso, true);
    c->Punto(Giocatore::BLU, punteggioBlu, true);
  }
}

void ControllerShuriken::Inizializza() {
  ControllerLivello::Inizializza();
  if (!TemplateAccettato()) return;
  CalcolaDifficolta(TipoCalcoloDifficolta::Elastico);
  // Enabling comes before the touch rule, which decides who may use the puck where it now lies.
  shuriken->AttivaInterazione();
  shuriken->AggiornaTocchiPermessi();
}

void ControllerShuriken::OnDrag(Tocco* tocco) {
  Shuriken* s = shuriken.get();
  if (!TemplateAccettato() || !tocco || !s || s->isRaccolto) return;
  // A smoothed movement of 0.5 to the right gives a push of 50, and one of 3 would give 300 and is
  // held at 200. The value stays in force until another drag replaces it or the puck's code clears
  // it.
  s->effetto = std::clamp(100 * tocco->deltaPosizioneWorldSmooth.x, -200.0f, 200.0f);
}

void ControllerShuriken::CannaTagliata(Giocatore giocatore) {
  // Canes can still be cut after the game is won; these no longer change the score or the result.
  if (!TemplateAccettato() || vinto) return;
  DiminuisciPunteggioGiocatore(giocatore, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico, false);
  if (GetPunteggioGiocatore(giocatore) <= 0) Vittoria(MetodiStaticiCorbettoGames::Inverso(giocatore), 0);
}

void ControllerShuriken::Reflect(engine::Reflector<ControllerShuriken>& r) {
  ENGINE_FIELDS(r, telecamera, shuriken, incrementoCanna, containerCanne, limiteDx, coordinataCanneBlu, prefabCannaBlu,
                prefabCannaRossa, scriptCPU, coordinataCanneRosse);
  r.Method("OnDrag", &ControllerShuriken::OnDrag);
}

}  // namespace Quorvane::Vessaros::Shuriken

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Shuriken::ControllerShuriken, Quorvane::Vessaros::ControllerLivello)
