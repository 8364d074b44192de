#pragma once
// A small dynamic value: what authored event arguments, member paths and condition strings pass
// around. Object values are weak handles.
#include <string>
#include <variant>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Value {
 public:
  enum class Kind { None, Bool, Int, Float, String, Vector2, Vector3, Vector4, Color, Object };

  Value() = default;
  Value(bool b) : v_(b) {}
  Value(int i) : v_(i) {}
  Value(float f) : v_(f) {}
  Value(double d) : v_(static_cast<float>(d)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(Vector2 v) : v_(v) {}
  Value(Vector3 v) : v_(v) {}
  Value(Vector4 v) : v_(v) {}
  Value(Color c) : v_(c) {}
  Value(Object* o) : v_(o ? o->id() : ObjectId{}) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNone() const { return kind() == Kind::None; }
  bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }

  bool asBool() const;        // numbers: != 0; strings: "true"/"1"
  int asInt() const;          // floats truncate toward zero
  float asFloat() const;
  std::string asString() const;  // invariant formatting
  Vector2 asVector2() const;
  Vector3 asVector3() const;
  Vector4 asVector4() const;
  Color asColor() const;
  Object* asObject() const;   // nullptr when gone or not an object
  ObjectId objectId() const;

  bool operator==(const Value& o) const { return v_ == o.v_; }

 private:
  std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Vector4, Color, ObjectId> v_;
};

}  // namespace engine
