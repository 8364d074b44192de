/*
 * Hides, draws and slides the spikes of both walls, and picks the computer bird's aim from the
 * drawn pattern. Setup must come first, since it records the out and hidden x that the slides run
 * between. TurnOn then starts a coroutine that draws a pattern, gives blue its aim, waits, and
 * moves the slots whose state differs from appearing. That list must therefore match where the
 * spikes stand, which is why ResetSpikes clears it as it hides them.
 */
#include "Games/HappyBirds/SpikeController.h"

#include <algorithm>
#include <numeric>

#include "Games/HappyBirds/HappyBirdsController.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::HappyBirds {

namespace {

void MettiX(engine::Transform& t, float x) {
  const engine::Vector3 p = t.position();
  t.SetPosition({x, p.y, 0});
}

}  // namespace

float SpikeController::GetLeft() const { return left ? left->position().x : 0.0f; }
float SpikeController::GetRight() const { return right ? right->position().x : 0.0f; }

void SpikeController::Setup() {
  indexes.resize(leftSpikes.size());
  std::iota(indexes.begin(), indexes.end(), 0);
  if (leftSpikes.empty() || rightSpikes.empty()) return;
  // Slot 0 gives the x for its whole wall. With left spikes at -3, right ones at 3 and a distance
  // of 0.8, the hidden x are -3.8 and 3.8.
  leftXf = leftSpikes[0]->position().x;
  leftX0 = leftXf - initialSpikeDistance;
  rightXf = rightSpikes[0]->position().x;
  rightX0 = rightXf + initialSpikeDistance;
  ResetSpikes();
}

void SpikeController::ResetSpikes() {
  for (const auto& s : leftSpikes)
    if (s) MettiX(*s, leftX0);
  for (const auto& s : rightSpikes)
    if (s) MettiX(*s, rightX0);
  appearing.assign(leftSpikes.size(), false);
}

void SpikeController::TurnOn() {
  HappyBirdsController* c = happyBirdsController.get();
  if (!c) return;
  engine::Vector2Int n = c->GetSpikes();
  n.x = std::min(n.x, SlotCount());
  n.y = std::min(n.y, SlotCount());
  StartCoroutine(TurnOnRoutine(n));
}

std::vector<bool> SpikeController::Pattern(int k) const {
  const size_t n = leftSpikes.size();
  std::vector<std::pair<float, int>> chiavi(n);
  for (size_t i = 0; i < n; ++i) chiavi[i] = {engine::Random::Range(0.0f, 1.0f), static_cast<int>(i)};
  // Sorting by random key draws slots without repeats: keys 0.7, 0.2, 0.9, 0.4 with k = 2 put
  // slots 1 and 3 out. A k above the slot count puts every slot out.
  std::stable_sort(chiavi.begin(), chiavi.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<bool> fuori(n, false);
  for (int i = 0; i < k && static_cast<size_t>(i) < n; ++i) fuori[static_cast<size_t>(chiavi[static_cast<size_t>(i)].second)] = true;
  return fuori;
}

engine::Routine SpikeController::TurnOnRoutine(engine::Vector2Int numberOfSpikes) {
  HappyBirdsController* c = happyBirdsController.get();
  if (!c) co_return;
  // The + 1 lets the maximum itself be drawn: {2, 4} gives 2, 3 or 4. Equal ends skip the draw.
  const int k = numberOfSpikes.x >= numberOfSpikes.y ? numberOfSpikes.x
                                                     : engine::Random::Range(numberOfSpikes.x, numberOfSpikes.y + 1);
  const std::vector<bool> nuovo = Pattern(k);
  if (c->CPU)
    if (Bird* blu = c->GetBlueBird()) {
      // With no gap on the wall ahead the computer keeps its last aim.
      if (std::optional<engine::Vector3> mira = GetTargetPosition(blu->GetPosition(), nuovo)) blu->SetTarget(*mira);
    }
  co_await engine::WaitForSeconds{c->delayBeforeNextSpike};
  // The slots that change, judged against the pattern as this re-roll finds it.
  std::vector<size_t> cambiano;
  for (size_t i = 0; i < nuovo.size() && i < appearing.size(); ++i)
    if (nuovo[i] != appearing[i]) cambiano.push_back(i);
  // Between -3.8 and -3, t = 0.25 puts a left spike coming out at -3.6 and one going in at -3.2.
  auto metti = [&](float t) {
    for (size_t i : cambiano) {
      const bool esce = nuovo[i];
      if (engine::Transform* s = leftSpikes[i].get())
        MettiX(*s, esce ? leftX0 + (leftXf - leftX0) * t : leftXf + (leftX0 - leftXf) * t);
      if (engine::Transform* s = rightSpikes[i].get())
        MettiX(*s, esce ? rightX0 + (rightXf - rightX0) * t : rightXf + (rightX0 - rightXf) * t);
    }
  };
  for (float t = 0; t < 1;) {
    metti(t);
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime() * speedMultiplier;
  }
  // The loop ends once t passes 1, say from 0.97 to 1.03, without placing that step, so this call
  // sets the spikes exactly on their end x.
  metti(1);
  co_await engine::NextFrame{};
  appearing = nuovo;
}

std::vector<Interval> SpikeController::Intervals(bool rightWall, const std::vector<bool>& currAppearing) const {
  const auto& spikes = rightWall ? rightSpikes : leftSpikes;
  const float x = rightWall ? GetRight() : GetLeft();
  std::vector<Interval> out;
  const size_t n = std::min(spikes.size(), currAppearing.size());
  for (size_t i = 0; i < n;) {
    if (currAppearing[i] || !spikes[i]) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j + 1 < n && !currAppearing[j + 1] && spikes[j + 1]) ++j;
    Interval gap;
    // The x comes from the wall marker, because the spikes of free slots are hidden behind their
    // out position.
    gap.a = {x, spikes[i]->position().y, 0};
    gap.b = {x, spikes[j]->position().y, 0};
    gap.size = static_cast<int>(j - i + 1);
    out.push_back(gap);
    i = j + 1;
  }
  // With six slots of which 1 and 4 are out, the runs are 0, 2 to 3, and 5; they come back as 2 to
  // 3, 0, 5.
  std::stable_sort(out.begin(), out.end(), [](const Interval& a, const Interval& b) { return a.size > b.size; });
  return out;
}

std::optional<engine::Vector3> SpikeController::GetTargetPosition(const engine::Vector3& position,
                                                                  const std::vector<bool>& currAppearing) const {
  const std::vector<Interval> gaps = Intervals(position.x < 0, currAppearing);
  if (gaps.empty()) return std::nullopt;
  // For a bird at height 1, a three-slot gap from -4 to -2 is 3 away and is passed over; a
  // two-slot gap from 1.5 to 2.5 is 0.5 away, so its middle, 2, is the aim.
  for (const Interval& g : gaps)
    if (g.Distance(position) < 2) return g.Position();
  return gaps.front().Position();
}

void SpikeController::Reflect(engine::Reflector<SpikeController>& r) {
  ENGINE_FIELDS(r, happyBirdsController, leftSpikes, rightSpikes, speedMultiplier, initialSpikeDistance, left, right);
}

}  // namespace Quorvane::Vessaros::HappyBirds

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::HappyBirds::SpikeController, engine::Component)
