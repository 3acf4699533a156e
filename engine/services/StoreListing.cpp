/*
 * Turns the text of a store listing into products that can be bought, plus a line for each refused
 * entry. The version, the product list and unknown top-level fields are checked first, and a
 * failure there costs the whole listing. Entries are then read one by one, each failing on its
 * own.
 */
#include "engine/services/StoreListing.hpp"

#include "engine/core/DataReader.hpp"

namespace velmora {

namespace {

std::string NonEmptyText(const ObjectReader& reader, std::string_view key) {
    std::string text = reader.Text(key);
    if (text.empty()) FailData(reader.FieldName(key), "must not be empty");
    return text;
}

}  // namespace

std::optional<StoreListing> ReadStoreListing(std::string_view text, const std::string& displayName, std::string& error) {
    return ReadDataText<StoreListing>(text, displayName, [&](const Json& document) {
        const ObjectReader top(document, "");
        const Json& version = top.Get("version");
        // The integer test comes first, so get is not tried on text or null; 1.0 is refused too.
        if (!version.is_number_integer() || version.get<std::int64_t>() != StoreListing::kVersion) {
            const std::string shown = version.is_number() ? FormatNumber(version.get<double>()) : KindOf(version);
            FailData("version", shown + " is not a version this game reads (it reads " + std::to_string(StoreListing::kVersion) + ")");
        }
        const Json& products = top.List("products", StoreListing::kMostProducts);
        top.RejectUnknown("the store listing");

        StoreListing listing;
        for (std::size_t i = 0; i < products.size(); ++i) {
            // A broken entry costs only its own product.
            try {
                const ObjectReader entry(products[i], ItemName("products", i));
                // Braces evaluate left to right, so of several empty fields the id is reported.
                StoreListingEntry product{NonEmptyText(entry, "id"), NonEmptyText(entry, "title"), NonEmptyText(entry, "price")};
                entry.RejectUnknown("a product");
                // Added only after the unknown-field check, so an entry ends up in products or in
                // refused, not both.
                listing.products.push_back(std::move(product));
            } catch (const DataError& e) {
                listing.refused.push_back(data_reader_detail::LineOf(displayName, e) + "; that product cannot be bought");
            }
        }
        return listing;
    }, error);
}

}  // namespace velmora
