/*
 * Text cutting, base64, fixed-layout dates and curve key printing. No state is kept between calls:
 * each function builds its result from its arguments. The helpers in the unnamed namespaces work
 * on single characters, and what they throw passes straight through the public readers to the
 * caller. Writers and readers come in pairs that must agree on their options, so base64 written in
 * safe mode should also be read in safe mode.
 */
#include "PeltoFramework/Libreria/PeltoFrameworkCollezioni.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "engine/math/Curve.h"

namespace PeltoFramework {

namespace detail {
// Without a precision, to_chars gives the shortest text that reads back as the same value, and it
// ignores the locale, so the decimal sign is always a point.
std::string TestoNumero(double v) {
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}
// Kept apart from the double overload because widening changes the digits: 0.1f gives "0.1" here,
// but as a double it would give "0.10000000149011612".
std::string TestoNumero(float v) {
  char buffer[64];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}
}  // namespace detail

// ---- text ----

std::string Replace(const std::string& s, const std::string& separators, const std::string& newVal) {
  std::string out, pezzo;
  bool primo = true;
  // Ends the current piece. An empty piece returns before anything is written, so leading,
  // trailing and repeated separators add no newVal: "a,,b;" cut at ",;" and joined with "-" gives
  // "a-b".
  auto chiudi = [&] {
    if (pezzo.empty()) return;
    if (!primo) out += newVal;
    out += pezzo;
    pezzo.clear();
    primo = false;
  };
  for (char c : s) {
    if (separators.find(c) != std::string::npos) chiudi();
    else pezzo += c;
  }
  // The last piece has no separator after it, so it has to be closed here.
  chiudi();
  return out;
}

namespace {
std::string Minuscolo(std::string s) {
  // The cast matters because tolower is undefined for negative char values. Folding goes byte by
  // byte, so characters of several UTF-8 bytes are not folded as characters.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

bool Contains(const std::string& source, const std::string& parola, StringComparison tipo) {
  switch (tipo) {
    case StringComparison::CurrentCultureIgnoreCase:
    case StringComparison::InvariantCultureIgnoreCase:
    case StringComparison::OrdinalIgnoreCase:
      return Minuscolo(source).find(Minuscolo(parola)) != std::string::npos;
    default:
      // A byte-by-byte search. An empty parola is found at position 0, so the answer is then true.
      return source.find(parola) != std::string::npos;
  }
}

namespace {
constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The reverse of kAlfabeto: the ranges must follow its order. Anything else gives -1, '='
// included, so padding has to be handled before calling this.
int ValoreBase64(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string ToBase64(const std::string& stringa, bool safeMode) {
  std::string out;
  // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((stringa.size() + 2) / 3 * 4);
  size_t i = 0;
  const auto* b = reinterpret_cast<const unsigned char*>(stringa.data());
  // Written as i + 2 < size because size - 2 would wrap around for texts shorter than two bytes.
  for (; i + 2 < stringa.size(); i += 3) {
    // Three bytes become one 24-bit number, cut into four 6-bit indices: "Man" is 0x4D616E, giving
    // 19, 22, 5, 46 and so "TWFu".
    unsigned v = (b[i] << 16) | (b[i + 1] << 8) | b[i + 2];
    out += kAlfabeto[(v >> 18) & 63];
    out += kAlfabeto[(v >> 12) & 63];
    out += kAlfabeto[(v >> 6) & 63];
    out += kAlfabeto[v & 63];
  }
  // One byte left over gives two characters and "==", two give three characters and "=". "M"
  // becomes 0x4D0000, indices 19 and 16, so "TQ==".
  if (size_t resto = stringa.size() - i; resto > 0) {
    unsigned v = b[i] << 16;
    if (resto == 2) v |= b[i + 1] << 8;
    out += kAlfabeto[(v >> 18) & 63];
    out += kAlfabeto[(v >> 12) & 63];
    out += resto == 2 ? kAlfabeto[(v >> 6) & 63] : '=';
    out += '=';
  }
  if (safeMode)
    for (char& c : out) {
      if (c == '+') c = '-';
      else if (c == '/') c = '_';
    }
  return out;
}

std::string FromBase64(const std::string& stringa, bool safeMode) {
  // White space between the characters is allowed, as the platform's decoder allows it.
  std::string testo;
  testo.reserve(stringa.size());
  for (char c : stringa) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    // Safe mode only adds the two replacements: '+' and '/' are still accepted. Without it, '-'
    // and '_' end in the exception below.
    if (safeMode) {
      if (c == '-') c = '+';
      else if (c == '_') c = '/';
    }
    testo += c;
  }
  // Checked after white space is dropped. The loops below rely on it to read whole groups of four,
  // and the padding test to look two characters back. An empty text passes and gives an empty
  // result.
  if (testo.size() % 4 != 0) throw std::invalid_argument("FromBase64: the length is not a multiple of 4");
  size_t padding = 0;
  if (!testo.empty() && testo.back() == '=') {
    ++padding;
    if (testo[testo.size() - 2] == '=') ++padding;
  }
  std::string out;
  out.reserve(testo.size() / 4 * 3);
  for (size_t i = 0; i < testo.size(); i += 4) {
    const bool ultimo = i + 4 == testo.size();
    unsigned v = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = testo[i + k];
      int x;
      // '=' counts as zero bits only in the padding places of the last group. In "T===" padding is
      // 2, so the '=' at k = 1 is looked up, gets -1 and throws.
      if (c == '=' && ultimo && k >= 4 - padding) x = 0;
      else if ((x = ValoreBase64(c)) < 0) throw std::invalid_argument("FromBase64: not a base64 character");
      v = (v << 6) | static_cast<unsigned>(x);
    }
    out += static_cast<char>((v >> 16) & 0xFF);
    // Padding tells how many bytes of the last group are real: two signs keep one byte, one sign
    // keeps two.
    if (!ultimo || padding < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (!ultimo || padding < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

// ---- dates ----

std::string ConvertiDateTimeInStringa(const DateTime& d, bool orario) {
  char buffer[32];
  if (orario)
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", d.Day(), d.Month(), d.Year(), d.Hour(),
                  d.Minute(), d.Second());
  else
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", d.Day(), d.Month(), d.Year());
  return buffer;
}
std::string ToStringa(const DateTime& d, bool orario) { return ConvertiDateTimeInStringa(d, orario); }

namespace {
// Reads exactly quante digits from da; the caller must have checked that s is long enough. Signs
// and blanks are refused.
int Cifre(const std::string& s, size_t da, size_t quante) {
  int v = 0;
  for (size_t i = da; i < da + quante; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i])))
      throw std::invalid_argument("\"" + s + "\" is not a date in the expected format");
    v = v * 10 + (s[i] - '0');
  }
  return v;
}
void Separatore(const std::string& s, size_t i, char c) {
  if (s[i] != c) throw std::invalid_argument("\"" + s + "\" is not a date in the expected format");
}
}  // namespace

DateTime ConvertiStringaInDateTime(const std::string& s) {
  // The length alone picks the format, and all the fixed positions read below depend on this
  // check.
  const bool soloData = s.size() == 10;
  if (!soloData && s.size() != 19) throw std::invalid_argument("\"" + s + "\" is not a date in the expected format");
  const int giorno = Cifre(s, 0, 2);
  Separatore(s, 2, '/');
  const int mese = Cifre(s, 3, 2);
  Separatore(s, 5, '/');
  const int anno = Cifre(s, 6, 4);
  int ore = 0, minuti = 0, secondi = 0;
  if (!soloData) {
    Separatore(s, 10, ' ');
    ore = Cifre(s, 11, 2);
    Separatore(s, 13, ':');
    minuti = Cifre(s, 14, 2);
    Separatore(s, 16, ':');
    secondi = Cifre(s, 17, 2);
  }
  try {
    return DateTime(anno, mese, giorno, ore, minuti, secondi);
  } catch (const std::out_of_range&) {
    // An out_of_range from the constructor becomes invalid_argument, so callers catch one type for
    // both a bad layout and an impossible date.
    throw std::invalid_argument("\"" + s + "\" is not a valid date");
  }
}
DateTime ToDateTime(const std::string& s) { return ConvertiStringaInDateTime(s); }

// ---- curve printing ----

std::string StampaKeyframe(const engine::CurveKey& k) {
  // Indexed by the number of weightedMode, so the order of the names matters. A number outside 0
  // to 3 is printed as it is.
  static const char* kModi[] = {"None", "In", "Out", "Both"};
  const int modo = static_cast<int>(k.weightedMode);
  using detail::TestoNumero;
  return "Time: " + TestoNumero(k.time) + " \u2666 Value: " + TestoNumero(k.value) + " \u2666 InTangent: " +
         TestoNumero(k.inTangent) + " \u2666 OutTangent: " + TestoNumero(k.outTangent) +
         " \u2666 InWeight: " + TestoNumero(k.inWeight) + " \u2666 OutWeight: " + TestoNumero(k.outWeight) +
         " \u2666 Weighted Mode: " + (modo >= 0 && modo < 4 ? kModi[modo] : std::to_string(modo));
}

std::string StampaCurvaAnimazione(const engine::Curve& curva) {
  for (const engine::CurveKey& k : curva.keys) (void)k;
  return "";
}

}  // namespace PeltoFramework
