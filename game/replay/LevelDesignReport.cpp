#include "game/replay/LevelDesignReport.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Core.hpp"
#include "engine/core/Paths.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/AimSearch.hpp"
#include "game/replay/LevelCheck.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/screens/CampaignMap.hpp"
#include "game/screens/LevelHelp.hpp"
#include "game/templates/LevelPieces.hpp"

namespace velmora {

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

constexpr int kKeptVersion = 1;
// The band search around a recorded shot: outwards in steps of a degree up to 15 degrees a
// side, then each edge halved four times (to a sixteenth of a degree).
constexpr float kTurnStep = 1;
constexpr float kMostTurn = 15;
constexpr int kEdgeHalvings = 4;
// The first shots a kill_enemy level is tried with: a full circle every 5 degrees at the
// recorded shot's press and drag, each played for this long.
constexpr float kCircleStep = 5;
constexpr float kFirstShotSettle = 10;
// A turned shot may win later than the recorded one: the plays run this long past its ending.
constexpr float kSettleBeyondSolution = 10;
constexpr const char* kBegin = "<!-- level-report:begin -->";
constexpr const char* kEnd = "<!-- level-report:end -->";
constexpr const char* kLegend =
    "Per level: the shots its solution needs, the arrows it gives, the widest band of winning aims around each recorded "
    "shot (that shot turned, the others as recorded; degrees, and pixels at the finger for its drag; `≥` where the "
    "search reached 15° on a side without a miss; `FRAGILE` under 10 px), the pins the solution moves and the time it "
    "wins in. kill_enemy aims count only when they win for every combination of the monsters' facings, and the last "
    "column is the share of a full circle of first shots (every 5° at the recorded press and drag) that wins with "
    "that shot alone.";

// ---- the level and its solution -----------------------------------------------------------

std::optional<std::string> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// FNV-1a, 64 bits, as 16 hex digits: enough to tell an edited file from the one measured.
std::string HashOf(const std::string& a, const std::string& b) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const std::string& bytes) {
        for (const unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    };
    mix(a);
    mix(std::string(1, '\0'));
    mix(b);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// One shot of a recording: its inputs from the press to the release, and its aim.
struct ShotSpan {
    std::size_t down = 0, up = 0;  // indices into the inputs
    Vector2 press;
    float angle = 0;   // degrees, the way the arrow goes
    float length = 0;  // drag, canvas pixels
};

std::vector<ShotSpan> SpansOf(const std::vector<ReplayInput>& inputs) {
    std::vector<ShotSpan> spans;
    std::optional<ShotSpan> open;
    Vector2 finger;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const ReplayInput& input = inputs[i];
        if (input.kind == ReplayInput::Kind::Down) {
            open = ShotSpan{i, i, input.point};
            finger = input.point;
        } else if (input.kind == ReplayInput::Kind::Drag) {
            finger = input.point;
        } else if (open) {
            open->up = i;
            const Vector2 drag{open->press.x - finger.x, finger.y - open->press.y};  // y up
            open->length = drag.magnitude();
            open->angle = std::atan2(drag.y, drag.x) * Mathf::Rad2Deg;
            // A press released where it was pressed is no shot: the hero only aims once dragged.
            if (open->length > 0) spans.push_back(*open);
            open.reset();
        }
    }
    return spans;
}

// The inputs with one shot turned by `degrees` about its press (its drags with it).
std::vector<ReplayInput> Turned(std::vector<ReplayInput> inputs, const ShotSpan& shot, float degrees) {
    const float turn = degrees * Mathf::Deg2Rad;
    const float c = std::cos(turn), s = std::sin(turn);
    for (std::size_t i = shot.down + 1; i < shot.up; ++i) {
        ReplayInput& input = inputs[i];
        if (input.kind != ReplayInput::Kind::Drag) continue;
        // Turned as the world turns (y up), on the canvas (y down).
        const Vector2 up{input.point.x - shot.press.x, shot.press.y - input.point.y};
        const Vector2 turned{up.x * c - up.y * s, up.x * s + up.y * c};
        input.point = {shot.press.x + turned.x, shot.press.y - turned.y};
    }
    return inputs;
}

struct Solution {
    fs::path levelFile;
    PlayerData::MODE_GAME mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
    int monsters = 0;
    int arrows = 0;
    std::string hash;
    ReplayFile replay;
};

