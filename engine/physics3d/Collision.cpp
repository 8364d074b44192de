/*
 * Gives checked access to a collision's contacts and copies them out.
 */
#include "engine/physics3d/Collision.h"

#include <stdexcept>
#include <string>

namespace engine {

const ContactPoint& Collision::GetContact(int i) const {
  // The limit is the list's own size, not contactCount, so an empty list refuses every index.
  if (i < 0 || i >= static_cast<int>(contacts.size()))
    throw std::out_of_range("contact index " + std::to_string(i) + " out of range (" + std::to_string(contacts.size()) +
                            " contacts)");
  return contacts[static_cast<size_t>(i)];
}

int Collision::GetContacts(std::vector<ContactPoint>& out) const {
  out = contacts;
  return static_cast<int>(out.size());
}

}  // namespace engine
