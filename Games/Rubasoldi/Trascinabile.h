#pragma once
// A coin or a banknote on the table.
//
// Each frame it heads for the mean of the targets of all the pulls on it (a finger's current
// place plus where it first caught the piece, or a computer claw's pull point) at 1.5 times its
// resting follow speed, leaning its up axis the way it is pulled; released by all, it glides on
// to the last point it was pulled toward. A banknote pulled by two or more claws stretches along
// its y axis (toward 2.5 with a computer claw on it, else by the vertical spread of the fingers)
// and tears beyond 1.7. Entering any trigger area drops every claw on it; a safe's banks it.
#include <memory>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "toolkit/Tocco/Tocco.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Rubasoldi {

class ControllerRubasoldi;

class Trascinabile : public engine::Component {
 public:
  // A computer pull: where its claw hooks the piece and where it pulls the piece to.
  struct ToccoCPU {
    engine::Vector3 posizioneIniziale;
    engine::Vector3 posizione;
  };

  float velocita = 10;  // follow speed at rest
  bool isBanconota = false;
  engine::Ref<engine::GameObject> prefabBanconotaStrappata;
  engine::Ref<ControllerRubasoldi> controllerLivello;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::GameObject> mesh;  // the visible body that stretches
  engine::Ref<engine::Collider2D> colliderOggetto;
  ClipAudio suonoStrappo;

  // ---- run-time ----
  engine::ResetOnCopy<std::vector<ToccoTenuto>> listaTocchiSuOggetto;
  engine::ResetOnCopy<std::vector<std::shared_ptr<ToccoCPU>>> listaTocchiCPU;
  engine::ResetOnCopy<engine::Vector3> direzione;
  engine::ResetOnCopy<float> velocitaIniziale = 0;
  engine::ResetOnCopy<bool> inCassaforte = false;

  void OnPress(Tocco* tocco);
  void OnRelease(Tocco* tocco);
  void OnPressCPU();
  // The human touch with the highest (lowest) viewport y; the first of equal ones; none without touches.
  Tocco* TrovaToccoPiuANord() const;
  Tocco* TrovaToccoPiuASud() const;
  void StrappaBanconota();
  // Puts away the claw of every pull on it, leaving its lists as they are.
  void TogliRampiniSuDiMe();
  // Ends every pull on it.
  void PulisciTocchi();
  // The number of pulls on it.
  int Tiri() const { return static_cast<int>(listaTocchiSuOggetto.size() + listaTocchiCPU.size()); }

  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<Trascinabile>& r);

 private:
  bool PuoGiocare() const;
  engine::Vector3 MondoDaViewport(engine::Vector3 viewport) const;
};

}  // namespace Quorvane::Vessaros::Rubasoldi
