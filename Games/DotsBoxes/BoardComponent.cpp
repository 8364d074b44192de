/*
 * Builds the links between pieces, writing both ends of a box-line pair in one call. The two Add
 * methods mirror each other and use the run-time type of the object to tell whether there is a
 * second end to write. They fill the lists only and attach no event listeners.
 */
#include "Games/DotsBoxes/BoardComponent.h"

#include <algorithm>

#include "Games/DotsBoxes/BoardBox.h"
#include "Games/DotsBoxes/BoardLine.h"
#include "engine/core/GameObject.h"
#include "engine//render/SpriteRenderer.h"

namespace Quorvane::Vessaros::DotsBoxes {

namespace {

template <class T>
bool Contiene(const std::vector<engine::Ref<T>>& lista, const T* pezzo) {
  return std::any_of(lista.begin(), lista.end(), [pezzo](const engine::Ref<T>& r) { return r.get() == pezzo; });
}

}  // namespace

void BoardComponent::AddLineConnection(BoardLine* line) {
  if (!line) return;
  if (!Contiene(_lineConnections, static_cast<const BoardLine*>(line))) _lineConnections.emplace_back(line);
  // The back link has its own duplicate check, so a pair known to one side only is completed here.
  // It is written directly: if the two Add methods called each other, they would recurse without
  // end.
  if (auto* box = dynamic_cast<BoardBox*>(this))
    if (!Contiene(line->_boxConnections, static_cast<const BoardBox*>(box))) line->_boxConnections.emplace_back(box);
}

void BoardComponent::AddBoxConnection(BoardBox* box) {
  if (!box) return;
  if (!Contiene(_boxConnections, static_cast<const BoardBox*>(box))) _boxConnections.emplace_back(box);
  if (auto* line = dynamic_cast<BoardLine*>(this))
    if (!Contiene(box->_lineConnections, static_cast<const BoardLine*>(line))) box->_lineConnections.emplace_back(line);
}

void BoardComponent::SetBoardID(int rowID, int columnID) {
  _rowID = rowID;
  _columnID = columnID;
}

void BoardComponent::Reflect(engine::Reflector<BoardComponent>& r) {
  ENGINE_FIELDS(r, _componentSprite, _rowID, _columnID, _lineConnections, _boxConnections);
}

}  // namespace Quorvane::Vessaros::DotsBoxes

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DotsBoxes::BoardComponent, engine::Component)
