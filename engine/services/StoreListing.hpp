#pragma once
// The listing the store's console would hold (store_listing.json in the game data folder): a
// title and a price per product id. A product the listing does not hold, or holds broken, cannot
// be bought; a listing that cannot be read at all leaves every product so.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct StoreListingEntry {
    std::string id;
    std::string title;
    std::string price;
};

struct StoreListing {
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMostProducts = 100;

    std::vector<StoreListingEntry> products;
    std::vector<std::string> refused;  // one line for each entry left out, naming the file and the entry
};

// The listing's text, or nothing with `error` one line naming `displayName` and the field.
std::optional<StoreListing> ReadStoreListing(std::string_view text, const std::string& displayName, std::string& error);

}  // namespace velmora
