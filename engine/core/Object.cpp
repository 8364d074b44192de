#include "engine/core/Object.h"

namespace engine {

Object::Object() = default;
Object::Object(const Object& o) : name(o.name) {}
Object& Object::operator=(const Object& o) {
  name = o.name;
  return *this;
}
Object::~Object() = default;

}  // namespace engine
