/*
 * Referees a duel in which two sabers react to one item at a time. Events from both sabers go to
 * shared handlers: Premuto records the press and starts the animation, Tagliato scores a cut,
 * Colpito answers a hit, and Completato ends the turn. _firstSaberInteraction names the saber that
 * pressed first, and that saber alone can score or end the turn. After a delay, ResetTurnRoutine
 * clears the turn's state and replaces the item, until a victory stops further turns.
 */
#include "Games/Duell/DuellController.h"

#include "Games/Duell/CameraController.h"
#include "Games/Duell/EffectsController.h"
#include "Games/Duell/FruitController.h"
#include "Games/Duell/ItemsController.h"
#include "Games/Duell/SaberBlade.h"
#include "Games/Duell/SaberCPU.h"
#include "Games/Duell/SaberController.h"
#include "Games/Duell/SaberInput.h"
#include "Games/Duell/UncuttableController.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Duell {

namespace {

std::string ErroreIntervallo(const char* nome, engine::Vector2 v) {
  // Equal ends pass, so (3, 3) is a fixed duration, while (5, 2) is refused. The negated form also
  // refuses NaN, for which each comparison is false.
  if (!(v.x >= 0 && v.x <= v.y)) return std::string(nome) + " needs 0 <= min <= max";
  return {};
}

// Serves animation types with and without a _saberFinalPivot: the requires test drops that check
// at compile time where the member doesn't exist. conArrivo tells whether the pivot must be set
// where it does.
template <class A>
std::string ErroreAnimazione(const std::string& nome, const A& a, bool conArrivo) {
  if (!a._saberInitialPivot) return nome + "._saberInitialPivot is missing";
  if constexpr (requires { a._saberFinalPivot; })
    if (conArrivo && !a._saberFinalPivot) return nome + "._saberFinalPivot is missing";
  if (!(a._saberMovementSpeed > 0)) return nome + "._saberMovementSpeed must be above 0";
  return {};
}

std::string ErroreSciabola(const char* nome, const engine::Ref<SaberController>& ref) {
  const std::string n = nome;
  const SaberController* s = ref.get();
  if (!s) return n + " is missing";
  if (!s->_saberTransform) return n + "._saberTransform is missing";
  if (!s->_saberInput || !s->_saberInput->_collider) return n + "._saberInput needs a _collider";
  if (!s->_saberBlade || !s->_saberBlade->_bladeCollider) return n + "._saberBlade needs a _bladeCollider";
  // The four results are built before the loop starts, and the first that isn't empty is reported.
  for (const auto& e : {ErroreAnimazione(n + "._saberCutAnimation", s->_saberCutAnimation, true),
                        ErroreAnimazione(n + "._saberFailAnimation", s->_saberFailAnimation, true),
                        ErroreAnimazione(n + "._saberCutResetAnimation", s->_saberCutResetAnimation, false),
                        ErroreAnimazione(n + "._saberFailResetAnimation", s->_saberFailResetAnimation, false)})
    if (!e.empty()) return e;
  return {};
}

const char* NomeFrutto(FruitType f) {
  switch (f) {
    case FruitType::Orange: return "Orange";
    case FruitType::Watermelon: return "Watermelon";
    case FruitType::Pomegrenate: return "Pomegrenate";
  }
  // Reached for a value outside the three enumerators. The switch has no default, so compilers can
  // warn when a new fruit lacks a case.
  return "?";
}

}  // namespace

