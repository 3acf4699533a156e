// The velmora program: the game in a window, or headless for tests, screenshots and replays.
#include "app/AppOptions.hpp"
#include "app/Application.hpp"
#include "engine/platform/host/Host.hpp"

int main(int argc, char** argv) {
    velmora::AppOptions options;
    if (auto exitCode = velmora::ParseCommandLine(argc, argv, options)) velmora::host::EndProcess(*exitCode);
    // The store and the log are closed by now. Sounds still being made on worker threads are
    // of no use any more: the process ends without waiting for them.
    velmora::host::EndProcess(velmora::Application(options).Run());
}
