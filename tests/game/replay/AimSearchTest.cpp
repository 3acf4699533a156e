// The aim search on shipped levels: a candidate ends in a grid as it ends alone and as its
// replay ends, the monsters' facings can be set instead of drawn, and the facing choices read
// as the tools take them.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Core.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "game/characters/Enemy.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/AimSearch.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

fs::path Shipped(const char* level) { return Paths::GameDataDir() / "levels" / (std::string(level) + ".json"); }

// save_people/03: the first shot opens the water tap; the second, at the gate, is the candidate.
// Its aims from 5 to 9 degrees hold misses and wins: in one shared engine the misses after the
// first came out as wins.
TEST(AimSearchTest, ACandidateEndsInTheGridAsItEndsAloneAndAsItsReplay) {
    Log::SetQuiet(true);
    AimSearch::Setup setup;
    setup.levelFile = Shipped("save_people/03");
    setup.mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
    const AimShot tap{{960, 540}, 25, 190};
    setup.inputsOf = [&](float angle, float length) { return ShotInputs({tap, {{960, 540}, angle, length}}); };
    const std::vector<float> angles{5, 6, 7, 8, 9};
    const std::vector<AimCandidate> grid = AimSearch::Run(setup, angles, {200});
    ASSERT_EQ(grid.size(), angles.size());

    int wins = 0;
    for (const AimCandidate& inGrid : grid) {
        SCOPED_TRACE(testing::Message() << "angle " << inGrid.angle);
        ASSERT_EQ(inGrid.plays.size(), 1u);
        const PlayedShots& a = inGrid.plays[0];
        const PlayedShots alone = PlayShots({setup.levelFile, setup.mode, {}, setup.inputsOf(inGrid.angle, 200), setup.settle, {}});
        EXPECT_EQ(a.outcome.kindName(), std::string(alone.outcome.kindName()));
        EXPECT_EQ(a.outcome.reason, alone.outcome.reason);
        EXPECT_FLOAT_EQ(a.outcome.time, alone.outcome.time);
        EXPECT_EQ(a.PinsText(), alone.PinsText());

        ReplayFile replay;
        replay.levelFile = setup.levelFile;
        replay.level = "03";
        replay.seed = 1;
        replay.inputs = setup.inputsOf(inGrid.angle, 200);
        replay.expect = "win";
        const ReplayResult played = ReplayRunner::Play(replay);
        EXPECT_EQ(played.matches, inGrid.wanted) << played.ToJsonLine();
        wins += inGrid.wanted ? 1 : 0;
    }
    EXPECT_GT(wins, 0) << "the grid holds wins";
    EXPECT_LT(wins, static_cast<int>(angles.size())) << "and misses, so the comparison shows something";
    const std::vector<AimBand> bands = AimSearch::Bands(grid, angles, {200});
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].last, 9);
    EXPECT_NEAR(bands[0].Pixels(), 200 * bands[0].Degrees() * Mathf::Deg2Rad, 1e-3);
}

// kill_enemy/06 has two monsters: each combination of facings is what they start with.
TEST(AimSearchTest, SetFacingsAreTheOnesTheMonstersStartWith) {
    Log::SetQuiet(true);
    const fs::path level = Shipped("kill_enemy/06");
    const LevelLoadResult loaded = LevelLoader::LoadFile(level, LevelPieceTable());
    ASSERT_TRUE(loaded) << loaded.error;
    const int monsters = MonsterCount(*loaded.level);
    ASSERT_EQ(monsters, 2);
    const std::vector<PlayVariant> variants = PlayVariants({1}, FacingChoice{FacingChoice::Kind::All, 0}, monsters);
    ASSERT_EQ(variants.size(), 4u);
    for (const PlayVariant& variant : variants) {
        std::string seen;
        ShotPlay play{level, PlayerData::MODE_GAME::KILL_ENEMY, variant, {}, 0.2f, {}};
        play.watch = [&](float) {
            if (!seen.empty()) return;
            for (const Enemy* monster : Scene::FindObjectsOfType<Enemy>()) seen += monster->transform().localScale().x > 0 ? 'L' : 'R';
        };
        PlayShots(play);
        EXPECT_EQ(seen, FacingLetters(*variant.facings, monsters));
    }
}

TEST(AimSearchTest, FacingChoicesReadAsTheToolsTakeThem) {
    struct Case {
        const char* text;
        int monsters;
        bool reads;
        std::size_t variants;  // with one seed
    };
    for (const Case& c : {Case{"drawn", 3, true, 1}, Case{"all", 3, true, 8}, Case{"all", 0, true, 1}, Case{"LRR", 3, true, 1},
                          Case{"LR", 3, false, 0}, Case{"LXR", 3, false, 0}, Case{"", 1, false, 0}, Case{"every", 2, false, 0}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto choice = FacingChoice::Parse(c.text, c.monsters, error);
        ASSERT_EQ(choice.has_value(), c.reads) << error;
        if (!choice) {
            EXPECT_NE(error.find("--facings"), std::string::npos) << error;
            continue;
        }
        EXPECT_EQ(PlayVariants({1}, *choice, c.monsters).size(), c.variants);
    }
    std::string error;
    EXPECT_EQ(FacingChoice::Parse("LRR", 3, error)->facesRight, 0b110u);
}

}  // namespace
}  // namespace velmora
