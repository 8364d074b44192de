/*
 * Plays animator states by name and offers routines that check once per frame how far a state has
 * got. Names are first resolved to a layer index and a state hash, with -1 meaning failure. Each
 * routine keeps the animator in a Ref and asks it again after every suspension, because the object
 * can be destroyed in the meantime. The names are taken by value so that they outlive the caller's
 * arguments.
 */
#include "toolkit/Interfaccia/AnimatorUtil.h"

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "PeltoFramework/Base/Log.h"
#include "toolkit/Interfaccia/GameObjectUtil.h"

namespace Quorvane::Shared::Utils {

namespace {
// The state machine while it lives.
engine::Animator* Vivo(const engine::Ref<engine::Animator>& a) { return a.get(); }
}  // namespace

int AnimatorUtil::GetLayerIndex(const engine::Animator* animator, const std::string& layerName) {
  // A null or destroyed animator gives -1 silently; only a missing layer is logged.
  if (!animator || !engine::IsAlive(animator)) return -1;
  const int indice = animator->GetLayerIndex(layerName);
  if (indice == -1)
    Log::Error("Cannot find layer " + layerName + " at " + GameObjectUtil::GetPath(&animator->gameObject()));
  return indice;
}

int AnimatorUtil::GetStateNameHash(const engine::Animator* animator, int layerIndex, const std::string& stateName) {
  if (!animator || !engine::IsAlive(animator)) return -1;
  const int hash = engine::Animator::StringToHash(stateName);
  if (animator->HasState(layerIndex, hash)) return hash;
  Log::Error("No state " + stateName + " in " + animator->GetLayerName(layerIndex) + " at " +
             GameObjectUtil::GetPath(&animator->gameObject()));
  return -1;
}

void AnimatorUtil::Play(engine::Animator* animator, const std::string& layerName, const std::string& stateName,
                        float startAt) {
  if (!animator || !engine::IsAlive(animator)) return;
  const int indice = GetLayerIndex(animator, layerName);
  // The lookup has already logged an error with the object's path; this adds a warning with its
  // name.
  if (indice == -1) {
    engine::LogWarning(animator->gameObject().name + " has no layer " + layerName);
    return;
  }
  const int hash = GetStateNameHash(animator, indice, stateName);
  if (hash == -1) {
    engine::LogWarning(animator->gameObject().name + " has no state " + stateName);
    return;
  }
  // Comes after both lookups, so a failed call leaves a disabled animator disabled.
  animator->SetEnabled(true);
  animator->Play(hash, indice, startAt);
}

engine::Routine AnimatorUtil::PlayUntilFinishedCo(engine::Animator* animator, std::string layerName,
                                                  std::string stateName, float startAt) {
  const engine::Ref<engine::Animator> a(animator);
  Play(animator, layerName, stateName, startAt);
  // Leaves the animator a frame to enter the state, since the wait that follows takes any other
  // state name as the end.
  co_await engine::NextFrame{};
  // If the animator died during that frame this passes null, and the wait ends at its first check.
  co_await WaitUntilFinishedCo(Vivo(a), layerName, stateName);
}

engine::Routine AnimatorUtil::WaitUntilStartedCo(engine::Animator* animator, std::string layerName,
                                                 std::string stateName) {
  const engine::Ref<engine::Animator> a(animator);
  const int indice = GetLayerIndex(animator, layerName);
  co_await engine::NextFrame{};
  // Without the layer there is no state to wait for.
  if (indice < 0) co_return;
  // There is no time limit: while the animator lives, the wait lasts until a check finds the state
  // current.
  for (;;) {
    engine::Animator* vivo = Vivo(a);
    if (!vivo || vivo->GetCurrentAnimatorStateInfo(indice).IsName(stateName)) co_return;
    co_await engine::NextFrame{};
  }
}

engine::Routine AnimatorUtil::WaitUntilFinishedCo(engine::Animator* animator, std::string layerName,
                                                  std::string stateName) {
  const engine::Ref<engine::Animator> a(animator);
  const int indice = GetLayerIndex(animator, layerName);
  co_await engine::NextFrame{};
  for (;;) {
    engine::Animator* vivo = Vivo(a);
    if (!vivo) co_return;
    const engine::AnimatorStateInfo info = vivo->GetCurrentAnimatorStateInfo(indice);
    // Leaving the state early counts as finished, and so does never having entered it. A
    // normalised time of 1 is one full play-through.
    if (!info.IsName(stateName) || info.normalizedTime >= 1) co_return;
    co_await engine::NextFrame{};
  }
}

engine::Routine AnimatorUtil::PlayPreLastFrameCo(engine::Animator* animator, std::string layerName,
                                                 std::string stateName) {
  const engine::Ref<engine::Animator> a(animator);
  // Starts from 0 because the prediction divides the time reached by the number of checks, which
  // is a true mean only if both begin together.
  Play(animator, layerName, stateName, 0);
  co_await engine::NextFrame{};
  co_await WaitPreLastFrameCo(Vivo(a), layerName, stateName);
}

engine::Routine AnimatorUtil::WaitPreLastFrameCo(engine::Animator* animator, std::string layerName,
                                                 std::string stateName) {
  const engine::Ref<engine::Animator> a(animator);
  const int indice = GetLayerIndex(animator, layerName);
  int passi = 0;
  co_await engine::NextFrame{};
  for (;;) {
    // Counted before the division below, so the divisor is at least 1.
    ++passi;
    engine::Animator* vivo = Vivo(a);
    if (!vivo) co_return;
    const engine::AnimatorStateInfo info = vivo->GetCurrentAnimatorStateInfo(indice);
    if (!info.IsName(stateName)) co_return;
    const float t = info.normalizedTime;
    // The mean advance per check stands in for the next step. At check 2 with t = 0.5 the forecast
    // is 0.75 and the wait goes on; at check 3 with t = 0.75 it reaches 1 and the routine ends,
    // one frame early. Uneven frame times make this an estimate.
    if (t + t / static_cast<float>(passi) >= 1) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace Quorvane::Shared::Utils
