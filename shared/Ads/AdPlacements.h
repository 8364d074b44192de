#pragma once
// The product's ad placements; callers pass a placement to the ads facade by its name.
#include <string>

namespace Quorvane::Vessaros::Ads {

enum class InterstitialPlacement { GameFinished = 0 };
enum class BannerPlacement { InGame = 0 };
enum class RewardedAdPlacement { PremiumGame = 0 };

inline std::string PlacementName(InterstitialPlacement) { return "GameFinished"; }
inline std::string PlacementName(BannerPlacement) { return "InGame"; }
inline std::string PlacementName(RewardedAdPlacement) { return "PremiumGame"; }

}  // namespace Quorvane::Vessaros::Ads
