// Test entry point: no window, no sound device, and saves kept out of the user's home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.hpp"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto home = std::filesystem::temp_directory_path() / ("velmora-tests-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // The cache too (My levels' thumbnails): test programs run side by side must not share it.
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    velmora::Log::SetQuiet(std::getenv("VELMORA_TEST_LOG") == nullptr);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
