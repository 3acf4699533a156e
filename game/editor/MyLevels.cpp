/*
 * Builds the scene that lists the kept levels a page at a time, and carries out what its buttons
 * ask. The scene function makes the widgets, hands the screen references to them and calls
 * Rebuild, which reads the store and makes the rows afresh. A row's buttons call the screen's
 * methods with the level's name; those that change the folder call Rebuild again, and those that
 * leave load another scene. Outcomes go to the status line through Say. Thumbnails come from a
 * cache of PNG files, filled by running the level in a headless engine of its own.
 */
#include "game/editor/MyLevels.hpp"

#include <algorithm>
#include <system_error>

#include "engine/core/Core.hpp"
#include "engine/core/DataReader.hpp"
#include "engine/core/Paths.hpp"
#include "engine/core/SafeFile.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Bitmap.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/services/PlatformServices.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/UI.hpp"
#include "engine/ui/UIBackKey.hpp"
#include "game/editor/EditorSession.hpp"
#include "game/editor/GameAside.hpp"
#include "game/editor/ShareCode.hpp"
#include "game/editor/TestPlay.hpp"
#include "game/level/LevelCatalog.hpp"
#include "game/level/LevelLoader.hpp"
#include "game/replay/ReplayRunner.hpp"
#include "game/scenes/GameScenes.hpp"
#include "game/scenes/ServicesHub.hpp"
#include "game/screens/LevelHelp.hpp"
#include "game/screens/ScreenParts.hpp"
#include "game/screens/UIKit.hpp"
#include "game/templates/LevelPieces.hpp"
#include "game/templates/LevelTemplates.hpp"
#include "game/ui/LevelFlow.hpp"

