#include "game/replay/ReplayRunner.hpp"

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Core.hpp"
#include "engine/core/DataReader.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/DesktopAdNetwork.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/level/KillEnenmy.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/services/QNAD.hpp"
#include "game/ui/LevelFlow.hpp"

namespace velmora {

namespace {

namespace fs = std::filesystem;

// Replay points count y from the top and pointer events from the bottom; Push turns one into the
// other with this height.
constexpr float kCanvasHeight = 1080;
constexpr float kAfterEnding = 3;  // seconds the replay goes on after the level has ended
// A level whose controller never shows up (its layout could not be read) gives up after this.
constexpr int kFramesWithoutLevel = 30;

// Overwritten by each replay that finishes, so after a failed replay and then a matching one it is
// 0.
int lastExitCode = 0;

// A replay runs at most this long: a typo of 1e30 must not run for ever.
constexpr double kMaxReplaySeconds = 3600;

// Without a ':' find gives npos and substr takes the whole text, so "win" and "win:meet" both
// yield the kind "win".
void CheckExpect(const std::string& expect) {
    const std::string kind = expect.substr(0, expect.find(':'));
    if (kind != "win" && kind != "lose" && kind != "none") {
        FailData("expect", "expected \"win\", \"lose\", \"lose:<reason>\" or \"none\", not " + Quoted(expect));
    }
    // "lose:" is one character longer than "lose", so it is refused here, while "lose:lava"
    // passes.
    if (expect.find(':') != std::string::npos && expect.size() == kind.size() + 1) FailData("expect", "a reason must follow the ':'");
}

// The level a replay's `level_file` names, read as the game will read it: a file that is not a
// level refuses the replay with its line, before anything plays.
LevelFile ReadLevelFileOfReplay(const fs::path& levelFile) {
    const LevelLoadResult loaded = LevelLoader::LoadFile(levelFile, LevelPieceTable());
    if (!loaded) FailData("level_file", "is not a level: " + loaded.error);
    return *loaded.level;
}

ReplayFile ReadReplay(const Json& doc, const fs::path& file) {
    const ObjectReader top(doc, "");
    ReplayFile replay;
    replay.source = file;
    const Json& version = top.Get("version");
    if (!version.is_number_integer() || version.get<std::int64_t>() != ReplayFile::kVersion) {
        const std::string shown = version.is_number() ? FormatNumber(version.get<double>()) : KindOf(version);
        FailData("version", shown + " is not a version this game reads (it reads 1)");
    }

    const bool named = top.Has("level"), filed = top.Has("level_file");
    if (named == filed) FailData("level", "give either \"level\" (e.g. \"save_people/03\") or \"level_file\"");
    if (named) {
        replay.level = top.Text("level");
        const auto slash = replay.level.find('/');
        const auto mode = slash == std::string::npos ? std::nullopt : LevelLoader::ModeFromName(replay.level.substr(0, slash));
        const std::string number = slash == std::string::npos ? "" : replay.level.substr(slash + 1);
        if (!mode || number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 3) {
            FailData("level", "expected <mode>/<number> like \"save_people/03\", not " + Quoted(replay.level));
        }
        replay.mode = *mode;
        replay.levelNumber = std::stoi(number);
        if (replay.levelNumber < 1) FailData("level", "levels count from 1");
        const fs::path levelFile = LevelTemplates::FileOf(replay.mode, replay.levelNumber);
        if (!fs::exists(levelFile)) FailData("level", levelFile.string() + " does not exist");
    } else {
        fs::path levelFile = top.Text("level_file");
        if (levelFile.empty()) FailData("level_file", "is empty (expected the path of a level file, e.g. \"03.json\")");
        if (levelFile.is_relative()) levelFile = file.parent_path() / levelFile;
        if (const std::optional<std::string> problem = RegularFileProblem(levelFile))
            FailData("level_file", Shown(levelFile.string(), 160) + " " + *problem);
        replay.levelFile = levelFile;
        replay.level = levelFile.stem().string();
        replay.mode = ReadLevelFileOfReplay(levelFile).mode;
    }

    replay.seed = static_cast<std::uint64_t>(top.IntegerOr("seed", 0, 0, std::numeric_limits<std::int64_t>::max()));
    if (top.Has("max_seconds")) {
        replay.maxSeconds = top.Number("max_seconds", 0, kMaxReplaySeconds);
        if (replay.maxSeconds <= 0) FailData("max_seconds", "expected seconds above 0");
    }
    if (!top.Has("expect")) FailData("expect", "missing (e.g. \"win\" or \"lose:lava\")");
    replay.expect = top.Text("expect");
    CheckExpect(replay.expect);

    replay.inputs = ReadRecordedInputs(top);
    top.RejectUnknown("a replay");
    return replay;
}

// ---- counters -------------------------------------------------------------------------

// The counters a level moves for the daily missions and the achievements, by the names the
// replay's line reports them under.
struct CounterProbe {
    const char* name;
    // Refers to the live preference, so a probe read later gives the value of that moment.
    const IntPref& counter;
};

// The order of this list ties things together: entry i here names value i of each vector
// ReadCounters returns. The list is built on the first call and does not change afterwards, so the
// vectors taken before and after a level line up.
const std::vector<CounterProbe>& CounterProbes() {
    using P = PlayerData;
    static const std::vector<CounterProbe> probes{
        {"mode1", P::mode1},
        {"mode2", P::mode2},
        {"mode3", P::mode3},
        {"number_arrow_in_life", P::number_arrow_in_life},
        {"number_fire_to_nail_in_life", P::number_fire_to_nail_in_life},
        {"number_lava_to_water_in_life", P::number_lava_to_water_in_life},
        {"number_death_lava_in_life", P::number_death_lava_in_life},
        {"number_win_five_game_in_life", P::number_win_five_game_in_life},
        {"number_save_princess_in_life", P::number_save_princess_in_life},
        {"number_open_gold_in_life", P::number_open_gold_in_life},
        {"number_kill_enemy_in_life", P::number_kill_enemy_in_life},
        {"number_watch_video_in_life", P::number_watch_video_in_life},
        {"fire_20_arows", P::fire_20_arows},
        {"fire_60_arows", P::fire_60_arows},
        {"complete_5_game", P::complete_5_game},
        {"complete_15_level", P::complete_15_level},
        {"complete_3_level_save_people", P::complete_3_level_save_people},
        {"complete_3_level_get_gold", P::complete_3_level_get_gold},
        {"complete_3_level_kill_enemy", P::complete_3_level_kill_enemy},
        {"kill_2_enemy", P::kill_2_enemy},
    };
    return probes;
}

std::vector<int> ReadCounters() {
    std::vector<int> values;
    // Converts each preference to a plain int; the snapshot must not follow the counters while the
    // level moves them.
    for (const CounterProbe& probe : CounterProbes()) values.push_back(probe.counter);
    return values;
}

// ---- the driver -----------------------------------------------------------------------

// Feeds the inputs as the level's clock reaches them and watches for the ending. Runs in the
// tween phase, after Update: what it pushes is delivered in the next frame's input phase.
class ReplayDriver final : public EngineSystem {
public:
    ReplayDriver(ReplayFile replay, bool quitWhenDone, bool print)
        : replay_(std::move(replay)), quitWhenDone_(quitWhenDone), print_(print), before_(ReadCounters()),
          // A level that cannot be read (the loader has said why) ends the replay on its first frame.
          levelLoads_(LevelTemplates::Load(replay_.levelFile.empty()
                                               ? LevelTemplates::FileOf(replay_.mode, replay_.levelNumber)
                                               : replay_.levelFile) != nullptr) {}

