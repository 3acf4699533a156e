#pragma once
// The frame counter a player or a tester can switch on (`--show-fps`, or the settings card): frames
// per second and the time between frames over the last half second, and the draw calls and
// triangles the renderer sent for the last whole frame, in a corner above everything else.
#include <chrono>
#include <cstdint>
#include <string>

namespace velmora {

class RenderContext;

class FrameStatsOverlay {
public:
    struct Figures {
        double framesPerSecond = 0;
        double frameMilliseconds = 0;
        std::uint64_t drawCalls = 0;  // of the last whole frame, the overlay's own included
        std::uint64_t triangles = 0;
    };

    bool shown = false;

    // After each drawn frame, with what the renderer counted for it.
    void FrameDrawn(std::uint64_t drawCalls, std::uint64_t triangles);
    // What the overlay shows now.
    const Figures& figures() const { return figures_; }
    // The line it draws: "60 fps  16.7 ms  23 draw calls  20,037 triangles".
    std::string Line() const;
    void Draw(RenderContext& context) const;

private:
    using Clock = std::chrono::steady_clock;
    Figures figures_;
    Clock::time_point windowStart_{};
    int framesInWindow_ = 0;
};

}  // namespace velmora