namespace velmora {

namespace fs = std::filesystem;

namespace {

using namespace ui_kit;

constexpr int kThumbnailFrame = 40;  // past the level's fade-in
// The shape is 16:9, as 208 / 16 and 117 / 9 are both 13.
constexpr Vector2 kThumbnailSize{208, 117};

// The files a kept level comes with, besides its own.
std::vector<fs::path> CompanionsOf(const fs::path& levelFile) { return {SolutionFileOf(levelFile), ReadyMarkOf(levelFile)}; }

// Keeps the level's file name and swaps the extension, so cave.json has its picture in
// thumbnails/cave.png. ConfirmDelete finds the picture to remove by the same rule.
fs::path ThumbnailFileOf(const fs::path& levelFile) { return Paths::CacheDir() / "thumbnails" / levelFile.filename().replace_extension(".png"); }

// False when either time cannot be read, and also when the two are equal. A missing picture is
// therefore not "older" here, which is why LevelThumbnail asks fs::exists first.
bool Newer(const fs::path& a, const fs::path& b) {
    std::error_code e1, e2;
    const auto ta = fs::last_write_time(a, e1), tb = fs::last_write_time(b, e2);
    return !e1 && !e2 && ta > tb;
}

}  // namespace

// Draws only when the cached picture is missing or older than the level; otherwise it goes
// straight to loading the PNG. The inner run leaves its result as that same file, so both ways
// meet at Bitmap::Load.
std::shared_ptr<Bitmap> LevelThumbnail(const fs::path& levelFile) {
    const fs::path picture = ThumbnailFileOf(levelFile);
    std::error_code error;
    if (!fs::exists(picture, error) || Newer(levelFile, picture)) {
        const LevelLoadResult level = LevelLoader::LoadFile(levelFile, LevelPieceTable());
        if (!level) return nullptr;
        fs::create_directories(picture.parent_path(), error);
        {
            // The level as it is played, a frame of it drawn by the headless renderer in an
            // engine of its own, the game set aside meanwhile.
            const GameAside aside;
            // Declared after `aside`, so it is destroyed before it: the inner engine is gone by
            // the time the game's own objects are put back, also on the early return below.
            Engine engine(EngineOptions{});
            PlatformOptions platform;
            platform.headless = true;
            platform.skipUnseenFrames = true;
            platform.screenshotPath = picture.string();
            platform.screenshotFrame = kThumbnailFrame;
            if (!InstallPlatform(engine, platform)) return nullptr;
            RegisterGameScenes(engine.scenes());
            ReplayFile run;
            run.levelFile = levelFile;
            run.mode = level.level->mode;
            ReplayRunner::StartUnattended(run);
            engine.scenes().LoadSceneNow(LevelFlow::GameplaySceneOf(run.mode));
            // Runs 41 frames, one more than the number of the frame asked for as the screenshot.
            engine.RunFrames(kThumbnailFrame + 1);
            // The mode's level override and the inner run's services are cleared while `aside`
            // still holds the game's own, so nothing of this run is left when those return.
            LevelTemplates::OverrideMode(run.mode, {});
            PlatformServices::Clear();
        }
        LevelTemplates::ForgetLoaded();
    }
    // Kept at the size it is drawn: a row's picture of the whole screen would hold 8 MB.
    std::string why;
    std::shared_ptr<Bitmap> shot = Bitmap::Load(picture, why);
    const int width = static_cast<int>(kThumbnailSize.x), height = static_cast<int>(kThumbnailSize.y);
    // A picture loaded from an earlier call is already 208 by 117 and returns at once; a fresh one
    // has the screen's size and goes on to be scaled. A null picture is returned as it is.
    if (!shot || (shot->width() == width && shot->height() == height)) return shot;
    std::shared_ptr<Bitmap> thumbnail = shot->Scaled(width, height);
    // Writes the small picture over the large one, so the next call has nothing to scale. A failed
    // write is only logged, because the picture in memory can still be shown.
    if (thumbnail && !thumbnail->SavePNG(picture, why)) Log::Warning(why);
    return thumbnail;
}

// ---- the screen -------------------------------------------------------------------------

void MyLevelsScreen::Awake() {
    // Held in a member because OnDestroy must unsubscribe the same delegate that was subscribed
    // here.
    dropped_ = Delegate<std::string>(*this, [this](std::string path) { Import(path, true); });
    Input::OnFileDropped().Subscribe(dropped_);
}

void MyLevelsScreen::OnDestroy() { Input::OnFileDropped().Unsubscribe(dropped_); }

const std::string& MyLevelsScreen::statusLine() const {
    // The method returns a reference, so the empty line must outlive the call; a local string
    // would leave it dangling.
    static const std::string none;
    return status ? status->text : none;
}

// Does nothing when there is no status label. A fault is shown in a reddish colour, good news in a
// greenish one. Callers use `return Say(...)` to report and leave in one step.
void MyLevelsScreen::Say(std::string line, bool fault) {
    if (!status) return;
    status->SetText(std::move(line));
    status->color = fault ? Color::FromBytes(255, 150, 130) : Color::FromBytes(150, 240, 150);
}

// Gives the base itself when it is free, otherwise the first free number from 2 up: with "cave"
// and "cave-2" taken, the answer is "cave-3". The length is not looked at here; Save refuses a
// name that has grown past the limit.
std::string MyLevelsScreen::FreeName(const std::string& base) const {
    const std::vector<std::string> taken = store.Names();
    std::string name = base;
    for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n) name = base + "-" + std::to_string(n);
    return name;
}

