#include "toolkit/Tocco/Comparsa.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace comparsa {

void Mostra(engine::GameObject* oggetto, std::function<void()> callback) {
  if (!oggetto || !engine::IsAlive(oggetto)) return;
  TransizioneExtensionMethod::Appari(oggetto, std::move(callback));
}

void Nascondi(engine::GameObject* oggetto, bool disattiva, std::function<void()> callback) {
  if (!oggetto || !engine::IsAlive(oggetto)) return;
  TransizioneExtensionMethod::Scompari(oggetto, disattiva, std::move(callback));
}

}  // namespace comparsa
