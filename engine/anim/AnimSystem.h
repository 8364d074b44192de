#pragma once
// Internal: the animation module's state in one engine context: the enabled players, ticked from
// the Phase::Animation hook.
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Animation;
class Animator;

namespace anim_detail {

struct AnimSystem {
  AnimSystem();
  std::vector<Animator*> animators;
  std::vector<Animation*> animations;
  void Tick();

 private:
  std::vector<Ref<Animator>> tickAnimators_;    // the players of the running tick
  std::vector<Ref<Animation>> tickAnimations_;
};

AnimSystem& System();
AnimSystem* FindSystem();

template <class T>
void AddUnique(std::vector<T*>& v, T* p) {
  for (T* q : v)
    if (q == p) return;
  v.push_back(p);
}
template <class T>
void RemoveOne(std::vector<T*>& v, T* p) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == p) {
      v.erase(v.begin() + static_cast<long>(i));
      return;
    }
}

}  // namespace anim_detail
}  // namespace engine
