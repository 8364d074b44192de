/*
 * Stores each value as a JSON packet in a file of its own, named after its key, and reads it back.
 * Saving builds the path, writes the packet as text, optionally encodes it in base64, checks its
 * size and replaces the file atomically; loading reverses this, and Leggi fills the value from the
 * text. The folder belongs to the current engine context, and the first file operation sets it to
 * the automatic location if Inizializza has not run. A missing file or unusable key gives an empty
 * result, whereas failed reads and writes and malformed text throw.
 */
#include "PeltoFramework/Base/SaveManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "PeltoFramework/Libreria/PacchettoSalvataggio.h"
#include "PeltoFramework/Libreria/PeltoFrameworkCollezioni.h"
#include "engine/base/BoundedRead.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/store/Files.h"

using json = nlohmann::ordered_json;
using pelto_save_detail::Descrittore;
using pelto_save_detail::Genere;

namespace {

// The save folder of the current engine context.
struct StatoSalvataggi {
  std::string percorso;
  bool inizializzato = false;
};
// Looked up through the current engine on each call, so the folder follows the context. A static
// copy would tie every context to the first one's folder.
StatoSalvataggi& Stato() { return engine::Engine::Current().Service<StatoSalvataggi>(); }

// ---- values <-> JSON ----

json ScriviIntero(const void* p, const Descrittore& d) {
  // The memory is read through a type of exactly the field's width, so a one-byte field does not
  // pull in its neighbours. A width other than 1, 2 or 8 counts as 4 bytes, and LeggiIntero makes
  // the same choice.
  if (d.conSegno) {
    switch (d.byte) {
      case 1: return *static_cast<const int8_t*>(p);
      case 2: return *static_cast<const int16_t*>(p);
      case 8: return *static_cast<const int64_t*>(p);
      default: return *static_cast<const int32_t*>(p);
    }
  }
  switch (d.byte) {
    case 1: return *static_cast<const uint8_t*>(p);
    case 2: return *static_cast<const uint16_t*>(p);
    case 8: return *static_cast<const uint64_t*>(p);
    default: return *static_cast<const uint32_t*>(p);
  }
}

// Throws before LeggiIntero has stored anything, so the refused number leaves its destination
// unchanged.
[[noreturn]] void FuoriIntervallo(const json& j, const Descrittore& d) {
  throw std::runtime_error("SaveManager: the saved value " + engine::Excerpt(j.dump()) + " does not fit " +
                           (d.conSegno ? "a signed " : "an unsigned ") + std::to_string(d.byte * 8) + "-bit integer");
}

// A whole number of the descriptor's width and sign; a value outside its range is a damaged file.
// A fractional number is cut toward zero, as it always was.
void LeggiIntero(void* p, const Descrittore& d, const json& j) {
  // A value of another JSON type is no error: the field keeps what it held before the load.
  if (!j.is_number()) return;
  const int bit = d.byte == 1 || d.byte == 2 || d.byte == 8 ? d.byte * 8 : 32;
  // For one byte the limits are -128 to 127 signed and 0 to 255 unsigned. The 64-bit limits are
  // spelled out where the shift formula would overflow or shift by the full width, which is
  // undefined.
  const int64_t minimo = !d.conSegno ? 0 : bit == 64 ? INT64_MIN : -(int64_t{1} << (bit - 1));
  const uint64_t massimo = d.conSegno ? (uint64_t{1} << (bit - 1)) - 1 : bit == 64 ? UINT64_MAX : (uint64_t{1} << bit) - 1;
  uint64_t bitPattern = 0;
  if (j.is_number_float()) {
    const double x = std::trunc(j.get<double>());
    // -2^63 and 2^64 are exact as doubles: the range is checked before any conversion.
    if (!std::isfinite(x) || x < -0x1p63 || x >= 0x1p64) FuoriIntervallo(j, d);
    // -2.7 has become -2 here and takes the signed path. -0.5 has become negative zero, which is
    // not below 0, so it takes the other path and is stored as 0 even in an unsigned field.
    if (x < 0) {
      const int64_t v = static_cast<int64_t>(x);
      if (v < minimo) FuoriIntervallo(j, d);
      bitPattern = static_cast<uint64_t>(v);
    } else {
      bitPattern = static_cast<uint64_t>(x);
      if (bitPattern > massimo) FuoriIntervallo(j, d);
    }
  } else if (j.is_number_unsigned()) {
    bitPattern = j.get<uint64_t>();
    if (bitPattern > massimo) FuoriIntervallo(j, d);
  } else {
    const int64_t v = j.get<int64_t>();
    // Negative and non-negative numbers are compared separately, because comparing a negative
    // number as unsigned would turn it into a huge one.
    if (v < 0 ? v < minimo : static_cast<uint64_t>(v) > massimo) FuoriIntervallo(j, d);
    bitPattern = static_cast<uint64_t>(v);
  }
  // One unsigned store per width serves both signs, since the low bits are the same: -1 for a
  // signed byte is cut to 255, which reads back as -1.
  switch (bit) {
    case 8: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(bitPattern); break;
    case 16: *static_cast<uint16_t*>(p) = static_cast<uint16_t>(bitPattern); break;
    case 64: *static_cast<uint64_t*>(p) = bitPattern; break;
    default: *static_cast<uint32_t*>(p) = static_cast<uint32_t>(bitPattern); break;
  }
}

// A record goes to RecordInJson with its own description, so a nested record becomes a nested
// object. The final null is reached only by a kind outside the enumeration.
json ScriviValore(const void* p, const Descrittore& d) {
  switch (d.genere) {
    case Genere::Bool: return *static_cast<const bool*>(p);
    case Genere::Int:
    case Genere::Int64: return ScriviIntero(p, d);
    case Genere::Float: return PeltoFramework::detail::NumeroCorto(*static_cast<const float*>(p));
    case Genere::Double: return *static_cast<const double*>(p);
    case Genere::String: return *static_cast<const std::string*>(p);
    case Genere::Record: return PeltoFramework::detail::RecordInJson(*d.record, p);
  }
  return nullptr;
}

// A field is assigned only when the JSON type matches its kind; otherwise it keeps its present
// value. A changed field type therefore falls back to the default the caller put there, but an
// integer out of range still throws.
void LeggiValore(void* p, const Descrittore& d, const json& j) {
  switch (d.genere) {
    case Genere::Bool:
      if (j.is_boolean()) *static_cast<bool*>(p) = j.get<bool>();
      break;
    case Genere::Int:
    case Genere::Int64: LeggiIntero(p, d, j); break;
    case Genere::Float:
      if (j.is_number()) *static_cast<float*>(p) = j.get<float>();
      break;
    case Genere::Double:
      if (j.is_number()) *static_cast<double*>(p) = j.get<double>();
      break;
    case Genere::String:
      if (j.is_string()) *static_cast<std::string*>(p) = j.get<std::string>();
      break;
    case Genere::Record:
      if (j.is_object()) PeltoFramework::detail::RecordDaJson(*d.record, p, j);
      break;
  }
}

}  // namespace

