// Lava and water must never be told apart by hue alone: a player with a colour-blind eye sees
// each shipped level's pools as the screenshot shows them through that eye (protanopia,
// deuteranopia, tritanopia, as full-strength colour matrices over linear RGB), and the mean
// colour of the lava pixels stays at least 20 apart (CIE76 ΔE) from that of the water pixels.
// A level with one liquid is compared with the other liquid's mean over all shipped levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/GameplayFixture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Window.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/mechanics/DynamicParticle.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

using Rgb = std::array<double, 3>;  // linear RGB, 0 to 1
using Matrix = std::array<Rgb, 3>;

struct Eye {
    const char* name;
    Matrix matrix;
};

// Full-strength simulations of the three kinds of dichromacy, over linear RGB.
const std::array<Eye, 4> kEyes{{
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
}};

double ToLinear(double srgb) { return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4); }

Rgb Seen(const Eye& eye, const Rgb& linear) {
    Rgb out{};
    for (int row = 0; row < 3; ++row) {
        double sum = 0;
        for (int column = 0; column < 3; ++column) sum += eye.matrix[row][column] * linear[column];
        out[row] = std::clamp(sum, 0.0, 1.0);
    }
    return out;
}

// CIE L*a*b* under D65 of a linear RGB colour.
Rgb Lab(const Rgb& linear) {
    const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.95047;
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(const Rgb& a, const Rgb& b) {
    const Rgb labA = Lab(a), labB = Lab(b);
    return std::hypot(labA[0] - labB[0], labA[1] - labB[1], labA[2] - labB[2]);
}

// The pixels of one liquid: the summed linear colours of the pixels round each drop's centre.
struct Pixels {
    Rgb sum{};
    int count = 0;
    void Add(const Color& c) {
        sum[0] += ToLinear(c.r);
        sum[1] += ToLinear(c.g);
        sum[2] += ToLinear(c.b);
        ++count;
    }
    Rgb Mean() const { return {sum[0] / count, sum[1] / count, sum[2] / count}; }
};

struct LevelPools {
    Pixels lava, water;
};

struct ShippedLevel {
    PlayerData::MODE_GAME mode;
    std::string folder;
    int number;
};

std::vector<ShippedLevel> ShippedLevels() {
    std::vector<ShippedLevel> levels;
    for (const PlayerData::MODE_GAME mode : {PlayerData::MODE_GAME::SAVE_PEOPLE, PlayerData::MODE_GAME::GET_GOLD, PlayerData::MODE_GAME::KILL_ENEMY}) {
        const int count = LevelCount(mode);
        for (int number = 1; number <= count; ++number) levels.push_back({mode, std::string(LevelFolderName(mode)), number});
    }
    return levels;
}

class LiquidColoursTest : public testing::GameplayTest {
protected:
    // The level a second after it opens, its pools settled in their basins, as the player
    // first sees them.
    LevelPools Look(const ShippedLevel& level) {
        ReplayFile replay;
        replay.mode = level.mode;
        replay.levelNumber = level.number;
        replay.seed = 1;
        OpenLevel(replay);
        StepSeconds(1);
        // Frames nobody sees are skipped; this one is drawn to be read.
        RenderSystem& render = *engine->GetSystem<RenderSystem>();
        render.SetSkipUnseenFrames(false);
        engine->Step();
        render.SetSkipUnseenFrames(true);
        const Camera* camera = Camera::main();
        LevelPools pools;
        if (!camera) return pools;
        // Screen pixels (y up) to the canvas the picture is read from (y down).
        const float toCanvas = 1080.0f / static_cast<float>(Screen::height());
        for (const DynamicParticle* drop : Scene::FindObjectsOfType<DynamicParticle>()) {
            Pixels* pixels = drop->currentState == DynamicParticle::STATES::LAVA    ? &pools.lava
                             : drop->currentState == DynamicParticle::STATES::WATER ? &pools.water
                                                                                     : nullptr;
            if (!pixels) continue;
            const Vector3 screen = camera->WorldToScreenPoint(drop->transform().position());
            const int x = static_cast<int>(screen.x * toCanvas), y = static_cast<int>(1080 - screen.y * toCanvas);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const Color c = render.window().ReadPixel(x + dx, y + dy);
                    if (c.a > 0) pixels->Add(c);
                }
            }
        }
        MaybeSave("liquids-" + level.folder + "-" + std::to_string(level.number));
        return pools;
    }
};

TEST_F(LiquidColoursTest, LavaAndWaterStayApartThroughEveryColourBlindEye) {
    const std::vector<ShippedLevel> levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    std::map<std::string, LevelPools> seen;
    LevelPools all;
    for (const ShippedLevel& level : levels) {
        const LevelPools pools = Look(level);
        const std::string name = level.folder + "/" + (level.number < 10 ? "0" : "") + std::to_string(level.number);
        for (const auto& [mine, total] : {std::pair{&pools.lava, &all.lava}, std::pair{&pools.water, &all.water}}) {
            for (int i = 0; i < 3; ++i) total->sum[i] += mine->sum[i];
            total->count += mine->count;
        }
        if (pools.lava.count > 0 || pools.water.count > 0) seen.emplace(name, pools);
    }
    ASSERT_GT(all.lava.count, 0) << "no lava pixel in any shipped level";
    ASSERT_GT(all.water.count, 0) << "no water pixel in any shipped level";
    for (const auto& [name, pools] : seen) {
        const Rgb lava = pools.lava.count > 0 ? pools.lava.Mean() : all.lava.Mean();
        const Rgb water = pools.water.count > 0 ? pools.water.Mean() : all.water.Mean();
        for (const Eye& eye : kEyes) {
            EXPECT_GE(DeltaE(Seen(eye, lava), Seen(eye, water)), 20.0) << name << " seen with " << eye.name;
        }
    }
}

// The measure itself: a pair that only hue tells apart (a red and a green of one lightness) is
// far apart for the normal eye and falls below the bar for a red-blind one.
TEST(ColourVisionTest, ARedAndAGreenOfOneLightnessMergeForARedBlindEye) {
    const Rgb red{ToLinear(0.80), ToLinear(0.35), ToLinear(0.20)};
    const Rgb green{ToLinear(0.45), ToLinear(0.55), ToLinear(0.20)};
    EXPECT_GT(DeltaE(Seen(kEyes[0], red), Seen(kEyes[0], green)), 20.0);
    EXPECT_LT(DeltaE(Seen(kEyes[1], red), Seen(kEyes[1], green)), 20.0);
}

}  // namespace
}  // namespace velmora