std::optional<Solution> ReadSolution(const fs::path& levelFile, std::string& error) {
    const LevelLoadResult level = LevelLoader::LoadFile(levelFile, LevelPieceTable());
    if (!level) {
        error = level.error;
        return std::nullopt;
    }
    const fs::path solutionFile = SolutionFileOf(levelFile);
    const auto levelBytes = ReadBytes(levelFile);
    const auto solutionBytes = ReadBytes(solutionFile);
    if (!levelBytes || !solutionBytes) {
        error = solutionFile.string() + ": the level has no solution to measure";
        return std::nullopt;
    }
    std::optional<ReplayFile> replay = ReplayFile::Load(solutionFile, error);
    if (!replay) return std::nullopt;
    return Solution{levelFile, level.level->mode, MonsterCount(*level.level), level.level->number_arrow,
                    HashOf(*levelBytes, *solutionBytes), std::move(*replay)};
}

// The solution as recorded, with its own seed and the monsters' facings drawn by it.
PlayedShots PlaySolution(const Solution& solution) {
    return PlayShots({solution.levelFile, solution.mode, {solution.replay.seed, std::nullopt}, solution.replay.inputs,
                      solution.replay.maxSeconds, {}});
}

// Whether the inputs win in every play asked for (the monsters' every facing).
bool WinsEveryPlay(const Solution& solution, const std::vector<PlayVariant>& variants, const std::vector<ReplayInput>& inputs, float settle) {
    for (const PlayVariant& variant : variants) {
        const PlayedShots played = PlayShots({solution.levelFile, solution.mode, variant, inputs, settle, {}});
        if (!played.levelOpened || !OutcomeMatches(played.outcome, "win")) return false;
    }
    return true;
}

// How far a shot may turn one way and still win: the last winning turn found.
std::pair<float, bool> Edge(const std::function<bool(float)>& wins, float side) {
    float won = 0;
    std::optional<float> missed;
    for (float turn = kTurnStep; turn <= kMostTurn + 1e-3f; turn += kTurnStep) {
        if (!wins(side * turn)) {
            missed = turn;
            break;
        }
        won = turn;
    }
    if (!missed) return {won, true};
    float lost = *missed;
    for (int i = 0; i < kEdgeHalvings; ++i) {
        const float middle = (won + lost) / 2;
        (wins(side * middle) ? won : lost) = middle;
    }
    return {won, false};
}

float Rounded(float v, float step) { return std::round(v / step) * step; }

// ---- the kept rows ----------------------------------------------------------------------

ordered_json ToJson(const LevelReportRow& row) {
    ordered_json kept;
    kept["hash"] = row.hash;
    kept["shots"] = row.shots;
    kept["arrows"] = row.arrows;
    ordered_json bands = ordered_json::array();
    for (const ShotBand& band : row.bands) bands.push_back({{"degrees", band.degrees}, {"pixels", band.pixels}, {"at_least", band.atLeast}});
    kept["bands"] = bands;
    kept["pins_moved"] = row.pinsMoved;
    kept["time"] = row.time;
    kept["wins"] = row.wins;
    kept["first_shot_wins"] = row.firstShotWins ? ordered_json(*row.firstShotWins) : ordered_json(nullptr);
    return kept;
}

std::optional<LevelReportRow> FromJson(const std::string& level, const ordered_json& kept) {
    try {
        LevelReportRow row;
        row.level = level;
        row.hash = kept.at("hash").get<std::string>();
        row.shots = kept.at("shots").get<int>();
        row.arrows = kept.at("arrows").get<int>();
        for (const auto& band : kept.at("bands")) {
            row.bands.push_back({band.at("degrees").get<float>(), band.at("pixels").get<float>(), band.at("at_least").get<bool>()});
        }
        row.pinsMoved = kept.at("pins_moved").get<std::string>();
        row.time = kept.at("time").get<float>();
        row.wins = kept.at("wins").get<bool>();
        if (!kept.at("first_shot_wins").is_null()) row.firstShotWins = kept.at("first_shot_wins").get<float>();
        return row;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // measured again
    }
}

std::map<std::string, ordered_json> ReadKept(const fs::path& file) {
    std::map<std::string, ordered_json> kept;
    const auto bytes = ReadBytes(file);
    if (!bytes) return kept;
    try {
        const ordered_json doc = ordered_json::parse(*bytes);
        if (doc.value("version", 0) != kKeptVersion) return kept;
        for (const auto& [level, row] : doc.at("levels").items()) kept[level] = row;
    } catch (const nlohmann::json::exception&) {
        std::cout << file.string() << ": not a report this game reads; every level is measured again\n";
    }
    return kept;
}

