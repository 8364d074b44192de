/*
 * Gives callbacks range-checked access to one contact, or a copy of them all.
 */
#include "engine/physics2d/Collision2D.h"

#include <stdexcept>
#include <string>

namespace engine {

const ContactPoint2D& Collision2D::GetContact(int i) const {
  // Both sizes are tested because contactCount and contacts are separate public fields that could
  // disagree.
  if (i < 0 || i >= contactCount || static_cast<size_t>(i) >= contacts.size())
    throw std::out_of_range("Collision2D.GetContact: index " + std::to_string(i) + " of " +
                            std::to_string(contactCount) + " contacts");
  return contacts[static_cast<size_t>(i)];
}

int Collision2D::GetContacts(std::vector<ContactPoint2D>& out) const {
  out.assign(contacts.begin(), contacts.end());
  return static_cast<int>(out.size());
}

}  // namespace engine