    bool done() const { return done_; }
    const ReplayResult& result() const { return result_; }

    // Runs once a frame until done_ is set. Inputs that are due go out first, then the ending and
    // the time limit are checked, so a frame that finishes the replay has still pushed its inputs.
    void UpdateTweens() override {
        if (done_) return;
        if (!levelLoads_) return Finish(nullptr, "no_level");
        LevelReport* report = Report();
        if (!report) {
            // The count is not reset when a level appears, so it is a total for the replay; the
            // 31st frame without a controller ends it.
            if (++framesWithoutLevel_ > kFramesWithoutLevel) Finish(nullptr, "no_level");
            return;
        }
        // All inputs due by now are pushed in list order, and the loop stops at the first that is
        // not, so the list has to be in time order. The small slack covers rounding in a clock
        // added up from frame steps: at 0.49995 an input for 0.50 still goes out in this frame.
        const float now = report->levelTime();
        while (next_ < replay_.inputs.size() && replay_.inputs[next_].t <= now + 1e-4f) Push(replay_.inputs[next_++]);

        const LevelOutcome& outcome = report->levelOutcome();
        // A level that ends at 12.5 is reported at the first frame from 15.5 on, so the counters
        // can still move in between. This is tested before the time limit, so the real outcome
        // wins when both are reached in one frame.
        if (outcome.ended() && now >= outcome.time + kAfterEnding) {
            Finish(report, nullptr);
        } else if (now >= replay_.maxSeconds) {
            // max_seconds has to leave room for the seconds after the ending: with a limit of 120,
            // a win at 118 is reported as a timeout, since 121 is never reached.
            Finish(report, "timeout");
        }
    }

private:
    // The level's controller, searched for only while none is held (at the start, and after
    // the scene that had it is gone).
    LevelReport* Report() {
        // The bare report_ pointer cannot tell that its object is gone, so the Ref to the same
        // object as a Component does that. When Find gives null the cast gives null too, and the
        // search is repeated next frame.
        if (!reportOwner_) {
            report_ = LevelReport::Find();
            reportOwner_ = dynamic_cast<Component*>(report_);
        }
        return reportOwner_ ? report_ : nullptr;
    }

