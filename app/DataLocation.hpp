#pragma once
// Where the program finds its data (catalogue.json, levels/, skeletons/), first match wins:
// `--data DIR`; $VELMORA_DATA; ../share/velmora beside the executable (the installed layout);
// the source tree's data/, for a program run from its build tree only. A folder named on the
// command line or in $VELMORA_DATA is used as given, never passed over for another.
#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

struct DataPlaces {
    std::filesystem::path fromCommandLine;  // --data, or empty
    std::string fromEnvironment;            // $VELMORA_DATA, or empty
    std::filesystem::path executable;       // the running program
    std::filesystem::path buildTree;        // where the program was built
    std::filesystem::path sourceData;       // the source tree's data/
};

// The data folder, or nothing with `error` as one line naming the places looked in.
std::optional<std::filesystem::path> LocateGameData(const DataPlaces& places, std::string& error);
// The places of this program: its command line's --data, its environment, /proc/self/exe and
// the folders it was built with.
DataPlaces ThisProgramsDataPlaces(const std::filesystem::path& fromCommandLine);

}  // namespace velmora
