#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "engine/audio/ClipLibrary.hpp"
#include "engine/core/Core.hpp"
#include "engine/platform/Platform.hpp"

using namespace velmora;

namespace {
std::ptrdiff_t ThreadsOfThisProcess() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator{});
}
}  // namespace

// Nobody hears a headless run: it starts no thread to make sounds and makes none itself,
// however many clips the game asks for; once it is over, the sounds are made again.
TEST(PlatformSoundTest, AHeadlessRunSynthesisesNoSound) {
    ClipLibrary& clips = ClipLibrary::Shared();
    const std::size_t built = clips.builtCount();
    {
        Engine engine;
        PlatformOptions options;
        options.headless = true;
        const std::ptrdiff_t threads = ThreadsOfThisProcess();
        ASSERT_TRUE(InstallPlatform(engine, options));
        for (const ClipLibrary::Recipe& recipe : ClipLibrary::Recipes()) ASSERT_NE(clips.Get(recipe.name), nullptr);
        engine.RunFrames(10);
        EXPECT_EQ(clips.builtCount(), built);
        EXPECT_LE(ThreadsOfThisProcess(), threads) << "no synthesis thread";
    }
    EXPECT_FALSE(clips.silent());
}