// Reports the first problem found, or an empty string. Awake relies on it before using the links
// without further tests.
std::string DuellController::ErroreTemplate() const {
  if (std::string e = ErroreSciabola("_redSaber", _redSaber); !e.empty()) return e;
  if (std::string e = ErroreSciabola("_blueSaber", _blueSaber); !e.empty()) return e;
  // Needed even with two human players, because Punto and OnCreatedNewItem call it without looking
  // at CPU.
  if (!_blueSaberCPU) return "_blueSaberCPU is missing";
  if (!_cameraController) return "_cameraController is missing";
  const EffectsController* fx = _effectsController.get();
  if (!fx) return "_effectsController is missing";
  if (!fx->_fruitSplashVFX) return "_effectsController._fruitSplashVFX is missing";
  // Each fruit needs its own splash colour, so a new FruitType has to be added to this list as
  // well to be checked.
  for (FruitType f : {FruitType::Orange, FruitType::Watermelon, FruitType::Pomegrenate}) {
    bool trovato = false;
    for (const FruitSplashColor& c : fx->_fruitSplashColors) trovato = trovato || c.FruitKey == f;
    if (!trovato) return std::string("_effectsController._fruitSplashColors has no colour for ") + NomeFrutto(f);
  }
  const ItemsController* tavolo = _itemsController.get();
  if (!tavolo) return "_itemsController is missing";
  if (tavolo->_itemsList.empty()) return "_itemsController._itemsList is empty";
  for (size_t i = 0; i < tavolo->_itemsList.size(); ++i) {
    const std::string nome = "_itemsController._itemsList[" + std::to_string(i) + "]";
    const engine::GameObject* g = tavolo->_itemsList[i].get();
    if (!g) return nome + " is missing";
    // One of the two components is enough. An item with neither is refused, with its index in the
    // message.
    if (!g->GetComponent<FruitController>() && !g->GetComponent<UncuttableController>())
      return nome + " is neither a fruit nor an uncuttable item";
  }
  const std::pair<const char*, engine::Vector2> intervalli[] = {
      {"_itemsController._idleDurationRangeOnEasy", tavolo->_idleDurationRangeOnEasy},
      {"_itemsController._idleDurationRangeOnMedium", tavolo->_idleDurationRangeOnMedium},
      {"_itemsController._idleDurationRangeOnHard", tavolo->_idleDurationRangeOnHard}};
  for (const auto& [nome, v] : intervalli)
    if (std::string e = ErroreIntervallo(nome, v); !e.empty()) return e;
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0";
  // Written as a negation so that NaN is refused too; 0 is allowed and resets the turn without a
  // pause.
  if (!(_delayOnTurnCompleted >= 0)) return "_delayOnTurnCompleted must not be negative";
  return {};
}

void DuellController::Awake() {
  // A refused template leaves the listeners unattached and the links possibly null, which is why
  // later entry points ask TemplateAccettato first.
  if (RifiutaTemplate("DuellController", ErroreTemplate())) return;
  ControllerLivello::Awake();
  if (Controller* c = controller.get()) {
    c->MettiUIEsciInAlto();
    c->MettiUIPunteggioInBasso();
  }
  SaberController& rossa = *_redSaber;
  SaberController& blu = *_blueSaber;
  rossa.Blade()->OnCutTriggered.AddListener([this] { OnRedSaberCutTriggered(); });
  rossa.Blade()->OnHitTriggered.AddListener([this] { OnRedSaberHitTriggered(); });
  rossa.OnInteractionStarted.AddListener([this] { OnRedSaberPressed(); });
  rossa.OnInteractionCompleted.AddListener([this] { OnRedSaberCompletedAction(); });
  blu.Blade()->OnCutTriggered.AddListener([this] { OnBlueSaberCutTriggered(); });
  blu.Blade()->OnHitTriggered.AddListener([this] { OnBlueSaberHitTriggered(); });
  blu.OnInteractionStarted.AddListener([this] { OnBlueSaberPressed(); });
  blu.OnInteractionCompleted.AddListener([this] { OnBlueSaberCompletedAction(); });
  // Both inputs stay shut until Inizializza has put an item on the table.
  rossa.SetInputActive(false);
  blu.SetInputActive(false);
  if (CPU) {
    SaberCPU& cpu = *_blueSaberCPU;
    // The computer plays the blue saber, whose own input is then never opened by this class.
    cpu.Configure(&blu);
    cpu.SetDifficulty(impostazioneDifficolta, difficoltaCalcolata);
    cpu.SetActive(true);
  }
  // Attached before Inizializza creates the first item, so that the computer hears of that one
  // too.
  _itemsController->OnCreatedNewItem.AddListener([this] { OnCreatedNewItem(); });
  // Between two humans the item's idle time uses the Medium range, since no computer difficulty
  // applies.
  _itemsController->SetIdleDurationByDifficulty(CPU ? impostazioneDifficolta : Difficolta::Medium);
}

void DuellController::Inizializza() {
  ControllerLivello::Inizializza();
  if (!TemplateAccettato()) return;
  // The item comes before the inputs, because a press asks at once whether the current item can be
  // cut.
  _itemsController->CreateNewItem();
  _redSaber->SetInputActive(true);
  if (!CPU) _blueSaber->SetInputActive(true);
}

void DuellController::Premuto(SaberType s) {
  if (!TemplateAccettato()) return;
  const bool rossa = s == SaberType::RedSaber;
  // A reference, so that setting giocata below marks the right saber's own flag. Each saber gets
  // one press per turn, and none after a victory.
  bool& giocata = rossa ? _redSaberPlayed.get() : _blueSaberPlayed.get();
  if (_victoryAchieved || giocata) return;
  giocata = true;
  const bool tagliabile = _itemsController->CurrentItemIsCuttable();
  SaberController& sciabola = rossa ? *_redSaber : *_blueSaber;
  // The first press claims the turn and stops the item's timer. If red presses first on a fruit
  // and blue follows, blue still plays its cut animation, but Tagliato drops its cut and red alone
  // scores.
  if (_firstSaberInteraction == SaberType::None) {
    _firstSaberInteraction = s;
    _itemsController->StopTimer();
    if (tagliabile) sciabola.Blade()->PlaySuccessAnimation();
  }
  _effectsController->PlaySaberSwoosh();
  if (tagliabile) sciabola.ExecuteCutAnimation();
  else sciabola.ExecuteFailAnimation();
}

