#include "app/Application.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "app/DataLocation.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Core.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/host/Host.hpp"
#include "engine/prefs/ProfileLock.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Window.hpp"
#include "engine/services/DesktopServices.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/core/GameData.hpp"
#include "game/core/PlayerData.hpp"
#include "game/editor/EditorScene.hpp"
#include "game/editor/EditorSession.hpp"
#include "game/editor/TestPlay.hpp"
#include "game/level/LevelFunnel.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/LevelCheck.hpp"
#include "game/replay/LevelDesignReport.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/ui/LevelFlow.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/showcases/Showcases.hpp"
#include "game/services/AdOverlayScreen.hpp"
#include "game/services/PurchaseSheetScreen.hpp"

namespace velmora {

namespace {

constexpr std::chrono::milliseconds kExitLockPatience{5000};

void WriteFrameTimes(const std::string& file, const std::vector<double>& times) {
    std::ofstream out(file);
    for (const double ms : times) out << ms << '\n';
    if (!out) Log::Error("--frame-times: cannot write ", file);
}

// What a run's frames use, on the heap and held by the frame loop: the browser page's loop goes
// on after the call that set it up has returned. The services go before the engine, as they came
// after it.
struct EngineRun {
    EngineRun(AppOptions appOptions, const EngineOptions& engineOptions)
        : options(std::move(appOptions)), engine(engineOptions) {}
    bool Over() const { return engine.quitRequested() || (options.frames && framesRun >= *options.frames); }

