#pragma once
// Sets up logging, the preference store, the engine and its platform, registers the
// scenes and runs the frame loop.
#include <optional>
#include <string>

#include "app/AppOptions.hpp"

namespace velmora {

class Engine;

class Application {
public:
    // The exit code of a start refused because another copy of the game holds the profile.
    static constexpr int kProfileInUse = 3;

    explicit Application(AppOptions options) : options_(std::move(options)) {}
    int Run();

private:
    int RunEngine();
    // The scene this run opens: a test scene, a replay's level, or the game's own first scene;
    // nothing after a clear error line.
    std::optional<std::string> FirstScene(Engine& engine) const;
    AppOptions options_;
};

}  // namespace velmora
