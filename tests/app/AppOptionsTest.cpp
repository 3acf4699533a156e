// The command line as the level makers type it: the check's and the report's flags in any
// order, and a seed that reaches a replay only when it is given.
#include "app/AppOptions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// An empty `exitCode` means the command line was accepted; a value is the status to leave with.
struct Parsed {
    std::optional<int> exitCode;
    AppOptions options;
};

// Puts a program name in front, as a real `argv` has, and does so before taking pointers, because
// inserting shifts the strings. The strings die on return, so options read afterwards must own
// their text.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "velmora");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    Parsed parsed;
    // Keeps the parser's complaints out of the test log. The capture has to be closed before the
    // next `Parse`, as GoogleTest allows one stderr capture at a time.
    testing::internal::CaptureStderr();
    parsed.exitCode = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.options);
    testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(AppOptionsTest, TheStrictFlagMayStandAnywhereAroundTheCheckedFiles) {
    const std::vector<std::string> files{"a.json", "levels/"};
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--check-level", "--strict", "a.json", "levels/"},
                                                 std::vector<std::string>{"--strict", "--check-level", "a.json", "levels/"},
                                                 std::vector<std::string>{"--check-level", "a.json", "levels/", "--strict"},
                                                 std::vector<std::string>{"--check-level", "a.json", "--strict", "levels/"}}) {
        const Parsed parsed = Parse(args);
        EXPECT_FALSE(parsed.exitCode);
        // Comparing whole vectors also checks that the files keep their order and that `--strict`
        // is not taken for one, even when it stands between them.
        EXPECT_EQ(parsed.options.checkLevels, files) << args[0] << " " << args[1];
        EXPECT_TRUE(parsed.options.strict);
    }
    // Comparing an optional with 2 fails when it is empty, so this demands a refusal and not just
    // a different code.
    EXPECT_EQ(Parse({"--check-level"}).exitCode, 2) << "a check of nothing is a bad command line";
    EXPECT_EQ(Parse({"--check-level", "--strict"}).exitCode, 2);
    EXPECT_EQ(Parse({"a.json"}).exitCode, 2) << "a file with no option to take it";
}

TEST(AppOptionsTest, TheLevelReportTakesItsPathsAndItsCheckInAnyOrder) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--level-report", "--check", "levels/"},
                                                 std::vector<std::string>{"--check", "--level-report", "levels/"},
                                                 std::vector<std::string>{"--level-report", "levels/", "--check"}}) {
        const Parsed parsed = Parse(args);
        EXPECT_FALSE(parsed.exitCode);
        EXPECT_EQ(parsed.options.levelReport, std::vector<std::string>{"levels/"});
        EXPECT_TRUE(parsed.options.checkReport);
        // The path must go to the report alone; the two modes keep separate lists.
        EXPECT_TRUE(parsed.options.checkLevels.empty());
    }
    EXPECT_FALSE(Parse({"--level-report", "a.json"}).options.checkReport);
    EXPECT_EQ(Parse({"--level-report"}).exitCode, 2);
    EXPECT_EQ(Parse({"--check"}).exitCode, 2) << "a check of no report";
    EXPECT_EQ(Parse({"--level-report", "a.json", "--check-level", "b.json"}).exitCode, 2) << "one of the two at a time";
}

TEST(AppOptionsTest, ASeedIsSetOnlyWhenGiven) {
    // The seed is an optional, so "not given" stays distinct from a given 0.
    EXPECT_FALSE(Parse({"--replay", "r.json"}).options.seed);
    const Parsed seeded = Parse({"--replay", "r.json", "--seed", "3"});
    EXPECT_FALSE(seeded.exitCode);
    EXPECT_EQ(seeded.options.seed, 3u);
    EXPECT_EQ(Parse({"--seed", "x"}).exitCode, 2);
    // The largest unsigned 64-bit value, which a parse through a signed type would lose.
    EXPECT_EQ(Parse({"--seed", "18446744073709551615"}).options.seed, 18446744073709551615u);
}

TEST(AppOptionsTest, TheEditorOpensOnANewLevelOrOnAFile) {
    EXPECT_FALSE(Parse({}).options.editor);
    const Parsed fresh = Parse({"--editor"});
    EXPECT_FALSE(fresh.exitCode);
    EXPECT_TRUE(fresh.options.editor);
    // An empty file name is how the options say "new level".
    EXPECT_EQ(fresh.options.editorFile, "");
    // The file is taken as the editor's, while the flag after it is still read as a flag.
    const Parsed file = Parse({"--editor", "mine.json", "--headless"});
    EXPECT_TRUE(file.options.editor);
    EXPECT_EQ(file.options.editorFile, "mine.json");
    EXPECT_TRUE(file.options.headless);
}

TEST(AppOptionsTest, ANumberFlagTakesOnlyAWholeNumberInItsRange) {
    struct Case {
        std::vector<std::string> args;
        const char* message;  // empty: accepted
    };
    // The lower bound differs by flag: `--frames` refuses 0, while the range for `--seed` starts
    // there. The refused values cover letters, a fraction, a minus sign and numbers too large for
    // the type, and each message must quote the text as typed.
    const std::vector<Case> cases{
        {{"--frames", "120"}, ""},
        {{"--level", "40"}, ""},
        {{"--frames", "abc"}, "--frames: \"abc\" is not a whole number from 1 to 2147483647"},
        {{"--frames", "0"}, "--frames: \"0\" is not a whole number from 1 to 2147483647"},
        {{"--frames", "2.5"}, "--frames: \"2.5\" is not a whole number from 1 to 2147483647"},
        {{"--frames", "99999999999"}, "--frames: \"99999999999\" is not a whole number from 1 to 2147483647"},
        {{"--level", "-3"}, "--level: \"-3\" is not a whole number from 1 to 2147483647"},
        {{"--seed", "99999999999999999999"}, "--seed: \"99999999999999999999\" is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
    };
    for (const Case& c : cases) {
        // Works on a copy so that `c.args[0]` remains the flag, not the program name, in the
        // failure messages below.
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "velmora");
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        AppOptions options;
        testing::internal::CaptureStderr();
        // Calls the parser directly because `Parse` throws away the stderr text that this test
        // inspects.
        const std::optional<int> exitCode = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
        const std::string said = testing::internal::GetCapturedStderr();
        if (*c.message == '\0') {
            EXPECT_FALSE(exitCode) << c.args[0] << " " << c.args[1] << ": " << said;
            continue;
        }
        EXPECT_EQ(exitCode, 2) << c.args[0] << " " << c.args[1];
        // Only the first line is searched, so the reason has to come first and later text cannot
        // satisfy the check. With no newline, `find` gives `npos` and the whole text is kept.
        const std::string firstLine = said.substr(0, said.find('\n'));
        EXPECT_NE(firstLine.find(c.message), std::string::npos) << firstLine;
    }
}

}  // namespace
}  // namespace velmora
