/*
 * Turns aimed shots into timed pointer inputs, plays them into a level, and reduces a grid of
 * tried aims to runs of neighbouring angles that ended as wanted. A play builds a headless engine,
 * loads the gameplay scene and steps it, while a system added to that engine feeds the inputs by
 * level time and watches the pins. The search repeats such plays per angle, length and variant,
 * and the band pass then reads the finished candidates without playing anything. Plays run one
 * after another, because they go through static state (scene, input, platform services, level
 * overrides) that is cleared before the next one starts.
 */
#include "game/replay/AimSearch.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Core.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/characters/Enemy.hpp"
#include "game/level/KillEnenmy.hpp"
#include "game/level/LevelFile.hpp"
#include "game/mechanics/Nail.hpp"
#include "game/mechanics/NailRotate.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/ui/LevelFlow.hpp"

namespace velmora {

namespace {

constexpr float kFirstShot = 0.5f;
constexpr float kBetweenShots = 2.0f;
constexpr float kDragStep = 0.05f;
constexpr float kRelease = 0.3f;
constexpr float kAfterEnding = 0.1f;
// A level whose controller never shows up (its layout could not be read) gives up after this.
constexpr int kFramesWithoutLevel = 30;
constexpr int kMostFacingMonsters = 16;

float Round(float v, float step) { return std::round(v / step) * step; }

// A pin and whether it was moving at the last frame looked at: a new slide or swing is counted
// when it starts.
struct WatchedPin {
    Ref<Nail> slide;
    Ref<NailRotate> swing;
    std::string name;
    bool wasMoving = false;

