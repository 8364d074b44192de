/*
 * Ticks the registered animation players once per engine frame and teaches the resource system to
 * read clips and controllers from JSON. The per-engine service hooks its tick into the animation
 * phase when it is constructed. Loading is separate from it: a controller pulls in its clips and a
 * clip its sprites, each through Resources.
 */
#include "engine/anim/AnimSystem.h"
#include "engine/core/ExecutionOrder.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"

namespace engine::anim_detail {

// The hook captures this, so the object must stay at its address for as long as the hook can run.
AnimSystem::AnimSystem() {
  Engine::Current().AddHook(Phase::Animation, order::kAnimation, [this] { Tick(); });
}

void AnimSystem::Tick() {
  // Players may disable or destroy each other from events: walk handles, not pointers. The
  // handles live in buffers kept between frames, so a steady frame allocates nothing.
  tickAnimators_.assign(animators.begin(), animators.end());
  for (auto& r : tickAnimators_)
    if (Animator* p = r.get()) p->EngineTick();
  // Copied only after the animators have run, so an Animation added by an animator's event still
  // ticks this frame.
  tickAnimations_.assign(animations.begin(), animations.end());
  for (auto& r : tickAnimations_)
    if (Animation* p = r.get()) p->EngineTick();
}

AnimSystem& System() { return Engine::Current().Service<AnimSystem>(); }

// Null when no engine is current, so callers must test the result.
AnimSystem* FindSystem() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindService<AnimSystem>() : nullptr;
}

namespace {
// An unopenable file and an empty one both return empty text; only the error message tells them
// apart.
std::string ReadFile(const std::string& file, std::string* error) {
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    if (error) *error = "cannot open " + file;
    return {};
  }
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

// "a/Walk.anim.json" with ".anim.json" gives "Walk"; a name that is nothing but the extension is
// kept whole.
std::string StemOf(const std::string& file, const char* ext) {
  size_t slash = file.find_last_of('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  size_t len = std::char_traits<char>::length(ext);
  if (name.size() > len && name.compare(name.size() - len, len, ext) == 0) name = name.substr(0, name.size() - len);
  return name;
}

// Clips and controllers are resources: "X/Y" finds X/Y.anim.json or X/Y.controller.json.
struct Loaders {
  Loaders() {
    Resources::RegisterLoader<AnimationClip>(
        {".anim.json"}, [](const std::string& file, std::string* error) -> std::shared_ptr<AnimationClip> {
          std::string text = ReadFile(file, error);
          if (text.empty() && error && !error->empty()) return nullptr;
          return AnimationClip::FromJson(text, StemOf(file, ".anim.json"), [](const std::string& path) {
            return Resources::Load<Sprite>(path);
          });
        });
    Resources::RegisterLoader<AnimatorController>(
        {".controller.json"}, [](const std::string& file, std::string* error) -> std::shared_ptr<AnimatorController> {
          std::string text = ReadFile(file, error);
          if (text.empty() && error && !error->empty()) return nullptr;
          return AnimatorController::FromJson(text, StemOf(file, ".controller.json"), [](const std::string& path) {
            return Resources::Load<AnimationClip>(path);
          });
        });
  }
};
// Constructed during static initialization, so the loaders are registered without an engine having
// to exist.
Loaders g_loaders;
}  // namespace

}  // namespace engine::anim_detail
