// The level file loader: what a good file gives, and the one line a bad file gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Core.hpp"
#include "engine/path/GridGraph.hpp"
#include "engine/physics/Layers.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/level/LevelMapKillEnemy.hpp"
#include "game/level/LevelMapSavePeople.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/templates/LevelTemplates.hpp"

namespace velmora {
namespace {

// Feeds the loader one good level and many damaged copies of it, and checks the fields read, the
// exact refusal or the warning. Most cases edit the JSON in memory and hand it over as text, so
// they need no file of their own. Later tests go through LevelTemplates::Load, which adds logging
// and keeps what it has built, and instantiate the result to look at the live layout. ForgetLoaded
// comes first in those tests, so that no template kept from an earlier test answers for the file.
const std::filesystem::path kFixtures = std::filesystem::path(VELMORA_TEST_DATA_DIR) / "levels";

// Reads the whole file through its stream buffer. A file that cannot be opened gives an empty
// text, which the JSON parser then rejects by throwing.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parsed afresh at each call, so a case can damage its copy without touching the next one's.
nlohmann::json ValidLevel() { return nlohmann::json::parse(ReadText(kFixtures / "loader_valid.json")); }

// The valid file as a get-gold level: no princess to face.
void AsGetGold(nlohmann::json& level) {
    level["mode"] = "get_gold";
    level.erase("side_people");
}

// Turns the edited JSON back into text, so the loader does its own parsing as it would for a file.
// The path is just a label here: nothing is opened, and the messages begin with it.
LevelLoadResult ParseJson(const nlohmann::json& level) {
    return LevelLoader::Parse(level.dump(), "levels/03.json", LevelPieceTable());
}

TEST(LevelLoaderTest, ReadsEveryFieldOfAGoodFile) {
    const LevelLoadResult result = LevelLoader::LoadFile(kFixtures / "loader_valid.json", LevelPieceTable());
    // Stops the test on a refusal, because the next line reads through result.level.
    ASSERT_TRUE(result) << result.error;
    const LevelFile& level = *result.level;
    EXPECT_EQ(level.mode, PlayerData::MODE_GAME::SAVE_PEOPLE);
    EXPECT_EQ(level.side, Player_Side::Right);
    EXPECT_EQ(level.side_people, Player_Side::Left);
    EXPECT_EQ(level.number_arrow, 3);
    EXPECT_EQ(level.nailFinal, std::vector<std::string>{"gate"});
    ASSERT_EQ(level.terrain.size(), 4u);
    EXPECT_EQ(level.terrain[0].style, "grass");
    EXPECT_EQ(level.terrain[2].to, (Vector2{30, 20}));
    EXPECT_EQ(level.terrain[2].curve, TweenCurve::Linear);
    ASSERT_EQ(level.pins.size(), 3u);
    // The first pin slides, so its target is a point: from (5, -15) up to (5, 5), 20 along y.
    EXPECT_EQ(level.pins[0].start, (Vector2{5, -15}));
    EXPECT_EQ(level.pins[0].target, (Vector2{5, 5}));
    EXPECT_FLOAT_EQ(level.pins[0].angle, 90);
    // The second pin rotates, so the same "target" field of the file holds an angle and arrives in
    // targetAngle.
    EXPECT_FLOAT_EQ(level.pins[1].targetAngle, -90);
    EXPECT_TRUE(level.pins[1].moveBack);
    EXPECT_TRUE(level.pins[2].moveBack);
    EXPECT_TRUE(level.pins[2].notSetAstar);
    // FindMarker answers null for a kind the level lacks, so this is settled before the marker's
    // position is read.
    ASSERT_NE(level.FindMarker(MarkerKind::Goal), nullptr);
    EXPECT_EQ(level.FindMarker(MarkerKind::Goal)->at, (Vector2{40, -19}));
}

TEST(LevelLoaderTest, AGetGoldLevelReadsItsFallWait) {
    nlohmann::json level = ValidLevel();
    AsGetGold(level);
    // The wait needs both fields: the flag without a time above 0 is refused, as two of the broken
    // cases below show.
    level["isWaitGoldFall"] = true;
    level["time"] = 2.5;
    const LevelLoadResult result = ParseJson(level);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.level->mode, PlayerData::MODE_GAME::GET_GOLD);
    EXPECT_TRUE(result.level->isWaitGoldFall);
    EXPECT_FLOAT_EQ(result.level->time, 2.5f);
}

// One way to spoil the good level. The damage should leave a single fault, since the loader's
// answer is compared with one complete line.
struct BrokenCase {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    const char* line;  // the whole message
};

class LevelLoaderBrokenTest : public testing::TestWithParam<BrokenCase> {};

// Compares the message as a whole, so a change of wording, index or number in the loader shows up
// here and has to be made in the case as well.
TEST_P(LevelLoaderBrokenTest, GivesOneLineNamingFileAndField) {
    nlohmann::json level = ValidLevel();
    GetParam().damage(level);
    const LevelLoadResult result = ParseJson(level);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, GetParam().line);
}

