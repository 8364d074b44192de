/*
 * Runs the rounds of the knife game as coroutines that share counters and flags for each colour.
 * Awake checks the template and picks the log's program and knife patterns, then Inizializza
 * starts InitialSpawn, which opens the input. A tap goes from Update to ThrowRed or ThrowBlue, and
 * Lancio flies and scores the knife while Spawn brings the next one. WaitEndRoundRoutine watches
 * both throw counters and leads through ResetGame back to InitialSpawn. Spawn sets redCanThrow and
 * blueCanThrow and Lancio clears them, so a colour throws only a knife that has reached its place.
 */
#include "Games/KnifeHit/KnifeHitController.h"

#include <algorithm>
#include <cmath>

#include "Games/KnifeHit/Knife.h"
#include "Games/KnifeHit/KnifeHitBot.h"
#include "Games/KnifeHit/Trunk.h"
#include "engine/core/Layers.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "shell/Controller/Controller.h"
#include "shell/Livello/Cooldown.h"
#include "toolkit/Tocco/EventSystemUtil.h"

namespace Quorvane::Vessaros::KnifeHit {

namespace {

// An index past the end of the list or an entry without an object is ignored, so callers need not
// check either.
void Mostra(const std::vector<engine::Ref<engine::GameObject>>& lista, size_t i, bool mostra) {
  if (i < lista.size())
    if (engine::GameObject* g = lista[i].get()) g->SetActive(mostra);
}

// Without `dove` the effect plays where it already stands, as trunkFullEffect does.
void Suona(const engine::Ref<engine::ParticleSystem>& effetto, const engine::Vector3* dove = nullptr) {
  engine::ParticleSystem* p = effetto.get();
  if (!p) return;
  if (dove) p->transform().SetPosition(*dove);
  p->Play();
}

std::string ErroreKnife(const char* nome, const engine::Ref<Knife>& k) {
  if (!k) return std::string(nome) + " is missing";
  if (!k->boxCollider) return std::string(nome) + ".boxCollider is missing";
  if (!k->GetComponent<engine::Rigidbody2D>()) return std::string(nome) + " needs a Rigidbody2D";
  return {};
}

}  // namespace

// Returns the first problem found, or an empty string. The order matters: defaultKnives and the
// markers are matched in size before anything is measured against them.
std::string KnifeHitController::ErroreTemplate() const {
  if (std::string e = ErroreKnife("redKnife", redKnife); !e.empty()) return e;
  if (std::string e = ErroreKnife("blueKnife", blueKnife); !e.empty()) return e;
  const std::pair<const char*, const engine::Ref<engine::Transform>*> punti[] = {
      {"redKnifePreSpawnPoint", &redKnifePreSpawnPoint},   {"redKnifeSpawnPoint", &redKnifeSpawnPoint},
      {"redKnifeDestinyPoint", &redKnifeDestinyPoint},     {"blueKnifePreSpawnPoint", &blueKnifePreSpawnPoint},
      {"blueKnifeSpawnPoint", &blueKnifeSpawnPoint},       {"blueKnifeDestinyPoint", &blueKnifeDestinyPoint}};
  for (const auto& [nome, p] : punti)
    if (!*p) return std::string(nome) + " is missing";
  if (!bot) return "bot is missing";
  const Trunk* t = gameObject().GetComponentInChildren<Trunk>(true);
  if (!t) return "the template has no Trunk";
  if (!t->wood || !t->nextWood || !t->knifeParent) return "the Trunk needs wood, nextWood and knifeParent";
  // Spawn and Lancio divide by these times. Written as a negated comparison, the test also turns
  // down NaN.
  if (!(spawnTime > 0)) return "spawnTime must be above 0";
  if (!(flyTime > 0)) return "flyTime must be above 0";
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0";
  const std::pair<const char*, const Rotator*> programmi[] = {
      {"easyRotation", &easyRotation}, {"mediumRotation", &mediumRotation}, {"hardRotation", &hardRotation}};
  for (const auto& [nome, r] : programmi)
    if (std::string e = r->Errore(); !e.empty()) return std::string(nome) + "." + e;
  if (defaultKnives.empty()) return "defaultKnives is empty";
  for (size_t i = 0; i < defaultKnives.size(); ++i)
    if (!defaultKnives[i]) return "defaultKnives[" + std::to_string(i) + "] is missing";
  // TransferKnives pairs the two lists index by index, so they must be equally long.
  if (placeholderKnives.size() != defaultKnives.size())
    return "placeholderKnives has " + std::to_string(placeholderKnives.size()) + " slots, defaultKnives " +
           std::to_string(defaultKnives.size());
  for (size_t i = 0; i < placeholderKnives.size(); ++i)
    if (!placeholderKnives[i]) return "placeholderKnives[" + std::to_string(i) + "] is missing";
  // Errore gives names relative to the pattern, so a bad third entry of knivesEasy is reported as
  // knivesEasy.rounds[2].
  const std::pair<const char*, const KnifeChoice*> schemi[] = {
      {"knivesEasy", &knivesEasy}, {"knivesMedium", &knivesMedium}, {"knivesHard", &knivesHard}, {"knivesPVP", &knivesPVP}};
  for (const auto& [nome, k] : schemi)
    if (std::string e = k->Errore(defaultKnives.size()); !e.empty()) return std::string(nome) + "." + e;
  const std::pair<const char*, const std::vector<engine::Ref<engine::GameObject>>*> segni[] = {
      {"redDots", &redDots},       {"blueDots", &blueDots},       {"acceptReds", &acceptReds},
      {"missReds", &missReds},     {"acceptBlues", &acceptBlues}, {"missBlues", &missBlues}};
  // One throw's index is used in the dot, accept and miss lists alike, and InitialSpawn walks all
  // six by the length of acceptReds, so they must share one length.
  for (const auto& [nome, lista] : segni) {
    if (lista->size() != redDots.size())
      return std::string(nome) + " has " + std::to_string(lista->size()) + " markers, redDots " +
             std::to_string(redDots.size());
    for (size_t i = 0; i < lista->size(); ++i)
      if (!(*lista)[i]) return std::string(nome) + "[" + std::to_string(i) + "] is missing";
  }
  if (throwCount < 1 || static_cast<size_t>(throwCount) > redDots.size())
    return "throwCount " + std::to_string(throwCount) + " needs 1 to " + std::to_string(redDots.size()) +
           " (one marker each)";
  return {};
}

void KnifeHitController::Awake() {
  // A refused template stops here, before `instance` is set; Inizializza and Update test
  // TemplateAccettato for the same reason.
  if (RifiutaTemplate("KnifeHitController", ErroreTemplate())) return;
  instance = this;
  Knife::knifeList.clear();  // the previous game destroyed its own
  midScreenHeight = static_cast<float>(engine::Screen::height() / 2);
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  // The difficulty counts only against the computer. Two players always get the medium rotation
  // with their own knivesPVP patterns.
  if (CPU) {
    if (impostazioneDifficolta == Difficolta::Medium) {
      currentRotator = mediumRotation;
      currentKnives = knivesMedium;
    } else if (impostazioneDifficolta == Difficolta::Easy) {
      currentRotator = easyRotation;
      currentKnives = knivesEasy;
    } else {
      currentRotator = hardRotation;
      currentKnives = knivesHard;
    }
  } else {
    currentRotator = mediumRotation;
    currentKnives = knivesPVP;
  }
  round = 0;
  SetupDefaultKnives(currentKnives.GetKnives(round));
  // Input stays shut until InitialSpawn has both knives in place.
  canTap = false;
}

void KnifeHitController::Inizializza() {
  if (!TemplateAccettato()) return;
  if (Trunk* t = Trunk::instance) t->Setup();
  StartCoroutine(InitialSpawn());
}

void KnifeHitController::Vittoria(std::optional<Giocatore> giocatore, float tempoAttesa) {
  // Stops taps, and the bot's timed throw too, since its Update also tests canTap.
  canTap = false;
  ControllerLivello::Vittoria(giocatore, tempoAttesa);
}

void KnifeHitController::OnDestroy() {
  Knife::ClearKnifeList();
  // Cleared only when it still points here, so that destroying this controller cannot wipe out
  // another one that has taken its place.
  if (instance == this) instance = nullptr;
}

bool KnifeHitController::IsOverUI(engine::Vector2 posizione) const {
  return Quorvane::Shared::Utils::EventSystemUtil::IsOverUI("UI", posizione);
}

void KnifeHitController::Update() {
  if (!TemplateAccettato() || !inizializzato || !canTap) return;
  // Against the computer every tap throws red, wherever it lands. With two players and a
  // midScreenHeight of 500, y = 499 throws red and y = 500 throws blue.
  auto lancia = [this](engine::Vector2 p) {
    if (p.y < midScreenHeight || CPU) ThrowRed();
    else ThrowBlue();
  };
  const std::vector<engine::Touch>& dita = engine::Input::touches();
  // Every finger that has just gone down is handled, so both players can throw in the same frame.
  for (const engine::Touch& t : dita) {
    if (IsOverUI(t.position)) continue;
    if (t.phase == engine::TouchPhase::Began) lancia(t.position);
  }
  // The mouse stands for a finger where there is none.
  if (dita.empty() && engine::Input::GetMouseButtonDown(0)) {
    const engine::Vector3 m = engine::Input::mousePosition();
    if (!IsOverUI({m.x, m.y})) lancia({m.x, m.y});
  }
}

// The count drops at the throw, not at the landing, because Lancio starts the next Spawn straight
// away and Spawn reads it: after the last throw it finds 0 and brings no knife.
void KnifeHitController::ThrowRed() {
  if (!redCanThrow || redThrows <= 0) return;
  --redThrows;
  AudioManagerExtensionMethod::Play(throwSound);
  StartCoroutine(ThrowRedRoutine());
}

// The bot comes through here as well, so these two tests also turn down a throw it makes without a
// ready knife.
void KnifeHitController::ThrowBlue() {
  if (!blueCanThrow || blueThrows <= 0) return;
  --blueThrows;
  AudioManagerExtensionMethod::Play(throwSound);
  StartCoroutine(ThrowBlueRoutine());
}

void KnifeHitController::SetupDefaultKnives(const std::vector<int>& lista) {
  // Hiding every slot first clears the previous pattern; a slot named twice is simply shown twice.
  for (size_t i = 0; i < defaultKnives.size(); ++i) Mostra(defaultKnives, i, false);
  for (int i : lista) Mostra(defaultKnives, static_cast<size_t>(i), true);
}

// Prepares the coming round's pattern on the placeholders, leaving defaultKnives as they are until
// TransferKnives copies the states across. The loop relies on both lists having the same length.
void KnifeHitController::SetupPlaceholderKnives(const std::vector<int>& lista) {
  for (size_t i = 0; i < defaultKnives.size(); ++i) Mostra(placeholderKnives, i, false);
  for (int i : lista) Mostra(placeholderKnives, static_cast<size_t>(i), true);
}

void KnifeHitController::TransferKnives() {
  // activeSelf is the object's own switch, so the pattern is read correctly even while a parent of
  // the placeholders is inactive.
  for (size_t i = 0; i < defaultKnives.size() && i < placeholderKnives.size(); ++i)
    if (engine::GameObject* p = placeholderKnives[i].get()) Mostra(defaultKnives, i, p->activeSelf());
}

engine::Routine KnifeHitController::InitialSpawn() {
  redIndex = blueIndex = 0;
  for (size_t i = 0; i < acceptReds.size(); ++i) {
    Mostra(redDots, i, true);
    Mostra(blueDots, i, true);
    Mostra(acceptReds, i, false);
    Mostra(missReds, i, false);
    Mostra(acceptBlues, i, false);
    Mostra(missBlues, i, false);
  }
  // Must come before the spawns, which bring no knife while the count is 0.
  redThrows = blueThrows = throwCount;
  // Red runs alongside while blue is awaited; both take the same spawnTime, so one wait serves for
  // the two.
  StartCoroutine(RedSpawn(0));
  co_await BlueSpawn(0);
  // Holds the start while the level's cooldown plays. With no controller or no cooldown the wait
  // ends at once.
  engine::WaitWhile conto{[this] {
    Controller* c = controller.get();
    return c && c->cooldown && c->cooldown->isPlaying;
  }};
  co_await conto;
  // Started only after the throws are refilled; with the counters still at 0 it would end the
  // round immediately.
  StartCoroutine(WaitEndRoundRoutine());
  inizializzato = true;
  canTap = true;
  if (CPU)
    if (KnifeHitBot* b = bot.get()) b->Setup(true, &currentRotator);
}

engine::Routine KnifeHitController::RedSpawn(float cooldown) { return Spawn(Giocatore::ROSSO, cooldown); }
engine::Routine KnifeHitController::BlueSpawn(float cooldown) { return Spawn(Giocatore::BLU, cooldown); }
engine::Routine KnifeHitController::ThrowRedRoutine() { return Lancio(Giocatore::ROSSO); }
engine::Routine KnifeHitController::ThrowBlueRoutine() { return Lancio(Giocatore::BLU); }

engine::Routine KnifeHitController::Spawn(Giocatore g, float cooldown) {
  const bool rosso = g == Giocatore::ROSSO;
  co_await engine::WaitForSeconds{cooldown};
  // Tested after the wait, so it sees throws made in the meantime.
  if ((rosso ? redThrows : blueThrows) <= 0) co_return;
  const Knife* modello = (rosso ? redKnife : blueKnife).get();
  engine::Transform* da = (rosso ? redKnifePreSpawnPoint : blueKnifePreSpawnPoint).get();
  engine::Transform* a = (rosso ? redKnifeSpawnPoint : blueKnifeSpawnPoint).get();
  if (!modello || !da || !a) co_return;
  engine::GameObject* k = engine::Instantiate(modello->gameObject(), da->position(),
                                              engine::Quaternion::Euler({0, 0, rosso ? 0.0f : 180.0f}), &transform());
  if (!k) co_return;
  k->SetActive(true);
  (rosso ? redKnifeInstance : blueKnifeInstance) = engine::Ref<engine::GameObject>(k);
  // A reference of its own, because the member can be reassigned or emptied while this routine
  // sleeps. The knife may be destroyed between frames, so `k` is used only after this reference
  // has been tested.
  const engine::Ref<engine::GameObject> coltello(k);
  for (float t = engine::Time::deltaTime() / spawnTime; t < 1; t += engine::Time::deltaTime() / spawnTime) {
    if (!coltello) co_return;
    // The sine makes the knife start fast and slow down: at half the time it has covered about
    // 0.71 of the way.
    const float e = std::clamp(std::sin(t * 3.14159265f / 2), 0.0f, 1.0f);
    k->transform().SetPosition(da->position() + (a->position() - da->position()) * e);
    co_await engine::NextFrame{};
  }
  if (!coltello) co_return;
  // The loop stops before t reaches 1, so the end position is set here. The knife becomes
  // throwable only after that.
  k->transform().SetPosition(a->position());
  (rosso ? redCanThrow : blueCanThrow) = true;
}

// Clearing the flag first refuses a second throw of the same knife; the Spawn started below sets
// it again for the next one.
engine::Routine KnifeHitController::Lancio(Giocatore g) {
  const bool rosso = g == Giocatore::ROSSO;
  (rosso ? redCanThrow : blueCanThrow) = false;
  // Copied before Spawn starts, since Spawn overwrites the instance member with the next knife.
  const engine::Ref<engine::GameObject> coltello = rosso ? redKnifeInstance : blueKnifeInstance;
  StartCoroutine(Spawn(g, respawnCooldown));
  engine::GameObject* k = coltello.get();
  Knife* knife = k ? k->GetComponent<Knife>() : nullptr;
  engine::Transform* da = (rosso ? redKnifeSpawnPoint : blueKnifeSpawnPoint).get();
  engine::Transform* a = (rosso ? redKnifeDestinyPoint : blueKnifeDestinyPoint).get();
  if (!knife || !da || !a) co_return;
  // Done before the knife moves, because Knife ignores contacts while it is on another layer.
  Knife::SetLayerRecursively(*k, std::max(0, engine::LayerMask::NameToLayer("Default")));
  for (float t = engine::Time::deltaTime() / flyTime; t < 1; t += engine::Time::deltaTime() / flyTime) {
    if (!coltello) co_return;
    k->transform().SetPosition(da->position() + (a->position() - da->position()) * t);
    co_await engine::NextFrame{};
  }
  if (!coltello) co_return;
  k->transform().SetPosition(a->position());
  // One more frame, and at least one physics step with the knife at the rim, so that a knife that
  // only touches another at its landing place is always seen to.
  const double arrivo = engine::Time::fixedTime();
  do {
    co_await engine::NextFrame{};
  } while (coltello && engine::Time::fixedTime() <= arrivo);
  if (!coltello) co_return;
  int& indice = rosso ? redIndex : blueIndex;
  // Markers fill in order of landing. The slot is fixed before the index moves on, so the dot
  // hidden and the mark shown belong to the same throw.
  const size_t slot = static_cast<size_t>(indice);
  Mostra(rosso ? redDots : blueDots, slot, false);
  // A miss uses up its marker but scores nothing; the knife is already falling and will destroy
  // itself.
  if (knife->alreadyCollided) {
    Mostra(rosso ? missReds : missBlues, slot, true);
    ++indice;
    co_return;
  }
  const engine::Vector3 dove = k->transform().position();
  Suona(rosso ? redScoreEffect : blueScoreEffect, &dove);
  AudioManagerExtensionMethod::Play(scoreSound);
  // This is the tally that ResetGame compares with punteggioPerVincere.
  ++(rosso ? redScore : blueScore);
  if (Trunk* t = Trunk::instance) t->Parent(*k);
  Mostra(rosso ? acceptReds : acceptBlues, slot, true);
  ++indice;
  AumentaPunteggioGiocatore(g, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico);
  knife->SetColliderAsNonTrigger();
}

engine::Routine KnifeHitController::WaitEndRoundRoutine() {
  engine::WaitUntil finiti{[this] { return redThrows <= 0 && blueThrows <= 0; }};
  co_await finiti;
  // The counters reach 0 when the last knives are thrown, not when they land. With a flyTime well
  // under a second, this pause lets them arrive and score before ResetGame looks at the scores.
  co_await engine::WaitForSeconds{1};
  ResetGame();
}

void KnifeHitController::ResetGame() {
  // Once either colour has reached the target, no further round is started.
  if (redScore >= punteggioPerVincere || blueScore >= punteggioPerVincere) return;
  // Keeps Update from taking taps during the change of log, although canTap stays true;
  // InitialSpawn sets it again.
  inizializzato = false;
  StartCoroutine(ResetGameRoutine());
}

engine::Routine KnifeHitController::ResetGameRoutine() {
  ++round;
  Suona(trunkFullEffect);
  // Only the references are dropped here; destroying the knives is left to Knife::ClearKnifeList.
  redKnifeInstance = engine::Ref<engine::GameObject>();
  blueKnifeInstance = engine::Ref<engine::GameObject>();
  redThrows = blueThrows = throwCount;
  // `round` has already gone up, so this is at least 1 and draws from `rounds`, never firstRound.
  // The placeholders are filled before the Trunk's routine is awaited.
  SetupPlaceholderKnives(currentKnives.GetKnives(round));
  if (Trunk* t = Trunk::instance) co_await t->EndGameRoutine();
  co_await engine::WaitForSeconds{resetCooldown};
  // InitialSpawn starts the next WaitEndRoundRoutine, so the rounds follow one another without a
  // main loop.
  co_await InitialSpawn();
}

void KnifeHitController::Reflect(engine::Reflector<KnifeHitController>& r) {
  ENGINE_FIELDS(r, redKnife, blueKnife, redKnifePreSpawnPoint, redKnifeSpawnPoint, redKnifeDestinyPoint,
                blueKnifePreSpawnPoint, blueKnifeSpawnPoint, blueKnifeDestinyPoint, spawnTime, flyTime, bot,
                knifeBounceMinMaxVelocity, knifeBounceMinMaxRotation, respawnCooldown, resetCooldown, easyRotation,
                mediumRotation, hardRotation, redDots, blueDots, acceptReds, missReds, acceptBlues, missBlues,
                throwCount, defaultKnives, placeholderKnives, knivesEasy, knivesMedium, knivesHard, knivesPVP,
                redScoreEffect, blueScoreEffect, redMissEffect, blueMissEffect, trunkFullEffect, throwSound,
                scoreSound, missSound, trunkFlySound);
}

}  // namespace Quorvane::Vessaros::KnifeHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::KnifeHit::KnifeHitController, Quorvane::Vessaros::ControllerLivello)