    // WatchPins sets one of the two references. When neither holds a pin any longer, the last
    // known value comes back, so a pin that has gone is not counted as a new start.
    bool Moving() const {
        if (slide) return slide->isMoving;
        if (swing) return swing->isRotating;
        return wasMoving;
    }
};

std::vector<WatchedPin> WatchPins() {
    std::vector<WatchedPin> pins;
    // The name is copied here, so a count can still be filed under it after the pin itself has
    // gone.
    for (Nail* pin : Scene::FindObjectsOfType<Nail>(true)) pins.push_back({pin, nullptr, pin->gameObject().name()});
    for (NailRotate* pin : Scene::FindObjectsOfType<NailRotate>(true)) pins.push_back({nullptr, pin, pin->gameObject().name()});
    return pins;
}

// Counts the change from still to moving, so a 1.2 s slide seen over many frames adds one. Pins
// that share a name share one entry, and entries stand in the order their names first moved, which
// is the order PinsText prints.
void CountMoves(std::vector<WatchedPin>& pins, PlayedShots& played, float now) {
    for (WatchedPin& pin : pins) {
        const bool moving = pin.Moving();
        if (moving && !pin.wasMoving) {
            auto found = std::find_if(played.pinsMoved.begin(), played.pinsMoved.end(), [&](const auto& p) { return p.first == pin.name; });
            if (found == played.pinsMoved.end()) {
                played.pinsMoved.emplace_back(pin.name, 1);
            } else {
                ++found->second;
            }
            played.lastPinMoved = now;
        }
        pin.wasMoving = moving;
    }
}

}  // namespace

// The arrow flies opposite to the pull, and canvas y grows downwards, hence minus on x and plus on
// y. With press (960, 540), angle 90 and length 220 the finger ends at (960, 760): drags at y
// 613.3, 686.7 and 760 at 0.55, 0.6 and 0.65 s, then the release at 0.8 s.
std::vector<ReplayInput> ShotInputs(const std::vector<AimShot>& shots) {
    std::vector<ReplayInput> out;
    float t = kFirstShot;
    for (const AimShot& shot : shots) {
        // A set time also moves the clock for the shots behind it: after a shot at 5 s, one
        // without a time goes at 7 s. Times should rise from shot to shot, since the inputs are
        // fed in list order.
        if (shot.t >= 0) t = shot.t;
        const float rad = shot.angle * Mathf::Deg2Rad;
        const Vector2 finger{shot.press.x - std::cos(rad) * shot.length, shot.press.y + std::sin(rad) * shot.length};
        out.push_back({Round(t, 0.01f), ReplayInput::Kind::Down, {std::round(shot.press.x), std::round(shot.press.y)}});
        for (int i = 1; i <= 3; ++i) {
            const Vector2 at = shot.press + (finger - shot.press) * (static_cast<float>(i) / 3);
            out.push_back({Round(t + kDragStep * static_cast<float>(i), 0.01f), ReplayInput::Kind::Drag, {Round(at.x, 0.1f), Round(at.y, 0.1f)}});
        }
        out.push_back({Round(t + kRelease, 0.01f), ReplayInput::Kind::Up, {}});
        t += kBetweenShots;
    }
    return out;
}

// ---- facings and variants ---------------------------------------------------------------

std::optional<FacingChoice> FacingChoice::Parse(std::string_view text, int monsters, std::string& error) {
    if (text == "drawn") return FacingChoice{};
    if (text == "all") {
        if (monsters > kMostFacingMonsters) {
            error = "--facings all: " + std::to_string(monsters) + " monsters are more combinations than a search can play (at most " +
                    std::to_string(kMostFacingMonsters) + ")";
            return std::nullopt;
        }
        return FacingChoice{Kind::All, 0};
    }
    // Lower-case letters and an empty text are refused, the latter even for a level without
    // monsters. The limit of 32 is the width of `facesRight`, which holds one bit per monster.
    const bool letters = !text.empty() && text.find_first_not_of("LR") == std::string_view::npos;
    if (!letters || static_cast<int>(text.size()) != monsters || monsters > 32) {
        error = "--facings: expected \"drawn\", \"all\" or one letter L or R per monster (this level has " + std::to_string(monsters) +
                "), not \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    FacingChoice fixed{Kind::Fixed, 0};
    // The first letter goes to the lowest bit: "LRL" sets bit 1 and gives 2, which FacingLetters
    // turns back into "LRL".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 'R') fixed.facesRight |= 1u << i;
    }
    return fixed;
}

std::string FacingLetters(std::uint32_t facesRight, int monsters) {
    std::string letters;
    for (int i = 0; i < monsters; ++i) letters += ((facesRight >> i) & 1u) ? 'R' : 'L';
    return letters;
}

int MonsterCount(const LevelFile& level) {
    return static_cast<int>(std::count_if(level.markers.begin(), level.markers.end(),
                                          [](const PieceDesc& marker) { return marker.marker == MarkerKind::Monster; }));
}

std::string PlayVariant::Name(int monsters) const {
    std::string name = "seed " + std::to_string(seed);
    if (facings) name += " facing " + FacingLetters(*facings, monsters);
    return name;
}

// With seeds 1 and 2 and two monsters, "all" gives eight variants: seed 1 with masks 0 to 3, then
// seed 2 with the same. A drawn facing stays unset, which differs from mask 0, where the monsters
// all face left.
std::vector<PlayVariant> PlayVariants(const std::vector<std::uint64_t>& seeds, const FacingChoice& facings, int monsters) {
    std::vector<PlayVariant> variants;
    for (const std::uint64_t seed : seeds) {
        switch (facings.kind) {
            case FacingChoice::Kind::Drawn: variants.push_back({seed, std::nullopt}); break;
            case FacingChoice::Kind::Fixed: variants.push_back({seed, facings.facesRight}); break;
            case FacingChoice::Kind::All: {
                // Keeps the shift below in range for a choice that was not made by Parse. With no
                // monsters one variant per seed remains, with mask 0.
                const int shown = std::clamp(monsters, 0, kMostFacingMonsters);
                for (std::uint32_t mask = 0; mask < (1u << shown); ++mask) variants.push_back({seed, mask});
                break;
            }
        }
    }
    return variants;
}

// ---- one play -------------------------------------------------------------------------

std::string PlayedShots::PinsText() const {
    std::string text;
    for (const auto& [name, count] : pinsMoved) {
        if (!text.empty()) text += ' ';
        text += count == 1 ? name : name + "*" + std::to_string(count);
    }
    return text;
}

namespace {

// Feeds the inputs as the level's clock reaches them, in the tween phase as the replay driver
// does (what it pushes is delivered in the next frame's input phase), and counts the pins set moving.
class ShotFeeder final : public EngineSystem {
public:
    ShotFeeder(const ShotPlay& play, PlayedShots& played) : play_(play), played_(played) {}

