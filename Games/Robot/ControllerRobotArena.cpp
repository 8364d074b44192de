/*
 * Alternates pauses and rounds in the arena and places the hazards of each round. Awake refuses a
 * template that ErroreTemplate faults, and Update does nothing without an accepted one, so later
 * code can use the robots, pools and zones as present. Update runs one of two timers, picked by
 * roundAttivo: the pause timer leads to IniziaRound, which frees the zones and then draws blades,
 * lasers and cannons, and the round timer leads to FinisciRound, whose coroutine switches the
 * hazards off and ends the round a second later. The closing step finds its hazards by looking for
 * active pool objects.
 */
#include "Games/Robot/ControllerRobotArena.h"

#include <cmath>

#include "Games/Robot/Robot.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Robot {

using engine::Quaternion;
using engine::Vector3;
using Lama = LamaRotante::TipoLamaRotante;
using Tipo = TorrettaLaser::TipoLaser;

// sicura can be authored too, but IniziaRound sets it back to true before it places the blades.
void ControllerRobotArena::SafeZone::Reflect(engine::Reflector<SafeZone>& r) { ENGINE_FIELDS(r, sicura, posizione); }

namespace {

// Returns an empty string for a good value. The test asks for v > 0 instead of rejecting v <= 0,
// so a NaN is refused as well.
std::string Positivo(const char* nome, float v) {
  if (v > 0) return {};
  return std::string(nome) + " must be above 0, found " + std::to_string(v);
}

template <class T>
std::string ComponenteDelModello(const PoolSystem& pool, const char* nomePool, const char* tipo, const T** trovato) {
  // When the prefab itself is missing, *trovato is left as it was, so callers read it only after
  // finding the returned message empty.
  const engine::GameObject* modello = pool.prefab.get();
  if (!modello) return std::string(nomePool) + ".prefab is missing";
  *trovato = modello->GetComponent<T>();
  if (!*trovato) return std::string(nomePool) + ".prefab has no " + tipo;
  return {};
}

}  // namespace