namespace pelto_save_detail {

// A null pointer is saved as a null "valore", which Leggi reports as no value. The dump throws if
// a string is not valid UTF-8, and as SalvaTesto calls this before writing, the existing file then
// stays as it was.
std::string Scrivi(const std::string& chiave, const void* valore, const Descrittore& d) {
  json packet = json::object();
  packet["chiave"] = chiave;
  packet["valore"] = valore ? ScriviValore(valore, d) : json();
  return packet.dump();
}

// False means that there is nothing to read and the destination is untouched: empty text, a packet
// that is not an object, or a missing or null "valore". Text that cannot be parsed throws instead,
// so callers can tell damage from absence.
bool Leggi(const std::string& testo, void* valore, const Descrittore& d) {
  if (testo.empty()) return false;
  json j;
  try {
    j = json::parse(testo);
  } catch (const json::exception& e) {
    throw std::runtime_error("SaveManager: the save file is not valid JSON (" + engine::Excerpt(e.what(), 200) + ")");
  }
  if (!j.is_object()) return false;
  auto it = j.find("valore");
  if (it == j.end() || it->is_null()) return false;
  LeggiValore(valore, d, *it);
  return true;
}

}  // namespace pelto_save_detail

// ---- SaveManager ----

void SaveManager::Inizializza(TipoPercorsoSalvataggio percorsoSalvataggio, const std::string& percorsoManuale) {
  std::string base;
  switch (percorsoSalvataggio) {
    case TipoPercorsoSalvataggio::Manuale: base = percorsoManuale; break;
    case TipoPercorsoSalvataggio::Portable: base = engine::Resources::AssetsDir(); break;
    case TipoPercorsoSalvataggio::Automatico: base = GetDataPath(); break;
  }
  StatoSalvataggi& s = Stato();
  // The path must be set before the two folder operations below, which work on it. A second call
  // with another location redirects later saves and loads but moves no files.
  s.percorso = engine::Files::Join(base, cartellaSalvataggio);
  std::string errore;
  if (!engine::Files::CreateDirectories(s.percorso, &errore))
    engine::LogError("SaveManager: cannot create the save folder " + s.percorso + ": " + errore);
  engine::Files::RemoveStaleTemporaries(s.percorso);
  // Set even when the folder could not be created, so AssicuraInizializzato does not try again;
  // that failure is only logged here, and a later write that fails throws. Being last, it stays
  // false if a step above throws.
  s.inizializzato = true;
}

