#pragma once
// Showing and hiding an object through its appear and disappear transition when it has one,
// or by plain activation when it has none; the callback runs when the object is shown or hidden.
#include <functional>

namespace engine {
class GameObject;
}

namespace comparsa {
void Mostra(engine::GameObject* oggetto, std::function<void()> callback = nullptr);
// Deactivates the object at the end when `disattiva` is set.
void Nascondi(engine::GameObject* oggetto, bool disattiva, std::function<void()> callback = nullptr);
}  // namespace comparsa
