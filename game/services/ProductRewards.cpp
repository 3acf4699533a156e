/*
 * Holds what the store products pay in one constant table, finds a row by product id or by pack
 * number, and writes a row's payout to the player's profile. Pack lookups depend on the order of
 * the rows, id lookups do not. The pointers handed out refer to the table itself, so callers must
 * not free them.
 */
#include "game/services/ProductRewards.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "game/core/PlayerData.hpp"
#include "game/services/QNBridge.hpp"

namespace velmora {

namespace {

constexpr std::array kRewards = {
    ProductReward{"quenor_velmora_coin5000_099", ProductType::Consumable, 5000, 0},
    ProductReward{"quenor_velmora_coin27000_499", ProductType::Consumable, 27000, 0},
    ProductReward{"quenor_velmora_coin60000_999", ProductType::Consumable, 60000, 0},
    ProductReward{"quenor_velmora_diamond100_099", ProductType::Consumable, 0, 100},
    ProductReward{"quenor_velmora_diamond550_499", ProductType::Consumable, 0, 550},
    ProductReward{"quenor_velmora_diamond1300_999", ProductType::Consumable, 0, 1300},
    ProductReward{kRemoveAdsProduct, ProductType::NonConsumable, 0, 0, true},
};
// Row indexes into kRewards: coin packs fill rows 0 to 2 and diamond packs rows 3 to 5. Inserting
// or reordering rows there means changing these constants too.
constexpr std::size_t kFirstCoinPack = 0;
constexpr std::size_t kFirstDiamondPack = 3;
constexpr int kPacksPerCurrency = 3;

// A balance that would pass the largest number stays there rather than wrapping to a debt.
int AddedUpTo(int balance, int amount) {
    // Added in 64 bits because int overflow is undefined: 2147483000 + 5000 gives 2147488000,
    // which is then cut to 2147483647. Only the upper end is limited.
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

const ProductReward* Pack(std::size_t first, int id) {
    if (id < 1 || id > kPacksPerCurrency) return nullptr;
    // Ids count from 1, rows from 0: DiamondPack(3) reads row 3 + 2 = 5, the 1300 diamonds.
    return &kRewards[first + static_cast<std::size_t>(id - 1)];
}

}  // namespace

std::span<const ProductReward> ProductRewards() { return kRewards; }

const ProductReward* FindProductReward(std::string_view productId) {
    const auto found = std::find_if(kRewards.begin(), kRewards.end(),
                                    [&](const ProductReward& reward) { return reward.productId == productId; });
    return found == kRewards.end() ? nullptr : &*found;
}

const ProductReward* CoinPack(int id) { return Pack(kFirstCoinPack, id); }
const ProductReward* DiamondPack(int id) { return Pack(kFirstDiamondPack, id); }

void ApplyProductReward(const ProductReward& reward) {
    // Currency is added on every call, so a consumable purchase must be applied just once; the
    // remove-ads row only sets a value, and repeating it changes nothing.
    if (reward.gold != 0) PlayerData::gold = AddedUpTo(PlayerData::gold, reward.gold);
    if (reward.diamond != 0) PlayerData::diamond = AddedUpTo(PlayerData::diamond, reward.diamond);
    if (reward.removesAds) QNBridge::SetAllowShowAd(0);
}

}  // namespace velmora
