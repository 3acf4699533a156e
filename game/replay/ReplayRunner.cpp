#include "game/replay/ReplayRunner.hpp"

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Core.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/DesktopAdNetwork.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/services/QNAD.hpp"
#include "game/ui/LevelFlow.hpp"

namespace velmora {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kCanvasHeight = 1080;
constexpr float kCanvasWidth = 1920;
constexpr float kAfterEnding = 3;  // seconds the replay goes on after the level has ended
// A level whose controller never shows up (its layout could not be read) gives up after this.
constexpr int kFramesWithoutLevel = 30;

int lastExitCode = 0;

struct ReplayError {
    std::string field;
    std::string message;
};
[[noreturn]] void Fail(std::string field, std::string message) { throw ReplayError{std::move(field), std::move(message)}; }

Vector2 ReadPoint(const json& entry, const char* key, const std::string& field) {
    const json& v = entry.at(key);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(field + "." + key, "expected [x, y]");
    const Vector2 p{v[0].get<float>(), v[1].get<float>()};
    if (!(p.x >= 0 && p.x <= kCanvasWidth && p.y >= 0 && p.y <= kCanvasHeight)) {
        Fail(field + "." + key, "lies outside the 1920 x 1080 canvas");
    }
    return p;
}

void CheckExpect(const std::string& expect) {
    const std::string kind = expect.substr(0, expect.find(':'));
    if (kind != "win" && kind != "lose" && kind != "none") {
        Fail("expect", "expected \"win\", \"lose\", \"lose:<reason>\" or \"none\", not \"" + expect + "\"");
    }
    if (expect.find(':') != std::string::npos && expect.size() == kind.size() + 1) Fail("expect", "a reason must follow the ':'");
}

ReplayFile ReadReplay(const json& doc, const fs::path& file) {
    if (!doc.is_object()) Fail("", "expected an object { ... }");
    ReplayFile replay;
    replay.source = file;
    if (!doc.contains("version")) Fail("version", "missing");
    if (!doc["version"].is_number_integer() || doc["version"].get<long long>() != ReplayFile::kVersion) {
        Fail("version", doc["version"].dump() + " is not a version this game reads (it reads 1)");
    }
    for (const auto& [key, value] : doc.items()) {
        static const std::vector<std::string> known{"version", "level", "level_file", "seed", "inputs", "expect", "max_seconds", "note"};
        if (std::find(known.begin(), known.end(), key) == known.end()) Fail(key, "not a field of a replay");
    }

    const bool named = doc.contains("level"), filed = doc.contains("level_file");
    if (named == filed) Fail("level", "give either \"level\" (e.g. \"save_people/03\") or \"level_file\"");
    if (named) {
        if (!doc["level"].is_string()) Fail("level", "expected a string like \"save_people/03\"");
        replay.level = doc["level"].get<std::string>();
        const auto slash = replay.level.find('/');
        const auto mode = slash == std::string::npos ? std::nullopt : LevelLoader::ModeFromName(replay.level.substr(0, slash));
        const std::string number = slash == std::string::npos ? "" : replay.level.substr(slash + 1);
        if (!mode || number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 3) {
            Fail("level", "expected <mode>/<number> like \"save_people/03\", not \"" + replay.level + "\"");
        }
        replay.mode = *mode;
        replay.levelNumber = std::stoi(number);
        if (replay.levelNumber < 1) Fail("level", "levels count from 1");
        const fs::path levelFile = LevelTemplates::FileOf(replay.mode, replay.levelNumber);
        if (!fs::exists(levelFile)) Fail("level", levelFile.string() + " does not exist");
    } else {
        if (!doc["level_file"].is_string()) Fail("level_file", "expected a path");
        fs::path levelFile = doc["level_file"].get<std::string>();
        if (levelFile.is_relative()) levelFile = file.parent_path() / levelFile;
        if (!fs::exists(levelFile)) Fail("level_file", levelFile.string() + " does not exist");
        replay.levelFile = levelFile;
        replay.level = levelFile.stem().string();
        // The level file says which mode it is.
        std::ifstream in(levelFile);
        json level = json::parse(in, nullptr, false);
        const auto mode = level.is_object() && level.contains("mode") && level["mode"].is_string()
                              ? LevelLoader::ModeFromName(level["mode"].get<std::string>())
                              : std::nullopt;
        if (mode) replay.mode = *mode;
    }

    if (doc.contains("seed")) {
        if (!doc["seed"].is_number_unsigned()) Fail("seed", "expected a whole number, 0 or above");
        replay.seed = doc["seed"].get<std::uint64_t>();
    }
    if (doc.contains("max_seconds")) {
        if (!doc["max_seconds"].is_number() || doc["max_seconds"].get<double>() <= 0) Fail("max_seconds", "expected seconds above 0");
        replay.maxSeconds = doc["max_seconds"].get<float>();
    }
    if (!doc.contains("expect") || !doc["expect"].is_string()) Fail("expect", "missing (e.g. \"win\" or \"lose:lava\")");
    replay.expect = doc["expect"].get<std::string>();
    CheckExpect(replay.expect);

    if (!doc.contains("inputs") || !doc["inputs"].is_array()) Fail("inputs", "expected a list of inputs");
    float last = 0;
    bool pressed = false;
    for (std::size_t i = 0; i < doc["inputs"].size(); ++i) {
        const json& entry = doc["inputs"][i];
        const std::string field = "inputs[" + std::to_string(i) + "]";
        if (!entry.is_object()) Fail(field, "expected an object { ... }");
        if (!entry.contains("t") || !entry["t"].is_number()) Fail(field + ".t", "expected seconds");
        ReplayInput input;
        input.t = entry["t"].get<float>();
        if (!(input.t >= last)) Fail(field + ".t", "inputs must come in time order");
        last = input.t;
        const int kinds = static_cast<int>(entry.contains("down")) + static_cast<int>(entry.contains("drag")) +
                          static_cast<int>(entry.contains("up"));
        if (kinds != 1 || entry.size() != 2) Fail(field, "expected \"t\" and one of \"down\", \"drag\" or \"up\"");
        if (entry.contains("down")) {
            if (pressed) Fail(field + ".down", "the pointer is already down");
            input.kind = ReplayInput::Kind::Down;
            input.point = ReadPoint(entry, "down", field);
            pressed = true;
        } else if (entry.contains("drag")) {
            if (!pressed) Fail(field + ".drag", "a drag needs a press before it");
            input.kind = ReplayInput::Kind::Drag;
            input.point = ReadPoint(entry, "drag", field);
        } else {
            if (entry["up"] != true) Fail(field + ".up", "expected true");
            if (!pressed) Fail(field + ".up", "a release needs a press before it");
            input.kind = ReplayInput::Kind::Up;
            pressed = false;
        }
        replay.inputs.push_back(input);
    }
    return replay;
}

// ---- counters -------------------------------------------------------------------------

// The counters a level moves for the daily missions and the achievements, by the names the
// replay's line reports them under.
struct CounterProbe {
    const char* name;
    const IntPref& counter;
};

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
    for (const CounterProbe& probe : CounterProbes()) values.push_back(probe.counter);
    return values;
}

