#pragma once
// Sets up logging, the preference store, the engine and its platform, registers the
// scenes and runs the frame loop.
#include "app/AppOptions.hpp"

namespace velmora {

class Application {
public:
    explicit Application(AppOptions options) : options_(std::move(options)) {}
    int Run();

private:
    int RunEngine();
    AppOptions options_;
};

}  // namespace velmora
