/*
 * Picks the one folder the game reads its data from, taking the presence of catalogue.json as
 * proof. ThisProgramsDataPlaces gathers the candidates unchecked; LocateGameData tests them in
 * order and reads nothing from the process itself, so its answer depends only on the places passed
 * in and the disk.
 */
#include "app/DataLocation.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The error_code overload makes a missing or unreadable folder count as "no data" instead of
// throwing.
bool HoldsData(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / "catalogue.json", error);
}

// `inner` lies in `outer` (both made absolute and normal first).
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    std::error_code error;
    const fs::path a = fs::weakly_canonical(inner, error);
    const fs::path b = fs::weakly_canonical(outer, error);
    // An empty outer path would match everything below, since its end is reached at once.
    if (b.empty()) return false;
    // Compares whole path components, not characters: /b/out holds /b/out/app but not /b/out2/app.
    const auto [end, unused] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

}  // namespace

std::optional<fs::path> LocateGameData(const DataPlaces& places, std::string& error) {
    // Named by the player: used as given, or a clear error.
    const auto named = [&](const fs::path& folder, const char* how) -> std::optional<fs::path> {
        if (HoldsData(folder)) return folder;
        error = std::string(how) + " " + folder.string() + ": no game data there (catalogue.json is missing)";
        return std::nullopt;
    };
    if (!places.fromCommandLine.empty()) return named(places.fromCommandLine, "--data");
    if (!places.fromEnvironment.empty()) return named(places.fromEnvironment, "VELMORA_DATA");

    std::vector<fs::path> looked;
    if (!places.executable.empty()) {
        // For /usr/bin/velmora this gives /usr/share/velmora.
        const fs::path installed = (places.executable.parent_path() / ".." / "share" / "velmora").lexically_normal();
        if (HoldsData(installed)) return installed;
        looked.push_back(installed);
    }
    // An installed copy lies outside the build tree, so it never picks up the source data by
    // accident.
    if (!places.executable.empty() && IsWithin(places.executable, places.buildTree)) {
        if (HoldsData(places.sourceData)) return places.sourceData;
        looked.push_back(places.sourceData);
    }
    error = "no game data found (looked in";
    for (std::size_t i = 0; i < looked.size(); ++i) error += (i ? " and " : " ") + looked[i].string();
    error += "); reinstall the game, or name the folder with --data DIR or VELMORA_DATA";
    return std::nullopt;
}

DataPlaces ThisProgramsDataPlaces(const fs::path& fromCommandLine) {
    DataPlaces places;
    places.fromCommandLine = fromCommandLine;
    // getenv returns null for an unset variable, which must not reach the string. A variable set
    // to nothing counts as not given.
    if (const char* env = std::getenv("VELMORA_DATA")) places.fromEnvironment = env;
    std::error_code error;
    // On failure the path stays empty, and LocateGameData skips both places that depend on it.
    places.executable = fs::read_symlink("/proc/self/exe", error);
    places.buildTree = VELMORA_BUILD_TREE;
    places.sourceData = VELMORA_DEFAULT_DATA_DIR;
    return places;
}

}  // namespace velmora