bool WriteText(const fs::path& file, const std::string& text) {
    const fs::path next = file.string() + ".new";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return false;
    }
    std::error_code error;
    fs::rename(next, file, error);
    return !error;
}

// ---- the table --------------------------------------------------------------------------

std::string Format(const char* pattern, double value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Whole pixels, but a tenth under the fragile line, so a band just under it never reads as 10 px.
std::string PixelsText(float pixels) { return Format(pixels < kFragileBandPixels ? "%.1f px" : "%.0f px", pixels); }

std::string BandText(const ShotBand& band) {
    return (band.atLeast ? "≥ " : "") + Format("%.1f°", band.degrees) + " " + PixelsText(band.pixels);
}

std::string LevelName(const LevelReportRow& row) {
    const auto slash = row.level.find('/');
    return slash == std::string::npos ? row.level : row.level.substr(slash + 1);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const char* ModeTitle(PlayerData::MODE_GAME mode) {
    switch (mode) {
        case PlayerData::MODE_GAME::SAVE_PEOPLE: return "save_people";
        case PlayerData::MODE_GAME::GET_GOLD: return "get_gold";
        case PlayerData::MODE_GAME::KILL_ENEMY: return "kill_enemy";
        case PlayerData::MODE_GAME::NONE: break;
    }
    return "other";
}

std::string ModeTable(PlayerData::MODE_GAME mode, const std::vector<const LevelReportRow*>& rows) {
    const bool monsters = mode == PlayerData::MODE_GAME::KILL_ENEMY;
    std::ostringstream out;
    out << "### " << ModeTitle(mode) << "\n\n";
    out << "| level | page | shots | arrows | widest band of each shot | narrowest | pins moved | time |" << (monsters ? " first shot wins alone |" : "")
        << "\n";
    out << "|---|---|---|---|---|---|---|---|" << (monsters ? "---|" : "") << "\n";
    std::map<int, std::vector<const LevelReportRow*>> pages;
    for (const LevelReportRow* row : rows) {
        std::string bands;
        for (const ShotBand& band : row->bands) bands += (bands.empty() ? "" : ", ") + BandText(band);
        const std::optional<float> narrowest = row->NarrowestPixels();
        std::string narrow = narrowest ? PixelsText(*narrowest) : "-";
        if (narrowest && *narrowest < kFragileBandPixels) narrow += " FRAGILE";
        out << "| " << LevelName(*row) << " | " << (row->page() > 0 ? std::to_string(row->page()) : "-") << " | " << row->shots << " | "
            << row->arrows << " | " << (bands.empty() ? "-" : bands) << " | " << narrow << " | " << (row->pinsMoved.empty() ? "-" : row->pinsMoved)
            << " | " << Format("%.1f s", row->time) << (row->wins ? "" : " (does not win)") << " |";
        if (monsters) out << " " << (row->firstShotWins ? Format("%.0f %%", *row->firstShotWins * 100) : "-") << " |";
        out << "\n";
        if (row->page() > 0) pages[row->page()].push_back(row);
    }
    if (!pages.empty()) {
        out << "\nPage medians:\n\n| page | levels | shots | narrowest band |\n|---|---|---|---|\n";
        for (const auto& [page, members] : pages) {
            std::vector<double> shots, narrowest;
            for (const LevelReportRow* row : members) {
                shots.push_back(row->shots);
                if (const auto n = row->NarrowestPixels()) narrowest.push_back(*n);
            }
            out << "| " << page << " | " << members.size() << " | " << Format("%g", Median(shots)) << " | "
                << (narrowest.empty() ? "-" : PixelsText(static_cast<float>(Median(narrowest)))) << " |\n";
        }
    }
    return out.str();
}

// The level's name in the report and the kept rows: its folder and file name.
std::string ReportName(const fs::path& file) { return file.parent_path().filename().string() + "/" + file.stem().string(); }

bool InsideFolder(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    const fs::path where = fs::weakly_canonical(file, error).parent_path().parent_path();
    return !error && fs::equivalent(where, folder, error);
}

}  // namespace

int LevelReportRow::page() const { return number > 0 ? (number - 1) / kLevelsPerPage + 1 : 0; }

std::optional<float> LevelReportRow::NarrowestPixels() const {
    if (bands.empty()) return std::nullopt;
    return std::min_element(bands.begin(), bands.end(), [](const ShotBand& a, const ShotBand& b) { return a.pixels < b.pixels; })->pixels;
}

fs::path LevelDesignReport::ShippedFolder() { return Paths::GameDataDir() / "levels"; }

std::optional<LevelReportRow> LevelDesignReport::Measure(const fs::path& levelFile, std::string& error) {
    const std::optional<Solution> solution = ReadSolution(levelFile, error);
    if (!solution) return std::nullopt;
    LevelReportRow row;
    row.level = ReportName(levelFile);
    row.mode = solution->mode;
    const std::string stem = levelFile.stem().string();
    if (!stem.empty() && stem.size() <= 3 && stem.find_first_not_of("0123456789") == std::string::npos) row.number = std::stoi(stem);
    row.hash = solution->hash;
    row.arrows = solution->arrows;

    const std::vector<ReplayInput>& inputs = solution->replay.inputs;
    const std::vector<ShotSpan> spans = SpansOf(inputs);
    row.shots = static_cast<int>(spans.size());
    const PlayedShots recorded = PlaySolution(*solution);
    row.time = Rounded(recorded.outcome.time, 0.01f);
    row.pinsMoved = recorded.PinsText();

    // A monster level's solution must win whichever way its monsters start.
    const bool monsters = solution->mode == PlayerData::MODE_GAME::KILL_ENEMY;
    const std::vector<PlayVariant> variants =
        PlayVariants({solution->replay.seed}, FacingChoice{monsters ? FacingChoice::Kind::All : FacingChoice::Kind::Drawn, 0}, solution->monsters);
    const float settle = std::max(recorded.outcome.time - (inputs.empty() ? 0 : inputs.back().t), 0.0f) + kSettleBeyondSolution;
    row.wins = OutcomeMatches(recorded.outcome, "win") && WinsEveryPlay(*solution, variants, inputs, settle);

    for (const ShotSpan& shot : spans) {
        ShotBand band;
        if (row.wins) {
            const auto wins = [&](float turn) { return WinsEveryPlay(*solution, variants, Turned(inputs, shot, turn), settle); };
            const auto [up, upOpen] = Edge(wins, 1);
            const auto [down, downOpen] = Edge(wins, -1);
            band.degrees = Rounded(up + down, 0.01f);
            band.pixels = Rounded(shot.length * (up + down) * Mathf::Deg2Rad, 0.1f);
            band.atLeast = upOpen || downOpen;
        }
        row.bands.push_back(band);
    }

    if (monsters && !spans.empty()) {
        const ShotSpan& first = spans.front();
        const std::vector<ReplayInput> alone(inputs.begin() + static_cast<std::ptrdiff_t>(first.down),
                                             inputs.begin() + static_cast<std::ptrdiff_t>(first.up) + 1);
        ShotSpan shot = first;
        shot.up -= shot.down;
        shot.down = 0;
        int tried = 0, won = 0;
        for (float angle = 0; angle < 360 - 1e-3f; angle += kCircleStep, ++tried) {
            won += WinsEveryPlay(*solution, variants, Turned(alone, shot, angle - first.angle), kFirstShotSettle) ? 1 : 0;
        }
        row.firstShotWins = Rounded(static_cast<float>(won) / static_cast<float>(tried), 0.001f);
    }
    return row;
}

std::string LevelDesignReport::Table(const std::vector<LevelReportRow>& rows) {
    std::string table;
    for (const PlayerData::MODE_GAME mode : {PlayerData::MODE_GAME::SAVE_PEOPLE, PlayerData::MODE_GAME::GET_GOLD, PlayerData::MODE_GAME::KILL_ENEMY}) {
        std::vector<const LevelReportRow*> ofMode;
        for (const LevelReportRow& row : rows) {
            if (row.mode == mode) ofMode.push_back(&row);
        }
        if (ofMode.empty()) continue;
        if (!table.empty()) table += "\n";
        table += ModeTable(mode, ofMode);
    }
    return table;
}

int LevelDesignReport::Run(const std::vector<fs::path>& paths, bool check, const fs::path& folder) {
    const fs::path guideFile = folder / "DESIGN.md";
    const fs::path keptFile = folder / "level-report.json";
    std::map<std::string, ordered_json> kept = ReadKept(keptFile);
    std::vector<LevelReportRow> rows;
    std::vector<std::string> stale;
    std::vector<std::string> measured;
    bool failed = false;
    for (const fs::path& path : paths) {
        const std::vector<fs::path> files = LevelCheck::LevelFilesIn(path);
        if (files.empty()) {
            std::cout << path.string() << ": no level files (NN.json) in this folder\n";
            failed = true;
        }
        for (const fs::path& file : files) {
            const std::string name = ReportName(file);
            std::string error;
            const std::optional<Solution> solution = ReadSolution(file, error);
            if (!solution) {
                std::cout << error << '\n';
                failed = true;
                continue;
            }
            // Rows are kept for the shipped levels only: a level elsewhere (a maker's draft, a copy
            // in another folder with the same mode/NN name) is measured afresh and never written
            // over a shipped level's row.
            const bool shippedLevel = InsideFolder(file, folder);
            // A kept row stands while the files are the ones measured and the solution still
            // ends as the row says.
            std::optional<LevelReportRow> row;
            if (const auto found = kept.find(name); shippedLevel && found != kept.end()) row = FromJson(name, found->second);
            std::string why;
            if (!row) {
                why = "not measured yet";
            } else if (row->hash != solution->hash) {
                why = "the level or its solution changed since it was measured";
            } else {
                const PlayedShots played = PlaySolution(*solution);
                if (Rounded(played.outcome.time, 0.01f) != row->time || played.PinsText() != row->pinsMoved) {
                    why = "its solution now ends at " + Format("%.2f s", played.outcome.time) + " moving \"" + played.PinsText() +
                          "\", not as measured";
                }
            }
            if (!why.empty()) {
                if (check) {
                    stale.push_back(name + ": " + why);
                    continue;
                }
                std::cout << "measuring " << name << " (" << why << ")" << std::endl;
                row = Measure(file, error);
                if (!row) {
                    std::cout << error << '\n';
                    failed = true;
                    continue;
                }
                if (shippedLevel) {
                    kept[name] = ToJson(*row);
                    measured.push_back(name);
                }
            }
            row->mode = solution->mode;
            const std::string stem = file.stem().string();
            row->number = !stem.empty() && stem.size() <= 3 && stem.find_first_not_of("0123456789") == std::string::npos ? std::stoi(stem) : 0;
            rows.push_back(std::move(*row));
        }
    }
    const std::string table = Table(rows);
    const std::string section = std::string(kBegin) + "\n<!-- Generated by `velmora --level-report data/levels`: do not edit by hand. -->\n\n" +
                                kLegend + "\n\n" + table + "\n" + kEnd;
    const std::string guide = ReadBytes(guideFile).value_or("");
    const auto begin = guide.find(kBegin), end = guide.find(kEnd);
    const bool marked = begin != std::string::npos && end != std::string::npos && begin < end;

    if (check) {
        for (const std::string& line : stale) std::cout << "stale: " << line << '\n';
        const bool current = marked && guide.substr(begin, end + std::string(kEnd).size() - begin) == section;
        if (stale.empty() && !current) std::cout << "stale: " << guideFile.string() << ": the table between its markers is not the report's\n";
        if (!stale.empty() || !current) {
            std::cout << "the level report is stale: run `velmora --level-report data/levels` and commit "
                      << guideFile.filename().string() << " and " << keptFile.filename().string() << '\n';
            return 1;
        }
        std::cout << "the level report is current (" << rows.size() << " levels)\n";
        return failed ? 1 : 0;
    }

    std::cout << table;
    if (!measured.empty()) {
        ordered_json doc;
        doc["version"] = kKeptVersion;
        doc["note"] = "kept rows of `velmora --level-report`, by level: generated, do not edit by hand";
        doc["levels"] = ordered_json::object();
        for (const auto& [name, row] : kept) doc["levels"][name] = row;
        if (!WriteText(keptFile, doc.dump(1) + "\n")) {
            std::cout << "cannot write " << keptFile.string() << '\n';
            return 1;
        }
        std::cout << "kept the rows measured in " << keptFile.string() << '\n';
    }
    // The guide's table is the whole campaign's: written only from a report over the shipped folder.
    std::error_code error;
    const bool shipped = paths.size() == 1 && fs::equivalent(paths.front(), folder, error);
    if (shipped && !failed) {
        const std::string written = marked ? guide.substr(0, begin) + section + guide.substr(end + std::string(kEnd).size())
                                           : guide + (guide.empty() || guide.back() == '\n' ? "" : "\n") + "\n" + section + "\n";
        if (written != guide) {
            if (!WriteText(guideFile, written)) {
                std::cout << "cannot write " << guideFile.string() << '\n';
                return 1;
            }
            std::cout << "wrote the table into " << guideFile.string() << '\n';
        }
    }
    return failed ? 1 : 0;
}

}  // namespace velmora
