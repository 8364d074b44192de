/*
 * Turns the JSON text of level files and the catalogue into plain records, and the catalogue back
 * into text. Both parsers first make sure the root is an object, then copy field by field, leaving
 * a record's default wherever a field is absent or null. Syntax errors and wrong types come out as
 * std::runtime_error, so callers need not know the JSON library's own exceptions.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelJson.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

namespace {

using nlohmann::json;

json ParseObject(const std::string& text) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("Not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) throw std::runtime_error("Not a JSON object");
  return doc;
}

// Null counts as absent, so out keeps its default. The library converts between number types, so
// 2.5 read into an int becomes 2 rather than an error, while a string there throws.
template <class T>
void Read(const json& o, const char* field, T& out) {
  auto it = o.find(field);
  if (it == o.end() || it->is_null()) return;
  try {
    out = it->get<T>();
  } catch (const json::exception&) {
    throw std::runtime_error(std::string("Wrong type of field ") + field);
  }
}

}  // namespace

LevelJson LevelJson::Parse(const std::string& text) {
  const json doc = ParseObject(text);
  LevelJson r;
  Read(doc, "iconsCount", r.iconsCount);
  Read(doc, "initializeStackSize", r.initializeStackSize);
  Read(doc, "updatedAt", r.updatedAt);
  auto layers = doc.find("layers");
  if (layers != doc.end() && !layers->is_null()) {
    if (!layers->is_array()) throw std::runtime_error("Wrong type of field layers");
    for (const json& l : *layers) {
      // Checked before Read, because find on a non-object finds nothing and the bad layer would
      // pass as an empty one.
      if (!l.is_object()) throw std::runtime_error("Wrong type of a layer");
      LayerJson layer;
      Read(l, "rows", layer.rows);
      r.layers.push_back(std::move(layer));
    }
  }
  return r;
}

LevelsJson LevelsJson::Parse(const std::string& text) {
  const json doc = ParseObject(text);
  LevelsJson r;
  auto levels = doc.find("levels");
  if (levels != doc.end() && !levels->is_null()) {
    if (!levels->is_array()) throw std::runtime_error("Wrong type of field levels");
    for (const json& e : *levels) {
      if (!e.is_object()) throw std::runtime_error("Wrong type of a catalogue entry");
      LevelsLevelJson entry;
      Read(e, "chapter", entry.chapter);
      Read(e, "position", entry.position);
      Read(e, "path", entry.path);
      r.levels.push_back(std::move(entry));
    }
  }
  return r;
}

std::string LevelsJson::ToText() const {
  json doc = json::object();
  // Set before the loop so that an empty catalogue still writes an empty array.
  doc["levels"] = json::array();
  for (const LevelsLevelJson& e : levels)
    doc["levels"].push_back({{"chapter", e.chapter}, {"position", e.position}, {"path", e.path}});
  return doc.dump(2);
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
