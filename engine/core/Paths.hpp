#pragma once
// Where the game keeps its saves and logs, and where it reads its data files.
#include <filesystem>

namespace velmora {

class Paths {
public:
    // $XDG_DATA_HOME/velmora, or ~/.local/share/velmora when it is unset.
    static std::filesystem::path UserDataDir();
    // Files that may be thrown away at any time (a screenshot to share): $XDG_CACHE_HOME/velmora,
    // or ~/.cache/velmora when it is unset.
    static std::filesystem::path CacheDir();
    // The folder holding catalogue.json, levels/ and skeletons/.
    static std::filesystem::path GameDataDir();
    static void SetGameDataDir(std::filesystem::path dir);
};

}  // namespace velmora
