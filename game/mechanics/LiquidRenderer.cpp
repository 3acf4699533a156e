#include "game/mechanics/LiquidRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/Rect.hpp"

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

// A slow swell of each drop, out of step with its neighbours, so the surface never sits still.
float Wobble(float time, float phase) { return 1 + 0.04f * std::sin(2.6f * time + phase); }

struct Ball {
    Vector2 centre;
    float reach;
};

// Canvas pixels (across and down) that one pixel of a pool's picture spans.
constexpr int kCanvasPixelsPerTexel = 2;

// A smoothed picture blends each clear pixel with its painted neighbours: the clear ones take
// a neighbour's colour (still clear), so the shape's rim fades out in its own colour instead
// of towards black.
void BleedIntoClear(PixelImage& image, int width, int height) {
    const auto painted = [](std::uint32_t pixel) { return (pixel >> 24) != 0; };
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = image.row(y);
        const std::uint32_t* above = y > 0 ? image.row(y - 1) : nullptr;
        const std::uint32_t* under = y + 1 < height ? image.row(y + 1) : nullptr;
        for (int x = 0; x < width; ++x) {
            if (painted(row[x])) continue;
            std::uint32_t colour = 0;
            const std::uint32_t* lines[] = {row, above, under};
            for (const std::uint32_t* line : lines) {
                if (!line) continue;
                for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1) && colour == 0; ++nx) {
                    if (painted(line[nx])) colour = line[nx] & 0x00FFFFFFu;
                }
            }
            row[x] = colour;
        }
    }
}

}  // namespace

