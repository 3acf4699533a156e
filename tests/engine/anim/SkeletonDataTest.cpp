/*
 * Checks how rig text becomes SkeletonData and how SkeletonDataCache hands rigs out. Parse turns
 * names into indices and throws SkeletonDataError with the file, the field's path and the reason;
 * a table of broken rigs feeds it one fault at a time. The cache's Get does not throw for a
 * missing or refused file: it returns null and logs the reason. The cache is static, so the tests
 * that fill it use folders of their own and clear it when done.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/SkeletonData.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "tests/engine/anim/TestRig.hpp"

using namespace velmora;

TEST(SkeletonDataTest, ReadsBonesSlotsSkinsChainsAndAnimations) {
    const auto data = anim_test::LoadTestRig();
    EXPECT_EQ(data->name, "test-rig");
    ASSERT_EQ(data->bones.size(), 4u);
    EXPECT_EQ(data->bones[2].name, "hand");
    // Names in the rig become positions in the bones list: the hand's parent is bone 1, and
    // further down the chain's target is bone 3.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[2].x, 2);
    EXPECT_FLOAT_EQ(data->bones[2].scaleX, 1);
    ASSERT_EQ(data->slots.size(), 2u);
    EXPECT_EQ(data->slots[0].attachment, "limb");
    EXPECT_EQ(data->slots[0].color, Color::FromBytes(0x20, 0x20, 0x20));
    EXPECT_TRUE(data->slots[1].attachment.empty());
    ASSERT_NE(data->FindSkin("red"), nullptr);
    // A skin's slots are keyed by the slot's index, not by its name.
    EXPECT_EQ(data->FindSkin("red")->slots.at(1).attachment, "cap");
    ASSERT_EQ(data->ik.size(), 1u);
    EXPECT_EQ(data->ik[0].target, 3);
    // A duration left out is the time of the last key.
    ASSERT_NE(data->FindAnimation("raise"), nullptr);
    EXPECT_FLOAT_EQ(data->FindAnimation("raise")->duration, 0.5f);
    EXPECT_EQ(data->FindAnimation("step")->bones[0].rotate[0].curve, Curve::Stepped);
    EXPECT_EQ(data->FindAnimation("nope"), nullptr);
}

// One faulty rig: what labels the case in a failure, json is the whole text handed to Parse.
struct BrokenRig {
    const char* what;
    const char* json;
    const char* expected;  // part of the message after the file name
};

class SkeletonDataErrors : public ::testing::TestWithParam<BrokenRig> {};

TEST_P(SkeletonDataErrors, NameTheFileAndTheField) {
    const BrokenRig& c = GetParam();
    try {
        SkeletonData::Parse(c.json, "rigs/broken.json");
        // FAIL() records the failure and returns, so a rig that parses never reaches the catch. An
        // exception of another type escapes, and GoogleTest reports that as a failure too.
        FAIL() << c.what << ": parsed";
    } catch (const SkeletonDataError& e) {
        const std::string message = e.what();
        // rfind from position 0 can match only at the very start, which makes this a prefix check.
        // The expected part is searched for anywhere after it, so a row may leave out the front of
        // a long path, as the curve row does.
        EXPECT_EQ(message.rfind("rigs/broken.json: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
    }
}

// Each rig is kept small and has a single fault, so the message can come only from the check the
// row is about. Indices in the paths count from 0: in "parent later" the second bone, bones[1],
// names a parent that comes third. A parent must be listed before its children, so its index is
// smaller than theirs.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonDataErrors,
    ::testing::Values(
        BrokenRig{"not json", "{", "not valid JSON"},
        BrokenRig{"no version", R"({"bones": [{"name": "root"}]})", "version: is missing"},
        BrokenRig{"future version", R"({"version": 7, "bones": [{"name": "root"}]})", "version: this game reads version 1"},
        BrokenRig{"no bones", R"({"version": 1, "bones": []})", "bones: needs at least one bone"},
        BrokenRig{"parent later", R"({"version": 1, "bones": [{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b", "parent": "root"}]})",
                  "bones[1].parent: should name a bone listed before this one"},
        BrokenRig{"two roots", R"({"version": 1, "bones": [{"name": "root"}, {"name": "a"}]})", "bones[1]: only the first bone"},
        BrokenRig{"length text", R"({"version": 1, "bones": [{"name": "root", "length": "long"}]})", "bones[0].length: should be a number"},
        BrokenRig{"slot bone", R"({"version": 1, "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "arm"}]})",
                  "slots[0].bone: no bone named \"arm\""},
        BrokenRig{"colour", R"({"version": 1, "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": "red"}]})",
                  "slots[0].color: should be a colour"},
        BrokenRig{"shape kind", R"({"version": 1, "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachments": {"a": {"type": "blob"}}}]})",
                  "slots[0].attachments.a.type: \"blob\" is not one of"},
        BrokenRig{"stroke width", R"({"version": 1, "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachments": {"a": {"type": "stroke", "points": [[0, 0], [1, 0]], "width": 0}}}]})",
                  "slots[0].attachments.a.width: should be above 0"},
        BrokenRig{"shown shape", R"({"version": 1, "bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "x"}]})",
                  "slots[0].attachment: no attachment \"x\""},
        BrokenRig{"skin slot", R"({"version": 1, "bones": [{"name": "root"}], "skins": {"red": {"nose": {"color": "#ff0000"}}}})",
                  "skins.red.nose: no slot by this name"},
        BrokenRig{"animation bone", R"({"version": 1, "bones": [{"name": "root"}], "animations": {"run": {"bones": {"leg": {"rotate": [{"time": 0, "value": 1}]}}}}})",
                  "animations.run.bones.leg: no bone by this name"},
        BrokenRig{"key order", R"({"version": 1, "bones": [{"name": "root"}], "animations": {"run": {"bones": {"root": {"rotate": [{"time": 1, "value": 1}, {"time": 0.5, "value": 2}]}}}}})",
                  "animations.run.bones.root.rotate[1].time: keys should be in time order"},
        BrokenRig{"curve", R"({"version": 1, "bones": [{"name": "root"}], "animations": {"run": {"bones": {"root": {"rotate": [{"time": 0, "value": 1, "curve": "bouncy"}]}}}}})",
                  "rotate[0].curve: \"bouncy\" is not one of"},
        BrokenRig{"timeline kind", R"({"version": 1, "bones": [{"name": "root"}], "animations": {"run": {"bones": {"root": {"shear": []}}}}})",
                  "animations.run.bones.root.shear: is not one of rotate, translate, scale"},
        BrokenRig{"chain", R"({"version": 1, "bones": [{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "root"}], "ik": [{"name": "k", "bones": ["a", "b"], "target": "root"}]})",
                  "ik[0].bones[1]: should be a child of the first bone"},
        BrokenRig{"default skin", R"({"version": 1, "bones": [{"name": "root"}], "defaultSkin": "gold"})",
                  "defaultSkin: no skin named \"gold\""}));

TEST(SkeletonDataCacheTest, SharesOneLoadPerFileAndLogsAMissingOne) {
    // A folder separate from the other cache test's, with the process id added so that runs at the
    // same time do not meet.
    const auto dir = std::filesystem::temp_directory_path() / ("velmora-anim-cache-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "arm.json";
    std::ofstream(file) << anim_test::kTestRig;

    const auto first = SkeletonDataCache::Get(file.string());
    // Asked for without its extension, the same path must lead to the same entry; comparing the
    // pointers shows that nothing was loaded twice.
    const auto again = SkeletonDataCache::Get((dir / "arm").string());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    // A cached rig is named after its file without the extension. The other cache test loads the
    // same text from chain.json and gets the name "chain".
    EXPECT_EQ(first->name, "arm");

    EXPECT_EQ(SkeletonDataCache::Get((dir / "missing.json").string()), nullptr);
    EXPECT_NE(Log::LastLine().find("missing.json: does not exist"), std::string::npos) << Log::LastLine();

    // The cache would outlive this test, so its entries are dropped before the files behind them
    // are deleted.
    SkeletonDataCache::Clear();
    std::filesystem::remove_all(dir);
}

// Every spawn asks for its rig: a refused one is read and said once, and read again only once
// its file has changed, so a fixed rig loads without a restart.
TEST(SkeletonDataCacheTest, ARefusedRigIsSaidOnceUntilItsFileChanges) {
    const auto dir = std::filesystem::temp_directory_path() / ("velmora-anim-refused-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "chain.json";
    // b0 and the 500 bones added by the loop make 501, one more than a rig may have. Each bone
    // names the one before it as its parent, so the bone count is the only thing wrong with the
    // file.
    std::string chain = R"({"version": 1, "bones": [{"name": "b0"})";
    for (int i = 1; i <= 500; ++i) chain += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + "\"}";
    // The stream is a temporary and closes with this statement, so Get reads the finished file.
    std::ofstream(file) << chain << "]}";

    EXPECT_EQ(SkeletonDataCache::Get(file.string()), nullptr);
    EXPECT_NE(Log::LastLine().find("chain.json: bones: holds 501 bones; a rig has at most 500"), std::string::npos) << Log::LastLine();
    // The marker becomes the last line of the log. If one of the three calls below logged the
    // refusal again, the marker would no longer be last.
    Log::Info("marker");
    for (int spawn = 0; spawn < 3; ++spawn) EXPECT_EQ(SkeletonDataCache::Get(file.string()), nullptr);
    EXPECT_EQ(Log::LastLine(), "marker") << "said again";

    // Written over the same path without clearing the cache, so the next Get succeeds only if the
    // cache notices the change and drops the refusal it remembers.
    std::ofstream(file) << anim_test::kTestRig;
    const auto fixed = SkeletonDataCache::Get(file.string());
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->name, "chain");

    SkeletonDataCache::Clear();
    std::filesystem::remove_all(dir);
}

// The longest rig a file may hold, chained bone to bone, with a slot on the last.
TEST(SkeletonDataTest, FiveHundredChainedBonesAreRead) {
    std::string chain = R"({"version": 1, "bones": [{"name": "b0"})";
    // The loop stops before 500, so with b0 the rig has exactly 500 bones, b0 to b499. Together
    // with the refusal of 501 above, this pins both sides of the limit.
    for (int i = 1; i < 500; ++i) chain += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + "\"}";
    chain += R"(], "slots": [{"name": "tip", "bone": "b499"}]})";
    const SkeletonData data = SkeletonData::Parse(chain, "chain.json");
    ASSERT_EQ(data.bones.size(), 500u);
    // The last link of the chain: b499 sits at index 499 and points at 498, so no link was lost or
    // shifted.
    EXPECT_EQ(data.bones[499].parent, 498);
    EXPECT_EQ(data.slots[0].bone, 499);
}

// A bare name is looked up in the skeletons folder, and ".json" is added only where it is absent.
// The tests above pass full paths, which are used where they point.
TEST(SkeletonDataCacheTest, BareNamesLiveUnderTheGameDataSkeletonsFolder) {
    EXPECT_EQ(SkeletonDataCache::Resolve("stickman"), Paths::GameDataDir() / "skeletons" / "stickman.json");
    EXPECT_EQ(SkeletonDataCache::Resolve("monster.json"), Paths::GameDataDir() / "skeletons" / "monster.json");
}