    void Push(const ReplayInput& input) { PushRecordedInput(input, pointer_); }

    // noEnding is the reason to report when the replay stopped without an accepted ending, or null
    // when the level's own outcome counts. report is null when no controller was found.
    void Finish(LevelReport* report, const char* noEnding) {
        done_ = true;
        result_.level = replay_.level;
        if (report) {
            result_.outcome = report->levelOutcome();
            result_.arrowsLeft = report->arrowsLeft();
        }
        if (noEnding) {
            // Clears what the level may have reported; this has to precede the comparison with the
            // expectation below. The arrows left are kept.
            result_.outcome = {};
            result_.outcome.reason = noEnding;
            result_.outcome.time = report ? report->levelTime() : 0;
        }
        const std::vector<int> after = ReadCounters();
        for (std::size_t i = 0; i < after.size(); ++i) {
            // A counter that went from 4 to 6 is listed as 2; one that did not move is left out.
            if (after[i] != before_[i]) result_.counters.emplace_back(CounterProbes()[i].name, after[i] - before_[i]);
        }
        // These two are flags and are reported as they stand, not as a change.
        result_.complete_level_40s = PlayerData::complete_level_40s;
        result_.all_arrow_to_nail = PlayerData::all_arrow_to_nail;
        result_.matches = OutcomeMatches(result_.outcome, replay_.expect);
        // Set before Quit, so the code is in place when the engine's loop ends.
        lastExitCode = result_.matches ? 0 : 1;
        if (print_) std::cout << result_.ToJsonLine() << std::endl;
        // Prepare asks for this; Play does not, as its loop watches done() instead.
        if (quitWhenDone_) {
            Engine::Instance().Quit();
        }
    }

