#pragma once
// The surface frames are drawn on: a resizable window that letterboxes the 1920 x 1080
// canvas (drawn by SDL's renderer on a canvas texture), or, headless, an offscreen frame of
// that size in memory, drawn by our own rasterizer. No display is needed headless.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/Vector.hpp"

namespace velmora {

class RenderBackend;

struct WindowOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    std::string title = "Velmora";
    // Headless frames are drawn by our own rasterizer; this hands them to SDL's software
    // renderer instead (much slower; there to compare the two).
    bool sdlSoftwareRenderer = false;
};

class Window {
public:
    // None, with `error` set to a one-line reason, when it cannot be made (e.g. no display).
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool headless() const;
    bool fullscreen() const;
    void ToggleFullscreen();

    RenderBackend& backend();

    // The display's refresh rate in frames per second, 0 when unknown (headless, some drivers).
    int displayRefreshRate() const;
    // False while the window is hidden or minimised: nobody sees what it would draw. A headless
    // frame is always shown (screenshots read it).
    bool shown() const;
    // Set from the window's events (hidden or minimised: false; shown, restored: true).
    void SetShown(bool shown);

    // Starts a frame on the canvas, and shows it (letterboxed into the window).
    void BeginFrame(Color clear);
    void Present();

    // A pixel of the last drawn frame, in image coordinates (origin top left, y down).
    Color ReadPixel(int x, int y) const;
    // Writes the last drawn frame (1920 x 1080) as a PNG; false, with a logged line, on failure.
    bool SavePNG(const std::filesystem::path& path) const;

    // Maps a point of the window (pixels, origin top left) onto the canvas in screen
    // coordinates (origin bottom left, y up), through the letterbox.
    Vector2 WindowToScreen(Vector2 windowPixels) const;
    // The same for normalised window coordinates (0..1), as touch events carry them.
    Vector2 NormalizedToScreen(Vector2 normalized) const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora
