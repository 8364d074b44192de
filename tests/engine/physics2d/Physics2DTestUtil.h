#pragma once
// Small scene builders and a contact recorder shared by the 2D physics tests.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2DModule.h"

namespace engine::testing2d {

// One physics step per frame (the default fixed step is 0.02 s).
constexpr double kStep = 0.02;

inline void Steps(Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.Step(kStep);
}

inline GameObject* Box(const std::string& name, Vector2 pos, Vector2 size, bool trigger = false) {
  GameObject* g = GameObject::Create(name);
  g->transform().SetPosition(Vector3(pos.x, pos.y, 0));
  auto& b = g->AddComponent<BoxCollider2D>();
  b.size = size;
  b.isTrigger = trigger;
  return g;
}

inline GameObject* Ball(const std::string& name, Vector2 pos, float radius = 0.5f,
                        RigidbodyType2D type = RigidbodyType2D::Dynamic) {
  GameObject* g = GameObject::Create(name);
  g->transform().SetPosition(Vector3(pos.x, pos.y, 0));
  auto& rb = g->AddComponent<Rigidbody2D>();
  rb.bodyType = type;
  g->AddComponent<CircleCollider2D>().radius = radius;
  return g;
}

// Writes one line per contact call: "<kind> <other object>", e.g. "TriggerEnter Gate".
class ContactLog : public Component {
 public:
  std::vector<std::string> lines;
  std::vector<Collision2D> collisions;  // copies of what the collision calls received
  void OnTriggerEnter2D(Collider2D& o) override { lines.push_back("TriggerEnter " + o.gameObject().name); }
  void OnTriggerStay2D(Collider2D& o) override { lines.push_back("TriggerStay " + o.gameObject().name); }
  void OnTriggerExit2D(Collider2D& o) override { lines.push_back("TriggerExit " + o.gameObject().name); }
  void OnCollisionEnter2D(Collision2D& c) override { Record("CollisionEnter", c); }
  void OnCollisionStay2D(Collision2D& c) override { Record("CollisionStay", c); }
  void OnCollisionExit2D(Collision2D& c) override { Record("CollisionExit", c); }

  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& l : lines)
      if (l.rfind(kind + " ", 0) == 0) ++n;
    return n;
  }
  // The lines without the Stay calls.
  std::vector<std::string> Changes() const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.find("Stay") == std::string::npos) out.push_back(l);
    return out;
  }

 private:
  void Record(const char* kind, Collision2D& c) {
    lines.push_back(std::string(kind) + " " + c.collider->gameObject().name);
    collisions.push_back(c);
  }
};

}  // namespace engine::testing2d
