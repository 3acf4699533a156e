// Dev tool: plays replay files in-process (as the end-to-end tests do) and prints their lines.
// verify [--seeds N] FILE...   with --seeds, each file is played with the seeds 1 to N in turn
// (the kill-enemy solutions must win whichever way the monsters happen to face).
#include <cstring>
#include <iostream>
#include <string>

#include "engine/core/Log.hpp"
#include "game/replay/ReplayRunner.hpp"
using namespace velmora;
int main(int argc, char** argv) {
    Log::SetQuiet(true);
    int seeds = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seeds") == 0 && i + 1 < argc) {
            seeds = std::stoi(argv[++i]);
            continue;
        }
        std::string error;
        auto replay = ReplayFile::Load(argv[i], error);
        if (!replay) { std::cout << error << "\n"; continue; }
        for (int seed = seeds > 0 ? 1 : 0; seed <= seeds; ++seed) {
            if (seeds > 0) replay->seed = static_cast<std::uint64_t>(seed);
            const ReplayResult r = ReplayRunner::Play(*replay);
            std::cout << (r.matches ? "ok   " : "MISS ") << argv[i] << (seeds > 0 ? " seed " + std::to_string(seed) : std::string())
                      << " " << r.ToJsonLine().substr(0, 90) << "\n";
        }
    }
}
