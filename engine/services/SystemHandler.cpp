#include "engine/services/SystemHandler.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/core/Log.hpp"

extern char** environ;

namespace velmora {

namespace {

constexpr std::string_view kHttps = "https://";
constexpr std::string_view kMarket = "market://";
constexpr std::string_view kMarketWeb = "https://play.google.com/store/apps/";

bool StartsWith(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Starts the desktop's opener on `target`. Some openers stay until the browser closes, so the
// child is waited for (and reaped) on a thread of its own, never on the game's.
bool RunOpener(const std::string& target) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); error != 0) {
        Log::Error("cannot start xdg-open to open ", target, " (error ", error, ")");
        return false;
    }
    std::thread([pid, target] {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Log::Warning("xdg-open could not open ", target);
    }).detach();
    return true;
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
    for (const char c : url)
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return false;
    if (StartsWith(url, kHttps)) return url.size() > kHttps.size() && url[kHttps.size()] != '/';
    if (StartsWith(url, kMarket)) return url.size() > kMarket.size();
    return false;
}

bool SystemHandler::OpenLink(std::string_view url) {
    if (!IsOpenableLink(url)) {
        Log::Warning("Refused to open the link \"", url, "\": only https and market links are opened");
        return false;
    }
    return Launch(url);
}

bool DesktopSystemHandler::Launch(std::string_view url) {
    // The desktop has no store app: a store link opens the store's web page of the same product.
    std::string target(url);
    if (StartsWith(url, kMarket)) target = std::string(kMarketWeb) + std::string(url.substr(kMarket.size()));
    return RunOpener(target);
}

bool DesktopSystemHandler::RevealFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        Log::Warning("cannot show the folder ", folder.string(), ": it does not exist");
        return false;
    }
    return RunOpener(std::filesystem::absolute(folder, error).string());
}

}  // namespace velmora
