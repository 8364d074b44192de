#pragma once
// Authored object trees (templates and scene objects) built from JSON.
//
// An object:
//   {"name": "Cella0", "tag": "Casella", "layer": "UI" or 5, "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z] or s,
//    "rect": {"anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition"},  (a UI object)
//    "components": [{"type": "ShortName", "field": value, ..., "enabled": false}],
//    "children": [object, ...]}
// A child may instead be
//   {"template": "X/Y", "name": "N", "override": {"position": [..], "A/B/Type.field": value}}
//     a copy of the template file X/Y.json; an override key is a property of the copy's root
//     ("position", "rotation", "scale", "active", "tag", "layer", "rect"), or reaches inside by
//     path ("A/B/active"), or sets a component's field or "enabled" ("A/B/Type.field").
//   {"repeat": {"count": N, "step": [dx, dy, dz], "name": "Cella{i}"}, ...the rest of a child}
//     N copies, the i-th moved by i * step; in the copies every text has "{i}" replaced by i, and
//     a text that is exactly "{i}" becomes the number i (for event arguments and numbers). A
//     repeat inside a repeat counts with {j} (a third level with {k}) and still sees the outer {i}:
//     a grid is {"repeat": {"count": 3, "step": [0, 1], "name": "Riga{i}"}, "children": [
//       {"repeat": {"count": 3, "step": [1, 0], "name": "Cella{i}_{j}"}, ...}]}.
// Two mirrored halves of a two-player game are one template placed twice:
//   {"template": "Gioco/Meta", "name": "Rossa", "override": {"position": [0, -5]}},
//   {"template": "Gioco/Meta", "name": "Blu", "override": {"position": [0, 5], "rotation": [0, 0, 180],
//                                                         "SpriteRenderer.color": "#1E88E5"}}
// A file's top level may say "namespace": "Quorvane.Vessaros.Tris": its short component type
// names are looked up there first (see engine/core/Reflection.h).
// Events: a list of calls [{"target": {"ref": "A/B"}, "method": "Type.Method", "arg": 3}], or in
// short "A/B:Type.Method(3)" ("(*)" passes the event's own argument); one call needs no list.
// Values: {"ref": "/"} is the file's root object, {"ref": "A/B"} a path below it (in a scene,
// a path that starts with a root object's name); a Ref to a component takes that object's
// component. {"asset": "X/Y"} is a resource path without extension. Comments are allowed.
//
// Loading is all or nothing: every object and component is created first, then fields are read,
// so references resolve anywhere in the file. Any problem (unknown component type or field, a
// wrong kind of value, a missing reference path or asset, a template nested in itself) throws
// one DataError naming the file, the object path and Type.field, and nothing built is left.
// Everything is built as inert templates (Engine::inTemplateBuild): nothing runs.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class TemplateLoader {
 public:
  // The inactive in-memory template authored in `text`; `file` names it in messages (and nested
  // templates by it are refused). Throws DataError.
  static GameObject* Build(const std::string& file, const std::string& text);

  // The objects of a scene file {"name": "Gioco", "objects": [object, ...]}, built inert; the
  // caller makes them live. A non-empty `expectedName` must match the file's "name".
  struct SceneObjects {
    std::string name;
    std::vector<GameObject*> roots;
  };
  static SceneObjects BuildScene(const std::string& file, const std::string& text, const std::string& expectedName = "");
};

}  // namespace engine