// Gives the first error found, or an empty string when the template can be used. The order
// matters: a reference is tested before anything is read through it, as with the pools, whose
// prefabs are looked into only after the pool references have passed.
std::string ControllerRobotArena::ErroreTemplate() const {
  for (auto [nome, v] : {std::pair{"durataRoundMinima", durataRoundMinima}, std::pair{"durataPausaMinima", durataPausaMinima}})
    if (std::string e = Positivo(nome, v); !e.empty()) return e;
  // Written as a negated >= so that a NaN maximum fails too. Equal bounds pass; a minimum of 3.5
  // with a maximum of 3 is refused.
  if (!(durataRoundMassima >= durataRoundMinima))
    return "durataRoundMassima must be at least durataRoundMinima, found " + std::to_string(durataRoundMassima);
  if (!(durataPausaMassima >= durataPausaMinima))
    return "durataPausaMassima must be at least durataPausaMinima, found " + std::to_string(durataPausaMassima);
  for (auto [nome, ref] : {std::pair{"robotRosso", &robotRosso}, std::pair{"robotBlu", &robotBlu}}) {
    const Robot* robot = ref->get();
    if (!robot) return std::string(nome) + " is missing";
    if (!robot->myRigid) return std::string(nome) + ".myRigid is missing";
    if (robot->vita < 1) return std::string(nome) + ".vita must be above 0, found " + std::to_string(robot->vita);
    // The field names start with a dot because the robot's name is put in front, giving for
    // example "robotRosso.velocita must be above 0, found 0.000000".
    for (auto [campo, v] : {std::pair{".velocita", robot->velocita}, std::pair{".velocitaMassima", robot->velocitaMassima}})
      if (std::string e = Positivo(campo, v); !e.empty()) return nome + e;
  }
  const std::pair<const char*, const engine::Ref<engine::Transform>*> posti[] = {
      {"posizioneLamaRotanteAltoSinistra", &posizioneLamaRotanteAltoSinistra},
      {"posizioneLamaRotanteAltoDestra", &posizioneLamaRotanteAltoDestra},
      {"posizioneLamaRotanteBassoSinistra", &posizioneLamaRotanteBassoSinistra},
      {"posizioneLamaRotanteBassoDestra", &posizioneLamaRotanteBassoDestra},
      {"posizioneLamaRotanteCentrale", &posizioneLamaRotanteCentrale},
      {"posizioneTorrettaAltoSinistra", &posizioneTorrettaAltoSinistra},
      {"posizioneTorrettaAltoDestra", &posizioneTorrettaAltoDestra},
      {"posizioneTorrettaBassoSinistra", &posizioneTorrettaBassoSinistra},
      {"posizioneTorrettaBassoDestra", &posizioneTorrettaBassoDestra},
      {"rotazioneTorrettaLookUp", &rotazioneTorrettaLookUp},
      {"rotazioneTorrettaLookDown", &rotazioneTorrettaLookDown},
      {"rotazioneTorrettaLookDownRight", &rotazioneTorrettaLookDownRight},
      {"rotazioneTorrettaLookUpRight", &rotazioneTorrettaLookUpRight},
      {"rotazioneTorrettaLookUpLeft", &rotazioneTorrettaLookUpLeft},
      {"rotazioneTorrettaLookDownLeft", &rotazioneTorrettaLookDownLeft}};
  for (const auto& [nome, ref] : posti)
    if (!*ref) return std::string(nome) + " is missing";
  // ZonaDi indexes 0 to 4 straight into this list, so a shorter one must not pass.
  if (listaSafeZone.size() != 5)
    return "listaSafeZone must hold 5 zones (upper left, upper right, lower right, lower left, centre), found " +
           std::to_string(listaSafeZone.size());
  for (size_t i = 0; i < listaSafeZone.size(); ++i)
    if (!listaSafeZone[i].posizione) return "listaSafeZone[" + std::to_string(i) + "].posizione is missing";
  const std::pair<const char*, const engine::Ref<PoolSystem>*> pool[] = {
      {"poolLameRotanti", &poolLameRotanti}, {"poolLaser", &poolLaser}, {"poolCannoni", &poolCannoni}};
  for (const auto& [nome, ref] : pool)
    if (!*ref) return std::string(nome) + " is missing";
  const LamaRotante* lama = nullptr;
  if (std::string e = ComponenteDelModello(*poolLameRotanti, "poolLameRotanti", "LamaRotante", &lama); !e.empty()) return e;
  if (std::string e = Positivo("poolLameRotanti.prefab.velocitaMassima", lama->velocitaMassima); !e.empty()) return e;
  // For the laser just the presence of the component is checked, not its values.
  const TorrettaLaser* laser = nullptr;
  if (std::string e = ComponenteDelModello(*poolLaser, "poolLaser", "TorrettaLaser", &laser); !e.empty()) return e;
  const TorrettaCannone* cannone = nullptr;
  if (std::string e = ComponenteDelModello(*poolCannoni, "poolCannoni", "TorrettaCannone", &cannone); !e.empty()) return e;
  if (std::string e = Positivo("poolCannoni.prefab.sogliaSparo", cannone->sogliaSparo); !e.empty()) return e;
  if (!cannone->prefabProiettile) return "poolCannoni.prefab.prefabProiettile is missing";
  return {};
}