    ReplayFile replay_;
    bool quitWhenDone_;
    bool print_;
    std::vector<int> before_;
    std::size_t next_ = 0;
    Vector2 pointer_{0, kCanvasHeight};  // canvas pixels, y down
    int framesWithoutLevel_ = 0;
    bool levelLoads_;
    Ref<Component> reportOwner_;
    LevelReport* report_ = nullptr;  // the interface of reportOwner_
    bool done_ = false;
    ReplayResult result_;
};

// Ads load at once and never fill, so no overlay ever covers the level.
void InstallNoFillAds() {
    AdSettings settings;
    settings.fillRate = 0;
    settings.loadDelay = std::chrono::milliseconds(0);
    settings.seed = 1;
    PlatformServices::SetAds(std::make_shared<DesktopAdNetwork>(settings));
}

}  // namespace

// The replay's level file, if it names one, plays as the mode's only level. A replay never
// touches the player's profile and starts from the same one every time.
void ReplayRunner::StartUnattended(const ReplayFile& replay) {
    Prefs::OpenInMemory();
    // A replay's player has answered the ad question (no personalised ads): nothing covers the level.
    QNAD::SetConsent(false);
    PlayerData::ResetPlayState();
    InstallNoFillAds();
    Random::InitState(replay.seed);
    KillEnenmy::FixFacings(replay.facings);
    // A shipped level past a gap in its campaign (a page still being made) is not on the map
    // yet, but its replays play it all the same: from its file, as the aim search plays it.
    const bool pastTheMap = replay.levelFile.empty() && replay.levelNumber > LevelCount(replay.mode);
    const fs::path played = pastTheMap ? LevelTemplates::FileOf(replay.mode, replay.levelNumber) : replay.levelFile;
    LevelTemplates::OverrideMode(replay.mode, played);
    const int number = played.empty() ? replay.levelNumber : 1;
    PlayerData::mode = replay.mode;
    LevelFlow::SelectLevel(replay.mode, number, true);
}

std::optional<ReplayFile> ReplayFile::Load(const fs::path& file, std::string& error) {
    const std::optional<std::string> text = ReadDataFileText(file, error);
    if (!text) return std::nullopt;
    return Parse(*text, file, error);
}

std::optional<ReplayFile> ReplayFile::Parse(std::string_view text, const fs::path& file, std::string& error) {
    return ReadDataText<ReplayFile>(text, file.string(), [&](const Json& doc) { return ReadReplay(doc, file); }, error);
}

void PushRecordedInput(const ReplayInput& input, Vector2& pointer) {
    PointerEvent event;
    event.pointerId = 0;
    if (input.kind != ReplayInput::Kind::Up) pointer = input.point;
    event.position = {pointer.x, kCanvasHeight - pointer.y};
    event.type = input.kind == ReplayInput::Kind::Down   ? PointerEvent::Type::Down
                 : input.kind == ReplayInput::Kind::Drag ? PointerEvent::Type::Move
                                                         : PointerEvent::Type::Up;
    Input::PushPointer(event);
}

bool OutcomeMatches(const LevelOutcome& outcome, const std::string& expect) {
    const auto colon = expect.find(':');
    const std::string kind = expect.substr(0, colon);
    if (kind != outcome.kindName()) return false;
    if (kind == "none" || colon == std::string::npos) return true;
    // For "lose:lava" the colon is at 4 and the text from 5 on, "lava", must equal the reason
    // exactly.
    return expect.substr(colon + 1) == outcome.reason;
}

std::string ReplayResult::ToJsonLine() const {
    // The ordered type keeps the fields in the order they are added here; the plain one would sort
    // them by name.
    nlohmann::ordered_json line;
    line["level"] = level;
    line["outcome"] = outcome.kindName();
    line["reason"] = outcome.reason;
    // Rounds to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35. Working in double
    // keeps the noise of a float out of the printed number.
    line["time"] = std::round(outcome.time * 100.0) / 100.0;
    line["arrows_left"] = arrowsLeft;
    nlohmann::ordered_json moved = nlohmann::ordered_json::object();
    for (const auto& [name, delta] : counters) moved[name] = delta;
    moved["complete_level_40s"] = complete_level_40s;
    moved["all_arrow_to_nail"] = all_arrow_to_nail;
    line["counters"] = moved;
    return line.dump();
}

// The caller has to load the returned scene and run the engine; the driver already waits in it,
// with its own copy of the replay.
std::string ReplayRunner::Prepare(Engine& engine, const ReplayFile& replay) {
    StartUnattended(replay);
    engine.AddSystem<ReplayDriver>(replay, true, true);
    return std::string(LevelFlow::GameplaySceneOf(replay.mode));
}

bool ReplayRunner::InstallUnattended(Engine& engine) {
    PlatformOptions platform;
    platform.headless = true;
    platform.skipUnseenFrames = true;
    if (!InstallPlatform(engine, platform)) return false;
    RegisterGameScenes(engine.scenes());
    return true;
}

ReplayResult ReplayRunner::Play(const ReplayFile& replay, bool print) {
    ReplayResult result;
    {
        EngineOptions options;
        options.headless = true;
        options.seed = replay.seed;
        Engine engine(options);
        if (!InstallUnattended(engine)) {
            result.level = replay.level;
            result.outcome.reason = "no_platform";
            return result;
        }

        StartUnattended(replay);
        using clock = std::chrono::steady_clock;
        // In the game the level's file is read and its scene built inside the frame that
        // first shows it, so both count towards that frame (the driver reads the file).
        const auto switchStart = clock::now();
        ReplayDriver& driver = engine.AddSystem<ReplayDriver>(replay, false, print);
        engine.scenes().LoadSceneNow(std::string(LevelFlow::GameplaySceneOf(replay.mode)));
        const auto start = clock::now();
        const double sceneSwitch = std::chrono::duration<double>(start - switchStart).count();
        for (int frame = 0; !driver.done(); ++frame) {
            const auto frameStart = clock::now();
            engine.Step();
            const double spent = std::chrono::duration<double>(clock::now() - frameStart).count();
            // The first frame lays the level out and spawns the actors; it is counted apart.
            if (frame == 0) {
                result.startFrameSeconds = sceneSwitch + spent;
            } else {
                result.worstFrameSeconds = std::max(result.worstFrameSeconds, spent);
            }
        }
        result.wallSeconds = std::chrono::duration<double>(clock::now() - start).count();
        result.simulatedSeconds = engine.clock().time;
        const ReplayResult& played = driver.result();
        result.level = played.level;
        result.outcome = played.outcome;
        result.arrowsLeft = played.arrowsLeft;
        result.counters = played.counters;
        result.complete_level_40s = played.complete_level_40s;
        result.all_arrow_to_nail = played.all_arrow_to_nail;
        result.matches = played.matches;
        LevelTemplates::OverrideMode(replay.mode, {});
        KillEnenmy::FixFacings(std::nullopt);
    }
    PlatformServices::Clear();
    Input::Clear();
    return result;
}

int ReplayRunner::exitCode() { return lastExitCode; }

}  // namespace velmora
