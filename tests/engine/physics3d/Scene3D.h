/*
 * Builds a small physics world for a test and records the contact calls that come out of it. The
 * fixture owns the engine, its builders create objects with a collider and, on request, a
 * rigidbody, and its stepping helpers advance the engine in frames of one fixed timestep. A
 * ContactLog added to an object counts the trigger and collision calls of those frames, so a test
 * builds the scene, steps, then reads the counters.
 */
#pragma once
// Small scene builders shared by the 3D physics tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics3d/Physics3D.h"

namespace engine::test3d {

class Scene3D : public ::testing::Test {
 protected:
  // One physics step per frame.
  void Run(double seconds) { engine.RunFor(seconds, Time::fixedDeltaTime()); }
  // Counts frames instead of seconds, so a test can ask for an exact number of steps without
  // dividing a duration.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(Time::fixedDeltaTime());
  }

  GameObject* Box(const std::string& name, Vector3 pos, Vector3 size, bool body,
                  Quaternion rot = Quaternion::identity()) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPositionAndRotation(pos, rot);
    g->AddComponent<BoxCollider>().size = size;
    if (body) g->AddComponent<Rigidbody>();
    return g;
  }
  GameObject* Ball(const std::string& name, Vector3 pos, float radius, bool body) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(pos);
    g->AddComponent<SphereCollider>().radius = radius;
    if (body) g->AddComponent<Rigidbody>();
    return g;
  }
  // A 20 x 1 x 20 static floor whose top is at y = 0.5.
  GameObject* Floor() { return Box("Floor", Vector3(0, 0, 0), Vector3(20, 1, 20), false); }

  Engine engine;
};

// Counts every contact call its object receives.
class ContactLog : public Component {
 public:
  int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
  int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
  std::vector<std::string> log;  // "enter:Other", "exit:Other", ...
  Collision firstEnter;

  void OnTriggerEnter(Collider& o) override { ++triggerEnter; log.push_back("tenter:" + o.gameObject().name); }
  void OnTriggerStay(Collider&) override { ++triggerStay; }
  void OnTriggerExit(Collider& o) override { ++triggerExit; log.push_back("texit:" + o.gameObject().name); }
  void OnCollisionEnter(Collision& c) override {
    // The old count is compared, so only the first enter is copied and later ones leave firstEnter
    // alone.
    if (collisionEnter++ == 0) firstEnter = c;
    log.push_back("enter:" + c.gameObject->name);
  }
  void OnCollisionStay(Collision&) override { ++collisionStay; }
  void OnCollisionExit(Collision& c) override {
    ++collisionExit;
    log.push_back("exit:" + c.gameObject->name);
  }
};

}  // namespace engine::test3d
