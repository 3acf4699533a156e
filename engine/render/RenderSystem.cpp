/*
 * Runs the window side of the engine: empties SDL's event queue into Input, draws the world and
 * the registered passes, and saves screenshots. Input handling only records what Render needs
 * later, namely whether the window is shown and whether F12 asked for a picture. Render then
 * decides whether to draw at all, and saves due screenshots between drawing and presenting. Two
 * flags, frameIsCurrent_ and drawing_, let SaveScreenshot tell whether it must draw first or is
 * being called from inside a draw.
 */
#include "engine/render/RenderSystem.hpp"

#include <optional>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Window.hpp"

namespace velmora {
namespace {
// Fingers get small pointer ids (1, 2, ...) for as long as they touch; the mouse is 0.
class FingerIds {
public:
    // Gives the lowest free id: with fingers 1 and 2 down, lifting 1 makes the next finger 1
    // again, while the other stays 2.
    int Down(SDL_FingerID finger) {
        int id = 1;
        while (InUse(id)) ++id;
        ids_[finger] = id;
        return id;
    }
    // Returns -1 for a finger that is not down; real ids start at 1, so a negative value is
    // unambiguous.
    int Find(SDL_FingerID finger) const {
        auto it = ids_.find(finger);
        return it == ids_.end() ? -1 : it->second;
    }
    void Up(SDL_FingerID finger) { ids_.erase(finger); }

private:
    bool InUse(int id) const {
        return std::any_of(ids_.begin(), ids_.end(), [id](const auto& entry) { return entry.second == id; });
    }
    std::map<SDL_FingerID, int> ids_;
};

// One table for the whole process, made on first use, so ids last from one ProcessInput call to
// the next.
FingerIds& Fingers() {
    static FingerIds fingers;
    return fingers;
}

// Local time to the second, without an extension. Two calls within one second give the same name,
// so the caller must check for an existing file.
std::filesystem::path TimestampedName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream name;
    name << "velmora-" << std::put_time(&local, "%Y%m%d-%H%M%S");
    return name.str();
}
}  // namespace

// window_ is declared before context_ and so is initialised first. The context must read the
// backend through window_, because the parameter has been moved from by then.
RenderSystem::RenderSystem(std::unique_ptr<Window> window)
    : window_(std::move(window)), context_(std::make_unique<RenderContext>(window_->backend())) {}

// Defined here because the header only forward-declares Window and RenderContext, and unique_ptr
// needs the complete types to delete them.
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->GetSystem<RenderSystem>() : nullptr;
}

// Keeps passes_ sorted by order. upper_bound finds the place after equal orders: adding 100 to
// 100, 100, 1000 inserts at index 2. Handles count up from 1 and are not reused after removal.
int RenderSystem::AddPass(int order, std::function<void(RenderContext&)> draw) {
    const int handle = nextPassHandle_++;
    Pass pass{order, handle, std::move(draw)};
    const auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                                     [](int value, const Pass& p) { return value < p.order; });
    passes_.insert(at, std::move(pass));
    return handle;
}

// An unknown or already removed handle matches nothing and is harmless.
void RenderSystem::RemovePass(int handle) {
    std::erase_if(passes_, [handle](const Pass& p) { return p.handle == handle; });
}

namespace {

// The keys that aim and shoot, and walk the buttons, without a pointer.
std::optional<Key> AimKeyOf(SDL_Keycode key) {
    // Modifiers are not looked at, so Ctrl+Left still counts as Left.
    switch (key) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        default: return std::nullopt;
    }
}

