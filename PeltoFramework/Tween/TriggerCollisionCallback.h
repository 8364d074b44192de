#pragma once
// Components that turn physics contacts and visibility into authored events, for scenes that
// react without code of their own.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace engine {
class Collider;
struct Collision;
class Collider2D;
struct Collision2D;
}  // namespace engine

// The twelve trigger and collision callbacks of the 2D and 3D physics as events, filtered by the
// other object's tag and by the impact speed.
class TriggerCollisionCallback : public engine::Component {
 public:
  enum class Dimensioni : int32_t { TreDimensioni3D = 0, Bidimensionale2D = 1 };

  struct TagDaComparare {
    std::vector<std::string> listaTag;
    void AggiungiTag() { listaTag.emplace_back(); }  // editor button
    static void Reflect(engine::Reflector<TagDaComparare>& r);
  };
  struct EventiTrigger3D {
    engine::Event<engine::Collider*> eventoTriggerEnter, eventoTriggerStay, eventoTriggerExit;
    static void Reflect(engine::Reflector<EventiTrigger3D>& r);
  };
  struct EventiCollisione3D {
    engine::Event<const engine::Collision&> eventoCollisionEnter, eventoCollisionStay, eventoCollisionExit;
    static void Reflect(engine::Reflector<EventiCollisione3D>& r);
  };
  struct EventiTrigger2D {
    engine::Event<engine::Collider2D*> eventoTriggerEnter2D, eventoTriggerStay2D, eventoTriggerExit2D;
    static void Reflect(engine::Reflector<EventiTrigger2D>& r);
  };
  struct EventiCollisione2D {
    engine::Event<const engine::Collision2D&> eventoCollisionEnter2D, eventoCollisionStay2D, eventoCollisionExit2D;
    static void Reflect(engine::Reflector<EventiCollisione2D>& r);
  };

  Dimensioni dimensione = Dimensioni::TreDimensioni3D;  // shapes the editor view only
  bool debugLog = false;
  bool usaSogliaImpatto = false;
  float sogliaImpatto = 0;  // minimum relative speed of a collision
  bool usaTag = false;
  TagDaComparare compareTag;
  EventiTrigger3D eventiTrigger3D;
  EventiCollisione3D eventiCollisione3D;
  EventiTrigger2D eventiTrigger2D;
  EventiCollisione2D eventiCollisione2D;

  // Writes `log` as a plain engine log line when debugLog is set.
  void DebugPrint(const std::string& log);
  // Editor convenience: 2D when the object has a 2D collider or body.
  void Reset();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnCollisionEnter(engine::Collision& collision) override;
  void OnCollisionStay(engine::Collision& collision) override;
  void OnCollisionExit(engine::Collision& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;
  void OnCollisionStay2D(engine::Collision2D& collision) override;
  void OnCollisionExit2D(engine::Collision2D& collision) override;

  static void Reflect(engine::Reflector<TriggerCollisionCallback>& r);

 private:
  bool TagAccettato(const std::string& tag) const;
  template <class C>
  void Trigger(C& other, engine::Event<C*>& evento, const char* debug);
  template <class C>
  void Collisione(C& collisione, engine::Event<const C&>& evento, const char* debug);
};

// Raises its events when a renderer of the object becomes visible or invisible, only when the
// scene binds a listener to them.
class VisibileCallback : public engine::Component {
 public:
  engine::Event<> eventoOnVisible;
  engine::Event<> eventoOnInvisible;

  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  static void Reflect(engine::Reflector<VisibileCallback>& r);
};

// A placeholder handler scenes can bind; does nothing.
class DebugCallback : public engine::Component {
 public:
  void ZZZ_DebugTest(std::string stringa);
  static void Reflect(engine::Reflector<DebugCallback>& r);
};

// Marks objects for the build tooling; does nothing in the game.
class BuildCallback : public engine::Component {
 public:
  static void Reflect(engine::Reflector<BuildCallback>& r);
};

// Paths of the authoring tools; nothing in the game reads them.
struct PeltoImporter {
  static inline const std::string percorsoPeltoFramework = "Assets/PeltoFramework/";
  static inline const std::string cartellaScripts = "Scripts";
  static inline const std::string cartellaSprite = "Sprite";
};
