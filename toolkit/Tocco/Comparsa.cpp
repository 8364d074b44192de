/*
 * Forwards show and hide requests to the two functions installed by Registra; while one is
 * missing, its request only switches the active flag and calls back at once.
 */
#include "toolkit/Tocco/Comparsa.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace comparsa {

namespace {
struct Funzioni {
  FunzioneMostra mostra = nullptr;
  FunzioneNascondi nascondi = nullptr;
};
// A function-local static is built on first use, so Registra can run from another file's static
// initialiser, whatever the initialisation order.
Funzioni& F() {
  static Funzioni f;
  return f;
}
}  // namespace

bool Registra(FunzioneMostra mostra, FunzioneNascondi nascondi) {
  F().mostra = mostra;
  F().nascondi = nascondi;
  return true;
}

void Mostra(engine::GameObject* oggetto, std::function<void()> callback) {
  if (!oggetto || !engine::IsAlive(oggetto)) return;
  if (F().mostra) {
    F().mostra(oggetto, std::move(callback));
    return;
  }
  oggetto->SetActive(true);
  if (callback) callback();
}

void Nascondi(engine::GameObject* oggetto, bool disattiva, std::function<void()> callback) {
  if (!oggetto || !engine::IsAlive(oggetto)) return;
  if (F().nascondi) {
    F().nascondi(oggetto, disattiva, std::move(callback));
    return;
  }
  oggetto->SetActive(false);
  if (callback) callback();
}

}  // namespace comparsa
