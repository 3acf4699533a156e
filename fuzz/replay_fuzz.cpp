// A replay file as `velmora --replay` reads it. It stands beside the shipped levels of one mode,
// where the shipped replays stand, so that a relative "level_file" reaches real files: "01.json"
// a level, "." the folder itself, "../../catalogue.json" a file that is no level.
#include "engine/core/Paths.hpp"
#include "fuzz/FuzzTarget.hpp"
#include "game/replay/ReplayRunner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    static const std::filesystem::path file = Paths::GameDataDir() / "levels" / "save_people" / "fuzz.replay.json";
    std::string error;
    if (!ReplayFile::Parse(fuzz::TextOf(data, size), file, error)) fuzz::CheckErrorLine(error, file.string());
    return 0;
}
