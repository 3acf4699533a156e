#include "game/mechanics/LiquidRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/RenderContext.hpp"

namespace velmora {

namespace {

// The pool's shape is a metaball surface: every drop adds a smooth bump to a field that is
// sampled on a grid over the pool, and the pool is where the field reaches a level, traced
// cell by cell. Sizes are times the drop radius.
constexpr float kReach = 3.6f;  // how far a drop's bump spreads
constexpr float kCell = 0.4f;   // grid cell
constexpr float kBodyLevel = 1.15f;
constexpr float kEdgeLevel = 0.72f;  // lower level, wider shape: the edge around the body
constexpr float kGlowLevels[] = {0.1f, 0.32f};

// A lone drop (one in flight) is drawn as a disc of its own, edge and body.
constexpr float kDropEdge = 1.0f;
constexpr float kDropBody = 0.78f;

// A disc as a fan of triangles, for the one batch a pool is drawn in.
void AddDisc(Vector2 centre, float radius, Color color, std::vector<Vector2>& vertices, std::vector<Color>& colors) {
    constexpr int kSegments = 14;
    Vector2 previous = centre + Vector2{radius, 0};
    for (int k = 1; k <= kSegments; ++k) {
        const float a = 360 * Mathf::Deg2Rad * static_cast<float>(k) / kSegments;
        const Vector2 next = centre + Vector2{radius * std::cos(a), radius * std::sin(a)};
        for (const Vector2& p : {centre, previous, next}) {
            vertices.push_back(p);
            colors.push_back(color);
        }
        previous = next;
    }
}

// A slow swell of each drop, out of step with its neighbours, so the surface never sits still.
float Wobble(float time, float phase) { return 1 + 0.04f * std::sin(2.6f * time + phase); }

struct Ball {
    Vector2 centre;
    float reach;
};

class MetaballField {
public:
    MetaballField(const std::vector<Ball>& balls, float cell) : cell_(cell) {
        Vector2 lo = balls.front().centre, hi = lo;
        for (const Ball& b : balls) {
            lo = {std::min(lo.x, b.centre.x - b.reach), std::min(lo.y, b.centre.y - b.reach)};
            hi = {std::max(hi.x, b.centre.x + b.reach), std::max(hi.y, b.centre.y + b.reach)};
        }
        origin_ = lo - Vector2{cell, cell};
        nx_ = static_cast<int>(std::ceil((hi.x - origin_.x) / cell)) + 1;
        ny_ = static_cast<int>(std::ceil((hi.y - origin_.y) / cell)) + 1;
        values_.assign(static_cast<std::size_t>((nx_ + 1) * (ny_ + 1)), 0.0f);
        for (const Ball& b : balls) Add(b);
    }

    // Triangles covering where the field reaches `level`, each corner coloured by `shade`, which
    // may change with height but not along a row: a run of cells wholly inside is drawn as one
    // quad (the same picture as cell by cell, in a fraction of the triangles), and only the
    // cells the surface crosses are cut to its shape.
    template <typename Shade>
    void Fill(float level, Shade shade, std::vector<Vector2>& vertices, std::vector<Color>& colors) const {
        const auto put = [&](Vector2 p) {
            vertices.push_back(p);
            colors.push_back(shade(p));
        };
        Vector2 polygon[8];
        for (int j = 0; j < ny_; ++j) {
            for (int i = 0; i < nx_;) {
                if (Inside(i, j, level)) {
                    const int first = i;
                    while (i < nx_ && Inside(i, j, level)) ++i;
                    const Vector2 a = Point(first, j), b = Point(i, j), c = Point(i, j + 1), d = Point(first, j + 1);
                    for (const Vector2& p : {a, b, c, a, c, d}) put(p);
                    continue;
                }
                const int n = ClipCell(i, j, level, polygon);
                for (int k = 1; k + 1 < n; ++k) {
                    for (const Vector2& p : {polygon[0], polygon[k], polygon[k + 1]}) put(p);
                }
                ++i;
            }
        }
    }

