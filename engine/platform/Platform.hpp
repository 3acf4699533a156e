#pragma once
// Plugs the platform systems into an engine, in frame order: physics, the window (its input
// pump and rendering), then the systems that build on them. Headless runs need no display.
#include <string>

namespace velmora {

class Engine;

struct PlatformOptions {
    bool headless = false;
    std::string screenshotPath;  // when set, frame `screenshotFrame` is written there as a PNG
    int screenshotFrame = 1;
    int windowWidth = 1280, windowHeight = 720;
    // Headless only: draw just the frames a screenshot shows (fast replays).
    bool skipUnseenFrames = false;
    // Headless runs open the game controllers only when asked (a test's virtual pad); a window
    // always does.
    bool gamepads = false;
};

// False, with a logged line saying why (e.g. no display: try --headless), when the window
// cannot be made; the program then exits with status 1.
bool InstallPlatform(Engine& engine, const PlatformOptions& options);

// The system clipboard's text (a share code to paste anywhere). Where there is no system
// clipboard (a headless run, a test) the text stays in one of this process.
void SetClipboardText(const std::string& text);
std::string ClipboardText();

// A small window of its own with a title, a message and an OK button, for what must be said
// before (or instead of) the game's window; waits for the player. False when no display can show it.
bool ShowNoticeWindow(const std::string& title, const std::string& message);

}  // namespace velmora
