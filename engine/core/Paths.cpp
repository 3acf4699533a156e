/*
 * Works out the user folders from the environment at each call, without creating them, and keeps
 * the data folder in one variable. That variable has no lock, so set it before other threads read
 * it.
 */
#include "engine/core/Paths.hpp"

#include <cstdlib>

namespace velmora {
namespace {
std::filesystem::path gameDataDir = VELMORA_DEFAULT_DATA_DIR;
}

std::filesystem::path Paths::UserDataDir() {
    // An empty variable counts as unset: XDG_DATA_HOME="" with HOME=/h gives
    // /h/.local/share/velmora.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velmora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/velmora";
    return std::filesystem::current_path() / ".velmora";
}

std::filesystem::path Paths::CacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velmora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache/velmora";
    return std::filesystem::temp_directory_path() / "velmora";
}

std::filesystem::path Paths::GameDataDir() { return gameDataDir; }
void Paths::SetGameDataDir(std::filesystem::path dir) { gameDataDir = std::move(dir); }

}  // namespace velmora
