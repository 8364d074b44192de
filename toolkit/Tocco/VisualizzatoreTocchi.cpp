/*
 * Turns the current input into on-screen graphics, with the mouse standing in when no finger is
 * down. Start builds a fixed pool of halos; Update then picks one of three cases by touch count:
 * none (mouse), one (finger graphic), two or more (halo i follows touch i). The touch count of the
 * previous frame tells which graphics have to appear or go, so it is stored only after the
 * branches have compared against it.
 */
#include "toolkit/Tocco/VisualizzatoreTocchi.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "toolkit/Tocco/Comparsa.h"

using engine::Vector2;
using engine::Vector3;

void VisualizzatoreTocchi::Start() {
  if (engine::GameObject* dito = prefabDito.get()) dito->SetActive(false);
  engine::GameObject* alone = prefabAlone.get();
  if (alone) alone->SetActive(false);
  listaAloni.clear();
  if (!alone) return;
  // The pool is sized once, here. Update also checks the list's size, because it stays empty
  // without a halo template and does not follow later changes of numeroDitaMassime.
  for (int i = 0; i < numeroDitaMassime; ++i)
    listaAloni.emplace_back(
        engine::Instantiate(*alone, Vector3::zero(), engine::Quaternion::identity(), containerAloni.get()));
}

void VisualizzatoreTocchi::CompariDito() { comparsa::Mostra(prefabDito.get()); }
void VisualizzatoreTocchi::ScompariDito() { comparsa::Nascondi(prefabDito.get(), true); }

void VisualizzatoreTocchi::DisattivaAloni() {
  for (const auto& a : listaAloni)
    if (engine::GameObject* g = a.get()) g->SetActive(false);
}

void VisualizzatoreTocchi::PosizionaDito(Vector2 pixel) {
  engine::GameObject* dito = prefabDito.get();
  if (!dito) return;
  engine::Transform& t = dito->transform();
  t.SetPosition(Vector3(pixel.x, pixel.y, t.position().z));
  if (engine::Transform* target = targetDito.get()) {
    const Vector3 d = target->position() - t.position();
    // A target exactly at the finger gives no direction, so the old rotation stays. Otherwise the
    // angle is counted from straight up: a target at (0, 10) gives 0 degrees, one to the right at
    // (10, 0) gives -90.
    if (d.x != 0 || d.y != 0) {
      const float angolo = std::atan2(-d.x, d.y) * engine::Math::Rad2Deg;
      t.SetRotation(engine::Quaternion::Euler(0, 0, angolo));
    }
  }
}

void VisualizzatoreTocchi::Update() {
  const int n = engine::Input::touchCount();
  const auto& tocchi = engine::Input::touches();
  if (n == 0) {
    // Hiding comes before the mouse checks, so a button pressed in the frame the last finger lifts
    // still shows the graphic.
    if (oldNumeroTocchi != 0) {
      ScompariDito();
      DisattivaAloni();
    }
    if (engine::Input::GetMouseButtonDown(0)) CompariDito();
    if (engine::Input::GetMouseButton(0)) {
      const Vector3 m = engine::Input::mousePosition();
      PosizionaDito(Vector2(m.x, m.y));
    }
    if (engine::Input::GetMouseButtonUp(0)) ScompariDito();
  } else if (n == 1) {
    if (oldNumeroTocchi != 1) {
      CompariDito();
      if (oldNumeroTocchi > 1) DisattivaAloni();
    }
    PosizionaDito(tocchi[0].position);
  } else {
    ScompariDito();
    const int mostrati = std::min(n, numeroDitaMassime);
    for (int i = 0; i < mostrati && i < static_cast<int>(listaAloni.size()); ++i) {
      engine::GameObject* alone = listaAloni[static_cast<size_t>(i)].get();
      if (!alone) continue;
      if (!alone->activeSelf()) comparsa::Mostra(alone);
      alone->transform().SetPosition(
          Vector3(tocchi[static_cast<size_t>(i)].position.x, tocchi[static_cast<size_t>(i)].position.y, 0));
    }
    // Hides the halos of lifted fingers: going from 4 touches to 2 hides halos 2 and 3.
    const int fine = std::min(oldNumeroTocchi.get(), numeroDitaMassime);
    for (int i = n; i < fine && i < static_cast<int>(listaAloni.size()); ++i)
      if (engine::GameObject* alone = listaAloni[static_cast<size_t>(i)].get()) comparsa::Nascondi(alone, true);
  }
  oldNumeroTocchi = n;
}

void VisualizzatoreTocchi::Reflect(engine::Reflector<VisualizzatoreTocchi>& r) {
  ENGINE_FIELDS(r, numeroDitaMassime, prefabDito, prefabAlone, targetDito, containerAloni);
  r.Method("CompariDito", &VisualizzatoreTocchi::CompariDito)
      .Method("ScompariDito", &VisualizzatoreTocchi::ScompariDito);
  r.Limit(&VisualizzatoreTocchi::numeroDitaMassime, 0, 20);
}

ENGINE_REGISTER_COMPONENT(VisualizzatoreTocchi, engine::Component)
