/*
 * Plays a finger on a set of Touchables by creating, moving and ending virtual records on them.
 * Press fills listaTocchiCreati, Update passes on the object's position while pressed, and Release
 * or Cancel empties the list from the back. Tap and DoubleTap run the same Press and Release from
 * coroutines with fixed waits. haPremuto and isTapping keep these actions from overlapping.
 */
#include "toolkit/Tocco/ToccoVirtuale.h"
#include "engine/core/ExecutionOrder.h"

#include "engine/core/GameObject.h"
#include "toolkit/Tocco/Touchable.h"

void ToccoVirtuale::ListaTouchables::Reflect(engine::Reflector<ListaTouchables>& r) {
  ENGINE_FIELDS(r, lista);
}

void ToccoVirtuale::SetPosizione(engine::Vector3 posizione) { transform().SetPosition(posizione); }

// Clears first, so repeated calls replace the targets and do not add duplicates.
void ToccoVirtuale::PrendiTouchables() {
  listaTouchable.lista.clear();
  for (Touchable* t : engine::FindObjectsOfType<Touchable>()) listaTouchable.lista.emplace_back(t);
}

void ToccoVirtuale::Start() {
  if (!specificaTouchable) PrendiTouchables();
}

void ToccoVirtuale::Press() {
  if (haPremuto) return;
  if (!specificaTouchable) PrendiTouchables();
  // Set before any target is touched, so a handler that calls Press again returns at once.
  haPremuto = true;
  // Read once, so all targets start from the same point even if a handler moves the finger.
  const engine::Vector3 posizione = transform().position();
  // A handler may change the targets while they are pressed.
  const std::vector<engine::Ref<Touchable>> bersagli = listaTouchable.lista;
  for (const auto& ref : bersagli) {
    Touchable* t = ref.get();
    if (!t) continue;
    // CreaToccoVirtuale gives nullptr when a touch limit is reached or a handler switched the
    // target off; nothing is stored then.
    if (Tocco* tocco = t->CreaToccoVirtuale(posizione, true)) listaTocchiCreati.emplace_back(tocco);
  }
}

void ToccoVirtuale::Release() {
  if (!haPremuto) return;
  while (!listaTocchiCreati.empty()) {
    // The record leaves the list before its handlers run, so a nested Release or Cancel cannot
    // meet it again. haPremuto is still true at that point, which makes a Press from a handler do
    // nothing.
    engine::Ref<Tocco> ref = listaTocchiCreati.back();
    listaTocchiCreati.pop_back();
    if (Tocco* tocco = ref.get()) tocco->GetTouchable()->DistruggiTocco(tocco);
  }
  haPremuto = false;
}

void ToccoVirtuale::Cancel() {
  if (!haPremuto) return;
  while (!listaTocchiCreati.empty()) {
    engine::Ref<Tocco> ref = listaTocchiCreati.back();
    listaTocchiCreati.pop_back();
    if (Tocco* tocco = ref.get()) tocco->GetTouchable()->CancellaTocco(tocco);
  }
  haPremuto = false;
}

// Ignored while the finger is down or another tap sequence is running.
void ToccoVirtuale::Tap() {
  if (haPremuto || isTapping) return;
  StartCoroutine(RoutineTap());
}

void ToccoVirtuale::DoubleTap() {
  if (haPremuto || isTapping) return;
  StartCoroutine(RoutineDoubleTap());
}

engine::Routine ToccoVirtuale::RoutineTap() {
  isTapping = true;
  Press();
  co_await engine::WaitForSeconds{0.1f};
  Release();
  isTapping = false;
}

// At normal time scale the releases come at about 0.1 s and 0.3 s. The target pairs taps at the
// release, so its sogliaTempoDoubleTap has to cover about 0.2 s.
engine::Routine ToccoVirtuale::RoutineDoubleTap() {
  isTapping = true;
  Press();
  co_await engine::WaitForSeconds{0.1f};
  Release();
  co_await engine::WaitForSeconds{0.1f};
  Press();
  co_await engine::WaitForSeconds{0.1f};
  Release();
  isTapping = false;
}

void ToccoVirtuale::Update() {
  if (!haPremuto) return;
  const engine::Vector3 posizione = transform().position();
  // This only stores the new position; each target reads it when it next steps its records.
  for (auto it = listaTocchiCreati.rbegin(); it != listaTocchiCreati.rend(); ++it)
    if (Tocco* tocco = it->get()) tocco->SetPosizioneVirtuale(posizione, true);
}

void ToccoVirtuale::Reflect(engine::Reflector<ToccoVirtuale>& r) {
  ENGINE_FIELDS(r, specificaTouchable, listaTouchable);
  r.Method("Press", &ToccoVirtuale::Press)
      .Method("Release", &ToccoVirtuale::Release)
      .Method("Cancel", &ToccoVirtuale::Cancel)
      .Method("Tap", &ToccoVirtuale::Tap)
      .Method("DoubleTap", &ToccoVirtuale::DoubleTap)
      .Method("SetPosizione", &ToccoVirtuale::SetPosizione)
      .ExecutionOrder(engine::order::kVirtualFingers);
}

ENGINE_REGISTER_COMPONENT(ToccoVirtuale, engine::Component)
