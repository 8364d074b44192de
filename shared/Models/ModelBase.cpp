/*
 * Maps a model's fields to entries of the preference store. Each typed getter and setter builds
 * its key through GetPrefKey; booleans pass through the integer pair and date-times through the
 * string pair. Date-time texts are read by two strict fixed-position parsers, tried in turn.
 */
#include "shared/Models/ModelBase.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "PeltoFramework/Base/Log.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"

namespace Quorvane::Shared::Models {

using PeltoFramework::DateTime;

namespace {

// The class name without its namespaces ("Quorvane::Vessaros::Models::VessarosUser" -> "VessarosUser").
std::string SimpleName(const std::type_info& type) {
  int status = 0;
  // The demangled name is allocated with malloc, hence the std::free deleter. If demangling fails,
  // the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? std::string(d.get()) : std::string(type.name());
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Reads exactly `count` decimal digits at `pos`.
bool Digits(const std::string& s, size_t pos, size_t count, int& out) {
  // The length is checked first, so the loop cannot read past the end. On failure out may hold a
  // partial number and must not be used.
  if (pos + count > s.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

bool Char(const std::string& s, size_t pos, char c) { return pos < s.size() && s[pos] == c; }

// Digits checks only the shape, so values such as month 13 get this far; an out_of_range from
// DateTime becomes an empty result instead of reaching the reader of a preference.
std::optional<DateTime> Make(int y, int mo, int d, int h, int mi, int se) {
  try {
    return DateTime(y, mo, d, h, mi, se);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

}  // namespace

// typeid looks at the dynamic type, so renaming a class that does not override this changes its
// keys and loses sight of the values stored before.
std::string ModelBase::storageName() const { return SimpleName(typeid(*this)); }

void ModelBase::Save() { engine::Prefs().Save(); }

std::string ModelBase::GetStoragePrefix() const {
  return storageId_ ? storageName() + "." + *storageId_ : storageName();
}

std::string ModelBase::GetPrefKey(const std::string& fieldName) const { return GetStoragePrefix() + "." + fieldName; }

void ModelBase::SetPrefInt(const std::string& f, int v) { engine::Prefs().SetInt(GetPrefKey(f), v); }
int ModelBase::GetPrefInt(const std::string& f, int def) const { return engine::Prefs().GetInt(GetPrefKey(f), def); }
void ModelBase::SetPrefFloat(const std::string& f, float v) { engine::Prefs().SetFloat(GetPrefKey(f), v); }
float ModelBase::GetPrefFloat(const std::string& f, float def) const {
  return engine::Prefs().GetFloat(GetPrefKey(f), def);
}
void ModelBase::SetPrefString(const std::string& f, const std::string& v) { engine::Prefs().SetString(GetPrefKey(f), v); }
std::string ModelBase::GetPrefString(const std::string& f, const std::string& def) const {
  return engine::Prefs().GetString(GetPrefKey(f), def);
}
void ModelBase::SetPrefBool(const std::string& f, bool v) { SetPrefInt(f, v ? 1 : 0); }
// A stored 2 reads as false, whatever the default.
bool ModelBase::GetPrefBool(const std::string& f, bool def) const { return GetPrefInt(f, def ? 1 : 0) == 1; }

void ModelBase::SetPrefDateTime(const std::string& f, const DateTime& v) { SetPrefString(f, FormatSortable(v)); }

DateTime ModelBase::GetPrefDateTime(const std::string& f, const DateTime& def) const {
  const std::string text = GetPrefString(f, "");
  // A missing entry and an empty one look the same here, and both give the default without an
  // error line.
  if (text.empty()) return def;
  if (auto v = ParseSortable(text)) return *v;
  if (auto v = ParseDayMonthYear(text)) return *v;
  Log::Error("Couldn't parse " + text);
  return def;
}

std::string ModelBase::FormatSortable(const DateTime& v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02dZ", v.Year(), v.Month(), v.Day(), v.Hour(), v.Minute(),
                v.Second());
  return buf;
}

// The whole text must fit, as in "2024-03-05 07:08:09Z": 20 characters, with the separators at 4,
// 7, 10, 13, 16 and the Z at 19.
std::optional<DateTime> ModelBase::ParseSortable(const std::string& s) {
  int y, mo, d, h, mi, se;
  if (s.size() != 20 || !Digits(s, 0, 4, y) || !Char(s, 4, '-') || !Digits(s, 5, 2, mo) || !Char(s, 7, '-') ||
      !Digits(s, 8, 2, d) || !Char(s, 10, ' ') || !Digits(s, 11, 2, h) || !Char(s, 13, ':') || !Digits(s, 14, 2, mi) ||
      !Char(s, 16, ':') || !Digits(s, 17, 2, se) || !Char(s, 19, 'Z'))
    return std::nullopt;
  return Make(y, mo, d, h, mi, se);
}

// Takes "05/03/2024 07:08:09" as 5 March: the day comes first, and there are 19 characters because
// no Z follows.
std::optional<DateTime> ModelBase::ParseDayMonthYear(const std::string& s) {
  int y, mo, d, h, mi, se;
  if (s.size() != 19 || !Digits(s, 0, 2, d) || !Char(s, 2, '/') || !Digits(s, 3, 2, mo) || !Char(s, 5, '/') ||
      !Digits(s, 6, 4, y) || !Char(s, 10, ' ') || !Digits(s, 11, 2, h) || !Char(s, 13, ':') || !Digits(s, 14, 2, mi) ||
      !Char(s, 16, ':') || !Digits(s, 17, 2, se))
    return std::nullopt;
  return Make(y, mo, d, h, mi, se);
}

}  // namespace Quorvane::Shared::Models
