#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Core.hpp"
#include "engine/platform/Platform.hpp"

using namespace velmora;

namespace {
std::ptrdiff_t ThreadsOfThisProcess() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator{});
}
}  // namespace

// Nobody hears a headless run, nor a window where no sound device opens: neither starts a
// thread to make sounds nor makes any itself, however many clips the game asks for; once it is
// over, the sounds are made again.
TEST(PlatformSoundTest, ARunThatPlaysNoSoundSynthesisesNone) {
    ClipLibrary& clips = ClipLibrary::Shared();
    for (const bool headless : {true, false}) {
        const std::size_t built = clips.builtCount();
        {
            Engine engine;
            PlatformOptions options;
            options.headless = headless;
            const char* audioDriver = std::getenv("SDL_AUDIODRIVER");
            const std::string keptDriver = audioDriver ? audioDriver : "";
            if (!headless) setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
            const std::ptrdiff_t threads = ThreadsOfThisProcess();
            const bool installed = InstallPlatform(engine, options);
            if (!headless && audioDriver) setenv("SDL_AUDIODRIVER", keptDriver.c_str(), 1);
            if (!headless && !audioDriver) unsetenv("SDL_AUDIODRIVER");
            if (!installed && !headless) continue;  // no window under this video driver
            ASSERT_TRUE(installed);
            ASSERT_FALSE(engine.GetSystem<AudioSystem>()->hasDevice());
            for (const ClipLibrary::Recipe& recipe : ClipLibrary::Recipes()) ASSERT_NE(clips.Get(recipe.name), nullptr);
            engine.RunFrames(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time a worker would have had
            EXPECT_EQ(clips.builtCount(), built) << (headless ? "headless" : "window");
            if (headless) {
                EXPECT_LE(ThreadsOfThisProcess(), threads) << "no synthesis thread";
            }
        }
        EXPECT_FALSE(clips.silent());
    }
}