// The editing keys: with Ctrl (Cmd on a Mac) Z, Shift+Z or Y, C, V and D; Delete and Backspace alone.
std::optional<Key> EditKeyOf(SDL_Keycode key, Uint16 mod) {
    // Either modifier counts on every platform; there is no check for a Mac.
    const bool command = (mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    if (key == SDLK_DELETE || key == SDLK_BACKSPACE) return command ? std::nullopt : std::optional(Key::Delete);
    if (!command) return std::nullopt;
    switch (key) {
        // SDL reports the same key code with or without Shift, so Shift has to be read from the
        // modifiers.
        case SDLK_z: return (mod & KMOD_SHIFT) ? Key::Redo : Key::Undo;
        case SDLK_y: return Key::Redo;
        case SDLK_c: return Key::Copy;
        case SDLK_v: return Key::Paste;
        case SDLK_d: return Key::Duplicate;
        default: return std::nullopt;
    }
}

}  // namespace

void RenderSystem::EnableGamepads() {
    // A second call keeps the existing object. Until the first call the pointer is null and
    // ProcessInput skips gamepad handling.
    if (!gamepads_) gamepads_ = std::make_unique<GamepadInput>();
}

void RenderSystem::ProcessInput() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Gamepads see each event first, and one they handle goes no further.
        if (gamepads_ && gamepads_->Handle(event)) continue;
        switch (event.type) {
            case SDL_QUIT:
                if (Engine* engine = Engine::Current()) engine->Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_HIDDEN:
                    // Render reads this state to decide whether drawing is worthwhile.
                    case SDL_WINDOWEVENT_MINIMIZED: window_->SetShown(false); break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_EXPOSED: window_->SetShown(true); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                // Aim and editing keys are tested before the general repeat check below, because
                // some of them must act on repeats.
                if (const std::optional<Key> aimKey = AimKeyOf(event.key.keysym.sym)) {
                    // Held arrows repeat, so a turn can be made by holding the key; a held
                    // Space, Tab or Enter does its thing once.
                    if (event.key.repeat && (*aimKey == Key::Space || *aimKey == Key::Tab || *aimKey == Key::Enter)) break;
                    Input::PushKey(*aimKey);
                    Input::OnKeyPressed().Raise(*aimKey, (event.key.keysym.mod & KMOD_SHIFT) != 0);
                    break;
                }
                if (const std::optional<Key> editKey = EditKeyOf(event.key.keysym.sym, event.key.keysym.mod)) {
                    // A held Ctrl+Z goes on undoing, as in any editor.
                    Input::PushKey(*editKey);
                    Input::OnKeyPressed().Raise(*editKey, (event.key.keysym.mod & KMOD_SHIFT) != 0);
                    break;
                }
                // The keys below act once per press; otherwise holding F11 would keep flipping
                // between window and full screen.
                if (event.key.repeat) break;
                // SDLK_AC_BACK is the Back button on Android, treated the same as Escape.
                if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                    Input::PushKey(Key::Back);
                    Input::OnBack().Raise();
                } else if (event.key.keysym.sym == SDLK_F11) {
                    window_->ToggleFullscreen();
                    Input::PushKey(Key::ToggleFullscreen);
                } else if (event.key.keysym.sym == SDLK_F12) {
                    // Only noted here; the picture is taken in Render, once a frame has been
                    // drawn.
                    hotkeyScreenshot_ = true;
                    Input::PushKey(Key::Screenshot);
                } else if (event.key.keysym.sym == SDLK_PAGEUP || event.key.keysym.sym == SDLK_PAGEDOWN) {
                    const bool down = event.key.keysym.sym == SDLK_PAGEDOWN;
                    Input::PushKey(down ? Key::PageDown : Key::PageUp);
                    Input::OnPageTurn().Raise(down ? 1 : -1);
                }
                break;
            case SDL_TEXTINPUT: Input::OnTextTyped().Raise(event.text.text); break;
            case SDL_DROPFILE:
                if (event.drop.file) {
                    const std::string path = event.drop.file;
                    // SDL hands over ownership of this string, so it is copied first and then
                    // freed with SDL's own function. Handlers receive the copy.
                    SDL_free(event.drop.file);
                    Input::OnFileDropped().Raise(path);
                }
                break;
            case SDL_MOUSEWHEEL: {
                // One page per notch; a flipped wheel reports its direction the other way round.
                const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
                // Sideways movement wins over vertical. SDL's y is positive away from the user, so
                // it is negated to make scrolling towards the user turn forward: y = -3 gives
                // notch 3, which raises a single 1. If flipped, the same event raises -1.
                const int notch = flip * (event.wheel.x != 0 ? event.wheel.x : -event.wheel.y);
                if (notch != 0) Input::OnPageTurn().Raise(notch > 0 ? 1 : -1);
                break;
            }
            // With a logical size set, SDL already gives mouse positions in canvas pixels
            // (origin top left); touches also arrive as fingers, so their mouse copies are skipped.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                // SDL's y grows downwards and Input's upwards, so y is subtracted from the canvas
                // height: a click at y = 0 becomes kCanvasHeight, the top edge.
                Input::PushPointer({event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0,
                                    {static_cast<float>(event.button.x), RenderContext::kCanvasHeight - static_cast<float>(event.button.y)}});
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::PushPointer({PointerEvent::Type::Move, 0,
                                    {static_cast<float>(event.motion.x), RenderContext::kCanvasHeight - static_cast<float>(event.motion.y)}});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions come normalised rather than in canvas pixels, so the window
                // converts them.
                const Vector2 at = window_->NormalizedToScreen({event.tfinger.x, event.tfinger.y});
                int id = Fingers().Find(event.tfinger.fingerId);
                if (event.type == SDL_FINGERDOWN) {
                    id = Fingers().Down(event.tfinger.fingerId);
                    Input::PushPointer({PointerEvent::Type::Down, id, at});
                } else if (id < 0) {
                    break;  // a finger that went down before we were listening
                } else if (event.type == SDL_FINGERMOTION) {
                    Input::PushPointer({PointerEvent::Type::Move, id, at});
                } else {
                    // Frees the id for the next touch; the local copy still labels the Up event.
                    Fingers().Up(event.tfinger.fingerId);
                    Input::PushPointer({PointerEvent::Type::Up, id, at});
                }
                break;
            }
            default:
                break;
        }
    }
}

