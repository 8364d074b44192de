#pragma once
// The share button. This desktop has no system share sheet: the subject and the text (the share
// line and the product's web page, a setting) are copied to the clipboard and a short toast says
// so. The analytics event "PulsanteSharePremuto" is raised first.
#include <string>

#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros {

class Sharing : public engine::Component {
 public:
  static constexpr const char* kSettingPaginaWeb = "links.website";
  static constexpr const char* kOggetto = "Ludoverra";
  static constexpr const char* kTesto = "More downloads = More games! ";

  StringaTradotta stringa_Copiato;  // the toast after the copy

  // What a share hands over: the subject, a line break and the text.
  static std::string Contenuto();
  // The last content handed over in this run (the clipboard may be out of reach headless).
  static const std::string& UltimoCondiviso();

  void Share();
  static void Reflect(engine::Reflector<Sharing>& r);
};

}  // namespace Quorvane::Vessaros
