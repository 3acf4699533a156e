#include "engine/render/FrameStatsOverlay.hpp"

#include <cstdio>

#include "engine/render/RenderContext.hpp"

namespace velmora {
namespace {
// The rate is averaged over this much real time, so the figures can be read while they change.
constexpr double kWindowSeconds = 0.5;

std::string WithThousands(std::uint64_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}
}  // namespace

void FrameStatsOverlay::FrameDrawn(std::uint64_t drawCalls, std::uint64_t triangles) {
    figures_.drawCalls = drawCalls;
    figures_.triangles = triangles;
    const Clock::time_point now = Clock::now();
    if (windowStart_ == Clock::time_point{}) {
        windowStart_ = now;  // the first frame starts the count
        return;
    }
    ++framesInWindow_;
    const double seconds = std::chrono::duration<double>(now - windowStart_).count();
    if (seconds >= kWindowSeconds && framesInWindow_ > 0) {
        figures_.framesPerSecond = framesInWindow_ / seconds;
        figures_.frameMilliseconds = 1000 * seconds / framesInWindow_;
        windowStart_ = now;
        framesInWindow_ = 0;
    }
}

std::string FrameStatsOverlay::Line() const {
    char timing[64];
    std::snprintf(timing, sizeof timing, "%.0f fps  %.1f ms", figures_.framesPerSecond, figures_.frameMilliseconds);
    return std::string(timing) + "  " + WithThousands(figures_.drawCalls) + " draw calls  " + WithThousands(figures_.triangles) +
           " triangles";
}

void FrameStatsOverlay::Draw(RenderContext& context) const {
    context.UseCanvasSpace();
    constexpr float kSize = 28;
    const std::string line = Line();
    const Vector2 measured = context.MeasureText(line, kSize);
    // The bottom left corner: the buttons of every screen sit at the top.
    const Rect backing{-RenderContext::kCanvasWidth / 2 + 12, -RenderContext::kCanvasHeight / 2 + 12, measured.x + 24, measured.y + 12};
    context.FillRoundedRect(backing, 10, Color{0, 0, 0, 0.6f});
    context.DrawText(line, {backing.xMin() + 12, backing.center().y}, kSize, Color::White(), TextAnchor::MiddleLeft);
}

}  // namespace velmora
