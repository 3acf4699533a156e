// store_listing.json, the products' titles and prices, read when the store starts.
#include "engine/services/StoreListing.hpp"
#include "fuzz/FuzzTarget.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string name = "fuzz/store_listing.json";
    std::string error;
    const std::optional<StoreListing> listing = ReadStoreListing(fuzz::TextOf(data, size), name, error);
    if (!listing) return fuzz::CheckErrorLine(error, name), 0;
    // Each product left out has its own line.
    for (const std::string& line : listing->refused) fuzz::CheckErrorLine(line, name);
    return 0;
}
