#pragma once
// Shared set-up of the touch tests: a headless 720 x 1280 screen, an orthographic main camera
// looking along +z from z = -10 (size 10: 64 pixels per world unit, the world origin at the
// screen's centre), touchable 2D pieces, and a recorder whose methods are bound as authored calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestHarness.h"
#include "toolkit/Tocco/Touchable.h"

namespace toccotest {

using namespace engine;

// Writes every touch event it receives as "<name>" into `eventi` (with the record's finger id
// in `dita`), so that tests can compare whole sequences.
// Records are gone after the frame in which they end, so the recorder keeps a copy of the
// fields the tests read, taken when each event is raised.
struct Istantanea {
  int fingerId = 99999;
  Vector3 posizioneWorld, posizioneScreen, direzioneSwipeWorld, direzioneSwipeScreen;
  float tempoTocco = 0, velocitaMediaScreen = 0;
  bool isOnGameObject = false, hasDragged = false, isDistrutto = false;
};

class RegistroEventi : public Component {
 public:
  std::vector<std::string> eventi;
  std::vector<int> dita;
  std::vector<Istantanea> foto;

  void Nota(const char* nome, Tocco* t) {
    eventi.push_back(nome);
    dita.push_back(t ? t->fingerId : 99999);
    Istantanea f;
    if (t) {
      f.fingerId = t->fingerId;
      f.posizioneWorld = t->posizioneWorld;
      f.posizioneScreen = t->posizioneScreen;
      f.direzioneSwipeWorld = t->direzioneSwipeWorld;
      f.direzioneSwipeScreen = t->direzioneSwipeScreen;
      f.tempoTocco = t->tempoTocco;
      f.velocitaMediaScreen = t->tempoTocco > 0 ? t->VelocitaMediaScreen() : 0;
      f.isOnGameObject = t->isOnGameObject;
      f.hasDragged = t->hasDragged;
      f.isDistrutto = t->isDistrutto;
    }
    foto.push_back(f);
  }
  // The snapshot of the last `nome` event.
  const Istantanea& Ultima(const std::string& nome) const {
    for (size_t i = eventi.size(); i-- > 0;)
      if (eventi[i] == nome) return foto[i];
    static const Istantanea vuota;
    return vuota;
  }
  void OnPress(Tocco* t) { Nota("Press", t); }
  void OnEnter(Tocco* t) { Nota("Enter", t); }
  void OnKeep(Tocco* t) { Nota("Keep", t); }
  void OnExit(Tocco* t) { Nota("Exit", t); }
  void OnRelease(Tocco* t) { Nota("Release", t); }
  void OnBeginDrag(Tocco* t) { Nota("BeginDrag", t); }
  void OnDrag(Tocco* t) { Nota("Drag", t); }
  void OnTap(Tocco* t) { Nota("Tap", t); }
  void OnLongPress(Tocco* t) { Nota("LongPress", t); }
  void OnSwipe(Tocco* t) { Nota("Swipe", t); }
  void OnDoubleTap(Tocco* t) { Nota("DoubleTap", t); }
  void OnCancel(Tocco* t) { Nota("Cancel", t); }
  void OnGesture(Gesture* g) { eventiGestures.push_back(g ? "gesture" : "null"); }
  std::vector<std::string> eventiGestures;

  // The events without the onKeep of every loop, and with runs of onDrag folded into one.
  std::vector<std::string> Sequenza() const {
    std::vector<std::string> out;
    for (const auto& e : eventi) {
      if (e == "Keep") continue;
      if (e == "Drag" && !out.empty() && out.back() == "Drag") continue;
      out.push_back(e);
    }
    return out;
  }
  int Conta(const std::string& nome) const {
    int n = 0;
    for (const auto& e : eventi) n += e == nome;
    return n;
  }
  void Svuota() {
    eventi.clear();
    dita.clear();
    foto.clear();
  }

  static void Reflect(Reflector<RegistroEventi>& r) {
    r.Method("OnPress", &RegistroEventi::OnPress)
        .Method("OnEnter", &RegistroEventi::OnEnter)
        .Method("OnKeep", &RegistroEventi::OnKeep)
        .Method("OnExit", &RegistroEventi::OnExit)
        .Method("OnRelease", &RegistroEventi::OnRelease)
        .Method("OnBeginDrag", &RegistroEventi::OnBeginDrag)
        .Method("OnDrag", &RegistroEventi::OnDrag)
        .Method("OnTap", &RegistroEventi::OnTap)
        .Method("OnLongPress", &RegistroEventi::OnLongPress)
        .Method("OnSwipe", &RegistroEventi::OnSwipe)
        .Method("OnDoubleTap", &RegistroEventi::OnDoubleTap)
        .Method("OnCancel", &RegistroEventi::OnCancel)
        .Method("OnGesture", &RegistroEventi::OnGesture);
  }
};

// An authored call of `metodo` on the recorder, passing the event's own argument.
inline void Autora(EventBase& evento, RegistroEventi& registro, const std::string& metodo) {
  PersistentCall c;
  c.target = Ref<Object>(&registro.gameObject());
  c.method = "RegistroEventi." + metodo;
  c.dynamic = true;
  evento.persistentCalls.push_back(c);
}

// Binds all twelve touch events of `t` to the recorder, as a scene would.
inline void AutoraTutti(Touchable& t, RegistroEventi& r) {
  EventiTocco& e = t.eventiTocco;
  Autora(e.onPress, r, "OnPress");
  Autora(e.onEnter, r, "OnEnter");
  Autora(e.onKeep, r, "OnKeep");
  Autora(e.onExit, r, "OnExit");
  Autora(e.onRelease, r, "OnRelease");
  Autora(e.onBeginDrag, r, "OnBeginDrag");
  Autora(e.onDrag, r, "OnDrag");
  Autora(e.onTap, r, "OnTap");
  Autora(e.onLongPress, r, "OnLongPress");
  Autora(e.onSwipe, r, "OnSwipe");
  Autora(e.onDoubleTap, r, "OnDoubleTap");
  Autora(e.onCancel, r, "OnCancel");
}

class ToccoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* c = GameObject::Create("Main Camera");
    c->tag = "MainCamera";
    c->transform().SetPosition({0, 0, -10});
    camera = &c->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;
  }

  // A 2D piece at `centro` (world) with a box collider of `lato` and a Touchable seeing every layer.
  Touchable& Pezzo(const std::string& nome, Vector3 centro, Vector2 lato = {4, 4}) {
    GameObject* g = GameObject::Create(nome);
    g->transform().SetPosition(centro);
    g->AddComponent<BoxCollider2D>().size = lato;
    Touchable& t = g->AddComponent<Touchable>();
    t.layerMask = LayerMask(-1);
    return t;
  }
  // The piece with a recorder bound to every event.
  RegistroEventi& ConRegistro(Touchable& t) {
    RegistroEventi& r = t.gameObject().AddComponent<RegistroEventi>();
    AutoraTutti(t, r);
    return r;
  }

  // Pixels of a world point (y from the bottom).
  Vector2 Px(Vector3 world) const {
    Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  TestHarness h;
  Camera* camera = nullptr;
};

}  // namespace toccotest
