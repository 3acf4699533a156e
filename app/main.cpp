// The velmora program: the game in a window, or headless for tests, screenshots and replays.
#include "app/AppOptions.hpp"
#include "app/Application.hpp"

int main(int argc, char** argv) {
    velmora::AppOptions options;
    if (auto exitCode = velmora::ParseCommandLine(argc, argv, options)) return *exitCode;
    return velmora::Application(options).Run();
}
