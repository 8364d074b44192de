#pragma once
// A pool of copies of one template made ahead of time: a free (inactive) copy is handed out,
// placed and activated on request, and goes back to the pool by being deactivated.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

class PoolSystem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> prefab;  // the template that is copied
  bool disattivaPrefab = true;             // deactivate the template when filling
  int32_t numeroOggetti = 10;              // copies made when filling; then the number of copies
  bool disattivaOggettiPool = true;        // deactivate each copy as it is made
  engine::Ref<engine::Transform> container;  // parent of the copies (none: scene root)
  bool onStart = true;                     // fill by itself at the first frame
  bool canExpand = true;                   // make one more copy when every copy is in use
  bool inizializzato = false;              // filled: copies can be handed out
  float delay = 0;                         // real-time wait before filling
  float tempoYieldCiclo = 0;               // real-time wait after each copy (0: all at once)
  engine::Event<> callbackInizializzazione;  // raised once filled
  std::vector<engine::Ref<engine::GameObject>> oggettiPool;  // the copies, in creation order

  // Fills the pool over frames, then raises callbackInizializzazione and calls the callback.
  void Inizializza(std::function<void()> callbackInizializzazioneRuntime = {});
  // The same, for authored event bindings.
  void InizializzaDaScena() { Inizializza(); }
  // The first free copy, or none (also none before the pool is filled).
  engine::GameObject* GetItemDisponibile();
  // Places a free copy (world position; world rotation, or local Euler angles when asked),
  // activates it and returns it; none when the pool is not filled, or full and fixed.
  engine::GameObject* Instantiate(const engine::Vector3& posizione, const engine::Quaternion& rotazione,
                                  bool usaRotazioneInEulerAngles = false,
                                  const engine::Vector3& rotazioneEuler = engine::Vector3::zero());
  engine::GameObject* Instantiate(const engine::Vector3& posizione);
  engine::GameObject* Instantiate(const engine::Vector3& posizione, const engine::Vector3& rotazioneLocale);
  engine::GameObject* Istanzia(const engine::Vector3& posizione) { return Instantiate(posizione); }
  engine::GameObject* Istanzia(const engine::Vector3& posizione, const engine::Vector3& rotazioneLocale) {
    return Instantiate(posizione, rotazioneLocale);
  }
  // Deactivates every copy in use.
  void DisattivaTutti();
  // Editor convenience: the pool's own node holds the copies; its first child is the template.
  void Reset();

  void Start() override;
  static void Reflect(engine::Reflector<PoolSystem>& r);

 private:
  engine::Routine Riempi(std::function<void()> callback);
  engine::GameObject* NuovaCopia();
};