void MyLevelsScreen::Rebuild() {
    if (!list) return;
    // The old rows are hidden and renamed before they are destroyed, so they are not seen beside
    // the new ones and a later search for "Rows" cannot find them, even if they linger for a
    // while.
    if (Transform* old = list->transform().Find("Rows")) {
        old->gameObject().SetActive(false);
        old->gameObject().SetName("OldRows");
        Destroy(&old->gameObject());
    }
    GameObject& rows = list->CreateChild("Rows");
    rows.AddComponent<RectTransform>().size = {Canvas::kWidth, 760};
    const std::vector<std::string> names = store.Names();
    // Rounds up: 11 levels give (11 + 4) / 5 = 3 pages. No levels would give 0, so the count is
    // held at 1 or more, which also keeps the clamp below valid.
    const int pages = std::max(1, (static_cast<int>(names.size()) + kRowsPerPage - 1) / kRowsPerPage);
    // Brings the page back into range after TurnPage has stepped past an end or a delete has
    // emptied the last page. With 6 levels on page index 1, deleting one leaves a single page, and
    // the index becomes 0.
    page_ = std::clamp(page_, 0, pages - 1);
    if (pageLabel) pageLabel->SetText(names.empty() ? "" : "Page " + std::to_string(page_ + 1) + " of " + std::to_string(pages));
    shown_.clear();
    if (names.empty()) {
        Label(rows, "Empty", "No levels of your own yet: \"New level\" makes one, \"Import\" takes a friend's code.", 36, {1500, 60},
              {0, 100}, Color::White());
    }
    float y = 290;
    // The last page may be short: with 7 levels, page index 1 runs from 5 up to 7, not 10. Rows
    // are 138 apart and 126 high, which leaves 12 between them.
    for (int i = page_ * kRowsPerPage; i < std::min<int>(static_cast<int>(names.size()), (page_ + 1) * kRowsPerPage); ++i) {
        const std::string name = names[static_cast<std::size_t>(i)];
        shown_.push_back(name);
        const fs::path file = store.FileOf(name);
        Image& band = RowBand(rows, "Row_" + name, {1640, 126}, {0, y});
        GameObject& row = band.gameObject();
        auto& picture = UIFactory::CreateElement(row, "Thumbnail", kThumbnailSize, {-700, 0}).gameObject().AddComponent<RawImage>();
        // May run the inner engine right here, so a page whose pictures are all missing draws up
        // to five levels before Rebuild returns.
        picture.bitmap = LevelThumbnail(file);
        // Read again for the title, the mode and the error text. A level that cannot be read still
        // gets its row, titled with its file's name, so that it can be seen and deleted.
        const LevelLoadResult level = LevelLoader::LoadFile(file, LevelPieceTable());
        const std::string title = level && !level.level->name.empty() ? level.level->name : name;
        Text& heading = Label(row, "Name", title, 34, {420, 48}, {-350, 24}, kInk, TextAnchor::MiddleLeft);
        (void)heading;
        const bool ready = level && IsReadyOnDisk(file);
        const std::string about = !level ? "cannot be read: " + level.error
                                         : std::string(LevelFolderName(level.level->mode)) + (ready ? "  \xE2\x80\xA2  READY" : "  \xE2\x80\xA2  not proven yet");
        Label(row, "About", about, 26, {420, 40}, {-350, -26}, ready ? Color::FromBytes(40, 140, 60) : kSoftInk, TextAnchor::MiddleLeft);
        struct Action {
            const char* label;
            void (MyLevelsScreen::*act)(const std::string&);
            Color top, bottom;
        };
        const Action actions[] = {
            {"Play", &MyLevelsScreen::Play, kGreenTop, kGreenBottom},         {"Edit", &MyLevelsScreen::Edit, kOrangeTop, kOrangeBottom},
            {"Duplicate", &MyLevelsScreen::Duplicate, kPurpleTop, kPurpleBottom}, {"Delete", &MyLevelsScreen::AskDelete, kRedTop, kRedBottom},
            {"Share", &MyLevelsScreen::Share, kTealTop, kTealBottom},
        };
        float x = 60;
        for (const Action& action : actions) {
            Button& button = StyledButton(row, action.label, action.label, {140, 72}, {x, 0}, action.top, action.bottom);
            // The name and the method pointer are captured by value, since both loop variables are
            // gone by the time of a click.
            button.onClick.Subscribe([this, name, act = action.act] { (this->*act)(name); });
            // An unreadable level can be deleted and nothing else.
            if (!level && action.act != &MyLevelsScreen::AskDelete) button.interactable = false;
            x += 156;
        }
        y -= 138;
    }
}

// Passes this scene as the way out, so the level leads back here. BeginKept sets the player's
// profile and ads aside; TestPlay::End in BuildMyLevelsScene puts them back.
void MyLevelsScreen::Play(const std::string& name) {
    std::string error;
    const std::optional<std::string> scene = TestPlay::BeginKept(Engine::Instance(), store.FileOf(name), std::string(LevelFlow::kMyLevelsScene), error);
    if (!scene) return Say("Cannot play " + name + ": " + error, true);
    Engine::Instance().scenes().LoadScene(*scene);
}

void MyLevelsScreen::Edit(const std::string& name) {
    LevelStoreLoad loaded = store.Load(name);
    if (!loaded.level) return Say(loaded.error, true);
    EditorSession::Get().Open(std::move(*loaded.level), name);
    // Its solution comes along: Prove shows it still wins, and an edit makes it unproven.
    std::string error;
    // A missing or unreadable solution is no fault: the error is not shown, and the level opens
    // without one.
    if (const std::optional<ReplayFile> solution = ReplayFile::Load(SolutionFileOf(loaded.file), error)) {
        EditorSession::Get().AdoptSolution(solution->inputs);
    }
    Engine::Instance().scenes().LoadScene(LevelFlow::kEditorScene);
}