void RenderSystem::DrawCameraView(const Camera& camera) {
    // Back to front; the layer names are looked up once per renderer, not per comparison.
    struct Entry {
        int layer;
        int order;
        std::uint64_t created;
        Renderer* renderer;
    };
    std::vector<Entry> entries;
    for (Renderer* r : Scene::FindObjectsOfType<Renderer>()) {
        // Filtering before the sort keeps disabled renderers and culled layers out of the list
        // altogether.
        if (!r->isVisible() || !camera.Sees(r->gameObject().layer())) continue;
        entries.push_back({SortingLayers::IndexOf(r->sortingLayerName), r->sortingOrder, r->creationIndex(), r});
    }
    // Compares layer, then order, then creation: layer 1 order 5 draws before layer 2 order 0. The
    // creation index settles ties because std::sort does not preserve the order of equal elements.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.layer, a.order, a.created) < std::tie(b.layer, b.order, b.created);
    });
    RenderContext& ctx = *context_;
    for (const Entry& entry : entries) {
        Renderer* renderer = entry.renderer;
        // Each renderer starts from reset state, so nothing one of them sets carries over to the
        // next.
        ctx.ResetState();
        ctx.UseWorldSpace(camera);
        ctx.SetModelMatrix(renderer->transform().localToWorldMatrix());
        renderer->Draw(ctx);
    }
    // Leaves reset state behind for a pass that calls this and then goes on drawing.
    ctx.ResetState();
}

void RenderSystem::DrawFrame() {
    // While set, SaveScreenshot will not start another frame. Without it, a pass that saves a
    // screenshot could call DrawFrame, which runs the pass again, without end.
    drawing_ = true;
    const Camera* camera = Camera::main();
    // Without a main camera the frame is cleared to black and the world is skipped, but the passes
    // still draw.
    window_->BeginFrame(camera ? camera->backgroundColor : Color::Black());
    context_->BeginFrame();
    if (camera) DrawCameraView(*camera);
    // A pass may add or remove passes; this frame draws the list as it was.
    const std::vector<Pass> passes = passes_;
    for (const Pass& pass : passes) {
        context_->ResetState();
        pass.draw(*context_);
    }
    // Drawn after every pass so that it lies on top.
    if (frameStats_.shown) {
        context_->ResetState();
        frameStats_.Draw(*context_);
    }
    context_->EndFrame();
    // The totals are handed over after the overlay was drawn, so they can only appear in a later
    // frame.
    frameStats_.FrameDrawn(context_->drawCalls(), context_->trianglesDrawn());
    drawing_ = false;
    frameIsCurrent_ = true;
}

