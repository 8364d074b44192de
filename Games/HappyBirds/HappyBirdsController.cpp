/*
 * Runs the match between the two mirrored birds: it checks the template, moves the shared x, turns
 * the flight round at its limits and settles deaths. Awake refuses an unusable template before
 * using its references, and the later entry points ask for that verdict again. A round goes from
 * Inizializza, which starts flight and input, through the bounces in Update to FinishRound, which
 * starts the FineRound coroutine. That coroutine awards the point, then either stops or resets the
 * field and hands back to the base class.
 */
#include "Games/HappyBirds/HappyBirdsController.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::HappyBirds {

namespace {

// An empty string means the bird can be used. The null test comes first because the later ones
// read through b.
std::string ErroreUccello(const char* nome, const engine::Ref<Bird>& b, Giocatore colore) {
  if (!b) return std::string(nome) + " is missing";
  if (!b->rigidbody2d) return std::string(nome) + ".rigidbody2d is missing";
  if (!b->normalBird || !b->jumpingBird || !b->deadBird)
    return std::string(nome) + " needs normalBird, jumpingBird and deadBird";
  if (b->color != colore) return std::string(nome) + ".color must be " + (colore == Giocatore::ROSSO ? "ROSSO" : "BLU");
  return {};
}

}  // namespace

std::string HappyBirdsController::ErroreTemplate() const {
  if (std::string e = ErroreUccello("redBird", redBird, Giocatore::ROSSO); !e.empty()) return e;
  if (std::string e = ErroreUccello("blueBird", blueBird, Giocatore::BLU); !e.empty()) return e;
  if (!cam) return "cam is missing";
  const std::pair<const char*, const engine::Ref<engine::Transform>*> segni[] = {
      {"leftWall", &leftWall},         {"rightWall", &rightWall},   {"floor", &floor},
      {"ceiling", &ceiling},           {"leftCollideWall", &leftCollideWall},
      {"rightCollideWall", &rightCollideWall}, {"collideFloor", &collideFloor},
      {"collideCeiling", &collideCeiling}};
  for (const auto& [nome, s] : segni)
    if (!*s) return std::string(nome) + " is missing";
  const SpikeController* s = spikeController.get();
  if (!s) return "spikeController is missing";
  if (s->leftSpikes.empty()) return "spikeController.leftSpikes is empty";
  // TurnOnRoutine applies one pattern, sized from leftSpikes, to both lists by index, so a shorter
  // right list would be read past its end.
  if (s->rightSpikes.size() != s->leftSpikes.size())
    return "spikeController.rightSpikes has " + std::to_string(s->rightSpikes.size()) + " slots, leftSpikes " +
           std::to_string(s->leftSpikes.size());
  for (size_t i = 0; i < s->leftSpikes.size(); ++i) {
    if (!s->leftSpikes[i]) return "spikeController.leftSpikes[" + std::to_string(i) + "] is missing";
    if (!s->rightSpikes[i]) return "spikeController.rightSpikes[" + std::to_string(i) + "] is missing";
  }
  if (!s->left || !s->right) return "spikeController needs left and right";
  // The slide adds deltaTime times this to t until t reaches 1, so with 0 or less it would never
  // end. The negated form turns NaN away too.
  if (!(s->speedMultiplier > 0)) return "spikeController.speedMultiplier must be above 0";
  const int slot = s->SlotCount();
  const std::pair<const char*, engine::Vector2Int> intervalli[] = {{"PVPSpikeInterval", PVPSpikeInterval},
                                                                   {"easySpikeInterval", easySpikeInterval},
                                                                   {"mediumSpikeInterval", mediumSpikeInterval},
                                                                   {"hardSpikeInterval", hardSpikeInterval}};
  for (const auto& [nome, v] : intervalli) {
    if (v.x < 0 || v.x > v.y) return std::string(nome) + " needs 0 <= min <= max";
    // With 8 slots a maximum of 7 passes and 8 is refused, so a drawn pattern leaves at least one
    // slot free.
    if (v.y >= slot)
      return std::string(nome) + " needs a maximum below the " + std::to_string(slot) + " spike slots, found " +
             std::to_string(v.y);
  }
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0";
  return {};
}

void HappyBirdsController::Awake() {
  if (RifiutaTemplate("HappyBirdsController", ErroreTemplate())) return;
  SetPositions();
  ControllerLivello::Awake();
  if (engine::Camera* c = cam.get()) {
    // Distance from the camera to the plane z = 0, where the walls are placed: a camera at z = -10
    // gives 10.
    const float d = -c->transform().position().z;
    const engine::Vector3 basso = c->ScreenToWorldPoint({0, 0, d});
    const engine::Vector3 alto =
        c->ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), d});
    leftWall->SetPosition({basso.x, 0, 0});
    rightWall->SetPosition({alto.x, 0, 0});
    floor->SetPosition({0, basso.y, 0});
    ceiling->SetPosition({0, alto.y, 0});
  }
  redBird->Begin();
  blueBird->Begin();
  // Setup reads the slots' authored x as their out position, so it runs once here; later rounds go
  // through ResetSpikes instead.
  spikeController->Setup();
}