    LevelReport* report() const { return reportOwner_ ? report_ : nullptr; }
    bool allFed() const { return next_ >= play_.inputs.size(); }
    int framesWithoutLevel() const { return framesWithoutLevel_; }

    void UpdateTweens() override {
        // Runs until the level's report exists, and again should its owner go away; the pins are
        // then listed afresh, but `next_` keeps its place, so inputs already fed are not repeated.
        if (!reportOwner_) {
            report_ = LevelReport::Find();
            reportOwner_ = dynamic_cast<Component*>(report_);
            if (!reportOwner_) {
                ++framesWithoutLevel_;
                return;
            }
            pins_ = WatchPins();
        }
        // Several inputs may fall due in one frame and are then pushed together. The small
        // tolerance lets an input at 0.55 s go out when the clock reads 0.54995. An input that is
        // not yet due holds back those behind it, so the list must be ordered by time.
        const float now = report_->levelTime();
        while (next_ < play_.inputs.size() && play_.inputs[next_].t <= now + 1e-4f) PushRecordedInput(play_.inputs[next_++], pointer_);
        CountMoves(pins_, played_, now);
        if (play_.watch) play_.watch(now);
    }

private:
    // Held by reference, so both must outlive the engine that owns this system; PlayShots declares
    // its result outside the engine's block for that reason.
    const ShotPlay& play_;
    PlayedShots& played_;
    std::size_t next_ = 0;
    Vector2 pointer_{};
    int framesWithoutLevel_ = 0;
    Ref<Component> reportOwner_;
    // Use it only while `reportOwner_` is set, as report() does; a raw pointer does not notice
    // when its component goes away.
    LevelReport* report_ = nullptr;  // the interface of reportOwner_
    std::vector<WatchedPin> pins_;
};

}  // namespace

PlayedShots PlayShots(const ShotPlay& play) {
    PlayedShots played;
    {
        // The block ends the engine's life before the platform services and the input are cleared
        // below.
        EngineOptions options;
        options.headless = true;
        options.seed = play.variant.seed;
        Engine engine(options);
        // The result then keeps `levelOpened` false, which the search counts as a miss.
        if (!ReplayRunner::InstallUnattended(engine)) return played;

        ReplayFile start;
        start.levelFile = play.levelFile;
        start.level = play.levelFile.stem().string();
        start.mode = play.mode;
        start.seed = play.variant.seed;
        start.facings = play.variant.facings;
        ReplayRunner::StartUnattended(start);
        // Added before the scene loads, so the feeder runs from the first step on.
        const ShotFeeder& feeder = engine.AddSystem<ShotFeeder>(play, played);
        engine.scenes().LoadSceneNow(std::string(LevelFlow::GameplaySceneOf(play.mode)));

        // For a single default shot the last input is the release at 0.8 s, so with a settle of 12
        // the play stops at 12.8 s at the latest; without inputs it stops at 12.5 s.
        const float end = (play.inputs.empty() ? kFirstShot : play.inputs.back().t) + play.settle;
        while (feeder.framesWithoutLevel() <= kFramesWithoutLevel) {
            engine.Step();
            const LevelReport* report = feeder.report();
            if (!report) continue;
            const float now = report->levelTime();
            const LevelOutcome& outcome = report->levelOutcome();
            if (now >= end) break;
            // An ending does not cut off inputs still to come: the play goes on until they are fed
            // or `end` is reached.
            if (outcome.ended() && now >= outcome.time + kAfterEnding && feeder.allFed()) break;
        }
        // Read while the engine still lives, since the report belongs to a component of its scene.
        if (const LevelReport* report = feeder.report()) {
            played.levelOpened = true;
            played.outcome = report->levelOutcome();
            played.arrowsLeft = report->arrowsLeft();
        }
        for (Enemy* monster : Scene::FindObjectsOfType<Enemy>()) played.monstersAlive += monster->GetAlive() ? 1 : 0;
        // These are static settings rather than part of this engine, so they are reset here to
        // keep them out of the next play.
        LevelTemplates::OverrideMode(play.mode, {});
        KillEnenmy::FixFacings(std::nullopt);
    }
    PlatformServices::Clear();
    Input::Clear();
    return played;
}

// ---- the search -----------------------------------------------------------------------

float AimBand::Pixels() const { return length * Degrees() * Mathf::Deg2Rad; }

// `inputsOf` must be set, as it is called for each candidate; the two callbacks may be empty. With
// no variants a candidate counts as wanted without a single play.
std::vector<AimCandidate> AimSearch::Run(const Setup& setup, const std::vector<float>& angles, const std::vector<float>& lengths) {
    std::vector<AimCandidate> tried;
    for (const float angle : angles) {
        for (const float length : lengths) {
            AimCandidate candidate;
            candidate.angle = angle;
            candidate.length = length;
            candidate.wanted = true;
            const std::vector<ReplayInput> inputs = setup.inputsOf(angle, length);
            for (std::size_t v = 0; v < setup.variants.size(); ++v) {
                candidate.plays.push_back(PlayShots({setup.levelFile, setup.mode, setup.variants[v], inputs, setup.settle, setup.watch}));
                const PlayedShots& played = candidate.plays.back();
                if (!played.levelOpened || !OutcomeMatches(played.outcome, setup.expect)) {
                    candidate.wanted = false;
                    candidate.missedVariant = v;
                    // One miss settles the candidate, so the remaining variants are not played and
                    // `plays` ends with the one that missed.
                    break;
                }
            }
            if (setup.onCandidate) setup.onCandidate(candidate);
            tried.push_back(std::move(candidate));
        }
    }
    return tried;
}

// Angles must be in rising order for neighbours to form a band. If 41, 42 and 43 out of 40 to 44
// are wanted, the band has 3 aims and is 2 degrees wide, about 7.7 pixels at length 220, which is
// fragile. A lone aim gives a width of 0.
std::vector<AimBand> AimSearch::Bands(const std::vector<AimCandidate>& tried, const std::vector<float>& angles,
                                      const std::vector<float>& lengths) {
    std::vector<AimBand> bands;
    for (const float length : lengths) {
        std::optional<AimBand> open;
        for (const float angle : angles) {
            // Compares floats exactly, so pass the same angle and length values that Run was
            // given. An aim that was not tried ends a band just as a miss does.
            const auto found = std::find_if(tried.begin(), tried.end(), [&](const AimCandidate& c) { return c.angle == angle && c.length == length; });
            if (found != tried.end() && found->wanted) {
                if (!open) open = AimBand{length, angle, angle, 0};
                open->last = angle;
                ++open->aims;
            } else if (open) {
                bands.push_back(*open);
                open.reset();
            }
        }
        // Closes a band that reaches the last angle, so it does not run on into the next length.
        if (open) bands.push_back(*open);
    }
    return bands;
}

// Width is compared in degrees, not pixels: 10 degrees at length 100 (about 17 pixels) beats 8
// degrees at length 220 (about 31). On a full tie the earlier band stays. The result points into
// `bands` and is valid only as long as that vector is left unchanged.
const AimBand* AimSearch::Widest(const std::vector<AimBand>& bands) {
    const AimBand* widest = nullptr;
    for (const AimBand& band : bands) {
        if (!widest || band.Degrees() > widest->Degrees() || (band.Degrees() == widest->Degrees() && band.aims > widest->aims)) widest = &band;
    }
    return widest;
}

}  // namespace velmora
