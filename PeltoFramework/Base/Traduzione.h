#pragma once
// Translated texts. Every visible text follows the device's system language (numbered as the
// engine numbers it: English 10, Italian 21). A StringaTradotta is an authored asset
// (<name>.stringaTradotta, JSON) holding one Traduzione per language; the first entry is the
// fallback. Traduzione_UI writes the right entry into its object's text at start; Scritta hides
// which kind of text component an object carries (a UI text, a 3D text mesh, or both).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PeltoFramework/Base/Singleton.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"

namespace engine {
class Text;
class TextMesh;
class GameObject;
class Transform;
}  // namespace engine

struct Traduzione {
  engine::SystemLanguage lingua = engine::SystemLanguage::English;
  std::string testo;
  int resize = 0;  // the font size to use with this text; 0 keeps the object's size

  Traduzione() = default;
  explicit Traduzione(engine::SystemLanguage l) : lingua(l) {}
  static void Reflect(engine::Reflector<Traduzione>& r);
};

// The authored translations of one string.
class StringaTradotta {
 public:
  bool debug = false;  // use `lingua` instead of the system language
  engine::SystemLanguage lingua = engine::SystemLanguage::English;
  std::vector<Traduzione> listaTraduzioni{Traduzione(engine::SystemLanguage::English),
                                          Traduzione(engine::SystemLanguage::Italian)};

  // The text for the system language (or `lingua` with debug), else the first entry's; for an
  // empty list, an empty text (IsVuota tells the two apart).
  std::string GetStringaTradotta() const;
  // The same lookup for the font size; 0 for an empty list.
  int GetResize() const;
  bool IsVuota() const { return listaTraduzioni.empty(); }

  // Reads a .stringaTradotta file (what Resources::Load<StringaTradotta> uses); null and *error
  // when it cannot be read or its data is wrong.
  static std::shared_ptr<StringaTradotta> CaricaFile(const std::string& file, std::string* error = nullptr);

  static void Reflect(engine::Reflector<StringaTradotta>& r);

 private:
  const Traduzione* Trova() const;
};

// The text components of one scene object.
class Scritta {
 public:
  struct Componenti {
    engine::Ref<engine::Text> text;          // UI text (rich text included)
    engine::Ref<engine::TextMesh> textMesh;  // 3D text mesh
    bool AlmenoUnComponenteOttenuto() const;
  };

  Scritta() = default;
  // Finds the object's text components (a warning when it has none).
  explicit Scritta(engine::GameObject* oggetto);
  explicit Scritta(engine::Text* text);
  explicit Scritta(engine::TextMesh* textMesh);

  // The UI text's text, else the text mesh's, else empty.
  std::string GetText() const;
  std::string text() const { return GetText(); }
  // Writes every text component the object has.
  void SetText(const std::string& testo);
  void SetSize(int fontSize);

  bool IsOggettoValido() const;
  bool IsInizializzata() const { return componenti.AlmenoUnComponenteOttenuto(); }
  // Looks the object's components up again.
  void AggiornaComponenti();

  engine::Ref<engine::GameObject> oggetto;
  Componenti componenti;
};

class Traduzione_UI : public engine::Component {
 public:
  struct ListaTraduzioni {
    std::vector<Traduzione> listaElementi;
    static void Reflect(engine::Reflector<ListaTraduzioni>& r);
  };

  bool debug = false;  // keep `lingua` as set
  engine::SystemLanguage lingua = engine::SystemLanguage::English;
  bool usaStringaGlobale = true;
  std::shared_ptr<StringaTradotta> assetTraduzione;
  ListaTraduzioni listaTraduzioni;
  Scritta scritta;

  // Writes the entry of `lingua` (else the first entry) into the object's text.
  void Traduci();
  // Fills an empty own list with English and Italian entries.
  void PopolaLista();
  // English with debug on, the system language with it off.
  void CambiaValoreDebug();

  void Start() override;
  static void Reflect(engine::Reflector<Traduzione_UI>& r);
};

// Swaps its text to the next string of the list each time its object drops below a height.
class ScrittaScherzosa : public engine::Component {
 public:
  engine::Ref<Traduzione_UI> scrittaTraduzione;
  std::vector<std::shared_ptr<StringaTradotta>> stringhe;
  engine::Ref<engine::Transform> posizioneCambio;
  engine::Ref<engine::Transform> posizioneRitorno;
  int indice = 0;
  bool scrittaCambiata = false;

  void Cambia();
  void Update() override;
  static void Reflect(engine::Reflector<ScrittaScherzosa>& r);
};

// A language override placed in the scenes for trying translations (nothing reads it).
class SimulaLinguaggio : public Singleton<SimulaLinguaggio> {
 public:
  engine::SystemLanguage lingua = engine::SystemLanguage::English;
  static void Reflect(engine::Reflector<SimulaLinguaggio>& r);
};

// A version number "major.minor.hotfix".
struct Versione {
  std::string stringaVersione = "0.0.0";
  int majorVersion = 0;
  int minorVersion = 0;
  int hotfixVersion = 0;

  Versione() = default;
  // "1.2.5"; a part that is not a number warns and stays 0; parts past the third are ignored.
  explicit Versione(const std::string& versione);

  std::string ToString() const { return stringaVersione; }
  void Stampa() const;

  bool Equals(const Versione& o) const { return *this == o; }
  template <class T>
  bool Equals(const T&) const { return false; }

  bool operator==(const Versione& o) const {
    return majorVersion == o.majorVersion && minorVersion == o.minorVersion && hotfixVersion == o.hotfixVersion;
  }
  bool operator!=(const Versione& o) const { return !(*this == o); }
  bool operator<(const Versione& o) const;
  bool operator>(const Versione& o) const { return o < *this; }
  bool operator<=(const Versione& o) const { return !(o < *this); }
  bool operator>=(const Versione& o) const { return !(*this < o); }

  static void Reflect(engine::Reflector<Versione>& r);
};

template <>
struct std::hash<Versione> {
  size_t operator()(const Versione& v) const noexcept {
    size_t h = std::hash<int>{}(v.majorVersion);
    h = h * 31 + std::hash<int>{}(v.minorVersion);
    return h * 31 + std::hash<int>{}(v.hotfixVersion);
  }
};