void HappyBirdsController::SetPositions() {
  if (Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
}

void HappyBirdsController::ResetPositions() {
  currSpeed = 0;
  currX = 0;
  redBird->ResetSettings();
  blueBird->ResetSettings();
  spikeController->ResetSpikes();
}

void HappyBirdsController::Inizializza() {
  if (!TemplateAccettato()) return;
  inizializzato = true;
  blueBird->bot = CPU;
  currSpeed = xSpeed;
  redBird->Init();
  blueBird->Init();
  canTap = true;
  roundOver = false;
}

void HappyBirdsController::Update() {
  if (!TemplateAccettato()) return;
  const float destra = rightCollideWall->position().x, sinistra = leftCollideWall->position().x;
  auto rimbalza = [&](float limite) {
    currX = limite;
    currSpeed = -currSpeed;
    redBird->Flip();
    blueBird->Flip();
  };
  // With a limit of 2, an x of 2.05 is put back to 2 and a speed of 4 becomes -4. The next frame
  // finds 2 > 2 false and moves on, so one contact gives one bounce.
  if (currX > destra) rimbalza(destra);
  else if (currX < sinistra) rimbalza(sinistra);
  else currX += currSpeed * engine::Time::deltaTime();
}

engine::Vector2Int HappyBirdsController::GetSpikes() const {
  if (!CPU) return PVPSpikeInterval;
  if (impostazioneDifficolta == Difficolta::Easy) return easySpikeInterval;
  if (impostazioneDifficolta == Difficolta::Medium) return mediumSpikeInterval;
  return hardSpikeInterval;
}

void HappyBirdsController::FinishRound(bool redWins) {
  // roundOver stays set until Inizializza, so if red dies first and blue's contact then calls with
  // true, the second call neither kills nor scores.
  if (!TemplateAccettato() || roundOver) return;
  roundOver = true;
  (redWins ? blueBird : redBird)->Die();
  StartCoroutine(FineRound(redWins));
}

engine::Routine HappyBirdsController::FineRound(bool redWins) {
  canTap = false;
  AudioManagerExtensionMethod::Play(dieSound);
  Bird& vincitore = redWins ? *redBird : *blueBird;
  Bird& perdente = redWins ? *blueBird : *redBird;
  vincitore.rigidbody2d->constraints = engine::RigidbodyConstraints2D::FreezeAll;
  // The sign follows the loser's colour: a gravityAfterDead of 1.5 gives 1.5 for red, which falls
  // down, and -1.5 for blue, which falls up. The winner, frozen above, stays put.
  perdente.rigidbody2d->gravityScale = gravityAfterDead * (perdente.color == Giocatore::ROSSO ? 1.0f : -1.0f);
  co_await engine::WaitForSeconds{delayBeforeNextRound};
  const Giocatore chi = redWins ? Giocatore::ROSSO : Giocatore::BLU;
  AumentaPunteggioGiocatore(chi, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico);
  redBird->rigidbody2d->constraints = engine::RigidbodyConstraints2D::FreezeAll;
  blueBird->rigidbody2d->constraints = engine::RigidbodyConstraints2D::FreezeAll;
  // The winning round returns before ResetPositions, so birds and spikes stay as the round left
  // them.
  if (GetPunteggioGiocatore(chi) == punteggioPerVincere) {
    currSpeed = 0;
    co_return;
  }
  ResetPositions();
  // The base Awake is called directly: this class's own would run Setup again on hidden spikes and
  // take their hidden x for the out one.
  ControllerLivello::Awake();
}

void HappyBirdsController::Reflect(engine::Reflector<HappyBirdsController>& r) {
  ENGINE_FIELDS(r, redBird, blueBird, cam, spikeController, leftWall, rightWall, floor, ceiling, leftCollideWall,
                rightCollideWall, collideFloor, collideCeiling, gravity, gravityAfterDead, xSpeed, jumpForce, bounceRatio,
                rotationOnDeath, delayBeforeNextSpike, delayBeforeNextRound, jumpSound, hitWallSound, dieSound,
                PVPSpikeInterval, easySpikeInterval, mediumSpikeInterval, hardSpikeInterval, leftHit, rightHit);
  // Above 1 a dead bird would gain speed at a bounce instead of losing it.
  r.Limit(&HappyBirdsController::bounceRatio, 0, 1);
  r.Method("FinishRound", &HappyBirdsController::FinishRound);
}

}  // namespace Quorvane::Vessaros::HappyBirds

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::HappyBirds::HappyBirdsController, Quorvane::Vessaros::ControllerLivello)