void MyLevelsScreen::Duplicate(const std::string& name) {
    LevelStoreLoad loaded = store.Load(name);
    if (!loaded.level) return Say(loaded.error, true);
    const std::string copy = FreeName(name + "-copy");
    const LevelStoreResult saved = store.Save(copy, *loaded.level);
    if (!saved) return Say(saved.error, true);
    // The copy keeps the solution, rewritten to name its own level file; it is proven again when edited.
    std::string error;
    if (std::optional<std::string> solution = ReadDataFileText(SolutionFileOf(loaded.file), error)) {
        // The quotes are part of the search, so "cave.json" cannot match the tail of
        // "my-cave.json". For a copy named cave-copy, the first match becomes "cave-copy.json";
        // without a match the text is kept unchanged.
        const std::string from = "\"" + loaded.file.filename().string() + "\"";
        if (const auto at = solution->find(from); at != std::string::npos) solution->replace(at, from.size(), "\"" + saved.file.filename().string() + "\"");
        WriteFileReplacing(SolutionFileOf(saved.file), *solution, error);
    }
    Say("Copied as " + copy, false);
    Rebuild();
}

// Only remembers the name and shows the card; no file is touched until ConfirmDelete(true).
void MyLevelsScreen::AskDelete(const std::string& name) {
    pendingDelete_ = name;
    if (confirmText) confirmText->SetText("Delete \"" + name + "\"? It cannot be brought back.");
    if (confirm) confirm->SetActive(true);
}

void MyLevelsScreen::ConfirmDelete(bool yes) {
    if (confirm) confirm->SetActive(false);
    // Takes the name and empties the field in one step, so a second click on the card finds no
    // name and deletes nothing.
    const std::string name = std::exchange(pendingDelete_, {});
    if (!yes || name.empty()) return;
    const fs::path file = store.FileOf(name);
    std::error_code error;
    // The companions and the picture go first and their errors are passed over, since a level may
    // have none of them. The level's own file decides whether the delete is reported as done.
    for (const fs::path& companion : CompanionsOf(file)) fs::remove(companion, error);
    fs::remove(ThumbnailFileOf(file), error);
    if (!fs::remove(file, error) || error) return Say(file.string() + ": not deleted (" + error.message() + ")", true);
    Say("Deleted " + name, false);
    Rebuild();
}

void MyLevelsScreen::Share(const std::string& name) {
    const fs::path file = store.FileOf(name);
    // Readiness is judged from the files on disk, and the code is made from the kept level, so
    // unsaved changes in the editor have no part in it.
    if (!IsReadyOnDisk(file)) return Say(name + " is not proven yet: win a test-play of it in the editor, then save it, and share it.", true);
    LevelStoreLoad loaded = store.Load(name);
    if (!loaded.level) return Say(loaded.error, true);
    const std::string code = ShareCode::Make(*loaded.level);
    SetClipboardText(code);
    Say("The share code of " + name + " is on the clipboard (" + std::to_string(code.size()) + " characters).", false);
}

void MyLevelsScreen::ImportFromClipboard() { Import(ClipboardText(), false); }

// Both sources end in an EditorLevel and share the rest: a free name, a save, a fresh list. Each
// failure returns before the list is rebuilt, with its reason on the status line.
void MyLevelsScreen::Import(const std::string& codeOrFile, bool isFile) {
    std::optional<EditorLevel> level;
    if (isFile) {
        // A dropped file is read as a level file is, wherever it is; only a copy is kept.
        const LevelLoadResult read = LevelLoader::LoadFile(codeOrFile, LevelPieceTable());
        if (!read) return Say("Not imported: " + read.error, true);
        level = EditorLevel::FromFile(*read.level);
    } else {
        ShareCodeImport read = ShareCode::Read(codeOrFile);
        if (!read) return Say("Not imported: " + read.error, true);
        level = std::move(read.level);
    }
    // The name is made from the level's own title and then numbered if taken, so an import does
    // not replace a level that is already listed.
    const std::string name = FreeName(StoreNameFor(level->settings.name));
    const LevelStoreResult saved = store.Save(name, *level);
    if (!saved) return Say("Not imported: " + saved.error, true);
    Say("Imported as " + name + ".", false);
    Rebuild();
}

