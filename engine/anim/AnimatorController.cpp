/*
 * Turns controller JSON into a checked AnimatorController whose transitions hold state indices and
 * whose names have hashes. FromJson parses the text, builds parameters and then layers through
 * small typed readers, and ends by calling Finalize, which fills the hashes, tests conditions
 * against parameter types and resolves destinations. Later lookups by hash depend on that last
 * step, so a controller built or renamed in code needs Finalize before its hashes and indices can
 * be used. Errors travel as DataError, each level putting its own position in front of the
 * message.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <array>

#include "engine/anim/AnimJson.h"
#include "engine/core/Reflection.h"

namespace engine {

// The bitwise reflected CRC, one table lookup per byte. The standard check text "123456789" gives
// 0xCBF43926, which as a signed int is -873187034, so negative ids are normal. Ids are
// case-sensitive.
int AnimatorStringToHash(std::string_view name) {
  // CRC-32 (IEEE), as a signed integer.
  static const std::array<uint32_t, 256> table = [] {
    // Built once, on the first call; initialisation of a function-local static is thread-safe.
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // Eight shift steps per entry, folding in the polynomial when the bit shifted out is 1. For
      // i = 128 seven plain shifts leave 1, and the eighth step gives 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  // The cast to unsigned char keeps bytes from 0x80 up from being sign-extended where char is
  // signed, so names in UTF-8 hash the same on every platform.
  for (char ch : name) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
  return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

// Seconds at speed 1. With a clip the result can be 0, as a negative or NaN length is turned into
// 0, so callers must not divide by it unchecked; emptyLength counts only when there is no clip.
float AnimatorState::length() const {
  if (motion) {
    float l = motion->length();
    return l > 0 ? l : 0.0f;
  }
  return emptyLength;
}

// An override of 0 or 1 wins over the clip. With -1 the clip decides, and a state without a clip
// then does not loop.
bool AnimatorState::loop() const {
  if (loopOverride >= 0) return loopOverride == 1;
  return motion && motion->isLooping();
}

// Compares against both hashes of a state, and the first match in authored order wins. The hashes
// are 0 until Finalize has run, so this is of use only afterwards.
int AnimatorControllerLayer::FindState(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

// An exact short name in any state is preferred to a hash match. The hash fallback is what lets
// "Base Layer.Idle" find the state "Idle" once fullPathHash is filled.
int AnimatorControllerLayer::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  int h = AnimatorStringToHash(name);
  return FindState(h);
}

// May be run again after edits, since it derives every hash and index anew from the names. When it
// throws, the entries handled before the fault keep their new values, so the controller is then
// only partly resolved.
void AnimatorController::Finalize() {
  for (auto& p : parameters) p.nameHash = AnimatorStringToHash(p.name);
  // Names must be unique because conditions refer to parameters by name; the comparison is of the
  // text itself, not of the hashes.
  for (size_t i = 0; i < parameters.size(); ++i)
    for (size_t j = i + 1; j < parameters.size(); ++j)
      if (parameters[i].name == parameters[j].name) throw DataError("two parameters are named \"" + parameters[i].name + "\"");
  auto checkConditions = [&](const AnimatorStateTransition& t, const std::string& where) {
    for (const auto& c : t.conditions) {
      const AnimatorControllerParameter* p = nullptr;
      for (const auto& q : parameters)
        if (q.name == c.parameter) p = &q;
      if (!p) throw DataError(where + ": no parameter \"" + c.parameter + "\"");
      bool boolish = p->type == AnimatorControllerParameterType::Bool || p->type == AnimatorControllerParameterType::Trigger;
      bool ifMode = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
      // If and IfNot go with Bool and Trigger, the other modes with Float and Int. A Bool tested
      // with Greater is refused, and so is an Int tested with If.
      if (boolish != ifMode)
        throw DataError(where + ": condition on \"" + c.parameter + "\" does not fit its type");
      // Exact comparison is kept for Int parameters, because computed floats rarely land on one
      // exact value.
      if (p->type == AnimatorControllerParameterType::Float &&
          (c.mode == AnimatorConditionMode::Equals || c.mode == AnimatorConditionMode::NotEqual))
        throw DataError(where + ": a float parameter takes Greater or Less");
    }
  };
  // Two passes per layer: every state gets its hashes first, then transitions are resolved. A
  // transition may name a state further down the list, or use the "Layer.State" form, which needs
  // fullPathHash. Destinations are sought within the same layer only.
  for (auto& layer : layers) {
    for (size_t i = 0; i < layer.states.size(); ++i) {
      AnimatorState& s = layer.states[i];
      if (s.name.empty()) throw DataError("layer \"" + layer.name + "\": a state needs a name");
      // Compares with earlier states only, which is enough to meet each pair once. The same state
      // name may appear in different layers.
      for (size_t j = 0; j < i; ++j)
        if (layer.states[j].name == s.name) throw DataError("layer \"" + layer.name + "\": two states are named \"" + s.name + "\"");
      s.nameHash = AnimatorStringToHash(s.name);
      s.fullPathHash = AnimatorStringToHash(layer.name + "." + s.name);
      s.tagHash = AnimatorStringToHash(s.tag);
    }
    auto resolve = [&](AnimatorStateTransition& t, const std::string& where) {
      checkConditions(t, where);
      // An exit transition takes the layer's default state, and any destination name it carries is
      // ignored.
      if (t.isExit) {
        t.destinationIndex = layer.defaultState;
        return;
      }
      t.destinationIndex = layer.FindState(t.destinationState);
      if (t.destinationIndex < 0) throw DataError(where + ": no state \"" + t.destinationState + "\"");
    };
    for (auto& s : layer.states)
      for (size_t k = 0; k < s.transitions.size(); ++k)
        resolve(s.transitions[k], "layer \"" + layer.name + "\", state \"" + s.name + "\", transition " + std::to_string(k));
    for (size_t k = 0; k < layer.anyStateTransitions.size(); ++k)
      resolve(layer.anyStateTransitions[k], "layer \"" + layer.name + "\", Any State transition " + std::to_string(k));
  }
}

namespace {
using Json = nlohmann::ordered_json;

// A missing key and an explicit null both give the default. Booleans are accepted as 1 and 0,
// while text such as "0.5" is refused rather than converted.
float Num(const Json& o, const char* key, float def) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return def;
  if (it->is_boolean()) return it->get<bool>() ? 1.0f : 0.0f;
  if (!it->is_number()) throw DataError(std::string(key) + " must be a number");
  return it->get<float>();
}
// Stricter than Num: the numbers 0 and 1 are not taken as flags.
bool Flag(const Json& o, const char* key, bool def) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return def;
  if (!it->is_boolean()) throw DataError(std::string(key) + " must be true or false");
  return it->get<bool>();
}
std::string Str(const Json& o, const char* key, const std::string& def = "") {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return def;
  if (!it->is_string()) throw DataError(std::string(key) + " must be text");
  return it->get<std::string>();
}

// Mode names are matched exactly, including case, so "greater" is an error.
AnimatorConditionMode ModeOf(const std::string& s) {
  if (s == "If") return AnimatorConditionMode::If;
  if (s == "IfNot") return AnimatorConditionMode::IfNot;
  if (s == "Greater") return AnimatorConditionMode::Greater;
  if (s == "Less") return AnimatorConditionMode::Less;
  if (s == "Equals") return AnimatorConditionMode::Equals;
  if (s == "NotEqual") return AnimatorConditionMode::NotEqual;
  throw DataError("unknown condition mode \"" + s + "\"");
}

AnimatorStateTransition ReadTransition(const Json& t) {
  if (!t.is_object()) throw DataError("a transition must be an object");
  AnimatorStateTransition tr;
  tr.isExit = Flag(t, "isExit", false);
  // "to" wins over "destination" when both are present and "to" is not null. The inner call runs
  // first, so a "destination" of the wrong type throws even if "to" is valid.
  tr.destinationState = Str(t, "to", Str(t, "destination"));
  if (!tr.isExit && tr.destinationState.empty()) throw DataError("a transition needs \"to\"");
  tr.hasExitTime = Flag(t, "hasExitTime", false);
  tr.exitTime = Num(t, "exitTime", 0.75f);
  tr.duration = Num(t, "duration", 0.25f);
  // Written as a negated comparison so that NaN fails too. Zero is allowed and means no fade time.
  if (!(tr.duration >= 0)) throw DataError("duration must not be negative");
  // The short key takes precedence over "hasFixedDuration"; without either, the duration is a
  // fraction.
  tr.hasFixedDuration = Flag(t, "fixedDuration", Flag(t, "hasFixedDuration", false));
  tr.offset = Num(t, "offset", 0);
  tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", true);
  // The key is tested first because operator[] on a const JSON object must not be given a missing
  // key. Here an explicit null is an error, unlike in the scalar readers.
  if (t.contains("conditions")) {
    const Json& list = t["conditions"];
    if (!list.is_array()) throw DataError("conditions must be a list");
    for (const Json& c : list) {
      if (!c.is_object()) throw DataError("a condition must be an object");
      AnimatorCondition cond;
      // A condition without a mode is If, which suits Bool and Trigger parameters; on a Float or
      // Int one Finalize will refuse it.
      cond.mode = ModeOf(Str(c, "mode", "If"));
      cond.parameter = Str(c, "parameter");
      if (cond.parameter.empty()) throw DataError("a condition needs \"parameter\"");
      cond.threshold = Num(c, "threshold", 0);
      tr.conditions.push_back(cond);
    }
  }
  return tr;
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(
    std::string_view jsonText, std::string name,
    const std::function<std::shared_ptr<AnimationClip>(const std::string&)>& clipLoader) {
  Json doc;
  try {
    doc = Json::parse(jsonText, nullptr, true, true);
  } catch (const std::exception& e) {
    throw DataError("controller " + name + ": not JSON (" + e.what() + ")");
  }
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->name = name;
  // Each nested catch adds its position and rethrows, giving for instance: controller Rana:
  // layers[0]: states[2]: transitions[1]: a transition needs "to". Exceptions of the JSON library
  // skip the inner handlers and get only the controller's name.
  try {
    if (!doc.is_object()) throw DataError("expected an object");
    if (doc.contains("parameters")) {
      const Json& list = doc["parameters"];
      if (!list.is_array()) throw DataError("parameters must be a list");
      for (size_t i = 0; i < list.size(); ++i) {
        const Json& p = list[i];
        std::string at = "parameters[" + std::to_string(i) + "]";
        if (!p.is_object()) throw DataError(at + " must be an object");
        AnimatorControllerParameter par;
        par.name = Str(p, "name");
        if (par.name.empty()) throw DataError(at + ": a parameter needs a name");
        std::string type = Str(p, "type", "Float");
        if (type == "Float") par.type = AnimatorControllerParameterType::Float;
        else if (type == "Int") par.type = AnimatorControllerParameterType::Int;
        else if (type == "Bool") par.type = AnimatorControllerParameterType::Bool;
        else if (type == "Trigger") par.type = AnimatorControllerParameterType::Trigger;
        else throw DataError(at + ": unknown type \"" + type + "\"");
        if (p.contains("default")) {
          const Json& d = p["default"];
          if (d.is_boolean()) par.defaultBool = d.get<bool>();
          else if (d.is_number()) {
            // A number fills all three forms whatever the declared type: 2.7 gives float 2.7, int
            // 2 and true. A boolean sets only defaultBool.
            par.defaultFloat = d.get<float>();
            par.defaultInt = d.get<int>();
            par.defaultBool = par.defaultFloat != 0;
          } else throw DataError(at + ": default must be a number or true/false");
        }
        ctrl->parameters.push_back(par);
      }
    }
    if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty())
      throw DataError("a controller needs at least one layer in \"layers\"");
    for (size_t li = 0; li < doc["layers"].size(); ++li) {
      const Json& l = doc["layers"][li];
      std::string lat = "layers[" + std::to_string(li) + "]";
      if (!l.is_object()) throw DataError(lat + " must be an object");
      AnimatorControllerLayer layer;
      try {
        layer.name = Str(l, "name", li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
        // The first layer starts at full weight and later ones at 0, so an upper layer has no
        // influence until its weight is authored or set at run time.
        layer.defaultWeight = Num(l, "weight", li == 0 ? 1.0f : 0.0f);
        if (!l.contains("states") || !l["states"].is_array() || l["states"].empty())
          throw DataError("a layer needs at least one state");
        for (size_t si = 0; si < l["states"].size(); ++si) {
          const Json& s = l["states"][si];
          std::string sat = "states[" + std::to_string(si) + "]";
          try {
            if (!s.is_object()) throw DataError("must be an object");
            AnimatorState st;
            st.name = Str(s, "name");
            st.tag = Str(s, "tag");
            std::string clip = Str(s, "clip", Str(s, "motion"));
            if (!clip.empty()) {
              // Calling an empty std::function would throw std::bad_function_call, which no
              // handler here catches; this test reports a DataError instead. States without a clip
              // load without a loader.
              if (!clipLoader) throw DataError("clips cannot be loaded here");
              st.motion = clipLoader(clip);
              if (!st.motion) throw DataError("no clip \"" + clip + "\"");
            }
            st.speed = Num(s, "speed", 1);
            st.speedParameter = Str(s, "speedParameter");
            st.cycleOffset = Num(s, "cycleOffset", 0);
            // Presence is tested apart from the value, since false (0, play once) must differ from
            // absent or null (-1, follow the clip).
            if (s.contains("loop") && !s["loop"].is_null()) st.loopOverride = Flag(s, "loop", false) ? 1 : 0;
            st.emptyLength = Num(s, "length", 1);
            // Checked even for a state that has a clip, where the value is not used for its
            // length.
            if (!(st.emptyLength > 0)) throw DataError("length must be above 0");
            if (s.contains("events")) st.events = ParseAnimationEvents(s["events"], "events");
            if (s.contains("transitions")) {
              const Json& ts = s["transitions"];
              if (!ts.is_array()) throw DataError("transitions must be a list");
              for (size_t k = 0; k < ts.size(); ++k) {
                try {
                  st.transitions.push_back(ReadTransition(ts[k]));
                } catch (const DataError& e) {
                  throw DataError("transitions[" + std::to_string(k) + "]: " + e.what());
                }
              }
            }
            layer.states.push_back(std::move(st));
          } catch (const DataError& e) {
            throw DataError(sat + ": " + e.what());
          }
        }
        std::string def = Str(l, "defaultState");
        // Without a name the first state is the default. Hashes are still unset here, so the match
        // is by short name.
        layer.defaultState = def.empty() ? 0 : layer.FindState(def);
        if (layer.defaultState < 0) throw DataError("no default state \"" + def + "\"");
        if (l.contains("anyStateTransitions")) {
          const Json& ts = l["anyStateTransitions"];
          if (!ts.is_array()) throw DataError("anyStateTransitions must be a list");
          for (size_t k = 0; k < ts.size(); ++k) {
            try {
              layer.anyStateTransitions.push_back(ReadTransition(ts[k]));
            } catch (const DataError& e) {
              throw DataError("anyStateTransitions[" + std::to_string(k) + "]: " + e.what());
            }
          }
        }
      } catch (const DataError& e) {
        throw DataError(lat + ": " + e.what());
      }
      ctrl->layers.push_back(std::move(layer));
    }
    // Runs inside the try so that its errors also get the controller's name, and after all layers
    // are read so that every name is known.
    ctrl->Finalize();
  } catch (const DataError& e) {
    throw DataError("controller " + name + ": " + e.what());
  } catch (const nlohmann::json::exception& e) {
    throw DataError("controller " + name + ": " + e.what());
  }
  return ctrl;
}

}  // namespace engine
