/*
 * Declares every command-line option to CLI11, which fills a caller-owned AppOptions while it
 * parses, then settles what the library cannot express alone: which list the trailing paths belong
 * to and which options need one another. Number options pass through a validator that reads the
 * whole text before it is accepted. CLI11's errors and the ones thrown here leave by the same
 * handlers, which turn them into printed text and an exit code. The caller goes on with the
 * options only when no exit code comes back.
 */
#include "app/AppOptions.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <iostream>
#include <limits>

namespace velmora {

namespace {

// A whole number from `least` to the largest the option holds, written in plain digits: "abc",
// "2.5", "-1" and a number past the type's range are refused by name rather than wrapped or
// clamped into something the player did not type.
template <typename Number>
CLI::Validator WholeNumberFrom(Number least) {
    // For an int limit of 1 and a 32-bit int this reads "1 to 2147483647". The lambda holds its
    // own copy, since it runs during parsing, after this function has returned.
    const std::string range = std::to_string(least) + " to " + std::to_string(std::numeric_limits<Number>::max());
    return CLI::Validator(
        [least, range](std::string& text) -> std::string {
            Number value{};
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first character it cannot use, so "2.5" yields 2 with end at
            // the dot and fails the end test. "-1" fails the limit for a signed type and gives an
            // error for an unsigned one.
            if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least) {
                return "\"" + text + "\" is not a whole number from " + range;
            }
            // To CLI11 an empty result means accepted. The value parsed here is dropped; the
            // library converts the text again for the option.
            return {};
        },
        "N");
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options) {
    CLI::App cli{"Velmora: shoot the pins, save the princess.", "velmora"};
    cli.set_version_flag("--version", std::string("velmora ") + VELMORA_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window or sound device");
    cli.add_option("--frames", options.frames, "Run N frames, then exit 0")->check(WholeNumberFrom(1));
    // The ULL suffix makes Number the seed's own type; a plain 0 would deduce int and refuse seeds
    // above the int maximum.
    cli.add_option("--seed", options.seed, "Seed of the random source (with --replay: instead of the file's own)")
        ->check(WholeNumberFrom(0ULL));
    cli.add_option("--profile", options.profile, "Preference store file (default: the data folder's prefs.sqlite)");
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of frame N (--frames, default 60), then exit");
    cli.add_flag("--show-fps", options.showFps, "Show frames per second, frame time, draw calls and triangles in a corner");
    cli.add_option("--frame-times", options.frameTimes, "At exit, write how long each frame's work took (ms, one a line) to FILE");
    cli.add_option("--replay", options.replay, "Play a recorded input file headless and print the outcome");
    // No check here: the level reader names a missing file, a folder, a FIFO or a symlink loop itself.
    cli.add_option("--level-file", options.levelFile, "Play a level file from disk (with --headless --screenshot: a picture of it)");
    // The list takes no option for a file: `--check-level --strict FILE` reads as
    // `--strict --check-level FILE`, the paths after the flags collected as they come.
    CLI::Option* check = cli.add_option("--check-level", options.checkLevels,
                                        "Check level files (or every NN.json in a folder): load, warnings, the path once the blocking pins are gone")
                             ->expected(0, -1);
    cli.add_flag("--strict", options.strict, "With --check-level: warnings fail too");
    CLI::Option* report = cli.add_option("--level-report", options.levelReport,
                                         "Print per level the shots its solution needs, the arrows, each shot's widest band of winning aims, "
                                         "the pins moved, the time (over data/levels: also into data/levels/DESIGN.md)")
                              ->expected(0, -1);
    cli.add_flag("--check", options.checkReport, "With --level-report: measure nothing, exit 1 when the kept report or DESIGN.md's table is stale");
    std::vector<std::string> paths;
    cli.add_option("paths", paths, "With --check-level or --level-report: more level files or folders");
    cli.add_option("--mode", options.mode, "Mode to open: save_people, get_gold or kill_enemy")
        ->check(CLI::IsMember({"save_people", "get_gold", "kill_enemy"}));
    // Typing 0 is refused, so a level of 0 can only mean that the option was not given.
    cli.add_option("--level", options.level, "Level to open (1-based)")->check(WholeNumberFrom(1));
    cli.add_option("--showcase", options.showcase, "Open a test scene instead of the game: engine, heroes, aiming, liquids, liquids-contact, rigs");
    CLI::Option* editor = cli.add_option("--editor", options.editorFile, "Open the level editor, on a new level or on the level file FILE")
                              ->expected(0, 1);
    cli.add_flag("--funnel", options.funnel,
                 "Print how each level went on this profile (tries, wins, losses by reason, best time, stars), then exit");
    cli.add_option("--data", options.dataDir, "Folder of the game's data files (default: $VELMORA_DATA, else ../share/velmora beside the program)");

    try {
        cli.parse(argc, argv);
        // A list given no value of its own holds one empty string; the paths after the flags
        // belong to the one list given.
        if (check->count() > 0 && report->count() > 0) throw CLI::ArgumentMismatch("--check-level and --level-report: give one of them");
        // At most one option passes the count test here. For `--check-level --strict a.json`,
        // a.json lands in paths and is moved into checkLevels; clearing paths then lets the
        // leftover test below pass.
        for (auto [option, list] : {std::pair{check, &options.checkLevels}, std::pair{report, &options.levelReport}}) {
            if (option->count() == 0) continue;
            std::erase(*list, std::string());
            list->insert(list->end(), paths.begin(), paths.end());
            paths.clear();
            // Application::Run takes an empty list as the option not being given, so without this
            // the game would start instead.
            if (list->empty()) throw CLI::ArgumentMismatch(option->get_name() + ": give at least one level file or folder");
        }
        // Paths that no list claimed are refused rather than silently ignored.
        if (!paths.empty()) throw CLI::ExtrasError({paths.begin(), paths.end()});
        // FILE is optional, so the count, not editorFile, tells whether the editor was asked for.
        options.editor = editor->count() > 0;
        if (options.checkReport && report->count() == 0) throw CLI::ArgumentMismatch("--check: only with --level-report");
    } catch (const CLI::CallForHelp&) {
        // Help and version requests derive from ParseError, so their handlers must stay ahead of
        // the general one.
        std::cout << cli.help();
        // The caller tests whether a code is present, not its value, so 0 also stops the program.
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << cli.version() << '\n';
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << "velmora: " << error.what() << '\n'
                  << "usage: velmora [--headless] [--frames N] [--seed N] [--profile PATH] [--screenshot FILE]"
                     " [--replay FILE] [--level-file FILE] [--check-level PATH... [--strict]] [--level-report PATH... [--check]]"
                     " [--mode MODE] [--level N]"
                     " [--showcase NAME] [--editor [FILE]] [--funnel] [--help] [--version]\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace velmora
