// data/catalogue.json, read once at start-up.
#include "fuzz/FuzzTarget.hpp"
#include "game/templates/Catalogue.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string name = "fuzz/catalogue.json";
    try {
        Catalogue::Parse(fuzz::TextOf(data, size), name);
    } catch (const CatalogueError& e) {
        // Only CatalogueError counts as a refusal; any other exception escapes the target. The
        // line must start with the same `name` given to Parse.
        fuzz::CheckErrorLine(e.what(), name);
    }
    return 0;
}