// ---- the driver -----------------------------------------------------------------------

// Feeds the inputs as the level's clock reaches them and watches for the ending. Runs in the
// tween phase, after Update: what it pushes is delivered in the next frame's input phase.
class ReplayDriver final : public EngineSystem {
public:
    ReplayDriver(ReplayFile replay, bool quitWhenDone, bool print)
        : replay_(std::move(replay)), quitWhenDone_(quitWhenDone), print_(print), before_(ReadCounters()) {}

    bool done() const { return done_; }
    const ReplayResult& result() const { return result_; }

    void UpdateTweens() override {
        if (done_) return;
        LevelReport* report = Report();
        if (!report) {
            if (++framesWithoutLevel_ > kFramesWithoutLevel) Finish(nullptr, "no_level");
            return;
        }
        const float now = report->levelTime();
        while (next_ < replay_.inputs.size() && replay_.inputs[next_].t <= now + 1e-4f) Push(replay_.inputs[next_++]);

        const LevelOutcome& outcome = report->levelOutcome();
        if (outcome.ended() && now >= outcome.time + kAfterEnding) {
            Finish(report, nullptr);
        } else if (now >= replay_.maxSeconds) {
            Finish(report, "timeout");
        }
    }

private:
    // The level's controller, searched for only while none is held (at the start, and after
    // the scene that had it is gone).
    LevelReport* Report() {
        if (!reportOwner_) {
            report_ = LevelReport::Find();
            reportOwner_ = dynamic_cast<Component*>(report_);
        }
        return reportOwner_ ? report_ : nullptr;
    }

    void Push(const ReplayInput& input) {
        PointerEvent event;
        event.pointerId = 0;
        if (input.kind != ReplayInput::Kind::Up) pointer_ = {input.point.x, kCanvasHeight - input.point.y};
        event.position = pointer_;
        event.type = input.kind == ReplayInput::Kind::Down   ? PointerEvent::Type::Down
                     : input.kind == ReplayInput::Kind::Drag ? PointerEvent::Type::Move
                                                             : PointerEvent::Type::Up;
        Input::PushPointer(event);
    }

