#include "game/editor/TestPlay.hpp"

#include <memory>

#include "engine/core/Core.hpp"
#include "engine/core/DataReader.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/SafeFile.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/DesktopAdNetwork.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/core/PlayerData.hpp"
#include "game/editor/EditorSession.hpp"
#include "game/level/InputRecorder.hpp"
#include "game/level/KillEnenmy.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/level/LevelOutcome.hpp"
#include "game/services/QNAD.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/ui/LevelFlow.hpp"

namespace velmora {

namespace {

// Records each try of the level (a retry is a new one) and hands it to the session when it ends
// or is left. Runs in the tween phase, after the level's Update, as the replay driver does.
class TestPlayWatch final : public EngineSystem {
public:
    void Begin(bool record) {
        Close();
        active_ = record;
    }
    void Stop() {
        Close();
        active_ = false;
    }

    void UpdateTweens() override {
        if (!active_) return;
        if (!owner_) {
            Close();
            report_ = LevelReport::Find();
            owner_ = dynamic_cast<Component*>(report_);
            if (!owner_) return;
            recorder_ = std::make_unique<InputRecorder>([this] { return owner_ ? report_->levelTime() : 0.0f; });
        }
        const LevelOutcome& outcome = report_->levelOutcome();
        if (outcome.ended() && recorder_) {
            EditorSession::Get().RecordTestPlay(recorder_->inputs(), outcome);
            recorder_.reset();  // what comes after the ending is no part of the try
        }
    }

    void OnSceneUnloaded() override { Close(); }

private:
    // A try left before it ended is kept as one that came to nothing.
    void Close() {
        if (recorder_ && !recorder_->inputs().empty()) EditorSession::Get().RecordTestPlay(recorder_->inputs(), LevelOutcome{});
        recorder_.reset();
        owner_ = nullptr;
        report_ = nullptr;
    }

    bool active_ = false;
    Ref<Component> owner_;
    LevelReport* report_ = nullptr;  // the interface of owner_
    std::unique_ptr<InputRecorder> recorder_;
};

struct Running {
    std::unique_ptr<Prefs> profile;  // the player's, set aside meanwhile
    std::shared_ptr<AdNetwork> ads;
    PlayerData::MODE_GAME mode = PlayerData::MODE_GAME::SAVE_PEOPLE;
};

std::optional<Running>& Current() {
    static std::optional<Running> running;
    return running;
}

// No ad comes up over a level being tried out.
std::shared_ptr<AdNetwork> NoFillAds() {
    AdSettings settings;
    settings.fillRate = 0;
    settings.loadDelay = std::chrono::milliseconds(0);
    settings.seed = 1;
    return std::make_shared<DesktopAdNetwork>(settings);
}

}  // namespace

std::filesystem::path TestPlay::File() { return Paths::UserDataDir() / "editor" / "test-play.json"; }

bool TestPlay::running() { return Current().has_value(); }

namespace {

// Plays `text` as its mode's only level, from `file`, on a fresh profile, every way out leading to `wayBack`.
std::optional<std::string> PlayLevel(Engine& engine, const std::string& text, const std::string& displayName,
                                     const std::filesystem::path& file, std::string wayBack, bool record, std::string& error) {
    TestPlay::End();
    const LevelLoadResult read = LevelLoader::Parse(text, displayName, LevelPieceTable());
    if (!read) {
        error = read.error;
        return std::nullopt;
    }
    std::error_code made;
    std::filesystem::create_directories(file.parent_path(), made);
    if (!WriteFileReplacing(file, text, error)) return std::nullopt;

    const PlayerData::MODE_GAME mode = read.level->mode;
    Current() = Running{Prefs::SetAside(), PlatformServices::ads(), mode};
    PlatformServices::SetAds(NoFillAds());
    QNAD::SetConsent(false);  // the fresh profile's ad question answered: nothing covers the level
    PlayerData::ResetPlayState();
    Random::InitState(0);
    KillEnenmy::FixFacings(std::nullopt);
    LevelTemplates::OverrideMode(mode, file);
    PlayerData::mode = mode;
    LevelFlow::SelectLevel(mode, 1, true);
    LevelFlow::SetWayBack(std::move(wayBack));
    auto* watch = engine.GetSystem<TestPlayWatch>();
    if (!watch) watch = &engine.AddSystem<TestPlayWatch>();
    watch->Begin(record);
    return std::string(LevelFlow::GameplaySceneOf(mode));
}

}  // namespace

std::optional<std::string> TestPlay::Begin(Engine& engine, std::string& error) {
    EditorSession& session = EditorSession::Get();
    return PlayLevel(engine, session.commands().level().Text(), session.commands().displayName().string(), File(),
                     std::string(LevelFlow::kEditorScene), true, error);
}

std::optional<std::string> TestPlay::BeginKept(Engine& engine, const std::filesystem::path& levelFile, std::string wayBack,
                                               std::string& error) {
    const std::optional<std::string> text = ReadDataFileText(levelFile, error);
    if (!text) return std::nullopt;
    return PlayLevel(engine, *text, levelFile.string(), File(), std::move(wayBack), false, error);
}

void TestPlay::End() {
    if (!Current()) return;
    if (Engine* engine = Engine::Current()) {
        if (auto* watch = engine->GetSystem<TestPlayWatch>()) watch->Stop();
    }
    Running running = std::move(*Current());
    Current().reset();
    Prefs::PutBack(std::move(running.profile));
    PlatformServices::SetAds(running.ads);
    // The ad network hears the player's own answer again, not the fresh profile's "no".
    if (QNAD::HasConsentAnswer()) QNAD::SetConsent(QNAD::ConsentGranted());
    LevelFlow::SetWayBack({});
    LevelTemplates::OverrideMode(running.mode, {});
    KillEnenmy::FixFacings(std::nullopt);
    PlayerData::ResetPlayState();
}

}  // namespace velmora
