#pragma once
// The command line of the velmora program.
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct AppOptions {
    bool headless = false;
    std::optional<int> frames;      // run this many frames, then exit 0
    std::optional<unsigned long long> seed;  // unset: 0, or a replay's own seed
    std::string profile;            // preference store file; empty: the default
    std::string screenshot;         // write a PNG of frame `frames` (or 60)
    std::string replay;             // a recorded input file to play headless
    std::string levelFile;          // a level file to play from disk, in a window or headless
    std::vector<std::string> checkLevels;  // level files (or folders of them) to check, then exit
    bool strict = false;            // --check-level fails on warnings too
    std::vector<std::string> levelReport;  // level files (or folders) to report on, then exit
    bool checkReport = false;       // --level-report only checks that the kept report is current
    std::string mode;               // save_people | get_gold | kill_enemy
    int level = 0;                  // 0: the persisted current level
    std::string showcase;           // a test scene instead of the game
    bool editor = false;            // open the level editor
    std::string editorFile;         // with --editor: the level file to edit; empty: a new level
    std::string dataDir;            // where catalogue.json, levels/ and skeletons/ live
    bool funnel = false;            // print the profile's per-level funnel, then exit
    std::string frameTimes;         // write each frame's work time (ms) here at exit (benchmarks)
    bool showFps = false;           // the frame counter in the corner, whatever the profile says
};

// Parses argv. Returns the exit code to stop with (0 after --help or --version, 2 for
// a bad command line), or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);

}  // namespace velmora
