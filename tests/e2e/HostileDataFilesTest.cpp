// Hostile data files given to the program as a player, a level maker or a broken download would
// give them: each is passed over (the game starts, exit 0) or refused (the level tools, exit 1;
// a replay, exit 2) with one line naming the file and the field, never a crash, a hang or a
// forged log line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/Paths.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The exit stays -1 when the shell could not be started or did not end by itself; no case expects
// -1, so both fail the test.
struct ProgramRun {
    int exit = -1;
    std::string output;
};

// The program in `work`, with the player's folder under it, for at most 20 s.
ProgramRun RunProgram(const fs::path& work, const std::string& arguments) {
    // The cd makes relative names in the arguments, such as 07.json or --data data, resolve in the
    // case's folder. The arguments stand unquoted so that the shell splits them into words. A hang
    // ends with timeout's own exit code, 124, which no case expects, and 2>&1 puts the error lines
    // in the output the test searches.
    const std::string command = "cd '" + work.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" +
                                (work / "home").string() + "' XDG_CACHE_HOME='" + (work / "cache").string() +
                                "' timeout 20 '" + VELMORA_PROGRAM + "' " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) run.output.append(chunk, got);
    // The pipe is read to its end before this, so the program cannot stall on a full pipe or lose
    // its last lines; pclose then waits for the shell and gives its wait status, not a plain exit
    // code.
    const int status = ::pclose(pipe);
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void Write(const fs::path& file, const std::string& text) {
    // Makes the missing parents and accepts those already there. The stream below replaces an
    // earlier file and closes at the end of its statement, so the text is on disk before the
    // program starts.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Must agree with the XDG_DATA_HOME that RunProgram sets, or the program would not see the files a
// case puts here.
fs::path PlayersFolder(const fs::path& work) { return work / "home" / "velmora"; }

// A copy of the game's data, for a case that damages one of its files.
fs::path DataCopy(const fs::path& work) {
    // Without an overwrite option this throws if a file is already there, so a case calls it once,
    // before it writes its damaged file into the copy.
    fs::copy(Paths::GameDataDir(), work / "data", fs::copy_options::recursive);
    return work / "data";
}

// Reads the shipped data, not a case's copy. A file that cannot be opened gives an empty string.
std::string ReadShipped(const std::string& relative) {
    std::ifstream in(Paths::GameDataDir() / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes the first match only. With no match the text comes back as it was, so a pattern has to
// equal the shipped file's text to the character, spaces included, for the damage to take place.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Opening a fifo for reading normally blocks until something opens it for writing, and nothing
// here does; a program that opened it without looking at its kind would run into the timeout. Mode
// 0600 lets the owner read it, so permissions are not what stops the program.
void MakeFifo(const fs::path& file) {
    fs::create_directories(file.parent_path());
    ::mkfifo(file.c_str(), 0600);
}

void MakeSymlinkLoop(const fs::path& file) {
    fs::create_directories(file.parent_path());
    // For 07.json the partner is loop-of-07.json, and each links to the other, so following either
    // never reaches a file. A symlink may name a target that does not exist yet, which lets the
    // first be made before the second.
    const fs::path other = file.parent_path() / ("loop-of-" + file.filename().string());
    fs::create_symlink(other, file);
    fs::create_symlink(file, other);
}

// The frame limit ends the run by itself, so a file that was passed over shows as exit 0 instead
// of a timeout.
const std::string kGameStarts = "--headless --frames 120 --profile prefs.sqlite";
// In a window (SDL's dummy driver), at the real frame rate: the remote values' fetch answers
// after a fifth of a second of real time.
const std::string kGameFetches = "--frames 40 --profile prefs.sqlite";
// Left open after the image key: a case adds the quoted file name and the closing brace.
const std::string kBanner = R"({"clickUrl": "https://quenor.example/", "size": [200, 100], "image": )";

struct HostileFile {
    const char* name;
    // Puts the file in place under the case's folder and gives the program's arguments.
    std::function<std::string(const fs::path& work)> setUp;
    int exit;
    // Any part of the line will do. FOLDER stands for the case's folder, whose path is known only
    // when the test runs.
    std::string line;  // in the one line that names the file
};

// In a set-up such as "return Write(...), kGameStarts" the comma operator writes the file first
// and then returns the arguments. The set-ups run in the test's body, not when this table is
// built.
const HostileFile kCases[] = {
    // The player's folder: the banner's setting and the remote values.
    {"BannerSettingShowYes",
     [](const fs::path& w) { return Write(PlayersFolder(w) / "cross_promotion.json", R"({"size": [200, 100], "show": "yes"})"), kGameStarts; },
     0, "cross_promotion.json: show: expected true or false, not a string; no cross-promotion from it"},
    {"BannerSettingShowOne",
     [](const fs::path& w) { return Write(PlayersFolder(w) / "cross_promotion.json", R"({"size": [200, 100], "show": 1})"), kGameStarts; },
     0, "cross_promotion.json: show: expected true or false, not a whole number"},
    {"BannerSettingWithALineBreak",
     [](const fs::path& w) {
         // In a raw string \n stays a backslash and an n, which JSON reads as a real line break.
         // Printed as it is, the value would start a new line with the forged error; the expected
         // line has it escaped again.
         return Write(PlayersFolder(w) / "cross_promotion.json", R"({"size": [200, 100], "position": "TopLeft\nvelmora: error: forged"})"),
                kGameStarts;
     },
     0, R"(position: expected "TopLeft", "BottomLeft", "TopRight" or "BottomRight", not "TopLeft\nvelmora: error: forged")"},
    {"BannerSizePastAFloat",
     [](const fs::path& w) { return Write(PlayersFolder(w) / "cross_promotion.json", R"({"size": [3e39, 100]})"), kGameStarts; },
     0, "cross_promotion.json: size: width and height must be at most 2048, not (3e+39, 100)"},
    {"BannerPictureIsAFifo",
     [](const fs::path& w) {
         MakeFifo(PlayersFolder(w) / "fifo.png");
         // The picture is named by its file name alone, and the expected line shows it looked up
         // in the player's folder.
         return Write(PlayersFolder(w) / "cross_promotion.json", kBanner + R"("fifo.png"})"), kGameStarts;
     },
     0, "banner not kept: " + std::string("FOLDER/home/velmora/fifo.png: is not a regular file")},
    {"BannerPictureIsASymlinkLoop",
     [](const fs::path& w) {
         MakeSymlinkLoop(PlayersFolder(w) / "loop.png");
         return Write(PlayersFolder(w) / "cross_promotion.json", kBanner + R"("loop.png"})"), kGameStarts;
     },
     0, "banner not kept: FOLDER/home/velmora/loop.png: is a symlink loop"},
    {"RemoteValueAList",
     [](const fs::path& w) { return Write(PlayersFolder(w) / "remote_config.json", R"({"game_time_show_ad": [45]})"), kGameFetches; },
     0, "remote_config.json: game_time_show_ad: expected a number, a string or true or false, not a list"},
    {"RemoteValuePastAnyNumber",
     [](const fs::path& w) { return Write(PlayersFolder(w) / "remote_config.json", R"({"game_time_show_ad": 1e400})"), kGameFetches; },
     0, "remote_config.json: not valid JSON (a number too large for any field)"},
    // The game's data folder: the store listing and the rigs.
    {"StoreListingVersionAString",
     [](const fs::path& w) {
         const fs::path data = DataCopy(w);
         // The digit stays the same and only its type changes, so the refusal is about the type.
         Write(data / "store_listing.json", Replaced(ReadShipped("store_listing.json"), R"("version": 1)", R"("version": "1")"));
         return kGameStarts + " --data data";
     },
     0, "store_listing.json: version: a string is not a version this game reads (it reads 1); no product can be bought"},
    {"StoreListingPriceANumber",
     [](const fs::path& w) {
         const fs::path data = DataCopy(w);
         // Replaced stops at the first match, which has to be the first product's price for the
         // expected products[0] to hold.
         Write(data / "store_listing.json", Replaced(ReadShipped("store_listing.json"), R"("price": "$0.99")", R"("price": 99)"));
         return kGameStarts + " --data data";
     },
     0, "store_listing.json: products[0].price: expected a string, not a whole number; that product cannot be bought"},
    {"RigVersionAString",
     [](const fs::path& w) {
         const fs::path data = DataCopy(w);
         Write(data / "skeletons/princess.json", Replaced(ReadShipped("skeletons/princess.json"), R"("version": 1)", R"("version": "1")"));
         return kGameStarts + " --data data --mode save_people --level 1";
     },
     0, "princess.json: version: this game reads version 1"},
    // Level files, as a level maker checks them.
    {"LevelIsAFifo", [](const fs::path& w) { return MakeFifo(w / "07.json"), std::string("--check-level 07.json"); }, 1,
     "07.json: is not a regular file"},
    {"LevelIsASymlinkLoop", [](const fs::path& w) { return MakeSymlinkLoop(w / "07.json"), std::string("--check-level 07.json"); }, 1,
     "07.json: is a symlink loop"},
    {"LevelArrowsPast64Bits",
     [](const fs::path& w) {
         // The number is about 1e20, past the largest unsigned 64-bit integer (about 1.8e19), so
         // the message has to report it without wrapping it into range.
         Write(w / "07.json", Replaced(ReadShipped("levels/save_people/01.json"), R"("number_arrow": 2)", R"("number_arrow": 99999999999999999999)"));
         return std::string("--check-level 07.json");
     },
     1, "07.json: number_arrow: 1e+20 is not between 0 and 99"},
    {"LevelGraphPastItsCells",
     [](const fs::path& w) {
         // 2000 by 2000 gives the 4000000 cells of the expected line, counting a cell as 1 wide
         // where none is given.
         Write(w / "07.json", Replaced(ReadShipped("levels/save_people/01.json"), R"("version": 1,)",
                                       R"("version": 1, "graph": {"center": [0, 0], "size": [2000, 2000]},)"));
         return std::string("--check-level 07.json");
     },
     1, "07.json: graph.size: covers 4000000 cells; a graph has at most 250000"},
    {"LevelGraphOfTheMostCells",
     [](const fs::path& w) {
         // 500 by 500 cells of size 1 is 250000, exactly the limit, so the level must still pass.
         Write(w / "07.json", Replaced(ReadShipped("levels/save_people/01.json"), R"("version": 1,)",
                                       R"("version": 1, "graph": {"center": [0, 0], "size": [500, 500], "cell": 1},)"));
         return std::string("--check-level 07.json");
     },
     0, "ok 07.json"},
    {"LevelToPlayIsASymlinkLoop",
     [](const fs::path& w) { return MakeSymlinkLoop(w / "07.json"), kGameStarts + " --level-file 07.json"; }, 2,
     "--level-file: 07.json: is a symlink loop"},
    // Replays whose level is not one.
    {"ReplayLevelFileEmpty",
     [](const fs::path& w) {
         Write(w / "r.json", R"({"version": 1, "level_file": "", "expect": "win", "inputs": []})");
         return std::string("--replay r.json --profile prefs.sqlite");
     },
     2, "r.json: level_file: is empty"},
    {"ReplayLevelFileNotALevel",
     [](const fs::path& w) {
         // The replay names itself as its level: it is valid JSON, but has no mode, which a level
         // needs.
         Write(w / "r.json", R"({"version": 1, "level_file": "r.json", "expect": "win", "inputs": []})");
         return std::string("--replay r.json --profile prefs.sqlite");
     },
     2, "r.json: level_file: is not a level: r.json: mode: missing"},
    {"ReplayLevelFileAFifo",
     [](const fs::path& w) {
         MakeFifo(w / "07.json");
         Write(w / "r.json", R"({"version": 1, "level_file": "07.json", "expect": "win", "inputs": []})");
         return std::string("--replay r.json --profile prefs.sqlite");
     },
     2, "r.json: level_file: 07.json is not a regular file"},
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of the
// struct's bytes.
void PrintTo(const HostileFile& hostile, std::ostream* out) { *out << hostile.name; }

class HostileDataFileTest : public testing::TestWithParam<HostileFile> {};

TEST_P(HostileDataFileTest, IsPassedOverOrRefusedWithOneLine) {
    const HostileFile& hostile = GetParam();
    // The case's name and the process id keep cases and test runs going on at the same time out of
    // each other's folders.
    const fs::path work = fs::temp_directory_path() / ("velmora-hostile-" + std::string(hostile.name) + "-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "home");
    // The set-up is an argument of the call, so its files are in place before the program starts.
    const ProgramRun run = RunProgram(work, hostile.setUp(work));
    const std::string line = Replaced(hostile.line, "FOLDER", work.string());

    EXPECT_EQ(run.exit, hostile.exit) << run.output;
    std::size_t naming = 0;
    std::istringstream lines(run.output);
    for (std::string each; std::getline(lines, each);) {
        if (each.find(line) != std::string::npos) ++naming;
        // rfind from position 0 matches only at the start of a line, so the same words quoted
        // inside a longer line are allowed.
        EXPECT_NE(each.rfind("velmora: error: forged", 0), 0u) << "a line forged by the file's text";
    }
    // Saying it twice fails as well as not saying it.
    EXPECT_EQ(naming, 1u) << "one line saying: " << line << "\n" << run.output;
    fs::remove_all(work);
}

// GoogleTest wants unique test names of letters and digits, so the names in kCases must keep to
// that.
INSTANTIATE_TEST_SUITE_P(Cases, HostileDataFileTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora
