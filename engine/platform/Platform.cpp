#include "engine/platform/Platform.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/ClipLibrary.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/platform/host/Host.hpp"
#include "engine/prefs/PrefsSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/UIEventSystem.hpp"
#include "engine/ui/UIFocus.hpp"

namespace velmora {
namespace {
// Holds SDL's video and event subsystems for as long as the engine runs.
class SdlSession final : public EngineSystem {
public:
    explicit SdlSession(bool started) : started_(started) {}
    ~SdlSession() override {
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

private:
    bool started_;
};

// A headless run's sounds: nobody hears them, so none is made while the engine runs.
class SilentClips final : public EngineSystem {
public:
    SilentClips() { ClipLibrary::Shared().SetSilent(true); }
    ~SilentClips() override { ClipLibrary::Shared().SetSilent(false); }
    SilentClips(const SilentClips&) = delete;
    SilentClips& operator=(const SilentClips&) = delete;
};
}  // namespace

bool InstallPlatform(Engine& engine, const PlatformOptions& options) {
    if (options.headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!started && !options.headless) {
        Log::Error("cannot open a window: no display is available (", SDL_GetError(),
                   "); run with --headless to play without one");
        return false;
    }

    std::string error;
    WindowOptions windowOptions;
    windowOptions.headless = options.headless;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    std::unique_ptr<Window> window = Window::Create(windowOptions, error);
    if (!window) {
        Log::Error(error);
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }

    // Systems run in the order they are added, every hook of the frame alike: physics
    // before rendering, and the input pump (the render system) before the UI events.
    // One line per system, in that order.
    engine.AddSystem<SdlSession>(started);
    engine.AddSystem<PhysicsSystem>();
    RenderSystem& render = engine.AddSystem<RenderSystem>(std::move(window));
    if (!options.headless || options.gamepads) render.EnableGamepads();
    engine.AddSystem<UIEventSystem>();
    engine.AddSystem<UIFocusSystem>();
    engine.AddSystem<TweenSystem>();
    // Nobody hears a headless run: it opens no sound device at all.
    AudioOptions audio;
    audio.openDevice = !options.headless;
    const AudioSystem& sound = engine.AddSystem<AudioSystem>(audio);
    engine.AddSystem<PrefsSystem>();
    // The sounds are made while the first frames run (on worker threads, or in slices between
    // frames where there are none); none waits for them. A run that plays no sound makes none:
    // headless, or a window where no sound device would open.
    if (!sound.hasDevice()) {
        engine.AddSystem<SilentClips>();
    } else if (host::HasThreads()) {
        ClipLibrary::Shared().StartBuilding();
    } else {
        host::AddIdleWork([] { return ClipLibrary::Shared().BuildNext(); });
    }

    render.SetSkipUnseenFrames(options.headless && options.skipUnseenFrames);
    if (!options.screenshotPath.empty()) {
        render.ScreenshotAtFrame(options.screenshotPath, static_cast<unsigned long long>(std::max(1, options.screenshotFrame)));
    }
    return true;
}

namespace {
std::string& ProcessClipboard() {
    static std::string text;
    return text;
}
bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void SetClipboardText(const std::string& text) {
    ProcessClipboard() = text;
    if (SystemClipboard() && SDL_SetClipboardText(text.c_str()) != 0) Log::Warning("clipboard: ", SDL_GetError());
}

std::string ClipboardText() {
    if (!SystemClipboard() || !SDL_HasClipboardText()) return ProcessClipboard();
    char* text = SDL_GetClipboardText();
    std::string copied = text ? text : "";
    SDL_free(text);
    return copied;
}

bool ShowNoticeWindow(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace velmora
