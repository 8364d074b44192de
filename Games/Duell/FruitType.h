#pragma once
// The kinds of fruit on the table; each has its own juice colour.
namespace Quorvane::Vessaros::Duell {

enum class FruitType { Orange = 0, Watermelon = 1, Pomegrenate = 2 };

}  // namespace Quorvane::Vessaros::Duell