void ControllerRobotArena::Awake() {
  // Comes before the base Awake and before the robots are used, as they may be null in a refused
  // template.
  if (RifiutaTemplate("ControllerRobotArena", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (CPU) robotBlu->CPU = true;
  // Both scores start from the red robot's health.
  punteggioRosso = punteggioBlu = robotRosso->vita;
  if (Controller* c = controller.get()) {
    c->Punto(Giocatore::ROSSO, punteggioRosso, false);
    c->Punto(Giocatore::BLU, punteggioBlu, false);
  }
  // Both limits are drawn up front. roundAttivo starts out false, so play opens with a pause, of 2
  // to 3 s at the default values.
  sogliaRound = engine::Random::Range(durataRoundMinima, durataRoundMassima);
  sogliaPausaRound = engine::Random::Range(durataPausaMinima, durataPausaMassima);
}

void ControllerRobotArena::Update() {
  if (!TemplateAccettato()) return;
  const float dt = engine::Time::deltaTime();
  if (roundAttivo) {
    timerRound += dt;
    if (timerRound >= sogliaRound) {
      FinisciRound();
      // The overshoot is carried over: a timer of 4.02 against a limit of 4 goes on from 0.02.
      // This has to come before the new limit is drawn, as the remainder belongs to the old one.
      // The limit must be above 0, because fmod by 0 gives NaN; the range checks in ErroreTemplate
      // see to that.
      timerRound = std::fmod(timerRound.get(), sogliaRound.get());
      // roundAttivo stays true while ChiudiRound waits, so timerRound also counts the closing
      // second and the next round starts with about 1 s already on it.
      sogliaRound = engine::Random::Range(durataRoundMinima, durataRoundMassima);
    }
  } else {
    timerPausaRound += dt;
    if (timerPausaRound >= sogliaPausaRound) {
      IniziaRound();
      timerPausaRound = std::fmod(timerPausaRound.get(), sogliaPausaRound.get());
      sogliaPausaRound = engine::Random::Range(durataPausaMinima, durataPausaMassima);
    }
  }
}

void ControllerRobotArena::IniziaRound() {
  // Has to run before the blades are placed, since SpawnaLameRotanti clears sicura on the zones it
  // uses; run afterwards it would wipe those marks. During a pause the flags still show the round
  // before.
  RendiTutteLeAreeSicure();
  roundAttivo = true;
  SpawnaLameRotanti();
  SpawnaLaser();
  SpawnaCannoni();
}

void ControllerRobotArena::FinisciRound() {
  if (isFinendoRound) return;
  // Set before the coroutine starts, because roundAttivo stays true for the next second and this
  // method may be called again meanwhile.
  isFinendoRound = true;
  StartCoroutine(ChiudiRound());
}

engine::Routine ControllerRobotArena::ChiudiRound() {
  // A blade that is still coming up ignores Scompari. Coming up takes 0.3 + 0.3 + 0.5 = 1.1 s at
  // the default values, so a round has to outlast that for its blades to go down here.
  for (LamaRotante* l : PrendiLameRotantiAttive()) l->Scompari();
  for (TorrettaLaser* l : PrendiLaserAttivi()) l->Spegni();
  for (TorrettaCannone* c : PrendiCannoniAttivi()) c->Spegni();
  // Long enough for a blade at its default values, which needs 0.5 + 0.3 + 0.1 = 0.9 s before its
  // exit transition starts. Longer blade times need a longer wait, or the pause begins with blades
  // still moving.
  co_await engine::WaitForSeconds{1};
  // The two flags change together: the first lets the next round be closed, the second hands
  // Update over to the pause timer.
  isFinendoRound = false;
  roundAttivo = false;
}

void ControllerRobotArena::RendiTutteLeAreeSicure() {
  for (SafeZone& z : listaSafeZone) z.sicura = true;
}

// The kind cannot serve as an index: BassoSinistra is 2 in the enum but zone 3 here, and
// BassoDestra is 3 but zone 2. The result points into the vector, so it must not be kept across a
// resize of listaSafeZone.
ControllerRobotArena::SafeZone* ControllerRobotArena::ZonaDi(Lama tipo) {
  // listaSafeZone: upper left, upper right, lower right, lower left, centre.
  switch (tipo) {
    case Lama::AltoSinistra: return &listaSafeZone[0];
    case Lama::AltoDestra: return &listaSafeZone[1];
    case Lama::BassoDestra: return &listaSafeZone[2];
    case Lama::BassoSinistra: return &listaSafeZone[3];
    case Lama::Centrale: return &listaSafeZone[4];
  }
  return nullptr;
}

// The upper bound is left out, so the draws are 0 to 5. Of these, 0 and 4 put a blade in the
// centre, while the upper left corner gets one on 2, 3 and 4.
void ControllerRobotArena::SpawnaLameRotanti() { SpawnaLameRotanti(engine::Random::Range(0, 6)); }

// | draw | blades                          |
// | 0    | centre                          |
// | 1    | upper right, lower left         |
// | 2    | upper left, lower right         |
// | 3    | the four corners                |
// | 4    | the four corners and the centre |
// | 5    | none                            |
// Each blade marks the zone it stands on not safe.
void ControllerRobotArena::SpawnaLameRotanti(int estrazione) {
  std::vector<Lama> lame;
  switch (estrazione) {
    case 0: lame = {Lama::Centrale}; break;
    case 1: lame = {Lama::AltoDestra, Lama::BassoSinistra}; break;
    case 2: lame = {Lama::AltoSinistra, Lama::BassoDestra}; break;
    case 3: lame = {Lama::AltoSinistra, Lama::AltoDestra, Lama::BassoSinistra, Lama::BassoDestra}; break;
    case 4: lame = {Lama::AltoSinistra, Lama::AltoDestra, Lama::BassoSinistra, Lama::BassoDestra, Lama::Centrale}; break;
    // A draw of 5, or a number outside the table, leaves the list empty, so no zone is marked.
    default: break;
  }
  for (Lama l : lame) {
    CreaLama(l);
    // After a fresh reset, draw 1 leaves upper left, lower right and centre safe, while draw 4
    // leaves no safe zone at all.
    if (SafeZone* z = ZonaDi(l)) z->sicura = false;
  }
}

// Lasers: 0 from the upper left, 1 from the lower left, 2 both, 3 none.
void ControllerRobotArena::SpawnaLaser() { SpawnaLaser(engine::Random::Range(0, 4)); }
void ControllerRobotArena::SpawnaLaser(int estrazione) {
  // Two separate tests, so that 2 meets both and 3 meets neither. Lasers leave the safe zones as
  // they are.
  if (estrazione == 0 || estrazione == 2) CreaLaser(Tipo::DiagonaleAlto);
  if (estrazione == 1 || estrazione == 2) CreaLaser(Tipo::DiagonaleBasso);
}

// Cannons: 0 from the upper right, 1 from the lower right, 2 both, 3 none.
void ControllerRobotArena::SpawnaCannoni() { SpawnaCannoni(engine::Random::Range(0, 4)); }
void ControllerRobotArena::SpawnaCannoni(int estrazione) {
  // TipoLaser serves the cannons as well, so their place and heading come from the same two
  // lookups as the lasers'.
  if (estrazione == 0 || estrazione == 2) CreaCannone(Tipo::DiagonaleAltoDestra);
  if (estrazione == 1 || estrazione == 2) CreaCannone(Tipo::DiagonaleBassoDestra);
}

// The blade is given its place but not its kind, which stays with the caller for marking the zone.
// Returns null when the pool yields no object or the object has no LamaRotante.
LamaRotante* ControllerRobotArena::CreaLama(Lama tipo) {
  engine::GameObject* g = poolLameRotanti->Istanzia(PosizioneLama(tipo));
  LamaRotante* l = g ? g->GetComponent<LamaRotante>() : nullptr;
  if (l) l->Inizializza(this);
  return l;
}

TorrettaLaser* ControllerRobotArena::CreaLaser(Tipo tipo) {
  engine::GameObject* g = poolLaser->Instantiate(PosizioneLaser(tipo), RotazioneTorretta(tipo));
  TorrettaLaser* l = g ? g->GetComponent<TorrettaLaser>() : nullptr;
  // The turret learns its kind here, after it has been placed; a pooled object may have served as
  // another kind before, so this has to run each time one is taken.
  if (l) l->Inizializza(this, tipo);
  return l;
}

TorrettaCannone* ControllerRobotArena::CreaCannone(Tipo tipo) {
  engine::GameObject* g = poolCannoni->Instantiate(PosizioneLaser(tipo), RotazioneTorretta(tipo));
  TorrettaCannone* c = g ? g->GetComponent<TorrettaCannone>() : nullptr;
  if (c) c->Inizializza(this, tipo);
  return c;
}

Vector3 ControllerRobotArena::PosizioneLama(Lama tipo) const {
  const engine::Ref<engine::Transform>* posto = nullptr;
  switch (tipo) {
    case Lama::AltoSinistra: posto = &posizioneLamaRotanteAltoSinistra; break;
    case Lama::AltoDestra: posto = &posizioneLamaRotanteAltoDestra; break;
    case Lama::BassoSinistra: posto = &posizioneLamaRotanteBassoSinistra; break;
    case Lama::BassoDestra: posto = &posizioneLamaRotanteBassoDestra; break;
    case Lama::Centrale: posto = &posizioneLamaRotanteCentrale; break;
  }
  const engine::Transform* t = posto ? posto->get() : nullptr;
  return t ? t->position() : Vector3::zero();
}

// The two Movibile kinds share places with diagonal ones: MovibileAlto with DiagonaleAltoDestra,
// MovibileBasso with DiagonaleBasso. The Spawna methods ask just for the four diagonal kinds.
Vector3 ControllerRobotArena::PosizioneLaser(Tipo tipo) const {
  const engine::Transform* t = nullptr;
  switch (tipo) {
    case Tipo::MovibileAlto: t = posizioneTorrettaAltoDestra.get(); break;
    case Tipo::MovibileBasso: t = posizioneTorrettaBassoSinistra.get(); break;
    case Tipo::DiagonaleAlto: t = posizioneTorrettaAltoSinistra.get(); break;
    case Tipo::DiagonaleBasso: t = posizioneTorrettaBassoSinistra.get(); break;
    case Tipo::DiagonaleAltoDestra: t = posizioneTorrettaAltoDestra.get(); break;
    case Tipo::DiagonaleBassoDestra: t = posizioneTorrettaBassoDestra.get(); break;
  }
  return t ? t->position() : Vector3::zero();
}

// Has to agree with PosizioneLaser, since the two together aim a turret across the floor:
// DiagonaleAlto stands upper left and takes the down-right heading, DiagonaleBassoDestra stands
// lower right and takes the up-left one.
Quaternion ControllerRobotArena::RotazioneTorretta(Tipo tipo) const {
  const engine::Transform* t = nullptr;
  switch (tipo) {
    case Tipo::MovibileAlto: t = rotazioneTorrettaLookDown.get(); break;
    case Tipo::MovibileBasso: t = rotazioneTorrettaLookUp.get(); break;
    case Tipo::DiagonaleAlto: t = rotazioneTorrettaLookDownRight.get(); break;
    case Tipo::DiagonaleBasso: t = rotazioneTorrettaLookUpRight.get(); break;
    case Tipo::DiagonaleAltoDestra: t = rotazioneTorrettaLookDownLeft.get(); break;
    case Tipo::DiagonaleBassoDestra: t = rotazioneTorrettaLookUpLeft.get(); break;
  }
  return t ? t->rotation() : Quaternion::identity();
}

namespace {
template <class T>
std::vector<T*> Attivi(const PoolSystem* pool) {
  // A fresh list lets callers switch hazards off while walking it, whatever that does to the pool.
  // The pointers are raw and meant for use at once, not across a co_await, since an object may
  // have gone back to the pool by then.
  std::vector<T*> out;
  if (!pool) return out;
  for (const auto& o : pool->oggettiPool)
    if (engine::GameObject* g = o.get(); g && g->activeInHierarchy())
      if (T* c = g->GetComponent<T>()) out.push_back(c);
  return out;
}
}  // namespace

std::vector<LamaRotante*> ControllerRobotArena::PrendiLameRotantiAttive() const {
  return Attivi<LamaRotante>(poolLameRotanti.get());
}
std::vector<TorrettaLaser*> ControllerRobotArena::PrendiLaserAttivi() const { return Attivi<TorrettaLaser>(poolLaser.get()); }
std::vector<TorrettaCannone*> ControllerRobotArena::PrendiCannoniAttivi() const {
  return Attivi<TorrettaCannone>(poolCannoni.get());
}

void ControllerRobotArena::Reflect(engine::Reflector<ControllerRobotArena>& r) {
  // The timers and round flags are left out, being run-time state and not template data.
  ENGINE_FIELDS(r, durataRoundMinima, durataRoundMassima, durataPausaMinima, durataPausaMassima, robotRosso, robotBlu,
                poolLameRotanti, poolLaser, poolCannoni, posizioneLamaRotanteAltoSinistra, posizioneLamaRotanteAltoDestra,
                posizioneLamaRotanteBassoSinistra, posizioneLamaRotanteBassoDestra, posizioneLamaRotanteCentrale,
                posizioneTorrettaAltoSinistra, posizioneTorrettaAltoDestra, posizioneTorrettaBassoSinistra,
                posizioneTorrettaBassoDestra, rotazioneTorrettaLookUp, rotazioneTorrettaLookDown,
                rotazioneTorrettaLookDownRight, rotazioneTorrettaLookUpRight, rotazioneTorrettaLookUpLeft,
                rotazioneTorrettaLookDownLeft, listaSafeZone);
  // The strings are the names the methods are registered under; renaming a method in C++ does not
  // change them, so the two are kept in step by hand.
  r.Method("IniziaRound", &ControllerRobotArena::IniziaRound)
      .Method("FinisciRound", &ControllerRobotArena::FinisciRound)
      .Method("RendiTutteLeAreeSicure", &ControllerRobotArena::RendiTutteLeAreeSicure);
}

}  // namespace Quorvane::Vessaros::Robot

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Robot::ControllerRobotArena, Quorvane::Vessaros::ControllerLivello)
