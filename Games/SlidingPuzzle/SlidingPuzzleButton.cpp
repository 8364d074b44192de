/*
 * Handles a press on a piece: it compares the piece's grid cell with the gap's, then slides one
 * piece, slides a chain or shakes the piece. The gap is itself a piece, found through the
 * controller's GhostPiece, and every move hands it the place of the piece that was pressed or
 * drawn. Grid cells change at once, while the sliding pieces follow in MoveToPosition routines
 * that set the controller's isMoving lock and test for the solved board on landing. The shuffle
 * uses InstantMove, which skips the animation and the score.
 */
#include "Games/SlidingPuzzle/SlidingPuzzleButton.h"

#include <cmath>
#include <vector>

#include "Games/SlidingPuzzle/SlidingPuzzleGameController.h"
#include "Games/SlidingPuzzle/SlidingPuzzleLayoutOrganizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::SlidingPuzzle {

SlidingPuzzleButton* SlidingPuzzleButton::Gap() {
  SlidingPuzzleGameController* c = SlidingPuzzleGameController::Instance;
  engine::GameObject* g = c ? c->GhostPiece.get() : nullptr;
  return g ? g->GetComponent<SlidingPuzzleButton>() : nullptr;
}

bool SlidingPuzzleButton::IsGap() const { return Gap() == this; }

void SlidingPuzzleButton::OnPress(Tocco*) {
  SlidingPuzzleGameController* c = SlidingPuzzleGameController::Instance;
  if (!c || engine::Input::touchCount() > 1) return;
  if (c->InvisibleBarrier && c->InvisibleBarrier->activeInHierarchy()) return;  // the barrier takes the press
  LastPosition = transform().localPosition();
  LastPositionInGrid = PositionInGrid;
  GhostPiece = Gap();
  SlidingPuzzleButton* g = GhostPiece.get();
  if (!g || g == this || c->isMoving) return;
  const engine::Vector2 gp = g->PositionInGrid;
  const bool stessaRiga = PositionInGrid.y == gp.y, stessaColonna = PositionInGrid.x == gp.x;
  // With the piece at (0, 0), a gap at (1, 0) is adjacent, one at (2, 0) needs the chain move, and
  // one at (1, -1) shares neither row nor column and is refused. Cells hold whole numbers, so the
  // exact float comparisons work.
  const bool accanto = (stessaRiga && std::fabs(PositionInGrid.x - gp.x) == 1) ||
                       (stessaColonna && std::fabs(PositionInGrid.y - gp.y) == 1);
  if (accanto) {
    const engine::Vector3 doveGap = g->transform().localPosition();
    g->LastPosition = doveGap;
    StartCoroutine(MoveToPosition(engine::Ref<engine::GameObject>(&gameObject()), doveGap));
    StartCoroutine(MoveToPosition(engine::Ref<engine::GameObject>(&g->gameObject()), LastPosition));
    std::swap(PositionInGrid, g->PositionInGrid);
    c->Suona(c->Slide);
    c->AddPunto();
    return;
  }
  if (!stessaRiga && !stessaColonna) {
    // A second shake would take a displaced position as its start and leave the piece there, hence
    // the test.
    if (!vibrating) ShakeGameObject(&gameObject(), 0.3f, 0.01f);
    c->Suona(c->InvalidMove);
    return;
  }
  MoveMultiplePieces();
  c->Suona(c->Slide);
  c->AddPunto();
  if (SlidingPuzzleLayoutOrganizer* o = SlidingPuzzleLayoutOrganizer::Instance) o->PositionCheck();
}

