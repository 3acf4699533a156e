#include "engine/render/Window.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderContext.hpp"

namespace velmora {
namespace {
constexpr int kCanvasWidth = static_cast<int>(RenderContext::kCanvasWidth);
constexpr int kCanvasHeight = static_cast<int>(RenderContext::kCanvasHeight);

Color FromPixel(std::uint32_t pixel) {
    return Color::FromBytes(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                            static_cast<int>(pixel & 0xFF), static_cast<int>((pixel >> 24) & 0xFF));
}
}  // namespace

struct Window::Impl {
    bool headless = false;
    bool fullscreen = false;
    bool hidden = false;  // hidden or minimised, as its events said
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    struct FreePixels {
        void operator()(std::uint32_t* pixels) const { std::free(pixels); }
    };
    std::unique_ptr<std::uint32_t[], FreePixels> pixels;  // the headless target's, freed after it
    SDL_Surface* surface = nullptr;  // headless target
    SDL_Texture* canvas = nullptr;   // windowed target, shown letterboxed
    SDL_Rect windowed{};             // where the window stood before it went full screen
    std::unique_ptr<RenderBackend> backend;

    ~Impl() {
        backend.reset();
        if (canvas) SDL_DestroyTexture(canvas);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // Reads the whole canvas as ARGB pixels into `out` (kCanvasWidth * kCanvasHeight).
    bool ReadCanvas(void* out, int pitch, const SDL_Rect* area) const {
        backend->Flush();
        if (renderer) SDL_RenderFlush(renderer);
        if (surface) {
            SDL_LockSurface(surface);
            const auto* src = static_cast<const std::uint8_t*>(surface->pixels);
            auto* dst = static_cast<std::uint8_t*>(out);
            for (int row = 0; row < area->h; ++row) {
                std::memcpy(dst + row * pitch, src + (area->y + row) * surface->pitch + area->x * 4,
                            static_cast<std::size_t>(area->w) * 4);
            }
            SDL_UnlockSurface(surface);
            return true;
        }
        if (canvas) SDL_SetRenderTarget(renderer, canvas);
        const bool ok = SDL_RenderReadPixels(renderer, area, SDL_PIXELFORMAT_ARGB8888, out, pitch) == 0;
        if (canvas) SDL_SetRenderTarget(renderer, nullptr);
        return ok;
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->headless = options.headless;
    if (options.headless) {
        // The offscreen target needs no display; the dummy driver still gives an event queue.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) setenv("SDL_VIDEODRIVER", "dummy", 1);
        impl->videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        // Fresh zeroed pages from calloc cost no memory until a frame is drawn on them, so a
        // replay that draws nothing never holds the 8 MB frame.
        impl->pixels.reset(static_cast<std::uint32_t*>(std::calloc(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight, sizeof(std::uint32_t))));
        if (impl->pixels) {
            impl->surface = SDL_CreateRGBSurfaceWithFormatFrom(impl->pixels.get(), kCanvasWidth, kCanvasHeight, 32, kCanvasWidth * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        }
        if (!impl->surface) {
            error = std::string("cannot create the offscreen frame: ") + SDL_GetError();
            return nullptr;
        }
        if (options.sdlSoftwareRenderer) {
            impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
            if (!impl->renderer) {
                error = std::string("cannot create the offscreen renderer: ") + SDL_GetError();
                return nullptr;
            }
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window: no display is available (") + SDL_GetError() +
                    "); run with --headless to play without one";
            return nullptr;
        }
        impl->videoStarted = true;
        // Without a display SDL falls back to drivers that show nothing; a window there would
        // be a game nobody sees. An explicit SDL_VIDEODRIVER (tests) is taken as meant.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
            error = "cannot open a window: no display is available; run with --headless to play without one";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");  // the canvas scales smoothly into the window
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        std::max(64, options.width), std::max(64, options.height),
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!impl->window) {
            error = std::string("cannot open a window: ") + SDL_GetError() + "; run with --headless to play without one";
            return nullptr;
        }
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        if (!impl->renderer) {
            error = std::string("cannot draw into the window: ") + SDL_GetError();
            return nullptr;
        }
        SDL_RenderSetLogicalSize(impl->renderer, kCanvasWidth, kCanvasHeight);
        // Frames are drawn on a canvas texture so screenshots can be read back at any time.
        impl->canvas = SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         kCanvasWidth, kCanvasHeight);
        if (!impl->canvas) Log::Warning("no offscreen canvas (", SDL_GetError(), "); drawing straight into the window");
        // The canvas is opaque, so it is copied into the window as it is, without blending.
        if (impl->canvas) SDL_SetTextureBlendMode(impl->canvas, SDL_BLENDMODE_NONE);
    }
    impl->backend = impl->renderer ? std::make_unique<RenderBackend>(impl->renderer)
                                   : std::make_unique<RenderBackend>(impl->surface);
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool Window::headless() const { return impl_->headless; }
bool Window::fullscreen() const { return impl_->fullscreen; }

// Full screen is a borderless window over the whole display rather than SDL's desktop
// full-screen mode: without a window manager that mode leaves the window as it was while SDL
// takes it for display-sized, and the canvas comes out zoomed and cropped. A window that is
// moved and sized itself ends at the size it really got, and the canvas is letterboxed into
// that.
void Window::ToggleFullscreen() {
    SDL_Window* window = impl_->window;
    if (!window) return;
    impl_->fullscreen = !impl_->fullscreen;
    SDL_Rect& windowed = impl_->windowed;
    if (impl_->fullscreen) {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.w, &windowed.h);
        SDL_Rect display{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &display) != 0) {
            Log::Warning("full screen: the display's size is unknown (", SDL_GetError(), ")");
            impl_->fullscreen = false;
            return;
        }
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
        SDL_RaiseWindow(window);
    } else {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
    }
}

RenderBackend& Window::backend() { return *impl_->backend; }

int Window::displayRefreshRate() const {
    if (!impl_->window) return 0;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(impl_->window, &mode) != 0) return 0;
    return std::max(0, mode.refresh_rate);
}

bool Window::shown() const { return impl_->headless || !impl_->hidden; }

void Window::SetShown(bool shown) {
    if (!impl_->headless) impl_->hidden = !shown;
}

void Window::BeginFrame(Color clear) {
    SDL_Renderer* r = impl_->renderer;
    const auto byte = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255 + 0.5f); };
    if (!r) {
        SDL_FillRect(impl_->surface, nullptr, SDL_MapRGB(impl_->surface->format, byte(clear.r), byte(clear.g), byte(clear.b)));
        return;
    }
    if (impl_->canvas) SDL_SetRenderTarget(r, impl_->canvas);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, byte(clear.r), byte(clear.g), byte(clear.b), 255);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void Window::Present() {
    SDL_Renderer* r = impl_->renderer;
    impl_->backend->Flush();
    if (!r) return;  // our own rasterizer has drawn into the frame already
    if (impl_->canvas) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);  // the letterbox bars
        SDL_RenderCopy(r, impl_->canvas, nullptr, nullptr);
    }
    SDL_RenderPresent(r);
}