std::string SaveManager::GetDataPath() { return engine::Files::PrivateDir(); }

std::string SaveManager::PrendiPercorsoSalvataggio() { return Stato().percorso; }

bool SaveManager::inizializzato() { return Stato().inizializzato; }

void SaveManager::AssicuraInizializzato() {
  if (!Stato().inizializzato) Inizializza(TipoPercorsoSalvataggio::Automatico);
}

// Only logs; it neither converts a value nor stops a save.
void SaveManager::AvvisaDateTime() {
  engine::LogWarning("SaveManager: Attento! Non salvare direttamente DateTime ma convertilo in long!");
}

std::string SaveManager::PercorsoFile(const std::string& chiave, bool nomeFileCriptato) {
  AssicuraInizializzato();
  std::string nome = nomeFileCriptato ? PeltoFramework::ToBase64(chiave, true) : chiave;
  // The test looks at the final name, after any encoding. Slashes are refused because save files
  // lie directly in the save folder. The empty string returned here is the signal that Esiste,
  // Cancella and SalvaTesto test for.
  if (!engine::Files::IsSafeRelativeName(nome) || nome.find('/') != std::string::npos) {
    engine::LogWarning("SaveManager: La chiave non è un nome di file valido: " + engine::Excerpt(chiave));
    return {};
  }
  return Stato().percorso + "/" + nome + estensione;
}

// Returns the text exactly as written, so in base64 when valoreCriptato is set. Loading must use
// the same two flags: another name flag looks for a different file, and another value flag decodes
// the text wrongly.
std::optional<std::string> SaveManager::SalvaTesto(const std::string& chiave, const Descrittore& d, const void* valore,
                                                   bool valoreCriptato, bool nomeFileCriptato) {
  AssicuraInizializzato();
  if (chiave.empty()) {
    engine::LogWarning("SaveManager: La chiave non può essere vuota!");
    return std::nullopt;
  }
  std::string file = PercorsoFile(chiave, nomeFileCriptato);
  if (file.empty()) return std::nullopt;
  std::string testo = pelto_save_detail::Scrivi(chiave, valore, d);
  if (valoreCriptato) testo = PeltoFramework::ToBase64(testo, false);
  // Measured after encoding, because base64 turns 3 bytes into 4 characters: 3 MB of JSON counts
  // as about 4 MB. CaricaTesto passes the same limit to its read, so a file written here is not
  // too large to load.
  if (testo.size() > dimensioneMassima)
    throw std::runtime_error("SaveManager: the value of \"" + engine::Excerpt(chiave) + "\" takes " +
                             engine::ByteSize(testo.size()) + ", more than the " + engine::ByteSize(dimensioneMassima) +
                             " a save file may hold");
  std::string errore;
  if (!engine::Files::WriteAtomic(file, testo, &errore))
    throw std::runtime_error("SaveManager: cannot write " + file + ": " + errore);
  return testo;
}

std::optional<std::string> SaveManager::CaricaTesto(const std::string& chiave, bool valoreCriptato, bool nomeFileCriptato) {
  AssicuraInizializzato();
  // Tested first so that a key never saved gives an empty result, while a failed read of an
  // existing file throws.
  if (!Esiste(chiave, nomeFileCriptato)) return std::nullopt;
  std::string file = PercorsoFile(chiave, nomeFileCriptato);
  std::string testo, errore;
  if (!engine::Files::ReadAll(file, testo, &errore, dimensioneMassima)) throw std::runtime_error("SaveManager: " + errore);
  if (valoreCriptato) {
    try {
      testo = PeltoFramework::FromBase64(testo, false);
    } catch (const std::exception& e) {
      throw std::runtime_error("SaveManager: " + file + " is not valid base64 (" + e.what() + ")");
    }
  }
  return testo;
}

// The flag concerns the file name only, not the content. An invalid key counts as not existing,
// after PercorsoFile has logged it.
bool SaveManager::Esiste(const std::string& chiave, bool criptato) {
  std::string file = PercorsoFile(chiave, criptato);
  return !file.empty() && engine::Files::Exists(file);
}

bool SaveManager::Cancella(const std::string& chiave, bool nomeFileCriptato) {
  std::string file = PercorsoFile(chiave, nomeFileCriptato);
  return !file.empty() && engine::Files::Remove(file);
}

// Goes by folder content, not by key or extension, so files that SaveManager did not write are
// deleted too. A file that cannot be removed is passed over and the loop goes on.
void SaveManager::CancellaTutto() {
  AssicuraInizializzato();
  const std::string& cartella = Stato().percorso;
  for (const std::string& nome : engine::Files::ListDirectory(cartella)) {
    std::string path = cartella + "/" + nome;
    engine::Files::Remove(path);  // folders are refused and stay
  }
}
