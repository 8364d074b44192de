/*
 * Writes a record's fields as compact JSON text: ToJson goes through them in insertion order,
 * sends names and texts through AppendJsonString for escaping and floats through FormatFloat, and
 * writes null for a value that holds nothing.
 */
#include "shared/Trackings/LogstashRecord.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Quorvane::Shared::Trackings {

std::string LogstashRecord::FormatFloat(float value) {
  if (!std::isfinite(value)) return "null";
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, end);
  // The shortest form may have no decimal point, and the ".0" has to go before an exponent: 3
  // gives "3" and then "3.0", while 1e10 gives "1e+10" and then "1.0e+10".
  if (s.find_first_of(".") == std::string::npos) {
    const size_t e = s.find('e');
    if (e == std::string::npos) s += ".0";
    else s.insert(e, ".0");
  }
  return s;
}

void LogstashRecord::AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  // Reading the bytes as unsigned keeps UTF-8 bytes from 0x80 up out of the control-character
  // branch, so they are copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

std::string LogstashRecord::ToJson() const {
  std::string out;
  out.reserve(64 + fields_.size() * 24);
  out += '{';
  bool first = true;
  for (const auto& [name, value] : fields_) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, name);
    out += ':';
    if (const auto* s = std::get_if<std::string>(&value)) AppendJsonString(out, *s);
    else if (const auto* i = std::get_if<int>(&value)) out += std::to_string(*i);
    else if (const auto* f = std::get_if<float>(&value)) out += FormatFloat(*f);
    else out += "null";
  }
  out += '}';
  return out;
}

}  // namespace Quorvane::Shared::Trackings
