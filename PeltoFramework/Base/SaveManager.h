#pragma once
// Save files: one small file per key in the folder "saveData" of the application's private
// directory, holding the value wrapped with its key as JSON ({"chiave": ..., "valore": ...}),
// optionally in base64. Values are plain numbers, texts and bools, enumerations, and records
// registered with the engine (their reflected fields, in order, vectors and colours as [x, y, ...],
// list fields as arrays; see PeltoFramework/Libreria/PacchettoSalvataggio.h);
// a record may also be held by shared_ptr, which loads as null when the file is missing. Encoded
// values and hidden names use PeltoFramework::ToBase64 (safe mode for names).
//
// Every write replaces the file atomically, so an interrupted save leaves the old file whole; the
// temporary files of a save killed before it finished are removed when the save folder is chosen.
// An integer read back that does not fit its type (1e300 for an int) is a damaged file.
// A key that is not a plain file name (a path, "..", a NUL) is refused with a warning.
// Main thread only.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "PeltoFramework/Libreria/DateTime.h"
#include "engine/core/Reflection.h"

enum class TipoPercorsoSalvataggio : int { Automatico = 0, Portable = 1, Manuale = 2 };

namespace pelto_save_detail {

enum class Genere { Bool, Int, Int64, Float, Double, String, Record };

struct Descrittore {
  Genere genere = Genere::Int;
  const engine::TypeInfo* record = nullptr;
  int byte = 4;            // width of an integer
  bool conSegno = true;    // signed integer
};

// Date-times are stored as numbers by the callers; the writer does not hold them.
template <class T>
struct IsDataOra : std::false_type {};
template <class C, class D>
struct IsDataOra<std::chrono::time_point<C, D>> : std::true_type {};
template <>
struct IsDataOra<PeltoFramework::DateTime> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using tipo = T;
};

template <class T>
Descrittore DescrittoreDi() {
  if constexpr (std::is_same_v<T, bool>) return {Genere::Bool};
  else if constexpr (std::is_enum_v<T>) return {Genere::Int, nullptr, static_cast<int>(sizeof(T)), std::is_signed_v<std::underlying_type_t<T>>};
  else if constexpr (std::is_integral_v<T>) return {Genere::Int, nullptr, static_cast<int>(sizeof(T)), std::is_signed_v<T>};
  else if constexpr (std::is_same_v<T, float>) return {Genere::Float};
  else if constexpr (std::is_same_v<T, double>) return {Genere::Double};
  else if constexpr (std::is_same_v<T, std::string>) return {Genere::String};
  else {
    static_assert(engine::Reflectable<T>, "SaveManager saves numbers, texts, bools, enumerations and reflected records");
    return {Genere::Record, &engine::TypeOf<T>()};
  }
}

// The packet text for the key and the value at `valore` (null: a null value).
std::string Scrivi(const std::string& chiave, const void* valore, const Descrittore& d);
// Reads the packet's value into `valore`; false when the text holds no packet or a null value.
// Throws std::runtime_error when the text is not JSON.
bool Leggi(const std::string& testo, void* valore, const Descrittore& d);

}  // namespace pelto_save_detail

class SaveManager {
 public:
  static inline const std::string cartellaSalvataggio = "saveData";
  static inline const std::string estensione = ".dat";
  // The most a save file may hold: a larger value is not written, a larger file is not read.
  static constexpr size_t dimensioneMassima = size_t{16} << 20;

  // Chooses and creates the save folder: <base>/saveData.
  static void Inizializza(TipoPercorsoSalvataggio percorsoSalvataggio, const std::string& percorsoManuale = "");
  // The application's private files directory.
  static std::string GetDataPath();
  static std::string PrendiPercorsoSalvataggio();
  static bool inizializzato();

  // Writes the value's file and returns the text written; null (nothing written) for an empty or
  // unsafe key and for a date-time value. Throws std::runtime_error when the file cannot be written
  // or would be larger than dimensioneMassima.
  template <class T>
  static std::optional<std::string> Salva(const std::string& chiave, const T& valore, bool valoreCriptato = false,
                                          bool nomeFileCriptato = false) {
    if constexpr (pelto_save_detail::IsDataOra<T>::value) {
      AvvisaDateTime();
      return std::nullopt;
    } else if constexpr (pelto_save_detail::IsSharedPtr<T>::value) {
      using R = typename pelto_save_detail::IsSharedPtr<T>::tipo;
      return SalvaTesto(chiave, pelto_save_detail::DescrittoreDi<R>(), valore.get(), valoreCriptato, nomeFileCriptato);
    } else {
      return SalvaTesto(chiave, pelto_save_detail::DescrittoreDi<T>(), &valore, valoreCriptato, nomeFileCriptato);
    }
  }

  // The saved value, or T's default when there is no file or it holds no packet. Throws
  // std::runtime_error when the file is damaged (not JSON, not base64 with valoreCriptato, an
  // integer out of its type's range) or larger than dimensioneMassima.
  template <class T>
  static T Carica(const std::string& chiave, bool valoreCriptato = false, bool nomeFileCriptato = false) {
    std::optional<std::string> testo = CaricaTesto(chiave, valoreCriptato, nomeFileCriptato);
    if (!testo) return T{};
    if constexpr (pelto_save_detail::IsSharedPtr<T>::value) {
      using R = typename pelto_save_detail::IsSharedPtr<T>::tipo;
      auto out = std::make_shared<R>();
      if (!pelto_save_detail::Leggi(*testo, out.get(), pelto_save_detail::DescrittoreDi<R>())) return nullptr;
      return out;
    } else {
      T out{};
      if (!pelto_save_detail::Leggi(*testo, &out, pelto_save_detail::DescrittoreDi<T>())) return T{};
      return out;
    }
  }

  static bool Esiste(const std::string& chiave, bool criptato = false);
  // True when the file existed and is now gone.
  static bool Cancella(const std::string& chiave, bool nomeFileCriptato = false);
  // Deletes every file directly inside the save folder.
  static void CancellaTutto();

  // The path of the key's file; empty (with the warning) for an unsafe key.
  static std::string PercorsoFile(const std::string& chiave, bool nomeFileCriptato);

 private:
  static void AssicuraInizializzato();
  static void AvvisaDateTime();
  static std::optional<std::string> SalvaTesto(const std::string& chiave, const pelto_save_detail::Descrittore& d,
                                               const void* valore, bool valoreCriptato, bool nomeFileCriptato);
  // The file's text (decoded when valoreCriptato); null when there is no file.
  static std::optional<std::string> CaricaTesto(const std::string& chiave, bool valoreCriptato, bool nomeFileCriptato);
};
