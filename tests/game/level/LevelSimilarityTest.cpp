// Every shipped level is its own layout: two levels of any modes share less than 60 % of their
// terrain and pins. A piece is shared when the other level has one of the same kind (a ledge
// is a wall by another name) within 2 units in place and in size; the share is the shared
// pieces over the pieces of the larger of the two, and a layout turned left for right is the
// same layout (the share is the larger of the two ways round). Levels that copy another's layout today
// stand in a list of known copies awaiting their re-make: the test reports them, and fails
// both on a new copy and on a listed pair that no longer is one (so the list only shrinks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Paths.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/LevelCheck.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr float kSharedWithin = 2;     // units, in place and in size
constexpr float kMostShared = 0.6f;    // of the larger level's pieces

// Known copies awaiting their re-make by the campaign engineers, as "mode/NN" pairs.
const std::set<std::pair<std::string, std::string>>& KnownCopies() {
    static const std::set<std::pair<std::string, std::string>> pairs{
    };
    return pairs;
}

struct Piece {
    std::string kind;
    Vector2 place;
    Vector2 size;
};

struct Layout {
    std::string name;  // "save_people/03"
    std::vector<Piece> pieces;
};

bool Within(Vector2 a, Vector2 b) { return std::abs(a.x - b.x) <= kSharedWithin && std::abs(a.y - b.y) <= kSharedWithin; }

bool Shared(const Piece& a, const Piece& b) { return a.kind == b.kind && Within(a.place, b.place) && Within(a.size, b.size); }

Piece PieceOf(const PieceDesc& desc) {
    // A sliding pin stands where it starts; every other piece at its `at`.
    const bool sliding = desc.piece == "nail";
    return {desc.piece == "ledge" ? "wall" : desc.piece, sliding ? desc.start : desc.at, desc.size};
}

std::vector<Layout> ShippedLayouts() {
    std::vector<Layout> layouts;
    const fs::path root = Paths::GameDataDir() / "levels";
    for (const fs::path& file : LevelCheck::LevelFilesIn(root)) {
        const LevelLoadResult loaded = LevelLoader::LoadFile(file, LevelPieceTable());
        EXPECT_TRUE(loaded) << loaded.error;
        if (!loaded) continue;
        Layout layout{file.parent_path().filename().string() + "/" + file.stem().string(), {}};
        for (const auto* list : {&loaded.level->terrain, &loaded.level->pins}) {
            for (const PieceDesc& desc : *list) layout.pieces.push_back(PieceOf(desc));
        }
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

// Each piece of `a` matched to at most one piece of `b`.
float ShareOf(const Layout& a, const Layout& b) {
    const std::size_t larger = std::max(a.pieces.size(), b.pieces.size());
    if (larger == 0) return 0;
    std::vector<bool> taken(b.pieces.size(), false);
    int shared = 0;
    for (const Piece& piece : a.pieces) {
        for (std::size_t j = 0; j < b.pieces.size(); ++j) {
            if (!taken[j] && Shared(piece, b.pieces[j])) {
                taken[j] = true;
                ++shared;
                break;
            }
        }
    }
    return static_cast<float>(shared) / static_cast<float>(larger);
}

// The screen is centred on x = 0, so a layout turned left for right has every piece at -x.
Layout Mirrored(Layout layout) {
    for (Piece& piece : layout.pieces) piece.place.x = -piece.place.x;
    return layout;
}

float SimilarityOf(const Layout& a, const Layout& b) { return std::max(ShareOf(a, b), ShareOf(a, Mirrored(b))); }

TEST(LevelSimilarityTest, NoTwoShippedLevelsShareMostOfTheirLayout) {
    const std::vector<Layout> layouts = ShippedLayouts();
    ASSERT_GT(layouts.size(), 1u);
    std::set<std::pair<std::string, std::string>> stillCopies;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        for (std::size_t j = i + 1; j < layouts.size(); ++j) {
            const auto& [a, b] = std::minmax(layouts[i].name, layouts[j].name);
            const float share = SimilarityOf(layouts[i], layouts[j]);
            if (share < kMostShared) continue;
            const int percent = static_cast<int>(std::lround(share * 100));
            if (KnownCopies().contains({a, b})) {
                stillCopies.insert({a, b});
                std::cout << "known copy awaiting its re-make: " << a << " and " << b << " share " << percent << " %\n";
            } else {
                ADD_FAILURE() << a << " and " << b << " share " << percent << " % of their terrain and pins (less than "
                              << static_cast<int>(kMostShared * 100) << " % is allowed): make one of them its own layout";
            }
        }
    }
    for (const auto& [a, b] : KnownCopies()) {
        EXPECT_TRUE(stillCopies.contains({a, b})) << a << " and " << b
                                                  << " no longer share most of their layout: take the pair off the known copies";
    }
}

// The measure itself: a level is all shared with itself, a piece moved or resized by more than
// 2 units is no longer shared, a wall and a ledge are one kind, and a mirrored copy is a copy.
TEST(LevelSimilarityTest, APieceIsSharedWithinTwoUnitsOfPlaceAndSize) {
    const Layout base{"a", {{"wall", {0, -26.5f}, {114, 9}}, {"nail", {4, -9}, {26, 1.2f}}}};
    struct Case {
        Piece changed;
        float share;
    };
    for (const Case& c : {Case{{"nail", {4, -9}, {26, 1.2f}}, 1.0f}, Case{{"nail", {6, -7}, {28, 3}}, 1.0f},
                          Case{{"nail", {6.5f, -9}, {26, 1.2f}}, 0.5f}, Case{{"nail", {4, -9}, {23, 1.2f}}, 0.5f},
                          Case{{"nail_rotate", {4, -9}, {26, 1.2f}}, 0.5f}}) {
        const Layout other{"b", {{"wall", {0, -26.5f}, {114, 9}}, c.changed}};
        EXPECT_FLOAT_EQ(ShareOf(base, other), c.share) << c.changed.kind << " at " << c.changed.place.x << ", " << c.changed.place.y;
    }
    PieceDesc ledge;
    ledge.piece = "ledge";
    ledge.at = {0, -26.5f};
    ledge.size = {114, 9};
    const Layout ledged{"c", {PieceOf(ledge), {"nail", {40, 9}, {26, 1.2f}}}};
    EXPECT_FLOAT_EQ(ShareOf(base, ledged), 0.5f);

    const Layout mirrored{"d", {{"wall", {0, -26.5f}, {114, 9}}, {"nail", {-4, -9}, {26, 1.2f}}}};
    EXPECT_FLOAT_EQ(ShareOf(base, mirrored), 0.5f);
    EXPECT_FLOAT_EQ(SimilarityOf(base, mirrored), 1.0f);
}

}  // namespace
}  // namespace velmora