// Several numbers sit just past a limit. 4294967299 is 2^32 + 3, which cut to 32 bits would pass
// as 3 arrows, and 2147483648 is one more than a signed 32-bit integer holds. The good graph is
// 112 wide around 0, so it ends at x = 56 and a marker at 80 lies outside. A graph of 2000 x 2000
// at cell 1 makes 4000000 cells, against the 250000 allowed. 1e39 is a valid double but larger
// than any finite float.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLoaderBrokenTest,
    testing::Values(
        BrokenCase{"unknown version", [](auto& j) { j["version"] = 2; },
                   "levels/03.json: version: 2 is not a version this game reads (it reads 1)"},
        BrokenCase{"no version", [](auto& j) { j.erase("version"); }, "levels/03.json: version: missing"},
        BrokenCase{"no goal",
                   [](auto& j) {
                       auto& markers = j["markers"];
                       // Index 2 is the goal in the good file. The markers behind it move up by
                       // one, which does no harm as the message names the list and no index.
                       markers.erase(markers.begin() + 2);
                   },
                   "levels/03.json: markers: missing marker: a level of this mode needs a \"goal\""},
        BrokenCase{"no hero",
                   [](auto& j) {
                       auto& markers = j["markers"];
                       // Index 1 is the hero; the goal stays, so the hero is the one marker
                       // missed.
                       markers.erase(markers.begin() + 1);
                   },
                   "levels/03.json: markers: missing marker: a level needs a \"hero\""},
        BrokenCase{"nailFinal names a rotating pin", [](auto& j) { j["nailFinal"] = {"gate", "swing"}; },
                   "levels/03.json: nailFinal[1]: \"swing\" is a \"nail_rotate\", not a sliding pin"},
        BrokenCase{"nailFinal names no pin", [](auto& j) { j["nailFinal"] = {"gaet"}; },
                   "levels/03.json: nailFinal[0]: no pin has the id \"gaet\""},
        BrokenCase{"marker outside the graph", [](auto& j) { j["markers"][2]["at"] = {80, -19}; },
                   "levels/03.json: markers[2].at: (80, -19) lies outside the path graph (centre (0, 0), size (112, 64))"},
        BrokenCase{"pin target not a point", [](auto& j) { j["pins"][2]["target"] = 4; },
                   "levels/03.json: pins[2].target: expected [x, y]"},
        BrokenCase{"rotating pin target not an angle", [](auto& j) { j["pins"][1]["target"] = {1, 2}; },
                   "levels/03.json: pins[1].target: expected a number, not a list"},
        BrokenCase{"unknown piece", [](auto& j) { j["terrain"][1]["piece"] = "ledeg"; },
                   "levels/03.json: terrain[1].piece: no piece is called \"ledeg\""},
        BrokenCase{"piece in the wrong list", [](auto& j) { j["terrain"][0]["piece"] = "nail"; },
                   "levels/03.json: terrain[0].piece: a \"nail\" belongs in pins, not in terrain"},
        BrokenCase{"misspelt field", [](auto& j) { j["pins"][0]["isMoveBak"] = true; },
                   "levels/03.json: pins[0].isMoveBak: not a field of a \"nail\""},
        BrokenCase{"field of another piece", [](auto& j) { j["pins"][0]["isRotateBack"] = true; },
                   "levels/03.json: pins[0].isRotateBack: not a field of a \"nail\""},
        BrokenCase{"missing field", [](auto& j) { j["terrain"][2].erase("to"); },
                   "levels/03.json: terrain[2].to: missing (a \"wall_bounce\" needs it)"},
        BrokenCase{"flat block", [](auto& j) { j["terrain"][0]["size"] = {110, 0}; },
                   "levels/03.json: terrain[0].size: width and height must be above 0, not (110, 0)"},
        BrokenCase{"unknown setting", [](auto& j) { j["theme"] = "jungle"; },
                   "levels/03.json: theme: expected one of meadow, dusk, desert, snow, cave, not \"jungle\""},
        BrokenCase{"bad side", [](auto& j) { j["side"] = "left"; },
                   "levels/03.json: side: expected \"Left\" or \"Right\", not \"left\""},
        BrokenCase{"unknown top-level field", [](auto& j) { j["numbr_arrow"] = 2; },
                   "levels/03.json: numbr_arrow: not a field of a level"},
        BrokenCase{"arrows not a whole number", [](auto& j) { j["number_arrow"] = 2.5; },
                   "levels/03.json: number_arrow: expected a whole number, not 2.5"},
        // What once crashed the game or never finished loading.
        BrokenCase{"arrows past 32 bits", [](auto& j) { j["number_arrow"] = 4294967299LL; },
                   "levels/03.json: number_arrow: 4294967299 is not between 0 and 99"},
        BrokenCase{"arrows past the signed range", [](auto& j) { j["number_arrow"] = 2147483648LL; },
                   "levels/03.json: number_arrow: 2147483648 is not between 0 and 99"},
        BrokenCase{"a wall as wide as a country", [](auto& j) { j["terrain"][0]["size"] = {1e8, 6}; },
                   "levels/03.json: terrain[0].size: width and height must be at most 1000, not (1e+08, 6)"},
        BrokenCase{"a thousand and one walls",
                   [](auto& j) { j["terrain"] = nlohmann::json::array_t(1001, j["terrain"][0]); },
                   "levels/03.json: terrain: holds 1001 entries; at most 1000 are read"},
        BrokenCase{"a point near the float limit", [](auto& j) { j["pins"][0]["start"] = {1e30, 0}; },
                   "levels/03.json: pins[0].start: (1e+30, 0) lies beyond 1000 from the centre"},
        BrokenCase{"a pin that takes an hour", [](auto& j) { j["pins"][0]["duration"] = 3600; },
                   "levels/03.json: pins[0].duration: 3600 is not between -60 and 60"},
        BrokenCase{"twenty-one pools of lava and water",
                   [](auto& j) {
                       // The good file has five markers, three of them pours. Eighteen more take
                       // indexes 5 to 22 and make 21 pours, so the one over the limit is
                       // markers[22]. They stand 4 apart, from x = -40 to x = 28.
                       for (int i = 0; i < 18; ++i) j["markers"].push_back({{"piece", i % 2 ? "lava" : "water"}, {"at", {-40 + 4 * i, 20}}});
                   },
                   "levels/03.json: markers[22].piece: a level pours at most 20 pools of lava and water"},
        BrokenCase{"a graph past its cells", [](auto& j) { j["graph"] = {{"center", {0, 0}}, {"size", {2000, 2000}}}; },
                   "levels/03.json: graph.size: covers 4000000 cells; a graph has at most 250000 (500 x 500 at cell 1): "
                   "use a larger cell or a smaller size"},
        BrokenCase{"a graph size past a float", [](auto& j) { j["graph"] = {{"center", {0, 0}}, {"size", {1e39, 64}}}; },
                   "levels/03.json: graph.size: width and height must be at most 2000, not (1e+39, 64)"},
        BrokenCase{"same id twice", [](auto& j) { j["pins"][2]["id"] = "gate"; },
                   "levels/03.json: pins[2].id: \"gate\" is used twice"},
        BrokenCase{"monster in a save-people level", [](auto& j) { j["markers"].push_back({{"piece", "monster"}, {"at", {0, 0}}}); },
                   "levels/03.json: markers[5].piece: bombs and monsters belong in kill_enemy levels"},
        BrokenCase{"chest wait outside get-gold", [](auto& j) { j["isWaitGoldFall"] = true; },
                   "levels/03.json: isWaitGoldFall: only get_gold levels wait for the chest to fall"},
        BrokenCase{"chest wait of no time",
                   [](auto& j) {
                       // The mode changes first: in a save-people level the flag itself would be
                       // refused, and the time would not be the reason.
                       AsGetGold(j);
                       j["isWaitGoldFall"] = true;
                       // The time is present but 0, so the message points at "time".
                       j["time"] = 0;
                   },
                   "levels/03.json: time: a level that waits for the chest to fall needs a \"time\" above 0 seconds"},
        BrokenCase{"chest wait without a time",
                   [](auto& j) {
                       AsGetGold(j);
                       // With no time in the file there is no such field to point at, so the
                       // message names the flag that asks for one.
                       j["isWaitGoldFall"] = true;
                   },
                   "levels/03.json: isWaitGoldFall: a level that waits for the chest to fall needs a \"time\" above 0 seconds"}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        // gtest takes only letters, digits and underscores in a case name, so "no goal" becomes
        // "no_goal". Two descriptions that differ in nothing but punctuation would end up with the
        // same name, which gtest does not accept.
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// What is allowed but probably not meant loads, with a warning naming the file and the
// marker: the level plays as written.
struct WarnedCase {
    // The warning is checked in two pieces: start must open the line, says may stand anywhere in
    // it. The coordinates in between are left free.
    const char* what;
    std::function<void(nlohmann::json&)> change;
    const char* start;  // the warning's file and field
    const char* says;   // and what it says
};

class LevelLoaderWarningTest : public testing::TestWithParam<WarnedCase> {};

TEST_P(LevelLoaderWarningTest, LoadsAndWarnsNamingTheMarker) {
    nlohmann::json level = ValidLevel();
    // The good file has this lava at (0, 25), on the y axis, which would bring a warning of its
    // own.
    level["markers"][4]["at"] = {-5, 25};  // off the axis: the good file warns of nothing
    // With no warning beforehand, the single one counted below must come from the change.
    ASSERT_TRUE(ParseJson(level).level->warnings.empty());
    GetParam().change(level);
    const LevelLoadResult result = ParseJson(level);
    ASSERT_TRUE(result) << result.error;
    // Exactly one: a change that also set off a second warning would fail here, even with the
    // expected line among them.
    ASSERT_EQ(result.level->warnings.size(), 1u);
    const std::string& line = result.level->warnings[0];
    // Matches at position 0 only, so the file and marker have to come first in the line.
    EXPECT_EQ(line.rfind(GetParam().start, 0), 0u) << line;
    EXPECT_NE(line.find(GetParam().says), std::string::npos) << line;
}

// The first case puts the lava back on the axis it was moved from. Where two pours meet, the
// warning is filed under the earlier marker and names the later one: markers[3] is moved, yet the
// line starts at markers[0]. The ledge is pushed behind the good file's four terrain entries,
// which makes it terrain[4].
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLoaderWarningTest,
    testing::Values(
        WarnedCase{"lava on the y axis", [](auto& j) { j["markers"][4]["at"] = {0, 25}; }, "levels/03.json: markers[4].at: ",
                   "a lava marker at x = 0 or y = 0 pours no pool"},
        WarnedCase{"water on the x axis", [](auto& j) { j["markers"][3]["at"] = {25, 0}; }, "levels/03.json: markers[3].at: ",
                   "a water marker at x = 0 or y = 0 pours no pool"},
        WarnedCase{"two pours in one place", [](auto& j) { j["markers"][3]["at"] = {-22, 16}; }, "levels/03.json: markers[0].at: ",
                   "meets the pour of markers[3] (a water)"},
        WarnedCase{"a ledge over the water", [](auto& j) { j["terrain"].push_back({{"piece", "ledge"}, {"at", {25, 19}}, {"size", {10, 1}}}); },
                   "levels/03.json: markers[3].at: ", "reaches past terrain[4] (a ledge): drops appear on its far side"},
        WarnedCase{"water beside the hole", [](auto& j) { j["markers"][3]["at"] = {15, -21.5}; }, "levels/03.json: markers[3].at: ",
                   "reaches into terrain[3] (a hole) from beside it"}),
    [](const testing::TestParamInfo<WarnedCase>& info) {
        // Follows the naming rule of the broken cases: whatever is not a letter or digit becomes
        // an underscore.
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// Two hundred pools poured in one place meet each other twenty thousand times: the first
// warnings are kept and one line counts the rest, so a strange file cannot fill the memory.
TEST(LevelLoaderTest, ManyWarningsEndInOneLineCountingTheRest) {
    nlohmann::json level = ValidLevel();
    // Off the axis before it is copied, so the copies warn of meeting each other and not of lying
    // at x = 0.
    level["markers"][4]["at"] = {-5, 25};
    // Seventeen more pools on one spot, twenty in all (the most a level pours): each meets the others.
    for (int i = 0; i < 17; ++i) level["markers"].push_back(level["markers"][4]);
    const LevelLoadResult result = ParseJson(level);
    ASSERT_TRUE(result) << result.error;
    // Fifty warnings are kept and one line counts the others. The moved pool and its 17 copies
    // alone form 18 x 17 / 2 = 153 pairs, well past the fifty.
    ASSERT_EQ(result.level->warnings.size(), 51u);
    EXPECT_NE(result.level->warnings[0].find("meets the pour of"), std::string::npos) << result.level->warnings[0];
    // The counting line stands last and still begins with the file's name, like the warnings
    // before it.
    EXPECT_EQ(result.level->warnings.back().rfind("levels/03.json: and ", 0), 0u) << result.level->warnings.back();
    EXPECT_NE(result.level->warnings.back().find(" more warnings about the pours"), std::string::npos);
}

TEST(LevelLoaderTest, AWarnedLevelIsLoggedAndStillPlays) {
    LevelTemplates::ForgetLoaded();
    const auto file = kFixtures / "sp_markers_at_zero.json";
    // A warning does not stop the template from being built; a refusal, as in the tests below,
    // gives null.
    EXPECT_NE(LevelTemplates::Load(file), nullptr);
    // Here the label is the full path, since Load passes on the file it was given. The level's
    // warning must also be the last thing logged.
    EXPECT_EQ(Log::LastLine(), file.string() + ": markers[3].at: a water marker at x = 0 or y = 0 pours no pool");
}

TEST(LevelLoaderTest, TextThatIsNotJsonIsRejected) {
    // A cut-off file, a number past any type (once an abort), and nesting deep enough to
    // overflow the stack when the bad value was printed into the error.
    for (const std::string& text : {std::string("{ \"version\": 1,"), std::string("{\"version\": 1e400}"),
                                    "{\"version\": " + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
        const LevelLoadResult result = LevelLoader::Parse(text, "levels/09.json", LevelPieceTable());
        EXPECT_FALSE(result);
        // Either refusal will do: the parser may reject the text, or the limit on nesting may stop
        // it first.
        EXPECT_TRUE(result.error.rfind("levels/09.json: not valid JSON", 0) == 0 ||
                    result.error.rfind("levels/09.json: nested more than", 0) == 0)
            << result.error;
        // The third text holds 200000 brackets, so a message that quoted the input would be far
        // longer than this.
        EXPECT_LT(result.error.size(), 200u);
    }
}

TEST(LevelLoaderTest, MissingFileIsReportedAndGivesNoTemplate) {
    LevelTemplates::ForgetLoaded();
    const auto missing = kFixtures / "no_such_level.json";
    // Load reports failure by a null template and leaves the reason in the log, which is why the
    // two are checked together.
    EXPECT_EQ(LevelTemplates::Load(missing), nullptr);
    EXPECT_EQ(Log::LastLine(), missing.string() + ": does not exist");
}

TEST(LevelLoaderTest, BadFileIsReportedAndGivesNoTemplate) {
    LevelTemplates::ForgetLoaded();
    const auto file = kFixtures / "loader_no_goal.json";
    EXPECT_EQ(LevelTemplates::Load(file), nullptr);
    // The same complaint as the "no goal" case, this time read from a real file and carried
    // through to the log.
    EXPECT_EQ(Log::LastLine(), file.string() + ": markers: missing marker: a level of this mode needs a \"goal\"");
}

TEST(LevelTemplatesTest, LayoutHoldsMarkersFirstAndAFilledDescriptor) {
    // The tests that instantiate a layout set up an engine first; those that just parse or load do
    // without.
    Engine engine;
    LevelTemplates::ForgetLoaded();
    const auto prefab = LevelTemplates::Load(kFixtures / "loader_valid.json");
    ASSERT_NE(prefab, nullptr);

    GameObject* layout = Instantiate(prefab.get(), Vector3{0, 0, 0});
    ASSERT_NE(layout, nullptr);
    auto* map = layout->GetComponent<LevelMapSavePeople>();
    ASSERT_NE(map, nullptr);
    // The position comes from the hero marker. Markers are points in the file, and the layout
    // gives them z = 0.
    EXPECT_EQ(map->GetPosStick()->position(), (Vector3{-40, -19, 0}));
    EXPECT_EQ(map->GetPosStickPeople()->position(), (Vector3{40, -19, 0}));
    EXPECT_EQ(map->GetNumberArrow(), 3);
    EXPECT_EQ(map->GetSidePeople(), Player_Side::Left);
    ASSERT_EQ(map->GetListLiquid().size(), 2u);
    // The list keeps file order: the lava at (0, 25) is the last marker in the file and the second
    // lava, so it has index 1.
    EXPECT_EQ(map->GetListLiquid()[1]->position(), (Vector3{0, 25, 0}));
    ASSERT_EQ(map->GetListWater().size(), 1u);
    ASSERT_EQ(map->nailFinal.size(), 1u);
    ASSERT_TRUE(map->nailFinal[0]);
    // A pin's object is named after the id in the file, the same id by which nailFinal refers to
    // it.
    EXPECT_EQ(map->nailFinal[0]->gameObject().name(), "gate");
    // The reference has to lead to a pin inside this copy. One that still pointed into the
    // template would move a pin that is not in the level being played.
    EXPECT_TRUE(map->nailFinal[0]->transform().IsChildOf(layout->transform()));
    EXPECT_EQ(map->nailFinal[0]->target, (Vector3{5, 5, 0}));

    auto* graph = layout->GetComponentInChildren<GridGraph>();
    ASSERT_NE(graph, nullptr);
    // Counted in cells: at a cell size of 1 the 112 x 64 graph of the file gives the same numbers.
    EXPECT_EQ(graph->width, 112);
    EXPECT_EQ(graph->height, 64);
    EXPECT_EQ(map->nailFinal[0]->pathGraph.get(), graph) << "the level hands its pins the graph they rescan";

    // Every wall is ground for the hero; the moving wall is not.
    int walls = 0;
    for (Transform* child : layout->transform().children()) {
        if (child->gameObject().CompareTag("Wall")) {
            ++walls;
            EXPECT_EQ(child->gameObject().layer(), LayerMask::NameToLayer("Map"));
        }
    }
    // Two of the file's four terrain entries carry the tag. The exact count also keeps the loop
    // above from passing because it found no wall to check.
    EXPECT_EQ(walls, 2);
}

// One file played again after it was written with another level (the editor proves every level
// from the same file): the layout is the new level's, and a file left as it was is not built again.
TEST(LevelTemplatesTest, AFileWrittenAgainIsLoadedAgain) {
    Engine engine;
    LevelTemplates::ForgetLoaded();
    const auto file = std::filesystem::path(::testing::TempDir()) / "rewritten_level.json";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load is called. Opening it this way also empties the file, so nothing of a longer
    // level stays behind.
    const auto write = [&file](const std::filesystem::path& from) { std::ofstream(file, std::ios::binary) << ReadText(from); };
    write(kFixtures / "loader_valid.json");
    const auto rescuing = LevelTemplates::Load(file);
    ASSERT_NE(rescuing, nullptr) << Log::LastLine();
    // The same pointer, not just an equal level: with the file untouched, Load hands back the
    // template it already has.
    EXPECT_EQ(LevelTemplates::Load(file), rescuing);

    // Same path, different content. A template kept by path alone would still give the save-people
    // level here.
    write(kFixtures / "ke_two_pens.json");
    const auto hunting = LevelTemplates::Load(file);
    ASSERT_NE(hunting, nullptr) << Log::LastLine();
    GameObject* layout = Instantiate(hunting.get(), Vector3{0, 0, 0});
    // The kind of descriptor follows the level's mode, so finding this one proves that the second
    // file was read.
    auto* map = layout->GetComponent<LevelMapKillEnemy>();
    ASSERT_NE(map, nullptr) << "the level played is the one in the file now";
    EXPECT_EQ(map->GetListEnemy().size(), 2u);
    std::filesystem::remove(file);
}

// A monster level: its markers in the descriptor's lists in file order, and no monster refused.
TEST(LevelLoaderKillEnemyTest, MonstersAndBombsReachTheDescriptorInFileOrder) {
    Engine engine;
    LevelTemplates::ForgetLoaded();
    const auto prefab = LevelTemplates::Load(kFixtures / "ke_two_pens.json");
    ASSERT_NE(prefab, nullptr) << Log::LastLine();
    GameObject* layout = Instantiate(prefab.get(), Vector3{0, 0, 0});
    auto* map = layout->GetComponent<LevelMapKillEnemy>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetPosStick()->position(), (Vector3{-46, -16.5f, 0}));
    ASSERT_EQ(map->GetListEnemy().size(), 2u);
    // The two monsters differ in x, 5 and then 36, so a list in another order would be noticed.
    EXPECT_EQ(map->GetListEnemy()[0]->position().x, 5);
    EXPECT_EQ(map->GetListEnemy()[1]->position().x, 36);
    ASSERT_EQ(map->GetListBomb().size(), 1u);
    EXPECT_EQ(map->GetListBomb()[0]->position(), (Vector3{0, 11.1f, 0}));
    EXPECT_EQ(map->GetNumberArrow(), 1);
}

TEST(LevelLoaderKillEnemyTest, ALevelWithNoMonsterIsRefusedNamingTheFile) {
    // Read from the file again, so removing the monsters touches nothing but this copy.
    nlohmann::json level = nlohmann::json::parse(ReadText(kFixtures / "ke_two_pens.json"));
    auto& markers = level["markers"];
    // Takes out both monsters, as one left behind would satisfy the loader. remove_if moves the
    // markers to keep to the front, and erase then cuts off the tail.
    markers.erase(std::remove_if(markers.begin(), markers.end(), [](const auto& m) { return m["piece"] == "monster"; }), markers.end());
    const LevelLoadResult result = LevelLoader::Parse(level.dump(), "kill_enemy/07.json", LevelPieceTable());
    EXPECT_FALSE(result);
    // The label differs from the one in the broken cases, and the message follows it: the name
    // comes from the caller and not from the level's text.
    EXPECT_EQ(result.error, "kill_enemy/07.json: markers: missing marker: a kill_enemy level needs at least one \"monster\"");
}

}  // namespace
}  // namespace velmora
