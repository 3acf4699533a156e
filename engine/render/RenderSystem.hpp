#pragma once
// Draws each frame and pumps the window's events. Render: clear with the main camera's
// background colour, the world renderers through the main camera, then the registered
// passes in order (the UI at 100, full-screen overlays at 1000), then show the frame.
// ProcessInput turns window events into Input's pointer events and keys.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Event.hpp"
#include "engine/math/Vector.hpp"
#include "engine/render/FrameStatsOverlay.hpp"
#include "engine/render/GamepadInput.hpp"

namespace velmora {

class Camera;
class RenderContext;
class Window;

class RenderSystem final : public EngineSystem {
public:
    static constexpr int kUiPassOrder = 100;
    static constexpr int kOverlayPassOrder = 1000;

    explicit RenderSystem(std::unique_ptr<Window> window);
    ~RenderSystem() override;

    // The render system of the running engine, if it has one.
    static RenderSystem* Current();

    Window& window() { return *window_; }
    const Window& window() const { return *window_; }
    RenderContext& context() { return *context_; }

    // Draws the renderers a camera sees (its culling mask) through it, back to front; the
    // main camera's view is drawn this way each frame, and a pass may draw a second camera's
    // (a hero shown over a menu) on top of the UI.
    void DrawCameraView(const Camera& camera);

    // Passes of equal order draw in the order they were added. Returns a handle for RemovePass.
    int AddPass(int order, std::function<void(RenderContext&)> draw);
    void RemovePass(int handle);

    // The frame counter in the corner (frames per second, frame time, draw calls, triangles).
    void ShowFrameStats(bool shown) { frameStats_.shown = shown; }
    bool frameStatsShown() const { return frameStats_.shown; }
    const FrameStatsOverlay& frameStats() const { return frameStats_; }

    void ProcessInput() override;
    void Render() override;

    // Opens the game controllers, those plugged in now and later (a window does; a headless
    // run only when asked).
    void EnableGamepads();
    GamepadInput* gamepads() { return gamepads_.get(); }

    // Headless runs nobody watches (replays, tests) may skip drawing: frames are then drawn
    // only for a screenshot (a request, F12 or SaveScreenshot). Off by default.
    void SetSkipUnseenFrames(bool skip) { skipUnseenFrames_ = skip; }
    bool skipUnseenFrames() const { return skipUnseenFrames_; }

    // Writes the last drawn frame as a PNG (the folder is created; when frames are being
    // skipped, the current state is drawn first); false on failure.
    bool SaveScreenshot(const std::filesystem::path& path);
    // Writes frame `frame` (the engine's frame count) to `path` once it is drawn.
    void ScreenshotAtFrame(std::filesystem::path path, unsigned long long frame);
    // The path of the last screenshot written, if any.
    const std::optional<std::filesystem::path>& lastScreenshot() const { return lastScreenshot_; }
    // Where F12 puts its screenshots: the data folder's screenshots/.
    static std::filesystem::path ScreenshotFolder();
    // Raised once an F12 screenshot is written, with its path (after the frame it shows, so a
    // notice shown in answer is not in the picture).
    static inline Event<std::filesystem::path> OnScreenshotSaved;

private:
    struct Pass {
        int order;
        int handle;
        std::function<void(RenderContext&)> draw;
    };
    void DrawFrame();
    bool ScreenshotDue(unsigned long long frame) const;
    void TakeRequestedScreenshots(unsigned long long frame);

    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderContext> context_;
    std::vector<Pass> passes_;
    int nextPassHandle_ = 1;
    struct FrameRequest {
        std::filesystem::path path;
        unsigned long long frame;
    };
    std::vector<FrameRequest> frameRequests_;
    bool hotkeyScreenshot_ = false;
    bool skipUnseenFrames_ = false;
    bool drawing_ = false;
    bool frameIsCurrent_ = false;  // the target shows this frame's state
    std::optional<std::filesystem::path> lastScreenshot_;
    FrameStatsOverlay frameStats_;
    std::unique_ptr<GamepadInput> gamepads_;
};

}  // namespace velmora
