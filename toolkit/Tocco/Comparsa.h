#pragma once
// Showing and hiding an object through its appear and disappear transition when it has one,
// or by plain activation when it has none; the callback runs when the object is shown or hidden.
//
// The touch kit sits below the UI kit: the UI kit's transitions register themselves here
// (Registra) instead of this file including them.
#include <functional>

namespace engine {
class GameObject;
}

namespace comparsa {
void Mostra(engine::GameObject* oggetto, std::function<void()> callback = nullptr);
// Deactivates the object at the end when `disattiva` is set.
void Nascondi(engine::GameObject* oggetto, bool disattiva, std::function<void()> callback = nullptr);

// How objects appear and disappear; set once by the transitions at start-up.
using FunzioneMostra = void (*)(engine::GameObject*, std::function<void()>);
using FunzioneNascondi = void (*)(engine::GameObject*, bool, std::function<void()>);
bool Registra(FunzioneMostra mostra, FunzioneNascondi nascondi);
}  // namespace comparsa
