// Dev tool: plays replay files in-process (as the e2e tests do) and prints their lines.
#include <iostream>
#include "engine/core/Log.hpp"
#include "game/replay/ReplayRunner.hpp"
using namespace velmora;
int main(int argc, char** argv) {
    Log::SetQuiet(true);
    for (int i = 1; i < argc; ++i) {
        std::string error;
        auto replay = ReplayFile::Load(argv[i], error);
        if (!replay) { std::cout << error << "\n"; continue; }
        const ReplayResult r = ReplayRunner::Play(*replay);
        std::cout << (r.matches ? "ok   " : "MISS ") << argv[i] << " " << r.ToJsonLine().substr(0, 90) << "\n";
    }
}
