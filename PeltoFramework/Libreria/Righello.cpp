/*
 * Measures the distance between two markers on each Update, scales it by modificatore and rebuilds
 * the text only when the result differs from the previous one. Inizializza supplies the markers;
 * while either is absent, the last measure and text stay.
 */
#include "PeltoFramework/Libreria/Righello.h"

#include <algorithm>
#include <cstdio>

void Righello::Inizializza() {
  auto crea = [this](const char* nome, engine::Vector3 posizione) {
    engine::GameObject* g = engine::GameObject::Create(nome);
    g->transform().SetPosition(posizione);
    g->transform().SetParent(&transform(), true);
    return &g->transform();
  };
  if (!uno) uno = crea("A", transform().position() + engine::Vector3(1, 0, 0));
  if (!due) due = crea("B", transform().position() - engine::Vector3(1, 0, 0));
}

void Righello::Update() {
  engine::Transform* a = uno.get();
  engine::Transform* b = due.get();
  if (!a || !b) return;
  misura = engine::Vector3::Distance(a->position(), b->position()) * modificatore;
  if (misura != oldMisura) AggiornaScritta();
  oldMisura = misura;
}

void Righello::AggiornaScritta() {
  char buffer[64];
  // A negative precision would make printf fall back to six decimals, hence the lower bound. With
  // at most 20 decimals the largest float takes 39 digits, a point and a sign, 61 characters,
  // which fits the buffer.
  std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(cifreDecimali, 0, 20), static_cast<double>(misura));
  testoMisura = buffer;
}

void Righello::Reflect(engine::Reflector<Righello>& r) {
  ENGINE_FIELDS(r, misura, mostraCoordinate, raggioSfere, coloreLinea, coloreSfere, cifreDecimali,
                modificatore, uno, due, oldMisura, testoMisura);
  r.Method("Inizializza", &Righello::Inizializza)
      .Method("AggiornaScritta", &Righello::AggiornaScritta);
}

ENGINE_REGISTER_COMPONENT(Righello, engine::Component)
