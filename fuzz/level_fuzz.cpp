// A level file, read with the real piece table, as `velmora --level-file` and the campaign read it.
#include "fuzz/FuzzTarget.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/templates/LevelPieces.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string name = "fuzz/level.json";
    const LevelLoadResult result = LevelLoader::Parse(fuzz::TextOf(data, size), name, LevelPieceTable());
    if (!result) fuzz::CheckErrorLine(result.error, name);
    return 0;
}