bool RenderSystem::ScreenshotDue(unsigned long long frame) const {
    // Uses >= so that a request for a frame already gone by is still met: one for frame 10 made at
    // frame 12 is due at the next Render.
    return hotkeyScreenshot_ ||
           std::any_of(frameRequests_.begin(), frameRequests_.end(), [frame](const FrameRequest& r) { return frame >= r.frame; });
}

void RenderSystem::Render() {
    const unsigned long long frame = Engine::Current() ? Engine::Current()->clock().frameCount : 0;
    // Cleared before the early returns, so that after a skipped frame SaveScreenshot knows the
    // picture is out of date.
    frameIsCurrent_ = false;
    if (skipUnseenFrames_ && window_->headless() && !ScreenshotDue(frame)) return;
    // A hidden or minimised window draws nothing (the game goes on); the frame loop's pacing
    // keeps it from spinning meanwhile.
    if (!window_->shown() && !ScreenshotDue(frame)) return;
    DrawFrame();
    // Must follow DrawFrame, so the files show this frame, not the previous one.
    TakeRequestedScreenshots(frame);
    window_->Present();
}

void RenderSystem::TakeRequestedScreenshots(unsigned long long frame) {
    for (auto it = frameRequests_.begin(); it != frameRequests_.end();) {
        if (frame < it->frame) {
            ++it;
            continue;
        }
        // A request is dropped whether or not saving worked, so a bad path is tried once and not
        // on every frame.
        if (SaveScreenshot(it->path)) Log::Info("screenshot of frame ", frame, " written to ", it->path.string());
        it = frameRequests_.erase(it);
    }
    if (hotkeyScreenshot_) {
        // Cleared before saving, so a failure does not repeat on the next frame.
        hotkeyScreenshot_ = false;
        std::filesystem::path path = ScreenshotFolder() / TimestampedName();
        // Adds a number while the name is taken: if the plain name exists, -2 is tried, then -3.
        // The clock is read again each time, but every new name is checked before use.
        for (int n = 2; std::filesystem::exists(path.string() + ".png"); ++n) {
            path = ScreenshotFolder() / (TimestampedName().string() + "-" + std::to_string(n));
        }
        // += appends to the file name itself, where / would add a folder level.
        path += ".png";
        if (SaveScreenshot(path)) {
            Log::Info("screenshot saved to ", path.string());
            OnScreenshotSaved.Raise(path);
        }
    }
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& path) {
    std::error_code ec;
    // A bare file name has no folder to create. The result is judged by ec, not the return value,
    // which is also false when the folder already exists.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        Log::Error("screenshot ", path.string(), " not written: cannot create its folder (", ec.message(), ")");
        return false;
    }
    // Redraws only if frames may be skipped, this one was not drawn, and no draw is in progress.
    if (skipUnseenFrames_ && !frameIsCurrent_ && !drawing_) DrawFrame();
    if (!window_->SavePNG(path)) return false;
    // Set only on success, so a failed attempt keeps the earlier path.
    lastScreenshot_ = path;
    return true;
}

void RenderSystem::ScreenshotAtFrame(std::filesystem::path path, unsigned long long frame) {
    // Only queued here; several requests may name the same frame, and each is written separately.
    frameRequests_.push_back({std::move(path), frame});
}

std::filesystem::path RenderSystem::ScreenshotFolder() { return Paths::UserDataDir() / "screenshots"; }

}  // namespace velmora
