/*
 * Checks which folder LocateGameData picks, and what error it leaves, when several could serve.
 * The fixture builds real folders on disk, and each test describes a program's situation as a
 * DataPlaces, then alters one entry or removes a folder. The tests cover the order of precedence,
 * the limit on using source data, and the refusal of a named folder that has no catalogue.
 */
#include "app/DataLocation.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// An installed tree (prefix/bin/velmora, prefix/share/velmora) and a build tree with its
// source data, in a folder of the test's own.
class DataLocationTest : public ::testing::Test {
protected:
    // The process id keeps runs at the same time apart; the removal clears what an earlier run
    // with that id may have left.
    DataLocationTest() : root(fs::temp_directory_path() / ("velmora-data-location-" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        // A catalogue.json holding just {} is enough for a folder to count as game data; "empty"
        // below gets none.
        for (const fs::path& data : {installedData(), sourceData(), root / "mine"}) {
            fs::create_directories(data);
            std::ofstream(data / "catalogue.json") << "{}";
        }
        fs::create_directories(root / "prefix" / "bin");
        fs::create_directories(root / "build" / "app");
        fs::create_directories(root / "empty");
    }
    ~DataLocationTest() override { fs::remove_all(root); }

    fs::path installedData() const { return root / "prefix" / "share" / "velmora"; }
    fs::path sourceData() const { return root / "source" / "data"; }
    DataPlaces Installed() const { return {{}, {}, root / "prefix" / "bin" / "velmora", root / "build", sourceData()}; }
    // Differs from Installed() only in the executable, which here lies under the build folder.
    DataPlaces BuildTree() const { return {{}, {}, root / "build" / "app" / "velmora", root / "build", sourceData()}; }

    std::optional<fs::path> Locate(const DataPlaces& places) { return LocateGameData(places, error); }

    fs::path root;
    std::string error;
};

TEST_F(DataLocationTest, EachPlaceInItsTurn) {
    EXPECT_EQ(Locate(Installed()), installedData().lexically_normal()) << error;
    EXPECT_EQ(Locate(BuildTree()), sourceData()) << "run from the build tree";

    DataPlaces named = Installed();
    named.fromEnvironment = (root / "mine").string();
    EXPECT_EQ(Locate(named), root / "mine") << "VELMORA_DATA comes before the installed data";
    named.fromCommandLine = installedData();
    EXPECT_EQ(Locate(named), installedData()) << "--data comes before VELMORA_DATA";
}

TEST_F(DataLocationTest, TheSourceTreeServesOnlyAProgramInItsBuildTree) {
    fs::remove_all(installedData());
    DataPlaces copied = Installed();
    // The search goes from the executable's folder up and into share, so root/elsewhere/velmora
    // leads to root/share/velmora.
    copied.executable = root / "elsewhere" / "velmora";
    EXPECT_FALSE(Locate(copied));
    EXPECT_EQ(error, "no game data found (looked in " + (root / "share" / "velmora").string() +
                         "); reinstall the game, or name the folder with --data DIR or VELMORA_DATA");
    // The source data still exists, but prefix/bin is outside the build folder, so it is not used.
    EXPECT_FALSE(Locate(Installed()));
    EXPECT_NE(error.find(installedData().lexically_normal().string()), std::string::npos);
    EXPECT_EQ(error.find(sourceData().string()), std::string::npos) << "an installed program never reads the source tree";
}

TEST_F(DataLocationTest, AFolderNamedByThePlayerIsUsedAsGivenOrRefused) {
    DataPlaces named = BuildTree();
    named.fromCommandLine = root / "empty";
    EXPECT_FALSE(Locate(named)) << "not passed over for the source data";
    EXPECT_EQ(error, "--data " + (root / "empty").string() + ": no game data there (catalogue.json is missing)");
    // The command line outranks the environment, so it must be emptied for VELMORA_DATA to be
    // reached.
    named.fromCommandLine.clear();
    named.fromEnvironment = (root / "nowhere").string();
    EXPECT_FALSE(Locate(named));
    EXPECT_EQ(error, "VELMORA_DATA " + (root / "nowhere").string() + ": no game data there (catalogue.json is missing)");
}

}  // namespace
}  // namespace velmora