void SlidingPuzzleButton::MoveMultiplePieces() {
  SlidingPuzzleButton* g = Gap();
  if (!g) return;
  // The chain: this piece, every piece between it and the gap (nearest first), then the gap.
  const engine::Vector3 da = transform().position(), a = g->transform().position();
  const engine::Vector2 verso = (g->PositionInGrid - PositionInGrid).normalized();
  // The ray works in world space, so its direction comes from the transforms; its length ends at
  // the gap to leave out the pieces beyond it.
  const engine::Vector2 versoMondo = engine::Vector2{a.x - da.x, a.y - da.y}.normalized();
  (void)verso;
  std::vector<SlidingPuzzleButton*> catena;
  for (const engine::RaycastHit2D& hit :
       engine::Physics2D::RaycastAll({da.x, da.y}, versoMondo, engine::Vector3::Distance(da, a))) {
    SlidingPuzzleButton* b = hit.collider ? hit.collider->gameObject().GetComponent<SlidingPuzzleButton>() : nullptr;
    if (b && b != g && std::find(catena.begin(), catena.end(), b) == catena.end()) catena.push_back(b);
  }
  // Puts the pressed piece first whether or not the ray reports the collider it starts in.
  if (catena.empty() || catena.front() != this) catena.insert(catena.begin(), this);
  catena.push_back(g);
  // Old places are stored for the whole chain first, because each piece then takes the place of
  // the next. For a chain at columns 0 and 1 with the gap at 2, the pieces go to 1 and 2 and the
  // gap to 0.
  for (SlidingPuzzleButton* m : catena) {
    m->LastPosition = m->transform().localPosition();
    m->LastPositionInGrid = m->PositionInGrid;
  }
  for (size_t i = 0; i + 1 < catena.size(); ++i) {
    SlidingPuzzleButton* m = catena[i];
    SlidingPuzzleButton* poi = catena[i + 1];
    m->StartCoroutine(m->MoveToPosition(engine::Ref<engine::GameObject>(&m->gameObject()), poi->LastPosition));
    m->PositionInGrid = poi->LastPositionInGrid;
  }
  g->PositionInGrid = LastPositionInGrid;
  g->transform().SetLocalPosition(LastPosition);
}

// Does not call PositionCheck, so a shuffle that passes through the solved layout does not end the
// game.
void SlidingPuzzleButton::InstantMove() {
  SlidingPuzzleButton* g = Gap();
  if (!g || g == this) return;
  LastPosition = transform().localPosition();
  LastPositionInGrid = PositionInGrid;
  transform().SetLocalPosition(g->transform().localPosition());
  g->transform().SetLocalPosition(LastPosition);
  std::swap(PositionInGrid, g->PositionInGrid);
}

engine::Routine SlidingPuzzleButton::MoveToPosition(engine::Ref<engine::GameObject> oggetto, engine::Vector3 posizione) {
  co_await engine::WaitForEndOfFrame{};
  SlidingPuzzleGameController* c = SlidingPuzzleGameController::Instance;
  if (!c) co_return;
  // Held as a Ref and tested again after each wait, since the game or the piece may be destroyed
  // while the routine sleeps.
  engine::Ref<SlidingPuzzleGameController> gioco = c;
  gioco->isMoving = true;
  posizione.z = 0;
  while (oggetto) {
    engine::Transform& t = oggetto->transform();
    const engine::Vector3 ora = t.localPosition();
    if ((ora - posizione).magnitude() <= 0.001f) break;
    engine::Vector3 passo = engine::Vector3::MoveTowards(ora, posizione, gioco ? gioco->moveSpeed * engine::Time::deltaTime() : 1e9f);
    passo.z = 0;
    t.SetLocalPosition(passo);
    co_await engine::NextFrame{};
    if (!gioco) co_return;
  }
  // The loop stops within 0.001 units, but PositionCheck accepts less than 0.00001, so the piece
  // must be set exactly on its target.
  if (oggetto) oggetto->transform().SetLocalPosition(posizione);
  if (gioco) gioco->isMoving = false;
  // Several routines may land one after another; until the last piece is home the test returns
  // false.
  if (SlidingPuzzleLayoutOrganizer* o = SlidingPuzzleLayoutOrganizer::Instance) o->PositionCheck();
}

void SlidingPuzzleButton::ShakeGameObject(engine::GameObject* oggetto, float duration, float magnitude) {
  if (oggetto != &gameObject()) return;
  StartCoroutine(Scuoti(duration, magnitude));
}

engine::Routine SlidingPuzzleButton::Scuoti(float duration, float magnitude) {
  const engine::Vector3 inizio = transform().localPosition();
  vibrating = true;
  for (float t = 0; t < duration; t += engine::Time::deltaTime()) {
    // Each offset is taken from the fixed start, so the shake cannot drift.
    transform().SetLocalPosition(inizio + engine::Vector3{engine::Random::Range(-magnitude, magnitude),
                                                          engine::Random::Range(-magnitude, magnitude), 0});
    co_await engine::NextFrame{};
  }
  transform().SetLocalPosition(inizio);
  vibrating = false;
}

void SlidingPuzzleButton::Reflect(engine::Reflector<SlidingPuzzleButton>& r) {
  ENGINE_FIELDS(r, PositionInGrid, index, spriteRender);
  r.Method("OnPress", &SlidingPuzzleButton::OnPress);
}

}  // namespace Quorvane::Vessaros::SlidingPuzzle

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::SlidingPuzzle::SlidingPuzzleButton, engine::Component)
