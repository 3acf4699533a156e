// The velmora program: the game in a window, or headless for tests, screenshots and replays.
#include "app/AppOptions.hpp"
#include "app/Application.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    velmora::AppOptions options;
    if (auto exitCode = velmora::ParseCommandLine(argc, argv, options)) return *exitCode;
    const int exitCode = velmora::Application(options).Run();
    // The store and the log are closed by now. Sounds still being made on worker threads are
    // of no use any more: the process ends without waiting for them.
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
