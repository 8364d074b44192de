/*
 * Fills a list with copies of a template in a coroutine, then lends them out. A copy's own active
 * flag is the record of whether it is in use: the search takes the first inactive one, Instantiate
 * places and activates it, and deactivating it gives it back. Requests return null until the first
 * fill has finished.
 */
#include "PeltoFramework/Tween/PoolSystem.h"

#include <algorithm>

#include "engine/core/Transform.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

void PoolSystem::Start() {
  if (onStart) Inizializza();
}

void PoolSystem::Inizializza(std::function<void()> callbackInizializzazioneRuntime) {
  if (!prefab) throw engine::DataError("PoolSystem \"" + gameObject().name + "\": no template to copy");
  if (disattivaPrefab) prefab->SetActive(false);
  StartCoroutine(Riempi(std::move(callbackInizializzazioneRuntime)));
}

GameObject* PoolSystem::NuovaCopia() {
  GameObject* modello = prefab.get();
  if (!modello) return nullptr;
  return engine::Instantiate(*modello, Vector3::zero(), Quaternion::identity(), container.get());
}

engine::Routine PoolSystem::Riempi(std::function<void()> callback) {
  if (delay != 0) co_await engine::WaitForSecondsRealtime{delay};
  // A negative count is clamped to 0, since casting it to size_t would ask for a huge array.
  // Entries start empty and are filled in place.
  oggettiPool.assign(static_cast<size_t>(std::max(numeroOggetti, 0)), {});
  // The loop keeps its place in the vector across waits, so nothing may resize oggettiPool
  // meanwhile.
  for (auto& voce : oggettiPool) {
    GameObject* copia = NuovaCopia();
    voce = copia;
    if (copia && disattivaOggettiPool) copia->SetActive(false);
    if (tempoYieldCiclo != 0) co_await engine::WaitForSecondsRealtime{tempoYieldCiclo};
  }
  // The flag is raised before the event and the callback, so both can already request copies.
  inizializzato = true;
  callbackInizializzazione.Invoke();
  if (callback) callback();
}

GameObject* PoolSystem::GetItemDisponibile() {
  // Before the filling ends the array is not there yet: its size says nothing.
  if (!inizializzato) return nullptr;
  numeroOggetti = static_cast<int32_t>(oggettiPool.size());
  for (const auto& voce : oggettiPool)
    if (GameObject* g = voce.get(); g && !g->activeSelf()) return g;
  return nullptr;
}

// With 10 copies all active and canExpand on, an eleventh is made and appended, and numeroOggetti
// goes from 10 to 11; with canExpand off the result is null.
GameObject* PoolSystem::Instantiate(const Vector3& posizione, const Quaternion& rotazione, bool usaRotazioneInEulerAngles,
                                    const Vector3& rotazioneEuler) {
  if (!inizializzato) return nullptr;
  GameObject* copia = GetItemDisponibile();
  if (!copia) {
    if (!canExpand) return nullptr;
    copia = NuovaCopia();
    if (!copia) return nullptr;
    oggettiPool.emplace_back(copia);
    ++numeroOggetti;
  }
  engine::Transform& t = copia->transform();
  t.SetPosition(posizione);
  if (usaRotazioneInEulerAngles) t.SetLocalEulerAngles(rotazioneEuler);
  else t.SetRotation(rotazione);
  // Activation comes last, so an inactive copy is already in place when it switches on; from here
  // the search skips it.
  copia->SetActive(true);
  return copia;
}

GameObject* PoolSystem::Instantiate(const Vector3& posizione) { return Instantiate(posizione, Quaternion::identity()); }

GameObject* PoolSystem::Instantiate(const Vector3& posizione, const Vector3& rotazioneLocale) {
  return Instantiate(posizione, Quaternion::identity(), true, rotazioneLocale);
}

void PoolSystem::DisattivaTutti() {
  for (const auto& voce : oggettiPool)
    if (GameObject* g = voce.get(); g && g->activeSelf()) g->SetActive(false);
}

void PoolSystem::Reset() {
  container = &transform();
  // With no children, prefab keeps its value.
  if (transform().childCount() > 0) prefab = &transform().GetChild(0)->gameObject();
}

void PoolSystem::Reflect(engine::Reflector<PoolSystem>& r) {
  ENGINE_FIELDS(r, prefab, disattivaPrefab, numeroOggetti, disattivaOggettiPool, container, onStart,
                canExpand, delay, tempoYieldCiclo, callbackInizializzazione);
  r.Method("Inizializza", &PoolSystem::InizializzaDaScena)
      .Method("DisattivaTutti", &PoolSystem::DisattivaTutti);
  r.Limit(&PoolSystem::numeroOggetti, 0, 10000);
}

ENGINE_REGISTER_COMPONENT(PoolSystem, engine::Component)