    // Whether the shape at `level` covers the whole disc: every cell under its square is inside.
    bool Covers(Vector2 centre, float radius, float level) const {
        const int i0 = static_cast<int>(std::floor((centre.x - radius - origin_.x) / cell_));
        const int i1 = static_cast<int>(std::floor((centre.x + radius - origin_.x) / cell_));
        const int j0 = static_cast<int>(std::floor((centre.y - radius - origin_.y) / cell_));
        const int j1 = static_cast<int>(std::floor((centre.y + radius - origin_.y) / cell_));
        if (i0 < 0 || j0 < 0 || i1 >= nx_ || j1 >= ny_) return false;
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                if (!Inside(i, j, level)) return false;
            }
        }
        return true;
    }

    // Triangles of the strip just under the top of the shape: inside at `level` but with the
    // field one cell higher already below it.
    void FillTopBand(float level, Color color, std::vector<Vector2>& vertices, std::vector<Color>& colors) const {
        for (int j = 0; j < ny_; ++j) {
            for (int i = 0; i < nx_; ++i) {
                Corner cell[8] = {{Point(i, j), Value(i, j), Value(i, j + 1)},
                                  {Point(i + 1, j), Value(i + 1, j), Value(i + 1, j + 1)},
                                  {Point(i + 1, j + 1), Value(i + 1, j + 1), Value(i + 1, j + 2)},
                                  {Point(i, j + 1), Value(i, j + 1), Value(i, j + 2)}};
                Corner inside[8], band[8];
                const int n = Clip(cell, 4, inside, [level](const Corner& c) { return c.value - level; });
                const int m = Clip(inside, n, band, [level](const Corner& c) { return level - c.above; });
                for (int k = 1; k + 1 < m; ++k) {
                    for (const Corner* c : {&band[0], &band[k], &band[k + 1]}) {
                        vertices.push_back(c->point);
                        colors.push_back(color);
                    }
                }
            }
        }
    }

private:
    void Add(const Ball& b) {
        const int i0 = std::max(0, static_cast<int>((b.centre.x - b.reach - origin_.x) / cell_));
        const int i1 = std::min(nx_, static_cast<int>((b.centre.x + b.reach - origin_.x) / cell_) + 1);
        const int j0 = std::max(0, static_cast<int>((b.centre.y - b.reach - origin_.y) / cell_));
        const int j1 = std::min(ny_, static_cast<int>((b.centre.y + b.reach - origin_.y) / cell_) + 1);
        const float inverse = 1 / (b.reach * b.reach);
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                const float d2 = (Point(i, j) - b.centre).sqrMagnitude() * inverse;
                if (d2 < 1) values_[Index(i, j)] += (1 - d2) * (1 - d2);
            }
        }
    }

    // Every corner of cell (i, j) reaches `level`: the cell is filled whole.
    bool Inside(int i, int j, float level) const {
        return Value(i, j) >= level && Value(i + 1, j) >= level && Value(i + 1, j + 1) >= level && Value(i, j + 1) >= level;
    }

    // The part of cell (i, j) where the field reaches `level`, as a convex polygon.
    int ClipCell(int i, int j, float level, Vector2 (&polygon)[8]) const {
        const Vector2 p[4] = {Point(i, j), Point(i + 1, j), Point(i + 1, j + 1), Point(i, j + 1)};
        const float v[4] = {Value(i, j), Value(i + 1, j), Value(i + 1, j + 1), Value(i, j + 1)};
        int n = 0;
        for (int k = 0; k < 4; ++k) {
            const int next = (k + 1) % 4;
            if (v[k] >= level) polygon[n++] = p[k];
            if ((v[k] >= level) != (v[next] >= level)) polygon[n++] = Cross(p[k], p[next], v[k], v[next], level);
        }
        return n;
    }

    struct Corner {
        Vector2 point;
        float value;  // the field here
        float above;  // the field one cell higher
    };

    // Keeps the part of a convex polygon where `side` is not negative (Sutherland-Hodgman).
    template <typename Side> static int Clip(const Corner* in, int count, Corner* out, Side side) {
        int n = 0;
        for (int k = 0; k < count; ++k) {
            const Corner& a = in[k];
            const Corner& b = in[(k + 1) % count];
            const float sa = side(a), sb = side(b);
            if (sa >= 0) out[n++] = a;
            if ((sa >= 0) != (sb >= 0)) {
                const float t = sa / (sa - sb);
                out[n++] = {a.point + (b.point - a.point) * t, Mathf::Lerp(a.value, b.value, t), Mathf::Lerp(a.above, b.above, t)};
            }
        }
        return n;
    }

    static Vector2 Cross(Vector2 a, Vector2 b, float va, float vb, float level) {
        return a + (b - a) * ((level - va) / (vb - va));
    }
    std::size_t Index(int i, int j) const { return static_cast<std::size_t>(j * (nx_ + 1) + i); }
    // Zero beyond the grid, where no drop reaches.
    float Value(int i, int j) const { return j > ny_ ? 0.0f : values_[Index(i, j)]; }
    Vector2 Point(int i, int j) const {
        return origin_ + Vector2{static_cast<float>(i) * cell_, static_cast<float>(j) * cell_};
    }

    float cell_;
    Vector2 origin_;
    int nx_ = 0, ny_ = 0;
    std::vector<float> values_;
};

}  // namespace