Color Window::ReadPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight) return Color::Clear();
    std::uint32_t pixel = 0;
    const SDL_Rect area{x, y, 1, 1};
    if (!impl_->ReadCanvas(&pixel, 4, &area)) return Color::Clear();
    return FromPixel(pixel);
}

namespace {

// A screenshot is the player's own, like the profile and the log: readable by its owner only
// from its first byte. A FIFO or a device named as the file is refused rather than waited on.
SDL_RWops* OpenOwnerOnly(const std::filesystem::path& path, std::string& problem) {
    constexpr const char* kNotAFile = "it is not a regular file (a FIFO, a socket or a device)";
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        problem = kNotAFile;
        return nullptr;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        problem = errno == ELOOP ? "it is a symlink loop" : std::strerror(errno);
        return nullptr;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {  // swapped for one since the look
        ::close(fd);
        problem = kNotAFile;
        return nullptr;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);  // an older file of that name may have been readable by others
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        problem = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* out = SDL_RWFromFP(file, SDL_TRUE);
    if (!out) {
        problem = SDL_GetError();
        std::fclose(file);
    }
    return out;
}

}  // namespace

bool Window::SavePNG(const std::filesystem::path& path) const {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        Log::Error("screenshot ", path.string(), " not written: ", SDL_GetError());
        return false;
    }
    const SDL_Rect area{0, 0, kCanvasWidth, kCanvasHeight};
    bool ok = impl_->ReadCanvas(shot->pixels, shot->pitch, &area);
    if (ok) {
        // The frame is opaque; the software target leaves alpha as the last blend wrote it.
        SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE);
        auto* pixels = static_cast<std::uint32_t*>(shot->pixels);
        for (int i = 0; i < kCanvasWidth * kCanvasHeight; ++i) pixels[i] |= 0xFF000000u;
        std::string problem;
        SDL_RWops* out = OpenOwnerOnly(path, problem);
        if (!out) {
            Log::Error("screenshot ", path.string(), " not written: ", problem);
            SDL_FreeSurface(shot);
            return false;
        }
        ok = IMG_SavePNG_RW(shot, out, 1) == 0;
    }
    if (!ok) Log::Error("screenshot ", path.string(), " not written: ", SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

Vector2 Window::WindowToScreen(Vector2 windowPixels) const {
    if (!impl_->window) return {windowPixels.x, static_cast<float>(kCanvasHeight) - windowPixels.y};
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(impl_->renderer, static_cast<int>(windowPixels.x), static_cast<int>(windowPixels.y), &lx, &ly);
    return {lx, static_cast<float>(kCanvasHeight) - ly};
}

Vector2 Window::NormalizedToScreen(Vector2 normalized) const {
    if (!impl_->window) {
        return {normalized.x * kCanvasWidth, (1 - normalized.y) * kCanvasHeight};
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return WindowToScreen({normalized.x * static_cast<float>(w), normalized.y * static_cast<float>(h)});
}

}  // namespace velmora
