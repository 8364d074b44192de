/*
 * Turns the values of three enums into text, picks an authored number by difficulty, and registers
 * these types and two marker components with the engine. A value that no case names leaves its
 * switch and is written as digits, so 7 gives "7".
 */
#include "PeltoFramework/Base/Giocatore.h"

#include <string>

namespace {
const char* Numero(int v) {
  // One buffer per thread, overwritten by the next call: the returned pointer must be used or
  // copied before another unnamed value is converted on the same thread. Named values return
  // literals, which stay valid.
  static thread_local std::string s;
  s = std::to_string(v);
  return s.c_str();
}
}  // namespace

const char* NomeGiocatore(Giocatore g) {
  switch (g) {
    case Giocatore::ROSSO: return "ROSSO";
    case Giocatore::BLU: return "BLU";
  }
  return Numero(static_cast<int>(g));
}

const char* NomeDifficolta(Difficolta d) {
  switch (d) {
    case Difficolta::Easy: return "Easy";
    case Difficolta::Medium: return "Medium";
    case Difficolta::Hard: return "Hard";
  }
  return Numero(static_cast<int>(d));
}

const char* NomeTipoCalcoloDifficolta(TipoCalcoloDifficolta t) {
  switch (t) {
    case TipoCalcoloDifficolta::Nessuno: return "Nessuno";
    case TipoCalcoloDifficolta::Elastico: return "Elastico";
    case TipoCalcoloDifficolta::Casuale: return "Casuale";
  }
  return Numero(static_cast<int>(t));
}

float ValoreDifficolta::PrendiValore(Difficolta difficolta) const {
  if (difficolta == Difficolta::Hard) return valoreHard;
  if (difficolta == Difficolta::Medium) return valoreMedium;
  return valoreEasy;
}

void ValoreDifficolta::Reflect(engine::Reflector<ValoreDifficolta>& r) {
  ENGINE_FIELDS(r, valoreEasy, valoreMedium, valoreHard);
}

ENGINE_REGISTER_TYPE(ValoreDifficolta)
ENGINE_REGISTER_ENUM(Giocatore)
ENGINE_REGISTER_ENUM(Difficolta)
ENGINE_REGISTER_ENUM(TipoCalcoloDifficolta)
ENGINE_REGISTER_COMPONENT(TagRosso, engine::Component)
ENGINE_REGISTER_COMPONENT(TagBlu, engine::Component)