// The metaball field of one pool, sampled on a grid.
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

    Vector2 lo() const { return origin_; }
    Vector2 hi() const { return Point(nx_, ny_); }
    float cell() const { return cell_; }

    // The field at a point, between the grid's corners (bilinear), zero outside the grid.
    float Sample(Vector2 p) const {
        const float x = (p.x - origin_.x) / cell_, y = (p.y - origin_.y) / cell_;
        if (x < 0 || y < 0 || x >= static_cast<float>(nx_) || y >= static_cast<float>(ny_)) return 0;
        const int i = static_cast<int>(x), j = static_cast<int>(y);
        const float fx = x - static_cast<float>(i), fy = y - static_cast<float>(j);
        const float bottom = Mathf::Lerp(Value(i, j), Value(i + 1, j), fx);
        const float top = Mathf::Lerp(Value(i, j + 1), Value(i + 1, j + 1), fx);
        return Mathf::Lerp(bottom, top, fy);
    }

    // The field along a row: at (xs[k], y) into values[k] and one cell higher into above[k],
    // as Sample gives them, the work that is the same along the row done once.
    void SampleRow(float y, const std::vector<float>& xs, std::vector<float>& values, std::vector<float>& above) const {
        struct Row {
            const float* low = nullptr;   // the grid row under the points
            const float* high = nullptr;  // and the one over them (zero beyond the grid)
            float fy = 0;
        };
        const auto rowAt = [&](float worldY) {
            const float gy = (worldY - origin_.y) / cell_;
            Row row;
            if (gy < 0 || gy >= static_cast<float>(ny_)) return row;
            const int j = static_cast<int>(gy);
            row.low = values_.data() + Index(0, j);
            row.high = j + 1 > ny_ ? nullptr : values_.data() + Index(0, j + 1);
            row.fy = gy - static_cast<float>(j);
            return row;
        };
        const Row here = rowAt(y), higher = rowAt(y + cell_);
        const auto lerpAt = [](const Row& row, int i, float fx) {
            if (!row.low) return 0.0f;
            const float bottom = Mathf::Lerp(row.low[i], row.low[i + 1], fx);
            const float top = row.high ? Mathf::Lerp(row.high[i], row.high[i + 1], fx) : 0.0f;
            return Mathf::Lerp(bottom, top, row.fy);
        };
        for (std::size_t k = 0; k < xs.size(); ++k) {
            const float gx = (xs[k] - origin_.x) / cell_;
            if (gx < 0 || gx >= static_cast<float>(nx_)) {
                values[k] = above[k] = 0;
                continue;
            }
            const int i = static_cast<int>(gx);
            const float fx = gx - static_cast<float>(i);
            values[k] = lerpAt(here, i, fx);
            above[k] = lerpAt(higher, i, fx);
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
    DrawLiquid(context, lavaDrops_, lava, time, lavaPixels_);
    DrawLiquid(context, waterDrops_, water, time, waterPixels_);
    DrawGas(context, gasDrops_);
    DrawSmoke(context, smokeDrops_);
}

void LiquidRenderer::DrawLiquid(RenderContext& context, const std::vector<Drop>& drops, const LiquidLook& look,
                                float time, PixelImage& image) {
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
    PaintLiquid(context, field, drops, look, top, depth, image);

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

// The pool is painted pixel by pixel into an image drawn as one quad: the glow where the field
// passes its two low levels, the lone drops, the edge, the body shading from the surface down
// and the sheen just under the surface, each over the ones before, as the layers would be drawn
// one over the other. Thousands of small triangles a pool were what a renderer without a GPU
// could not afford. A pixel of the image spans a square of canvas pixels and the image is drawn
// smoothed: the shape's edges come out soft rather than stepped, and the pool costs a fraction
// of the painting and of the copy to the screen.
void LiquidRenderer::PaintLiquid(RenderContext& context, const MetaballField& field, const std::vector<Drop>& drops,
                                 const LiquidLook& look, float top, float depth, PixelImage& image) const {
    constexpr int kStep = kCanvasPixelsPerTexel;
    // World to canvas pixels: the camera only moves and scales.
    const float scale = context.pixelsPerUnit();
    const Vector2 offset = context.ToCanvas({0, 0});
    const float halfWidth = RenderContext::kCanvasWidth / 2, halfHeight = RenderContext::kCanvasHeight / 2;
    const int x0 = static_cast<int>(std::floor(std::max(-halfWidth, offset.x + scale * field.lo().x)));
    const int x1 = static_cast<int>(std::ceil(std::min(halfWidth, offset.x + scale * field.hi().x)));
    const int y0 = static_cast<int>(std::floor(std::max(-halfHeight, offset.y + scale * field.lo().y)));
    const int y1 = static_cast<int>(std::ceil(std::min(halfHeight, offset.y + scale * field.hi().y)));
    if (x1 <= x0 || y1 <= y0 || scale <= 0) return;
    const int width = (x1 - x0 + kStep - 1) / kStep, height = (y1 - y0 + kStep - 1) / kStep;
    image.Reset(width, height);

    const auto pack = [](Color c) {
        const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
        return PixelImage::Pack(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    };
    const bool glows = look.glow.a > 0;
    const float glowOnce = look.glow.a, glowTwice = 1 - (1 - glowOnce) * (1 - glowOnce);  // one layer over the other
    const std::uint32_t glowLow = pack(look.glow), glowHigh = pack(look.glow.WithAlpha(glowTwice));
    const std::uint32_t edge = pack(look.edge), highlight = pack(look.highlight);
    // Pixel (x, y) of the image (row 0 at the top) has its centre at these canvas coordinates.
    const float half = 0.5f * static_cast<float>(kStep);
    const auto canvasX = [&](int x) { return static_cast<float>(x0 + x * kStep) + half; };
    const auto canvasY = [&](int y) { return static_cast<float>(y1 - y * kStep) - half; };
    const auto worldOf = [&](float cx, float cy) { return Vector2{(cx - offset.x) / scale, (cy - offset.y) / scale}; };
    std::vector<float> below;  // the field under the body level, for the lone drops
    below.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    std::vector<float> columns(static_cast<std::size_t>(width)), values(columns.size()), above(columns.size());
    for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = worldOf(canvasX(x), 0).x;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = image.row(y);
        const float worldY = worldOf(0, canvasY(y)).y;
        const std::uint32_t body = pack(Color::Lerp(look.top, look.deep, std::clamp((top - worldY) / depth, 0.0f, 1.0f)));
        field.SampleRow(worldY, columns, values, above);
        for (int x = 0; x < width; ++x) {
            const float v = values[static_cast<std::size_t>(x)];
            below[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = v;
            if (v >= kBodyLevel) {
                row[x] = above[static_cast<std::size_t>(x)] < kBodyLevel ? highlight : body;
            } else if (v >= kEdgeLevel) {
                row[x] = edge;
            } else if (glows && v >= kGlowLevels[1]) {
                row[x] = glowHigh;
            } else if (glows && v >= kGlowLevels[0]) {
                row[x] = glowLow;
            }
        }
    }
    // Every drop as a small round drop of its own, under the merged shape: the smooth surface
    // swallows a lone drop, but a drop in flight must still show.
    const std::uint32_t dropBody = pack(look.top);
    for (const Drop& d : drops) {
        const Vector2 centre = offset + d.centre * scale;
        const float outer = kDropEdge * d.radius * scale, inner = kDropBody * d.radius * scale;
        const int left = std::max(0, static_cast<int>(std::floor((centre.x - outer - static_cast<float>(x0)) / kStep)));
        const int right = std::min(width, static_cast<int>(std::ceil((centre.x + outer - static_cast<float>(x0)) / kStep)));
        const int first = std::max(0, static_cast<int>(std::floor((static_cast<float>(y1) - centre.y - outer) / kStep)));
        const int last = std::min(height, static_cast<int>(std::ceil((static_cast<float>(y1) - centre.y + outer) / kStep)));
        for (int y = first; y < last; ++y) {
            std::uint32_t* row = image.row(y);
            const float dy = canvasY(y) - centre.y;
            for (int x = left; x < right; ++x) {
                if (below[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >= kEdgeLevel) continue;
                const float dx = canvasX(x) - centre.x;
                const float d2 = dx * dx + dy * dy;
                if (d2 <= inner * inner) {
                    row[x] = dropBody;
                } else if (d2 <= outer * outer) {
                    row[x] = edge;
                }
            }
        }
    }
    BleedIntoClear(image, width, height);
    const Vector2 lowCorner = worldOf(static_cast<float>(x0), static_cast<float>(y1 - height * kStep));
    const Vector2 highCorner = worldOf(static_cast<float>(x0 + width * kStep), static_cast<float>(y1));
    context.DrawPixels(image, {static_cast<float>(width), static_cast<float>(height)},
                       Rect::FromMinMax(lowCorner, highCorner));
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
