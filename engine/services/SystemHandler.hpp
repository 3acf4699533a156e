#pragma once
// The system's handlers for what the game hands outside itself: a web or store link opened in
// the player's browser or store, a folder shown in the file manager. Only https links and store
// (market) links are ever passed on; anything else is refused with a log line, so a setting or
// a remote value can never make the game launch a local file or another program. Main thread.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Whether `url` is one the game may open: https://host... or market://..., with no spaces or
// control characters.
bool IsOpenableLink(std::string_view url);

class SystemHandler {
public:
    virtual ~SystemHandler() = default;
    // False, with a log line, when the link is refused or could not be handed on.
    bool OpenLink(std::string_view url);
    // Shows a folder of the game's own in the file manager.
    virtual bool RevealFolder(const std::filesystem::path& folder) = 0;

protected:
    // Hands a checked link on.
    virtual bool Launch(std::string_view url) = 0;
};

// Hands links and folders to the system's opener (the host's: xdg-open on the desktop, a new tab
// in the browser). A store link is opened as the store's web page.
class DesktopSystemHandler final : public SystemHandler {
public:
    bool RevealFolder(const std::filesystem::path& folder) override;

protected:
    bool Launch(std::string_view url) override;
};

// Opens nothing and remembers what it was asked (headless runs and tests).
class RecordingSystemHandler final : public SystemHandler {
public:
    std::vector<std::string> opened;    // links, after the check
    std::vector<std::filesystem::path> revealed;

    bool RevealFolder(const std::filesystem::path& folder) override {
        revealed.push_back(folder);
        return true;
    }

protected:
    bool Launch(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
};

}  // namespace velmora
