/*
 * Keeps the board: it cuts a random picture of the chosen set into slices for the pieces, lays the
 * pieces out on a grid and tests whether all stand at home. Awake hands the last child to the
 * controller as the gap, and Start deals out the slices. The pieces call PositionCheck after
 * slides; it compares each piece with the home of its index and ends the game through the
 * controller when all match.
 */
#include "Games/SlidingPuzzle/SlidingPuzzleLayoutOrganizer.h"

#include <algorithm>

#include "Games/SlidingPuzzle/SlidingPuzzleButton.h"
#include "Games/SlidingPuzzle/SlidingPuzzleGameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::SlidingPuzzle {

SlidingPuzzleLayoutOrganizer* SlidingPuzzleLayoutOrganizer::Instance = nullptr;

void SlidingPuzzleLayoutOrganizer::Awake() {
  Instance = this;
  // The gap is the last child; the shuffle on it may start before this organizer's first frame.
  if (SlidingPuzzleGameController* c = SlidingPuzzleGameController::Instance; c && transform().childCount() > 0)
    c->GhostPiece = &transform().GetChild(transform().childCount() - 1)->gameObject();
}

void SlidingPuzzleLayoutOrganizer::OnDisable() {
  if (Instance == this) Instance = nullptr;
}

void SlidingPuzzleLayoutOrganizer::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SlidingPuzzleLayoutOrganizer::Start() {
  // The flag is set by AddImageToButton itself, so an earlier call keeps Start from drawing a
  // second picture.
  if (!immagini_) AddImageToButton();
}

std::vector<std::shared_ptr<engine::Sprite>> SlidingPuzzleLayoutOrganizer::SlicedImage(
    const std::shared_ptr<engine::Sprite>& image, int rows, int columns) {
  std::vector<std::shared_ptr<engine::Sprite>> fette;
  if (!image || rows <= 0 || columns <= 0) return fette;
  std::shared_ptr<engine::Texture2D> tex = image->texture();
  if (!tex) return fette;
  const engine::Rect r = image->textureRect();
  const float w = r.width / static_cast<float>(columns), h = r.height / static_cast<float>(rows);
  // Slices thinner than one texel give an empty list, which leaves the pieces' sprites as they
  // are.
  if (w < 1 || h < 1) return fette;
  // For a 300 x 300 picture at the origin cut 3 x 3, each slice is 100 wide and high: row 0 starts
  // at y 200 and row 2 at y 0.
  for (int riga = 0; riga < rows; ++riga)
    for (int col = 0; col < columns; ++col) {
      // Texture rows count from the bottom: the top row of slices is the highest rectangle.
      const engine::Rect pezzo{r.x + col * w, r.y + r.height - (riga + 1) * h, w, h};
      if (auto s = engine::Sprite::Create(tex, pezzo, {0.5f, 0.5f}, 100.0f)) fette.push_back(s);
    }
  return fette;
}

void SlidingPuzzleLayoutOrganizer::AddImageToButton() {
  immagini_ = true;
  SlidingPuzzleGameController* c = SlidingPuzzleGameController::Instance;
  if (!c || c->Sprites.empty()) return;
  const auto& scelta = c->Sprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(c->Sprites.size())))];
  const int lato = static_cast<int>(gameField.x);
  const auto fette = SlicedImage(scelta, lato, static_cast<int>(gameField.y));
  if (engine::SpriteRenderer* ref = c->ImageReference.get()) ref->sprite = scelta;
  for (int k = 0; k < transform().childCount() && k < static_cast<int>(fette.size()); ++k) {
    auto* s = transform().GetChild(k)->gameObject().GetComponent<engine::SpriteRenderer>();
    if (!s) continue;
    // Shown at 4 x 4 units: one quad per piece, the slice's own texels stretched over it.
    auto& fetta = fette[static_cast<size_t>(k)];
    // A slice 100 texels wide gets 25 texels per unit, hence 4 units.
    fetta->SetPixelsPerUnit(fetta->rect().width / 4);
    s->sprite = fetta;
    s->drawMode = engine::SpriteDrawMode::Simple;
  }
}

void SlidingPuzzleLayoutOrganizer::Organize() {
  pieces.clear();
  Allpositions.clear();
  for (int k = 0; k < transform().childCount(); ++k) {
    engine::GameObject& g = transform().GetChild(k)->gameObject();
    pieces.emplace_back(&g);
    if (auto* b = g.GetComponent<SlidingPuzzleButton>()) b->index = k;
  }
  const int colonne = static_cast<int>(gameField.x);
  // With 3 columns, index 4 falls in column 1, row 1, at (1, -1) for a spacing of 1. A zero
  // gameField.x makes Conteggio 0, so the division is not reached.
  for (int i = 0; i < Conteggio() && i < static_cast<int>(pieces.size()); ++i) {
    const int col = i % colonne, riga = i / colonne;
    const engine::Vector3 casa{spacing.x * col, -riga * spacing.y, 0};
    pieces[static_cast<size_t>(i)]->transform().SetLocalPosition(casa);
    if (auto* b = pieces[static_cast<size_t>(i)]->GetComponent<SlidingPuzzleButton>())
      b->PositionInGrid = {static_cast<float>(col), static_cast<float>(-riga)};
    // Entries line up with the indices only while every cell has its own position, so spacing must
    // not be 0 along an axis with several cells.
    if (std::find(Allpositions.begin(), Allpositions.end(), casa) == Allpositions.end()) Allpositions.push_back(casa);
  }
}

bool SlidingPuzzleLayoutOrganizer::PositionCheck() {
  for (const auto& p : pieces) {
    const engine::GameObject* g = p.get();
    const auto* b = g ? g->GetComponent<SlidingPuzzleButton>() : nullptr;
    // The index names the piece's home and stays fixed during moves, unlike PositionInGrid; one
    // outside the list counts as unsolved.
    if (!b || b->index < 0 || b->index >= static_cast<int>(Allpositions.size())) return false;
    if ((g->transform().localPosition() - Allpositions[static_cast<size_t>(b->index)]).sqrMagnitude() >= 1e-10f) return false;
  }
  if (SlidingPuzzleGameController* c = SlidingPuzzleGameController::Instance) c->EndGame();
  return true;
}

void SlidingPuzzleLayoutOrganizer::Reflect(engine::Reflector<SlidingPuzzleLayoutOrganizer>& r) {
  // The lists pieces and Allpositions are stored with the template because PositionCheck reads
  // them and neither Awake nor Start builds them.
  ENGINE_FIELDS(r, gameField, spacing, pieces, Allpositions, ShuffleDelay, ShuffleTime);
}

}  // namespace Quorvane::Vessaros::SlidingPuzzle

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::SlidingPuzzle::SlidingPuzzleLayoutOrganizer, engine::Component)
