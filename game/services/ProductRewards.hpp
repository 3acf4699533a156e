#pragma once
// What each store product pays, in one table. The purchase service credits from it when the
// store reports a purchase, whether bought now or paid for in an earlier run and still pending,
// so a purchase is credited in this one place and the buyers' callbacks only refresh screens.
#include <span>
#include <string_view>

#include "engine/services/Store.hpp"

namespace velmora {

inline constexpr std::string_view kRemoveAdsProduct = "velmora_game_no_ads";

struct ProductReward {
    std::string_view productId;
    ProductType type;
    int gold = 0;
    int diamond = 0;
    bool removesAds = false;
};

std::span<const ProductReward> ProductRewards();
// None for an id the game does not sell.
const ProductReward* FindProductReward(std::string_view productId);
// The shop's packs, 1 to 3; none for another number.
const ProductReward* CoinPack(int id);
const ProductReward* DiamondPack(int id);
// Writes what the product pays to the profile. Kept products (remove-ads) may be applied again
// (a restore) without paying twice.
void ApplyProductReward(const ProductReward& reward);

}  // namespace velmora