void DuellController::Tagliato(SaberType s) {
  // A cut by the saber that pressed second ends here, without effect or point.
  if (!TemplateAccettato() || _firstSaberInteraction != s) return;
  // The splash takes its colour before the effect is played; an item that isn't a fruit leaves the
  // colour as it was.
  if (FruitController* f = _itemsController->GetCurrentItemAsFruit()) _effectsController->SetFruitSplashColor(f->_fruitType);
  if (s == SaberType::RedSaber) {
    _effectsController->PlaySaberRedEffect(true);
    IncreaseScoreRedPlayer();
  } else {
    _effectsController->PlaySaberBlueEffect(true);
    IncreaseScoreBluePlayer();
  }
}

// Unlike a cut, a hit is answered for either saber, whoever pressed first, and changes no score.
void DuellController::Colpito(SaberType s) {
  if (!TemplateAccettato()) return;
  if (s == SaberType::RedSaber) _effectsController->PlaySaberRedEffect(false);
  else _effectsController->PlaySaberBlueEffect(false);
  _cameraController->ShakeCamera();
}

void DuellController::Completato(SaberType s) {
  // Waiting for the first saber alone keeps two finished animations from starting two resets in
  // one turn.
  if (TemplateAccettato() && _firstSaberInteraction == s) ResetTurn();
}

void DuellController::OnRedSaberPressed() { Premuto(SaberType::RedSaber); }
void DuellController::OnRedSaberCutTriggered() { Tagliato(SaberType::RedSaber); }
void DuellController::OnRedSaberHitTriggered() { Colpito(SaberType::RedSaber); }
void DuellController::OnRedSaberCompletedAction() { Completato(SaberType::RedSaber); }
void DuellController::OnBlueSaberPressed() { Premuto(SaberType::BlueSaber); }
void DuellController::OnBlueSaberCutTriggered() { Tagliato(SaberType::BlueSaber); }
void DuellController::OnBlueSaberHitTriggered() { Colpito(SaberType::BlueSaber); }
void DuellController::OnBlueSaberCompletedAction() { Completato(SaberType::BlueSaber); }

void DuellController::Punto(Giocatore g) {
  AumentaPunteggioGiocatore(g, 1, true, [this](Giocatore p) { OnVictoryAchieved(p); }, _delayOnTurnCompleted,
                            TipoCalcoloDifficolta::Elastico);
  // Passed on after the point is added, so the computer gets difficoltaCalcolata as it stands with
  // the new score.
  _blueSaberCPU->SetDifficulty(impostazioneDifficolta, difficoltaCalcolata);
}

void DuellController::IncreaseScoreRedPlayer() { Punto(Giocatore::ROSSO); }
void DuellController::IncreaseScoreBluePlayer() { Punto(Giocatore::BLU); }

// The flag makes Premuto ignore presses and keeps ResetTurn from starting another turn.
void DuellController::OnVictoryAchieved(Giocatore) { _victoryAchieved = true; }

void DuellController::ResetTurn() {
  if (!_victoryAchieved) StartCoroutine(ResetTurnRoutine());
}

engine::Routine DuellController::ResetTurnRoutine() {
  // The turn's state is kept during the wait: a saber that has played can't press again, and a
  // late press by the other can't claim the turn.
  co_await engine::WaitForSeconds{_delayOnTurnCompleted};
  // Cleared before the new item exists, so that a press on it finds both sabers free and the turn
  // unclaimed.
  _redSaberPlayed = false;
  _blueSaberPlayed = false;
  _firstSaberInteraction = SaberType::None;
  _itemsController->DestroyCurrentItem();
  _itemsController->CreateNewItem();
}

// Tells the computer for each new item whether it can be cut, the same answer Premuto uses to
// choose between the cut and the fail animation.
void DuellController::OnCreatedNewItem() {
  if (TemplateAccettato()) _blueSaberCPU->SetItemRecognition(_itemsController->CurrentItemIsCuttable());
}

void DuellController::Reflect(engine::Reflector<DuellController>& r) {
  // The turn flags and the victory flag are not listed; they are state of a running match, not
  // part of the template.
  ENGINE_FIELDS(r, _redSaber, _blueSaber, _blueSaberCPU, _effectsController, _itemsController, _cameraController,
                _delayOnTurnCompleted);
}

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::DuellController, Quorvane::Vessaros::ControllerLivello)
