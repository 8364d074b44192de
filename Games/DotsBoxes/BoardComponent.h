#pragma once
// The common base of the board's lines and boxes: the sprite that shows the piece, its place on
// the board, whether it is completed, and its links to other pieces.
//
// Box-line links are kept symmetric: AddLineConnection on a box also adds the box to the line,
// AddBoxConnection on a line also adds the line to the box; a piece is never added twice and an
// empty argument is ignored. A line added to a line is a one-way link (the lines the autoplay
// examines after it). The links are authored with the board; these operations only build it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::DotsBoxes {

class BoardLine;
class BoardBox;

class BoardComponent : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> _componentSprite;  // the sprite that shows the piece
  int _rowID = 0;
  int _columnID = 0;
  std::vector<engine::Ref<BoardLine>> _lineConnections;  // a box: its four sides; a line: lines to examine after it
  std::vector<engine::Ref<BoardBox>> _boxConnections;    // a line: the one or two boxes it borders

  int RowID() const { return _rowID; }
  int ColumnID() const { return _columnID; }
  bool IsCompleted() const { return _isCompleted; }
  const std::vector<engine::Ref<BoardLine>>& LineConnections() const { return _lineConnections; }
  const std::vector<engine::Ref<BoardBox>>& BoxConnections() const { return _boxConnections; }

  void AddLineConnection(BoardLine* line);
  void AddBoxConnection(BoardBox* box);
  void SetBoardID(int rowID, int columnID);

  static void Reflect(engine::Reflector<BoardComponent>& r);

 protected:
  engine::ResetOnCopy<bool> _isCompleted = false;
};

}  // namespace Quorvane::Vessaros::DotsBoxes
