// Cost of drawing one offscreen 1920 x 1080 frame (the headless software target, the
// slowest one we ship): 300 circles, 50 thick lines and 20 text labels. Target: 8 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/render/Render.hpp"

namespace {
using namespace velmora;

// Aborts the whole process when no window can be made, so callers never have to check for null.
std::unique_ptr<Window> OffscreenWindow() {
    // Has to run before the window is created, as SDL picks its video driver at initialisation.
    // The last argument, 0, keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    WindowOptions options;
    options.headless = true;
    auto window = Window::Create(options, error);
    if (!window) std::abort();
    return window;
}

// A fixed pseudo-random layout, the same every run.
struct Layout {
    // Coordinates are in pixels around an origin at the centre; one benchmark draws them as they
    // are, the other scales them to world units.
    struct Circle {
        Vector2 centre;
        float radius;
        Color color;
    };
    struct Line {
        std::vector<Vector2> points;
        float width;
        Color color;
    };
    struct Label {
        std::string text;
        Vector2 at;
        float size;
    };
    std::vector<Circle> circles;
    std::vector<Line> lines;
    std::vector<Label> labels;

    // Every draw advances one shared generator, so adding or removing a call to next() changes all
    // shapes that come after it.
    Layout() {
        unsigned state = 12345;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            // Keeps the top 24 bits, which a float holds exactly, so the result stays in [0, 1)
            // and never rounds up to 1. A state of 0x80000000 gives 0.5.
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < 300; ++i) {
            // Radii run from 6 to 46 and alpha starts at 0.6, so overlapping circles have to be
            // blended.
            circles.push_back({{next() * 1800 - 900, next() * 1000 - 500}, 6 + next() * 40,
                               Color(next(), next(), next(), 0.6f + 0.4f * next())});
        }
        for (int i = 0; i < 50; ++i) {
            Line line{{}, 4 + next() * 16, Color(next(), next(), next(), 1)};
            Vector2 p{next() * 1800 - 900, next() * 1000 - 500};
            // A random walk of four points, each at most 100 pixels from the last along either
            // axis.
            for (int k = 0; k < 4; ++k) {
                line.points.push_back(p);
                p += Vector2{next() * 200 - 100, next() * 200 - 100};
            }
            lines.push_back(std::move(line));
        }
        for (int i = 0; i < 20; ++i) {
            labels.push_back({"Level " + std::to_string(i + 1), {next() * 1600 - 800, next() * 900 - 450}, 24 + next() * 40});
        }
    }
};

void BM_OffscreenFrame(benchmark::State& state) {
    // Declared before the context, which uses its backend, so that it is destroyed after it. Both
    // are set up outside the timed loop.
    auto window = OffscreenWindow();
    RenderContext context(window->backend());
    const Layout layout;
    for (auto _ : state) {
        window->BeginFrame(Color::FromBytes(49, 77, 121));
        context.BeginFrame();
        for (const auto& c : layout.circles) context.FillCircle(c.centre, c.radius, c.color);
        for (const auto& l : layout.lines) context.StrokePolyline(l.points, l.width, l.color);
        for (const auto& t : layout.labels) context.DrawText(t.text, t.at, t.size, Color::White());
        context.EndFrame();
        window->Present();
    }
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same picture made of scene objects and drawn by the render system through the camera:
// adds finding, sorting and transforming the renderers.
void BM_RenderSystemFrame(benchmark::State& state) {
    Engine engine;
    RenderSystem& render = engine.AddSystem<RenderSystem>(OffscreenWindow());
    (void)render;
    Scene& scene = engine.scenes().GetActiveScene();
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>();
    const Layout layout;
    // 1080 layout pixels span 62 world units: a centre at x = 900 lands near 51.7.
    const float unitsPerPixel = 62.0f / 1080.0f;
    int order = 0;
    for (const auto& c : layout.circles) {
        GameObject& object = scene.CreateObject("circle");
        object.transform().SetPosition({c.centre.x * unitsPerPixel, c.centre.y * unitsPerPixel, 0});
        auto& shape = object.AddComponent<ShapeRenderer>();
        shape.Add(Shape::MakeCircle({0, 0}, c.radius * unitsPerPixel, c.color));
        // Orders cycle through 0 to 6, so creation order differs from drawing order and the sort
        // has real work.
        shape.sortingOrder = order++ % 7;
    }
    for (const auto& l : layout.lines) {
        auto& line = scene.CreateObject("line").AddComponent<LineRenderer>();
        // The count comes first because the loop below takes its bound from it.
        line.SetPositionCount(static_cast<int>(l.points.size()));
        for (int k = 0; k < line.positionCount(); ++k) {
            line.SetPosition(k, {l.points[k].x * unitsPerPixel, l.points[k].y * unitsPerPixel, 0});
        }
        line.SetWidth(l.width * unitsPerPixel);
        // Circles and labels keep their default layer, so sorting has to compare layers as well as
        // orders.
        line.sortingLayerName = "Foreground";
    }
    for (const auto& t : layout.labels) {
        GameObject& object = scene.CreateObject("label");
        object.transform().SetPosition({t.at.x * unitsPerPixel, t.at.y * unitsPerPixel, 0});
        auto& text = object.AddComponent<TextRenderer>();
        text.text = t.text;
        text.fontSize = t.size * unitsPerPixel;
    }
    // Times whole engine steps over a scene that this loop leaves unchanged; building it is not
    // counted.
    for (auto _ : state) engine.Step();
}
BENCHMARK(BM_RenderSystemFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
