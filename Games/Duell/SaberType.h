#pragma once
// Which sabre owns a turn.
namespace Quorvane::Vessaros::Duell {

enum class SaberType { None = 0, RedSaber = 1, BlueSaber = 2 };

}  // namespace Quorvane::Vessaros::Duell