    AppOptions options;
    Engine engine;
    std::optional<DesktopServices> services;
    int framesRun = 0;
    std::vector<double> frameTimes;  // for --frame-times
};

}  // namespace

int Application::Run() {
    Log::OpenFile(Paths::UserDataDir() / "velmora.log");
    std::string dataError;
    const std::optional<std::filesystem::path> data = LocateGameData(ThisProgramsDataPlaces(options_.dataDir), dataError);
    if (!data) {
        Log::Error(dataError);
        return 1;
    }
    Paths::SetGameDataDir(*data);
    // A level check builds no window and touches no profile.
    if (!options_.checkLevels.empty()) {
        return LevelCheck::RunAndPrint({options_.checkLevels.begin(), options_.checkLevels.end()}, options_.strict);
    }
    // So does the level report, whose plays run headless on profiles in memory of their own.
    if (!options_.levelReport.empty()) {
        Log::SetQuiet(true);
        return LevelDesignReport::Run({options_.levelReport.begin(), options_.levelReport.end()}, options_.checkReport);
    }
    if (!options_.replay.empty()) options_.headless = true;

    // A replay plays on a fresh profile in memory of its own and never touches the player's.
    std::optional<ProfileLock> lock;
    if (options_.replay.empty()) {
        const std::filesystem::path profile = options_.profile.empty() ? Prefs::DefaultFile() : std::filesystem::path(options_.profile);
        std::string error;
        lock = ProfileLock::Acquire(profile, error);
        if (!lock) {
            Log::Error(error, "; close it first (or start this one with --profile PATH)");
            if (!options_.headless) ShowNoticeWindow("Velmora is already running", "Velmora is already running with this profile.\nClose it first, then start the game again.");
            return kProfileInUse;
        }
        if (!lock->note().empty()) Log::Warning("profile: ", lock->note());
        Prefs::Open(lock->store());
        // Where files are not lasting by themselves (the browser page), each sync copies them.
        Prefs::OnSynced.Subscribe([] { host::PersistSaves(); });
        if (options_.funnel) {
            // Only this device's own counts, read from the profile: nothing is sent anywhere.
            LevelFunnel::PrintTable(std::cout);
            Prefs::Close();
            return 0;
        }
    } else {
        Prefs::OpenInMemory();
    }
    PlayerData::ResetPlayState();

    const int exitCode = RunEngine();
    // A game closed during a test-play puts the player's own profile back before it is saved.
    TestPlay::End();
    // Everything this run wrote reaches the disk before the process ends, even what another
    // program's lock held back, if it lets go soon enough.
    Prefs::Instance().SaveBeforeExit(kExitLockPatience);
    PlatformServices::Clear();  // the services' worker threads stop before the program ends
    Prefs::Close();
    Log::CloseFile();
    return exitCode;
}

int Application::RunEngine() {
    EngineOptions engineOptions;
    engineOptions.headless = options_.headless;
    engineOptions.seed = options_.seed.value_or(0);
    PlatformOptions platform;
    platform.headless = options_.headless;
    platform.skipUnseenFrames = options_.headless;  // nobody sees them; a screenshot still draws its frame
    if (!options_.screenshot.empty()) {
        platform.screenshotPath = options_.screenshot;
        platform.screenshotFrame = options_.frames.value_or(60);
        if (!options_.frames) options_.frames = platform.screenshotFrame;
    }
    const auto run = std::make_shared<EngineRun>(options_, engineOptions);
    Engine& engine = run->engine;
    if (!InstallPlatform(engine, platform)) return 1;
    if (options_.showFps) {
        if (auto* render = engine.GetSystem<RenderSystem>()) render->ShowFrameStats(true);
    }

    // Replays must not depend on when an ad happens to finish loading.
    DesktopServiceSettings serviceSettings;
    if (!options_.replay.empty()) serviceSettings.ads.fillRate = 0;
    serviceSettings.openLinks = !options_.headless;
    // Nobody waits on a headless run's store: it answers as soon as it can.
    if (options_.headless) serviceSettings.store.responseDelay = std::chrono::milliseconds(0);
    DesktopServices& services = run->services.emplace(InstallDesktopServices(std::move(serviceSettings)));
    // The desktop share sheet says where the picture went in the menu's toast, when the menu is up.
    services.shareSheet->SetNotice([](const std::string& notice) {
        if (GameData::menuPopup) {
            GameData::menuPopup(notice);
        } else {
            Log::Info(notice);
        }
    });
    if (!options_.headless) {
        services.ads->SetPresenter(std::make_shared<AdOverlayScreen>());
        services.store->SetPresenter(std::make_shared<PurchaseSheetScreen>());
    }

    RegisterGameScenes(engine.scenes());
    RegisterEditorScene(engine.scenes());
    const std::optional<std::string> firstScene = FirstScene(engine);
    if (!firstScene) return 2;
    engine.scenes().LoadSceneNow(*firstScene);

    // Headless runs take the fixed frame time, as fast as they can; a window follows the real
    // clock, where a stall does not fast-forward the game.
    host::FrameLoop loop;
    loop.realTime = !options_.headless;
    // The game's rate, but never past what the display shows: frames it cannot show are work for
    // nothing (a window without vsync would otherwise run at whatever rate it can).
    loop.targetFrameRate = [run = run.get()] {
        const int target = run->engine.targetFrameRate();
        const RenderSystem* render = run->engine.GetSystem<RenderSystem>();
        const int display = render ? render->window().displayRefreshRate() : 0;
        return display > 0 && (target <= 0 || display < target) ? display : target;
    };
    loop.frame = [run = run.get()](double seconds) {
        if (run->Over()) return false;
        const auto start = std::chrono::steady_clock::now();
        if (run->options.headless) {
            run->engine.Step();
        } else {
            run->engine.Step(std::min(seconds, 0.1));
        }
        if (!run->options.frameTimes.empty()) {
            run->frameTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        ++run->framesRun;
        return !run->Over();
    };
    loop.finish = [run = run.get()] {
        if (!run->options.frameTimes.empty()) WriteFrameTimes(run->options.frameTimes, run->frameTimes);
        // Quitting never waits on the sound device's thread: it is left for the process exit.
        if (auto* audio = run->engine.GetSystem<AudioSystem>()) audio->LeaveDeviceToProcessExit();
        // A screenshot that was asked for and not written fails the run (its error is logged
        // where the write failed), as a replay that did not end as expected does.
        if (!run->options.screenshot.empty()) {
            const RenderSystem* render = run->engine.GetSystem<RenderSystem>();
            if (!render || render->lastScreenshot() != std::filesystem::path(run->options.screenshot)) {
                const int due = run->options.frames.value_or(0);
                if (run->framesRun < due) {
                    Log::Error("--screenshot: ", run->options.screenshot, " not written: the run ended at frame ", run->framesRun,
                               ", before frame ", due);
                }
                return 1;
            }
        }
        return run->options.replay.empty() ? 0 : ReplayRunner::exitCode();
    };
    loop.keepAlive = run;
    return host::RunFrameLoop(std::move(loop));
}

std::optional<std::string> Application::FirstScene(Engine& engine) const {
    if (!options_.showcase.empty()) {
        SceneManager::Builder showcase = FindShowcase(options_.showcase);
        if (!showcase) {
            Log::Error("--showcase: no test scene named \"", options_.showcase, "\" (there are: ", ShowcaseNames(), ")");
            return std::nullopt;
        }
        const std::string name = "showcase_" + options_.showcase;
        engine.scenes().Register(name, 100, std::move(showcase));
        return name;
    }
    if (options_.editor) {
        if (options_.editorFile.empty()) {
            EditorSession::Get().StartNew();
        } else if (const std::string error = EditorSession::Get().OpenFile(options_.editorFile); !error.empty()) {
            Log::Error("--editor: ", error);
            return std::nullopt;
        }
        return std::string(LevelFlow::kEditorScene);
    }
    if (!options_.levelFile.empty()) {
        // A level from disk plays as its mode's only level, from a fresh profile in memory in
        // which the ad question is answered: the player's own profile is left alone.
        const LevelLoadResult level = LevelLoader::LoadFile(options_.levelFile, LevelPieceTable());
        if (!level) {
            Log::Error("--level-file: ", level.error);
            return std::nullopt;
        }
        for (const std::string& warning : level.level->warnings) Log::Warning(warning);
        ReplayFile run;
        run.levelFile = options_.levelFile;
        run.level = run.levelFile.stem().string();
        run.mode = level.level->mode;
        run.seed = options_.seed.value_or(0);
        ReplayRunner::StartUnattended(run);
        return std::string(LevelFlow::GameplaySceneOf(run.mode));
    }
    if (!options_.replay.empty()) {
        std::string error;
        std::optional<ReplayFile> replay = ReplayFile::Load(options_.replay, error);
        if (!replay) {
            Log::Error("--replay: ", error);
            return std::nullopt;
        }
        if (options_.seed) replay->seed = *options_.seed;
        return ReplayRunner::Prepare(engine, *replay);
    }
    return FirstSceneOf(GameLaunch{options_.mode, options_.level});
}

}  // namespace velmora
