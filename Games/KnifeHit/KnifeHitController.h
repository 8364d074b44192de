#pragma once
// The knife-throwing duel at one turning log.
//
// Red throws upwards from the bottom, blue downwards from the top, both at the same time, each
// with `throwCount` knives a round. A knife that reaches the log clean sticks and scores one
// point; one that touches a stuck or pre-placed knife on the way bounces off and scores nothing
// (it still completes its flight to the rim). A round ends one second after its last knife is
// thrown; then, unless somebody has reached `punteggioPerVincere`, the log slows down and is
// swapped for a new one with a newly drawn pattern of pre-placed knives. Points add up over the
// rounds and the first to the target wins at once.
//
// A finger whose touch begins this frame, and is not over the interface, throws red's knife in
// the lower half of the screen and blue's in the upper half; against the computer the whole
// screen throws red, and blue is the computer thrower (KnifeHitBot). The log's rotation program
// and the patterns come from the difficulty against the computer (Easy, Medium, else Hard), and
// are the medium program with the two-player patterns between two people.
//
// The template (Resources/37_KNIFEHIT.json) authors the two knife templates, the six points, the
// log, the three programs, the four pattern sets, the markers, the effects and the sounds. A
// template with a missing piece, an empty program, a pattern digit beyond the log's slots, a
// throw count beyond the marker arrays, or arrays of different lengths, is refused with an error
// naming the field, and the game closes.
#include <string>
#include <vector>

#include "Games/KnifeHit/KnifeChoice.h"
#include "Games/KnifeHit/Rotator.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class ParticleSystem;
}

namespace Quorvane::Vessaros::KnifeHit {

class Knife;
class KnifeHitBot;

class KnifeHitController : public ControllerLivello {
 public:
  static inline KnifeHitController* instance = nullptr;  // the running game

  engine::Ref<Knife> redKnife, blueKnife;  // the knife templates
  engine::Ref<engine::Transform> redKnifePreSpawnPoint, redKnifeSpawnPoint, redKnifeDestinyPoint;
  engine::Ref<engine::Transform> blueKnifePreSpawnPoint, blueKnifeSpawnPoint, blueKnifeDestinyPoint;
  float spawnTime = 0.2f;   // seconds of a knife's slide into place
  float flyTime = 0.12f;    // seconds of a throw's flight
  engine::Ref<KnifeHitBot> bot;
  engine::Vector2 knifeBounceMinMaxVelocity{4, 6};      // impulse of a bouncing knife
  engine::Vector2 knifeBounceMinMaxRotation{100, 200};  // torque of a bouncing knife
  float respawnCooldown = 0.15f;  // seconds from a throw to the next knife
  float resetCooldown = 0.3f;     // seconds from the log swap to the next round
  Rotator easyRotation, mediumRotation, hardRotation;
  Rotator currentRotator;  // the program in use (chosen at creation)
  std::vector<engine::Ref<engine::GameObject>> redDots, blueDots;  // one per knife still to throw
  std::vector<engine::Ref<engine::GameObject>> acceptReds, missReds, acceptBlues, missBlues;
  int throwCount = 5;  // knives per player per round
  std::vector<engine::Ref<engine::GameObject>> defaultKnives;      // pre-placed knives of the log in play
  std::vector<engine::Ref<engine::GameObject>> placeholderKnives;  // the same slots on the incoming log
  KnifeChoice knivesEasy, knivesMedium, knivesHard, knivesPVP;
  KnifeChoice currentKnives;  // the patterns in use (chosen at creation)
  engine::Ref<engine::ParticleSystem> redScoreEffect, blueScoreEffect, redMissEffect, blueMissEffect, trunkFullEffect;
  ClipAudio throwSound, scoreSound, missSound, trunkFlySound;

  // ---- run-time ----
  engine::ResetOnCopy<int> redThrows = 0, blueThrows = 0;  // knives left to throw in the round
  engine::ResetOnCopy<int> redScore = 0, blueScore = 0;    // knives stuck over all rounds
  engine::ResetOnCopy<int> round = 0;
  engine::ResetOnCopy<engine::Ref<engine::GameObject>> redKnifeInstance, blueKnifeInstance;
  engine::ResetOnCopy<float> midScreenHeight = 0;  // half the screen's pixel height
  engine::ResetOnCopy<bool> redCanThrow = false, blueCanThrow = false;
  engine::ResetOnCopy<int> redIndex = 0, blueIndex = 0;  // next marker slot

  void Awake() override;
  void Inizializza() override;
  void Vittoria(std::optional<Giocatore> giocatore, float tempoAttesa = 0) override;
  void Update() override;
  void OnDestroy() override;

  void ThrowRed();
  void ThrowBlue();
  void SetupDefaultKnives(const std::vector<int>& lista);
  void SetupPlaceholderKnives(const std::vector<int>& lista);
  void TransferKnives();
  bool IsOverUI(engine::Vector2 posizione) const;
  void ResetGame();

  engine::Routine InitialSpawn();
  engine::Routine RedSpawn(float cooldown);
  engine::Routine BlueSpawn(float cooldown);
  engine::Routine ThrowRedRoutine();
  engine::Routine ThrowBlueRoutine();
  engine::Routine WaitEndRoundRoutine();
  engine::Routine ResetGameRoutine();

  static void Reflect(engine::Reflector<KnifeHitController>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  engine::Routine Spawn(Giocatore g, float cooldown);
  engine::Routine Lancio(Giocatore g);
};

}  // namespace Quorvane::Vessaros::KnifeHit