void MyLevelsScreen::TurnPage(int by) {
    // May leave the range at either end; Rebuild clamps it before it is used.
    page_ += by;
    Rebuild();
}

void MyLevelsScreen::NewLevel() {
    EditorSession::Get().StartNew();
    Engine::Instance().scenes().LoadScene(LevelFlow::kEditorScene);
}

// ---- the scene --------------------------------------------------------------------------

void BuildMyLevelsScene(Scene& scene) {
    // Comes before anything is built, so that the hub and the screen find the player's own profile
    // and ads in place. It does nothing when no test-play is running.
    TestPlay::End();  // back from playing one of them
    BuildServicesHub(scene);
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>().backgroundColor = Color::FromBytes(40, 64, 104);

    GameObject& canvas = UIFactory::CreateCanvas(scene, "MyLevelsCanvas").gameObject();
    Image& backdrop = UIFactory::CreateScreenPanel(canvas, "Backdrop", Color::FromBytes(58, 92, 146));
    backdrop.bottomColor = Color::FromBytes(30, 46, 82);
    // The button handlers below capture this component by reference; it sits on the same canvas as
    // the buttons.
    auto& screen = canvas.AddComponent<MyLevelsScreen>();
    Ribbon(canvas, "MY LEVELS", {720, 130}, 450, kTealTop, kTealBottom);
    BackButton(canvas, 120, {-850, 460}, 120 * 0.62f).onClick.Subscribe([] { Engine::Instance().scenes().LoadScene(LevelFlow::kMenuScene); });
    StyledButton(canvas, "NewLevel", "New level", {240, 90}, {560, 460}, kGreenTop, kGreenBottom).onClick.Subscribe([&screen] { screen.NewLevel(); });
    StyledButton(canvas, "Import", "Import", {200, 90}, {800, 460}, kPurpleTop, kPurpleBottom)
        .onClick.Subscribe([&screen] { screen.ImportFromClipboard(); });

    screen.list = &UIFactory::CreateElement(canvas, "List", {Canvas::kWidth, 760}, {0, -20}).gameObject();
    StyledButton(canvas, "Previous", "<", {90, 80}, {-200, -440}, kSlateTop, kSlateBottom).onClick.Subscribe([&screen] { screen.TurnPage(-1); });
    StyledButton(canvas, "NextPage", ">", {90, 80}, {200, -440}, kSlateTop, kSlateBottom).onClick.Subscribe([&screen] { screen.TurnPage(1); });
    screen.pageLabel = &Label(canvas, "Page", "", 30, {280, 50}, {0, -440}, Color::White());
    Text& status = Label(canvas, "Status", "Import takes a share code from the clipboard; a level file can be dropped on the window.", 28,
                         {1800, 44}, {0, -510}, Color::FromBytes(220, 230, 255));
    screen.status = &status;

    // The confirm card.
    GameObject& layer = Layer(canvas, "ConfirmDelete", 50);
    Backdrop(layer, Color{0.02f, 0.04f, 0.12f, 0.55f}, Color{0.02f, 0.04f, 0.12f, 0.7f});
    Image& card = RibbonCard(layer, {860, 380}, {}, {"DELETE?", {520, 110}, 170, kRedTop, kRedBottom}).card;
    screen.confirmText = &Label(card.gameObject(), "Question", "", 32, {780, 60}, {0, 20}, kInk);
    StyledButton(card.gameObject(), "Keep", "Keep it", {300, 100}, {-170, -110}, kGreenTop, kGreenBottom)
        .onClick.Subscribe([&screen] { screen.ConfirmDelete(false); });
    StyledButton(card.gameObject(), "ConfirmDelete", "Delete", {300, 100}, {170, -110}, kRedTop, kRedBottom)
        .onClick.Subscribe([&screen] { screen.ConfirmDelete(true); });
    // The card is built in full and then hidden; AskDelete fills in its question and shows it.
    layer.SetActive(false);
    screen.confirm = &layer;

    canvas.AddComponent<UIBackKey>().onBack.Subscribe([] { Engine::Instance().scenes().LoadScene(LevelFlow::kMenuScene); });
    // Must come after `list` and `pageLabel` are set: without the list Rebuild returns at once and
    // the screen stays empty.
    screen.Rebuild();
}

}  // namespace velmora
