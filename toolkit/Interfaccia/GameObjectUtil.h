#pragma once
// Small operations on scene objects: paths for messages, children, the opacity of a whole object
// tree and its fade, one-shot effect objects, the sorting order of popup layers, and paired
// activation.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {
class Graphic;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Shared::Utils {

class GameObjectUtil {
 public:
  // Below this opacity SetAlpha on an object tree clears its particle systems.
  static inline const float PARTICLE_SYSTEM_ALPHA_CAP = 0.8f;

  // The direct children of a node in child order, read one at a time: the child count is read
  // again at each step, so children added or removed while iterating are seen.
  class Figli {
   public:
    class iterator {
     public:
      iterator(const engine::Transform* nodo, int indice) : nodo_(nodo), indice_(indice) {}
      engine::Transform* operator*() const { return nodo_->GetChild(indice_); }
      iterator& operator++() {
        ++indice_;
        return *this;
      }
      // Any iterator equals the end once its index has passed the current child count.
      bool operator==(const iterator& o) const { return Fine() == o.Fine() && (Fine() || indice_ == o.indice_); }
      bool operator!=(const iterator& o) const { return !(*this == o); }

     private:
      bool Fine() const { return !nodo_ || !engine::IsAlive(nodo_) || indice_ >= nodo_->childCount(); }
      const engine::Transform* nodo_;
      int indice_;
    };
    explicit Figli(const engine::Transform* nodo) : nodo_(nodo) {}
    iterator begin() const { return iterator(nodo_, 0); }
    iterator end() const { return iterator(nullptr, 0); }

   private:
    const engine::Transform* nodo_;
  };

  // "null" for no object, else the path of its node.
  static std::string GetPath(const engine::GameObject* oggetto);
  // "[null]" for no node, else the names from the root down to the node, joined by "/".
  static std::string GetPath(const engine::Transform* nodo);

  static Figli GetChildren(const engine::Transform* nodo) { return Figli(nodo); }

  // Adds to `lista`, depth first and in pre-order, the component T of the node and of each
  // descendant that has one (inactive objects included); returns the list.
  template <class T>
  static std::vector<T*>& GetComponentsInChildren(const engine::Transform* nodo, std::vector<T*>& lista) {
    if (!nodo) return lista;
    nodo->gameObject().VisitTree(true, [&](const engine::GameObject& g) {
      if (T* c = g.GetComponent<T>()) lista.push_back(c);
      return true;
    });
    return lista;
  }
  template <class T>
  static std::vector<T*> GetComponentsInChildren(const engine::Transform* nodo) {
    std::vector<T*> lista;
    GetComponentsInChildren<T>(nodo, lista);
    return lista;
  }

  // Destroys every child's object (at the end of the frame) and detaches them all at once.
  static void DeleteAllChildren(engine::Transform* nodo);

  // The graphic's canvas renderer alpha (the graphic's own colour is untouched).
  static void SetAlpha(engine::Graphic* graphic, float alpha);
  // The sprite's colour alpha, red, green and blue kept.
  static void SetAlpha(engine::SpriteRenderer* spriteRenderer, float alpha);
  // The object tree: its canvas group, every sprite below it (inactive ones too), and below the
  // particle cap its particle systems are cleared.
  static void SetAlpha(engine::Transform* nodo, float alpha);
  static void SetAlpha(engine::GameObject* oggetto, float alpha);

  // Sets the graphic to `from`, then fades it to `to` over `duration` seconds of game time.
  static void CrossFadeAlpha(engine::Graphic* graphic, float from, float to, float duration);
  // A routine fading the object tree from `from` to `to` over `duration` seconds of game time,
  // one step a frame; the first step applies `from`, the last exactly `to`.
  static engine::Routine CrossFadeAlphaCo(engine::Transform* nodo, float from, float to, float duration);

  // The length of the particle system on the object itself; 1 when it has none.
  static float GetPrefabDuration(const engine::GameObject* oggetto);
  // A copy of the effect template under `parent` (placed by the template's local values),
  // destroyed after its duration; none (and an error) without a template.
  static engine::GameObject* PlayPrefab(const engine::GameObject* prefab, engine::Transform* parent);

  // Lifts every canvas, sorting group and renderer on the "Popups" sorting layer below the node
  // so that the node's canvas sorts at `topmostLayerOrder`; returns the largest new order, or -1.
  static int UpdateLayerOrder(engine::Transform* nodo, int topmostLayerOrder);

  // The first object active exactly when `active`, the second exactly when not.
  static void ActivateIfElse(bool active, engine::GameObject* primo, engine::GameObject* secondo);
};

}  // namespace Quorvane::Shared::Utils
