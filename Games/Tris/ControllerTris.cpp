/*
 * Plays the game as a chain of delayed steps on one board. Awake checks the template and builds
 * the cells and the lines that point into them, then Inizializza starts play through Inizia. A
 * mark placed by RiempiCella leads to a win, to Resetta or to CambiaTurno, and Resetta itself
 * leads back to CambiaTurno. The canTap flag is the lock these steps share: it closes with each
 * mark and opens when a human turn is ready. The computer's moves enter through TurnoCPU and use
 * the same RiempiCella.
 */
#include "Games/Tris/ControllerTris.h"

#include <algorithm>
#include <string>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Tris {

namespace {

// The eight lines, in line order: rows, columns, diagonals.
constexpr int kTabellaLinee[ControllerTris::kLinee][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                                          {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};

}  // namespace

// Both the list's size and its number of set references must match, since a list of the right
// length may still hold empty entries. The first problem found is returned, and an empty string
// means the template is usable.
std::string ControllerTris::ErroreTemplate() const {
  auto conta = [](const auto& lista) {
    return static_cast<int>(std::count_if(lista.begin(), lista.end(), [](const auto& r) { return static_cast<bool>(r); }));
  };
  if (posizioniGriglia.size() != kCelle || conta(posizioniGriglia) != kCelle)
    return "posizioniGriglia needs " + std::to_string(kCelle) + " positions, found " + std::to_string(conta(posizioniGriglia));
  if (righeBianche.size() != kLinee || conta(righeBianche) != kLinee)
    return "righeBianche needs " + std::to_string(kLinee) + " lines, found " + std::to_string(conta(righeBianche));
  if (!pool_X || !pool_X->prefab) return "pool_X needs a mark template";
  if (!pool_O || !pool_O->prefab) return "pool_O needs a mark template";
  if (!containerSegni) return "containerSegni is missing";
  if (!trisTransform) return "trisTransform is missing";
  return {};
}

void ControllerTris::Awake() {
  // Leaving here keeps the grid and lines unbuilt when the template is refused; the code below
  // relies on the counts checked above.
  if (RifiutaTemplate("ControllerTris", ErroreTemplate())) return;
  ControllerLivello::Awake();
  // The game keeps no score: only the exit button of the in-game UI shows.
  if (Controller* c = controller.get()) c->HideUIPunteggio();
  if (CPU)
    if (Controller* c = controller.get()) c->ShowBannerAd();
  if (!telecamera) telecamera = engine::Ref<engine::Camera>(engine::Camera::main());
  // The cells must have their final size before the lines are built, because each line stores raw
  // pointers into this vector. Resizing griglia later would leave them dangling, so Resetta clears
  // the contents in place.
  griglia.assign(kCelle, Cella{});
  for (int i = 0; i < kCelle; ++i) griglia[static_cast<size_t>(i)].indiceCella = i;
  tripletteDaControllare.assign(kLinee, Tripletta{});
  for (int l = 0; l < kLinee; ++l) {
    Tripletta& t = tripletteDaControllare[static_cast<size_t>(l)];
    t.controllerLivello = this;
    t.indice = l;
    for (int k = 0; k < 3; ++k) t.celle[static_cast<size_t>(k)] = &griglia[static_cast<size_t>(kTabellaLinee[l][k])];
  }
}

void ControllerTris::Inizializza() {
  ControllerLivello::Inizializza();
  Inizia();
}

// The callbacks passed here capture this, so the delayed call is given this controller as its
// owner.
void ControllerTris::Dopo(float secondi, std::function<void()> azione) {
  PeltoTween::DelayedCall(&gameObject(), std::move(azione), secondi)->SetOwner(this);
}

void ControllerTris::TingiSfondo(const engine::Color& da, const engine::Color& a, float tempo, float ritardo) {
  // The tween is kept so that CambiaTurno can cancel it before starting the next tint.
  tweenColore = TingiSfondoTelecamera(telecamera.get(), da, a, tempo, ritardo);
}

void ControllerTris::Inizia() {
  Controller* c = controller.get();
  const engine::Color attuale = telecamera ? telecamera->backgroundColor : engine::Color::white();
  if (engine::Random::value() < 0.5f) {
    turno = Giocatore::ROSSO;
    if (c) TingiSfondo(attuale, c->coloreRosso, 0.5f, 0);
    canTap = true;
  } else {
    turno = Giocatore::BLU;
    if (c) TingiSfondo(attuale, c->coloreBlu, 0.5f, 0);
    // Against the computer canTap is not opened here; blue's first move comes from the delayed
    // TurnoCPU.
    if (CPU) Dopo(tempoAttesa, [this] { TurnoCPU(); });
    else canTap = true;
  }
  if (c) c->Turno(turno);
}

// Expects the mark that belongs to turno, X for red and O for blue, because the win check below
// looks for turno's mark and not for tipoTris.
void ControllerTris::RiempiCella(int numeroCella, TipoTris tipoTris) {
  if (numeroCella < 0 || numeroCella >= static_cast<int>(griglia.size())) return;
  Cella& cella = griglia[static_cast<size_t>(numeroCella)];
  // An occupied cell is rejected before canTap is touched, so a tap on it does not cost the player
  // the turn.
  if (cella.contenuto != TipoTris::VUOTO) return;
  canTap = false;
  cella.contenuto = tipoTris;

  PoolSystem* pool = (tipoTris == TipoTris::X ? pool_X : pool_O).get();
  engine::Transform* posizione = posizioniGriglia[static_cast<size_t>(numeroCella)].get();
  if (pool && pool->prefab && posizione) {
    const engine::Quaternion rotazione =
        engine::Quaternion::Euler(0, 0, tipoTris == TipoTris::X ? 45.0f : 0.0f);
    engine::GameObject* segno = engine::Instantiate(*pool->prefab, posizione->position(), rotazione, containerSegni.get());
    if (segno) {
      segno->SetActive(true);
      // Marks pop in; the reset's shrink starts only after this has ended.
      PeltoTween::Scala(segno, 1.0f, 0.25f)->SetFrom(0.0f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
      listaSegni.push_back(engine::Ref<engine::GameObject>(segno));
    }
  }
  AudioManagerExtensionMethod::Play(suonoSegno, turno == Giocatore::BLU ? 1.2f : 1.0f, 0, 0.5f, 3, false, true);

  // The win check must precede the full-board check, because the ninth mark can also complete a
  // line and would otherwise trigger a reset.
  const int linea = ControllaSeVinto(turno);
  if (linea >= 0) VittoriaTris(turno, tripletteDaControllare[static_cast<size_t>(linea)]);
  else if (IsGrigliaPiena()) Resetta();
  else CambiaTurno();
}

int ControllerTris::ControllaSeVinto(Giocatore giocatore) const {
  for (const Tripletta& t : tripletteDaControllare)
    if (t.IsVinto(giocatore)) return t.indice;
  return -1;
}

// canTap stays closed after a win, since RiempiCella lowered it and nothing here raises it.
void ControllerTris::VittoriaTris(Giocatore giocatore, const Tripletta& triplettaVittoria) {
  AudioManagerExtensionMethod::Play(suonoRigaBianca);
  if (engine::GameObject* riga = righeBianche[static_cast<size_t>(triplettaVittoria.indice)].get())
    TransizioneExtensionMethod::Appari(riga);
  Vittoria(giocatore, 1);
}

// An empty griglia also counts as full, so before Awake has built the cells MettilaDoveVuoi
// returns -1 instead of looping.
bool ControllerTris::IsGrigliaPiena() const {
  return std::none_of(griglia.begin(), griglia.end(), [](const Cella& c) { return c.contenuto == TipoTris::VUOTO; });
}

void ControllerTris::Resetta() {
  canTap = false;
  // One whole turn about the depth axis: an angle tween, since a rotation tween to 360 degrees
  // would land where it starts without moving.
  if (engine::Transform* tavola = trisTransform.get()) {
    engine::Ref<engine::Transform> ref(tavola);
    PeltoTween::Valore(&tavola->gameObject(), 0.0f, 360.0f, 1)
        ->SetDelay(0.5f)
        ->SetOnUpdate([ref](float angolo) {
          if (engine::Transform* t = ref.get()) t->SetLocalEulerAngles({0, 0, angolo});
        })
        ->SetOnComplete([ref] {
          if (engine::Transform* t = ref.get()) t->SetLocalEulerAngles({0, 0, 0});
        })
        ->SetOwner(this);
  }
  for (const auto& ref : listaSegni) {
    engine::GameObject* segno = ref.get();
    if (!segno) continue;
    // The callback holds its own copy of ref, so erasing the entry from listaSegni does not
    // destroy the value being compared. It runs after this loop has finished, so the loop's
    // iterators are not disturbed.
    PeltoTween::Scala(segno, 0.0f, 1)->SetDelay(0.5f)->SetOnComplete([this, ref] {
      engine::GameObject* s = ref.get();
      if (!s) return;
      s->SetActive(false);
      s->transform().SetLocalScale({1, 1, 1});
      std::erase(listaSegni, ref);
      engine::Destroy(s);
    })->SetOwner(this);
  }
  Dopo(0.5f, [this] {
    for (Cella& c : griglia) c.contenuto = TipoTris::VUOTO;
  });
  for (const auto& riga : righeBianche)
    if (engine::GameObject* r = riga.get()) TransizioneExtensionMethod::Scompari(r, true);
  Dopo(1.1f, [this] { CambiaTurno(); });
}

void ControllerTris::CambiaTurno() {
  // The old tint is stopped first, or two tweens could write the background colour at once.
  if (tweenColore) tweenColore->Cancella();
  tweenColore.reset();
  Controller* c = controller.get();
  if (turno == Giocatore::BLU) {
    if (c) TingiSfondo(c->coloreBlu, c->coloreRosso, 0.3f, 0.3f);
    Dopo(tempoAttesa, [this] { canTap = true; });
    turno = Giocatore::ROSSO;
  } else {
    if (c) TingiSfondo(c->coloreRosso, c->coloreBlu, 0.3f, 0.3f);
    turno = Giocatore::BLU;
    if (CPU) Dopo(tempoAttesa, [this] { TurnoCPU(); });
    else Dopo(tempoAttesa, [this] { canTap = true; });
  }
  // The callback reads turno when it runs, 0.3 s later, so it sees the value assigned above. A
  // tempoAttesa of 1 leaves no room for another change before then.
  Dopo(0.3f, [this] {
    if (Controller* k = controller.get()) k->Turno(turno);
  });
}

void ControllerTris::TurnoCPU() {
  canTap = false;
  if (const int cella = ScegliCellaCPU(); cella >= 0) RiempiCella(cella, TipoTris::O);
}

int ControllerTris::ScegliCellaCPU() const {
  const float v = engine::Random::value();
  const engine::Vector2 intervallo = PrendiIntervalloDifficolta();
  // The strength is drawn for each move, not once per game. If the range were 0.6 to 0.8 and s
  // came out at 0.7, a v of 0.5 would look for a line while a v of 0.9 would go straight to a
  // random cell.
  const float s = engine::Random::Range(intervallo.x, intervallo.y);
  int cella = -1;
  if (v < s) {
    cella = ControllaSePuoiVincere();
    if (cella < 0) cella = ControllaSePuoiBloccare();
  }
  return cella >= 0 ? cella : MettilaDoveVuoi();
}

// The computer is always blue. With O in cells 0 and 1 and cell 2 empty, this returns 2.
int ControllerTris::ControllaSePuoiVincere() const {
  for (const Tripletta& t : tripletteDaControllare)
    if (int c = t.PuoVincere(Giocatore::BLU); c >= 0) return c;
  return -1;
}

int ControllerTris::ControllaSePuoiBloccare() const {
  for (const Tripletta& t : tripletteDaControllare)
    if (int c = t.PuoBloccare(Giocatore::BLU); c >= 0) return c;
  return -1;
}

int ControllerTris::MettilaDoveVuoi() const {
  // Without this check the loop below would never end on a full board.
  if (IsGrigliaPiena()) return -1;
  for (;;) {
    // The result indexes griglia directly, so the draw relies on Range excluding kCelle. Occupied
    // cells are simply drawn again.
    const int n = engine::Random::Range(0, kCelle);
    if (griglia[static_cast<size_t>(n)].contenuto == TipoTris::VUOTO) return n;
  }
}

void ControllerTris::Reflect(engine::Reflector<ControllerTris>& r) {
  // The grid and its lines are not listed because Awake rebuilds them; turno is listed, but Inizia
  // replaces it with its own draw.
  ENGINE_FIELDS(r, tempoAttesa, turno, posizioniGriglia, trisTransform, containerSegni, pool_X, pool_O, righeBianche,
                suonoSegno, suonoRigaBianca, telecamera);
}

}  // namespace Quorvane::Vessaros::Tris

ENGINE_REGISTER_ENUM(Quorvane::Vessaros::Tris::TipoTris)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Tris::ControllerTris, Quorvane::Vessaros::ControllerLivello)