LiquidRenderer::LiquidRenderer() { sortingLayerName = "Liquid"; }

LiquidRenderer& LiquidRenderer::EnsureOn(GameObject& container) {
    if (auto* existing = container.GetComponent<LiquidRenderer>()) return *existing;
    return container.AddComponent<LiquidRenderer>();
}

void LiquidRenderer::Collect() {
    for (auto* list : {&lavaDrops_, &waterDrops_, &rockDrops_, &gasDrops_, &smokeDrops_}) list->clear();
    int index = 0;
    for (const Transform* child : transform().children()) {
        ++index;
        const GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        const auto* particle = object.GetComponent<DynamicParticle>();
        const auto* collider = object.GetComponent<CircleCollider2D>();
        if (!particle || !collider) continue;
        const Drop drop{collider->bounds().center.xy(), collider->worldRadius(), 1.7f * static_cast<float>(index),
                        particle->timeInState(), particle->positionAtStateChange(), particle->isPlayLava};
        switch (particle->currentState) {
            case DynamicParticle::STATES::LAVA: lavaDrops_.push_back(drop); break;
            case DynamicParticle::STATES::WATER: waterDrops_.push_back(drop); break;
            case DynamicParticle::STATES::ROCK: rockDrops_.push_back(drop); break;
            case DynamicParticle::STATES::GAS: gasDrops_.push_back(drop); break;
            case DynamicParticle::STATES::SMOKE: smokeDrops_.push_back(drop); break;
            case DynamicParticle::STATES::NONE: break;
        }
    }
}

void LiquidRenderer::Draw(RenderContext& context) {
    Collect();
    context.SetModelMatrix({});  // drops are placed in world coordinates
    const float time = Time::time();
    DrawRock(context, rockDrops_);
    DrawLiquid(context, lavaDrops_, lava, time);
    DrawLiquid(context, waterDrops_, water, time);
    DrawGas(context, gasDrops_);
    DrawSmoke(context, smokeDrops_);
}