    void Finish(LevelReport* report, const char* noEnding) {
        done_ = true;
        result_.level = replay_.level;
        if (report) {
            result_.outcome = report->levelOutcome();
            result_.arrowsLeft = report->arrowsLeft();
        }
        if (noEnding) {
            result_.outcome = {};
            result_.outcome.reason = noEnding;
            result_.outcome.time = report ? report->levelTime() : 0;
        }
        const std::vector<int> after = ReadCounters();
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] != before_[i]) result_.counters.emplace_back(CounterProbes()[i].name, after[i] - before_[i]);
        }
        result_.complete_level_40s = PlayerData::complete_level_40s;
        result_.all_arrow_to_nail = PlayerData::all_arrow_to_nail;
        result_.matches = OutcomeMatches(result_.outcome, replay_.expect);
        lastExitCode = result_.matches ? 0 : 1;
        if (print_) std::cout << result_.ToJsonLine() << std::endl;
        if (quitWhenDone_) {
            Engine::Instance().Quit();
        }
    }

    ReplayFile replay_;
    bool quitWhenDone_;
    bool print_;
    std::vector<int> before_;
    std::size_t next_ = 0;
    Vector2 pointer_{};
    int framesWithoutLevel_ = 0;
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
    LevelTemplates::OverrideMode(replay.mode, replay.levelFile);
    const int number = replay.levelFile.empty() ? replay.levelNumber : 1;
    PlayerData::mode = replay.mode;
    LevelFlow::SelectLevel(replay.mode, number, true);
}

std::optional<ReplayFile> ReplayFile::Load(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    json doc;
    try {
        doc = json::parse(text.str());
    } catch (const json::parse_error& e) {
        error = file.string() + ": not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    }
    try {
        return ReadReplay(doc, file);
    } catch (const ReplayError& e) {
        error = file.string() + ": " + (e.field.empty() ? "" : e.field + ": ") + e.message;
    } catch (const json::exception& e) {
        error = file.string() + ": " + e.what();
    }
    return std::nullopt;
}

bool OutcomeMatches(const LevelOutcome& outcome, const std::string& expect) {
    const auto colon = expect.find(':');
    const std::string kind = expect.substr(0, colon);
    if (kind != outcome.kindName()) return false;
    if (kind == "none" || colon == std::string::npos) return true;
    return expect.substr(colon + 1) == outcome.reason;
}

std::string ReplayResult::ToJsonLine() const {
    nlohmann::ordered_json line;
    line["level"] = level;
    line["outcome"] = outcome.kindName();
    line["reason"] = outcome.reason;
    line["time"] = std::round(outcome.time * 100.0) / 100.0;
    line["arrows_left"] = arrowsLeft;
    nlohmann::ordered_json moved = nlohmann::ordered_json::object();
    for (const auto& [name, delta] : counters) moved[name] = delta;
    moved["complete_level_40s"] = complete_level_40s;
    moved["all_arrow_to_nail"] = all_arrow_to_nail;
    line["counters"] = moved;
    return line.dump();
}

std::string ReplayRunner::Prepare(Engine& engine, const ReplayFile& replay) {
    StartUnattended(replay);
    engine.AddSystem<ReplayDriver>(replay, true, true);
    return std::string(LevelFlow::GameplaySceneOf(replay.mode));
}

ReplayResult ReplayRunner::Play(const ReplayFile& replay, bool print) {
    ReplayResult result;
    {
        EngineOptions options;
        options.headless = true;
        options.seed = replay.seed;
        Engine engine(options);
        PlatformOptions platform;
        platform.headless = true;
        platform.skipUnseenFrames = true;
        if (!InstallPlatform(engine, platform)) {
            result.level = replay.level;
            result.outcome.reason = "no_platform";
            return result;
        }
        RegisterGameScenes(engine.scenes());

        StartUnattended(replay);
        ReplayDriver& driver = engine.AddSystem<ReplayDriver>(replay, false, print);

        engine.scenes().LoadSceneNow(std::string(LevelFlow::GameplaySceneOf(replay.mode)));
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        for (int frame = 0; !driver.done(); ++frame) {
            const auto frameStart = clock::now();
            engine.Step();
            const double spent = std::chrono::duration<double>(clock::now() - frameStart).count();
            // The first frame lays the level out and spawns the actors; it is counted apart.
            if (frame == 0) {
                result.startFrameSeconds = spent;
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
    }
    PlatformServices::Clear();
    Input::Clear();
    return result;
}

int ReplayRunner::exitCode() { return lastExitCode; }

}  // namespace velmora
