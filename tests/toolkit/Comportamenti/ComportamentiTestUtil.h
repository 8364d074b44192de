#pragma once
// Shared set-up of the behaviour tests: a headless harness (60 frames per second, 720 x 1280),
// a recorder whose method is bound as an authored call, and small comparison helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/testing/TestHarness.h"

namespace comportamentitest {

using namespace engine;

// Counts the authored calls it receives and the frame of each.
class RegistroComportamenti : public Component {
 public:
  int chiamate = 0;
  std::vector<uint64_t> frame;
  std::vector<float> valori;
  void Nota() {
    ++chiamate;
    frame.push_back(Time::frameCount());
  }
  void NotaFloat(float v) {
    Nota();
    valori.push_back(v);
  }
  void NotaOggetto(Ref<Transform> t) {
    Nota();
    oggetti.push_back(t.id());
  }
  std::vector<ObjectId> oggetti;
  static void Reflect(Reflector<RegistroComportamenti>& r) {
    r.Method("Nota", &RegistroComportamenti::Nota)
        .Method("NotaFloat", &RegistroComportamenti::NotaFloat)
        .Method("NotaOggetto", &RegistroComportamenti::NotaOggetto);
  }
};

// Binds `metodo` of the recorder to the event as a listener written in the scene.
template <class E>
void LegaAutore(E& evento, RegistroComportamenti* r, const char* metodo = "Nota", bool dinamico = false) {
  PersistentCall c;
  c.target = Ref<Object>(static_cast<Object*>(r));
  c.method = std::string("RegistroComportamenti.") + metodo;
  c.dynamic = dinamico;
  evento.persistentCalls.push_back(c);
}

inline RegistroComportamenti* NuovoRegistro() {
  return &GameObject::Create("Registro")->AddComponent<RegistroComportamenti>();
}

inline void ExpectVicino(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol) << "x";
  EXPECT_NEAR(a.y, b.y, tol) << "y";
  EXPECT_NEAR(a.z, b.z, tol) << "z";
}

// The angle in degrees of q about z, in (-180, 180].
inline float AngoloZ(const Quaternion& q) {
  Vector3 r = q * Vector3::right();
  return std::atan2(r.y, r.x) * Math::Rad2Deg;
}

}  // namespace comportamentitest
