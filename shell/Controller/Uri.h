#pragma once
// Links the shell builds (mail links, web addresses with parameters).
#include <string>

namespace Quorvane::Vessaros {

// Percent-escapes everything but the unreserved characters of a URI (letters, digits, - _ . ~).
std::string EscapeUri(const std::string& s);

}  // namespace Quorvane::Vessaros
