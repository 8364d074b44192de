/*
 * Converts a tagged value to whichever type the caller asks for. Each accessor switches on the
 * stored kind, converts where it knows how, and otherwise returns a zero, false, empty or null
 * default instead of failing. Object references are held as ids and looked up on each access.
 */
#include "engine/core/Value.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// Nine significant digits are enough to read back the same float: 0.1f prints as 0.100000001,
// while 1 prints as just 1.
std::string FormatFloat(float f) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
  return buf;
}
}  // namespace

bool Value::asBool() const {
  switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_);
    case Kind::Int: return std::get<int>(v_) != 0;
    case Kind::Float: return std::get<float>(v_) != 0;
    case Kind::String: {
      const auto& s = std::get<std::string>(v_);
      // Only these exact spellings are true; "TRUE", "yes" and "2" are false. asString writes
      // "True", so a bool survives the trip through text.
      return s == "true" || s == "True" || s == "1";
    }
    // A reference counts as true only while its id still resolves to an object.
    case Kind::Object: return asObject() != nullptr;
    default: return false;
  }
}

int Value::asInt() const {
  switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int: return std::get<int>(v_);
    // Drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    case Kind::Float: return static_cast<int>(std::get<float>(v_));
    // Reads the leading number and ignores the rest: "12abc" gives 12, "abc" gives 0.
    case Kind::String: return std::atoi(std::get<std::string>(v_).c_str());
    default: return 0;
  }
}

float Value::asFloat() const {
  switch (kind()) {
    case Kind::Bool: return std::get<bool>(v_) ? 1.f : 0.f;
    case Kind::Int: return static_cast<float>(std::get<int>(v_));
    case Kind::Float: return std::get<float>(v_);
    // Also takes a numeric prefix, so "0.5s" gives 0.5, and text without one gives 0.
    case Kind::String: return std::strtof(std::get<std::string>(v_).c_str(), nullptr);
    default: return 0;
  }
}

std::string Value::asString() const {
  switch (kind()) {
    case Kind::None: return "";
    case Kind::Bool: return std::get<bool>(v_) ? "True" : "False";
    case Kind::Int: return std::to_string(std::get<int>(v_));
    case Kind::Float: return FormatFloat(std::get<float>(v_));
    case Kind::String: return std::get<std::string>(v_);
    case Kind::Vector2: {
      auto v = std::get<Vector2>(v_);
      return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ")";
    }
    case Kind::Vector3: {
      auto v = std::get<Vector3>(v_);
      return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + ")";
    }
    case Kind::Vector4: {
      auto v = std::get<Vector4>(v_);
      return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + ", " + FormatFloat(v.w) + ")";
    }
    case Kind::Color: {
      auto c = std::get<Color>(v_);
      return "RGBA(" + FormatFloat(c.r) + ", " + FormatFloat(c.g) + ", " + FormatFloat(c.b) + ", " + FormatFloat(c.a) + ")";
    }
    case Kind::Object: {
      // Resolved once and tested, since the object may be gone; the text is its name, not its id.
      Object* o = asObject();
      return o ? o->name : "null";
    }
  }
  return "";
}

// Between vector kinds, narrowing drops the trailing components and widening fills them with 0.
Vector2 Value::asVector2() const {
  if (kind() == Kind::Vector2) return std::get<Vector2>(v_);
  if (kind() == Kind::Vector3) { auto v = std::get<Vector3>(v_); return Vector2(v.x, v.y); }
  if (kind() == Kind::Vector4) { auto v = std::get<Vector4>(v_); return Vector2(v.x, v.y); }
  return Vector2(0, 0);
}
Vector3 Value::asVector3() const {
  if (kind() == Kind::Vector3) return std::get<Vector3>(v_);
  if (kind() == Kind::Vector2) { auto v = std::get<Vector2>(v_); return Vector3(v.x, v.y, 0); }
  if (kind() == Kind::Vector4) { auto v = std::get<Vector4>(v_); return Vector3(v.x, v.y, v.z); }
  return Vector3(0, 0, 0);
}
Vector4 Value::asVector4() const {
  if (kind() == Kind::Vector4) return std::get<Vector4>(v_);
  if (kind() == Kind::Vector3) { auto v = std::get<Vector3>(v_); return Vector4(v.x, v.y, v.z, 0); }
  if (kind() == Kind::Vector2) { auto v = std::get<Vector2>(v_); return Vector4(v.x, v.y, 0, 0); }
  // Colors convert only to and from Vector4, as r, g, b, a; asking one for a Vector3 gives zeros.
  if (kind() == Kind::Color) { auto c = std::get<Color>(v_); return Vector4(c.r, c.g, c.b, c.a); }
  return Vector4(0, 0, 0, 0);
}
Color Value::asColor() const {
  if (kind() == Kind::Color) return std::get<Color>(v_);
  if (kind() == Kind::Vector4) { auto v = std::get<Vector4>(v_); return Color(v.x, v.y, v.z, v.w); }
  // The default has alpha 0 too, so it is fully transparent.
  return Color(0, 0, 0, 0);
}
Object* Value::asObject() const {
  if (kind() != Kind::Object) return nullptr;
  return ResolveObject(std::get<ObjectId>(v_));
}
// Returns the stored id without resolving it, even if asObject would give null.
ObjectId Value::objectId() const { return kind() == Kind::Object ? std::get<ObjectId>(v_) : ObjectId{}; }

}  // namespace engine