void LiquidRenderer::DrawLiquid(RenderContext& context, const std::vector<Drop>& drops, const LiquidLook& look,
                                float time) {
    if (drops.empty()) return;
    const float radius = drops.front().radius;
    std::vector<Ball> balls;
    balls.reserve(drops.size());
    float top = drops.front().centre.y, bottom = top;
    for (const Drop& d : drops) {
        balls.push_back({d.centre, d.radius * kReach * Wobble(time, d.phase)});
        top = std::max(top, d.centre.y);
        bottom = std::min(bottom, d.centre.y);
    }
    const MetaballField field(balls, radius * kCell);
    top += radius;
    const float depth = std::max(top - bottom + radius, 6 * radius);

    vertices_.clear();
    colors_.clear();
    auto flat = [](Color c) { return [c](Vector2) { return c; }; };
    if (look.glow.a > 0) {
        for (float level : kGlowLevels) field.Fill(level, flat(look.glow), vertices_, colors_);
    }
    // Every drop as a small round drop of its own, which the merged shape covers in the pool:
    // the smooth surface swallows a lone drop, but a drop in flight must still show. A drop the
    // opaque edge will cover whole is left out: nobody would see it.
    const bool edgeHides = look.edge.a >= 1 && context.alpha() >= 1;
    for (const Drop& d : drops) {
        if (edgeHides && field.Covers(d.centre, kDropEdge * d.radius, kEdgeLevel)) continue;
        AddDisc(d.centre, kDropEdge * d.radius, look.edge, vertices_, colors_);
        AddDisc(d.centre, kDropBody * d.radius, look.top, vertices_, colors_);
    }
    field.Fill(kEdgeLevel, flat(look.edge), vertices_, colors_);
    // Lighter at the surface, darker down in the pool.
    field.Fill(kBodyLevel, [&](Vector2 p) { return Color::Lerp(look.top, look.deep, std::clamp((top - p.y) / depth, 0.0f, 1.0f)); },
               vertices_, colors_);
    // A sheen along the top surface.
    field.FillTopBand(kBodyLevel, look.highlight, vertices_, colors_);
    context.FillTriangles(vertices_, colors_);

    // Hot streaks that drift with the lava, inside the body.
    if (look.streak.a > 0) {
        for (const Drop& d : drops) {
            if (!d.marked) continue;
            const float pulse = 0.6f + 0.4f * std::sin(1.7f * time + 2 * d.phase);
            const Color hot = look.streak.WithAlpha(look.streak.a * pulse);
            context.FillRadialGradient(d.centre, 1.5f * d.radius, hot, hot.WithAlpha(0), 16);
        }
    }
}

void LiquidRenderer::DrawRock(RenderContext& context, const std::vector<Drop>& drops) const {
    const Color outline = Color::FromBytes(46, 40, 38);
    const Color stone = Color::FromBytes(96, 88, 82);
    const Color light = Color::FromBytes(132, 122, 112);
    for (const Drop& d : drops) context.FillCircle(d.centre, d.radius * 1.08f, outline);
    for (const Drop& d : drops) context.FillCircle(d.centre, d.radius * 0.95f, stone);
    for (const Drop& d : drops) {
        context.FillCircle(d.centre + Vector2{-0.25f, 0.3f} * d.radius, d.radius * 0.45f, light);
    }
}

void LiquidRenderer::DrawGas(RenderContext& context, const std::vector<Drop>& drops) const {
    const Color gas = Color::FromBytes(226, 232, 220, 90);
    for (const Drop& d : drops) context.FillRadialGradient(d.centre, d.radius * 2.2f, gas, gas.WithAlpha(0), 20);
}

void LiquidRenderer::DrawSmoke(RenderContext& context, const std::vector<Drop>& drops) const {
    for (const Drop& d : drops) {
        const float t = d.age / smokeFadeSeconds;
        if (t >= 1) continue;
        // Thick at once, then thinning and spreading while it drifts up.
        const float alpha = (1 - t) * (1 - t) * std::min(1.0f, 6 * t + 0.35f);
        // Each puff a little off its drop's place, so the rows the lava lay in do not show.
        const Vector2 scatter = Vector2{0.7f * std::sin(1.3f * d.phase), 0.6f * std::cos(2.1f * d.phase)} * d.radius;
        const Vector2 at = d.origin + scatter + Vector2{0.6f * std::sin(d.phase) * t, smokeRise * t};
        const float radius = d.radius * (2.0f + 2.6f * t);
        const Color core = Color::FromBytes(150, 150, 156).WithAlpha(0.75f * alpha);
        context.FillRadialGradient(at, radius, core, core.WithAlpha(0), 24);
        const Color wisp = Color::FromBytes(205, 205, 210).WithAlpha(0.5f * alpha);
        context.FillRadialGradient(at + Vector2{0.4f, 0.5f} * d.radius, radius * 0.6f, wisp, wisp.WithAlpha(0), 18);
    }
}

}  // namespace velmora
