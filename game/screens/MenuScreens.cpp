/*
 * Builds four pieces of the menu in code: the start screen, the settings panel, the quit card and
 * the splash. Each builder opens a layer, adds its controller component, then creates the images,
 * texts, buttons and tweens, storing pointers to them in the controller's fields and subscribing
 * its methods to taps and Esc. Tweens added here are left switched off, so they wait for something
 * else to play them. Levels and settings rows are read once, during the build. The builders share
 * only the canvas root, except that BuildSplash also needs a start screen that already exists.
 */
#include "game/screens/MenuScreens.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/PlayerData.hpp"
#include "game/screens/MenuArt.hpp"
#include "game/screens/SettingsRows.hpp"
#include "game/screens/ScreenParts.hpp"
#include "game/screens/UIKit.hpp"
#include "game/ui/ButtonScaleEnterExit.hpp"
#include "game/ui/FadeScreen.hpp"
#include "engine/ui/UIBackKey.hpp"
#include "game/ui/UILoader.hpp"
#include "game/ui/UIQuitGame.hpp"
#include "game/ui/UISetting.hpp"
#include "game/ui/UIStartGame.hpp"
#include "game/ui/WingAnimation.hpp"

namespace velmora {

using namespace ui_kit;

namespace {

constexpr Color kSkyTop = Color::FromBytes(86, 170, 240);
constexpr Color kSkyBottom = Color::FromBytes(210, 238, 250);
// The gold and its dark edge are used for the game's name on both the start screen and the splash,
// so a change here keeps the two in step.
constexpr Color kTitleGold = Color::FromBytes(255, 214, 70);
constexpr Color kTitleEdge = Color::FromBytes(120, 50, 20);

// Grows a little under the mouse or a finger.
void Hoverable(Component& button) { button.gameObject().AddComponent<ButtonScaleEnterExit>(); }

// Esc on this screen or card does `what`.
template <typename T>
void BackKey(GameObject& holder, T* target, void (T::*what)()) {
    // T is deduced from both arguments, so the method has to be declared in the target's own
    // class: a method inherited from a base would give two different answers for T and not
    // compile.
    holder.AddComponent<UIBackKey>().onBack.Subscribe(target, what);
}

// The sky of the start screen, with clouds that breathe and drift.
void Sky(GameObject& screen) {
    // The sky goes in first because later siblings are drawn over earlier ones: the clouds, the
    // grass and then the rest of the screen come on top of it.
    Image& sky = Backdrop(screen, kSkyTop, kSkyBottom);
    sky.shapes = menu_art::Landscape(Color::FromBytes(255, 248, 214), Color::FromBytes(140, 190, 210),
                                     Color::FromBytes(110, 180, 120));
    // The sky and the grass are scenery and give up pointer hits, so they cannot take a tap meant
    // for a control.
    sky.raycastTarget = false;
    struct CloudPlace {
        Vector2 at;
        float width;
    };
    // Each entry is a centre and a width; the height follows as 0.6 of the width, so the 300-wide
    // cloud is 180 high and the 150-wide one is 90.
    for (const CloudPlace c : {CloudPlace{{-700, 290}, 300}, CloudPlace{{700, 250}, 240}, CloudPlace{{-440, 450}, 180},
                               CloudPlace{{250, 470}, 150}}) {
        Image& cloud = Icon(screen, "Cloud", menu_art::Cloud(Color{1, 1, 1, 0.85f}), {c.width, c.width * 0.6f}, c.at);
        auto& breath = cloud.gameObject().AddComponent<TweenScale>();
        breath.SetEnabled(false);
        auto& drift = cloud.gameObject().AddComponent<TweenPosition>();
        // The drift takes its start from where the cloud stands now, so this has to come after
        // Icon has placed it. With another order the cloud would drift from the wrong spot.
        drift.SetStartToCurrentValue();
        drift.SetEnabled(false);
        // Added last, once both tweens are on the object and switched off.
        cloud.gameObject().AddComponent<WingAnimation>();
    }
    // The grass along the bottom edge.
    Image& grass = UIFactory::CreateImage(screen, "Grass", {Canvas::kWidth, 150}, {0, -465}, Color::FromBytes(96, 176, 84));
    grass.bottomColor = Color::FromBytes(64, 130, 60);
    grass.raycastTarget = false;
}

// What sets one mode's card apart from the next. `name` names the object in the tree, while
// `title` is the text the player reads; both point at string literals, so the struct may be copied
// freely.
struct ModeLook {
    const char* name;
    const char* title;
    Color top, bottom;
    std::vector<UIShape> icon;
};

// A mode's card: its picture, its name and the level the player has reached.
Button& ModeCard(GameObject& list, const ModeLook& look, float x, int level) {
    // The button gets an empty label of its own because the card writes its title and level as
    // separate texts below.
    Button& card = StyledButton(list, look.name, "", {400, 400}, {x, -25}, look.top, look.bottom);
    Image& face = *card.GetComponent<Image>();
    face.cornerRadius = 48;
    face.outlineWidth = 6;
    face.outlineColor = Color::White();
    Image& halo = UIFactory::CreateImage(card.gameObject(), "Halo", {230, 230}, {0, 60}, Color{1, 1, 1, 0.25f});
    // A radius of half the side turns the 230-unit square into a disc; the progress pill does the
    // same with 26 for a height of 52.
    halo.cornerRadius = 115;
    halo.raycastTarget = false;
    Icon(card.gameObject(), "Picture", look.icon, {190, 190}, {0, 60});
    Text& name = Title(card.gameObject(), look.title, 58, {370, 80}, {0, -100}, Darker(look.bottom, 0.5f));
    name.shrinkToFit = true;
    Image& pill = UIFactory::CreateImage(card.gameObject(), "Progress", {220, 52}, {0, -160}, Color{0, 0, 0, 0.28f});
    pill.cornerRadius = 26;
    pill.raycastTarget = false;
    // The level is baked into the text here. Nothing in this builder refreshes it, so a level
    // gained later needs the text set again or the screen rebuilt.
    Label(pill.gameObject(), "Level", "Level " + std::to_string(level), 34, {200, 48}, {}, Color::White());
    Hoverable(card);
    return card;
}

// A button of the bottom row: an icon over a label.
Button& MenuButton(GameObject& screen, std::string name, std::string label, std::vector<UIShape> icon, Vector2 at,
                   Color top, Color bottom) {
    // The label stays empty here too: the icon sits 18 above the centre and the caption 46 below
    // it, which the button's standard label would not allow for.
    Button& button = StyledButton(screen, std::move(name), "", {210, 150}, at, top, bottom);
    button.GetComponent<Image>()->cornerRadius = 36;
    Icon(button.gameObject(), "Icon", std::move(icon), {84, 84}, {0, 18});
    Text& text = Label(button.gameObject(), "Label", std::move(label), 34, {196, 44}, {0, -46}, Color::White());
    text.outlineColor = Darker(bottom, 0.5f);
    text.outlineWidth = 3;
    Hoverable(button);
    return button;
}

// Makes an existing picture clickable. The object must already carry an Image, since the result of
// GetComponent is used without a check, and that image has to accept pointer hits or the added
// Button would get none.
Button& Tappable(GameObject& object) {
    object.GetComponent<Image>()->raycastTarget = true;
    return object.AddComponent<Button>();
}

}  // namespace

// The controller is added before anything else so that every element can be wired to it as soon as
// it is created. The title and tagline share one holder, so a single pop-in scales them together.
UIStartGame& BuildStartScreen(GameObject& canvasRoot) {
    GameObject& screen = Layer(canvasRoot, "UIStartGame", menu_layers::kScreen);
    auto& start = screen.AddComponent<UIStartGame>();
    Sky(screen);

    // The title and its tagline.
    RectTransform& titleRect = UIFactory::CreateElement(screen, "Title", {1200, 260}, {0, 365});
    Text& title = Title(titleRect.gameObject(), "VELMORA", 190, {1200, 220}, {0, 0}, kTitleEdge);
    title.color = kTitleGold;
    title.outlineWidth = 8;
    title.shadowOffset = {0, -10};
    Text& tagline = Label(titleRect.gameObject(), "Tagline", "Pull back, aim, let go!", 46, {900, 60}, {0, -112},
                          Color::White());
    tagline.outlineColor = Color::FromBytes(40, 80, 140);
    tagline.outlineWidth = 4;
    auto& titleIn = PopIn(titleRect.gameObject(), 0.5f);
    titleIn.SetEnabled(false);
    start.tweenScaleLabel = &titleIn;

    // The three modes on a panel that slides in from the left; the cards are placed so the row
    // is centred once the panel stands at its place (-100, 0).
    RectTransform& list = UIFactory::CreateElement(screen, "SelectionList", {1400, 420}, {-500, 0});
    // The list is created at x = -500, left of its resting place. The tween is only configured
    // here, with its time and overshooting curve, and is handed to the controller switched off.
    auto& slide = list.gameObject().AddComponent<TweenPosition>();
    slide.duration = 0.45f;
    slide.curve = AnimationCurve::BackOut();
    slide.SetEnabled(false);
    start.rect_selection_list = &list;
    start.tween_selection_list = &slide;
    // One row of the table below. The two member pointers let a single loop wire a different click
    // handler and fill a different tween field of UIStartGame for each mode.
    struct Mode {
        ModeLook look;
        void (UIStartGame::*click)();
        Ref<TweenRotation> UIStartGame::*tween;
        int level;
    };
    const Mode modes[] = {
        {{"SavePeople", "Save Princess", Color::FromBytes(255, 130, 170), Color::FromBytes(210, 60, 120), menu_art::Crown()},
         &UIStartGame::OnClickSavePeople, &UIStartGame::tween_rotation_savepeople, PlayerData::level_current_save_people},
        {{"GetGold", "Loot Treasure", Color::FromBytes(255, 200, 70), Color::FromBytes(226, 120, 20), menu_art::Chest()},
         &UIStartGame::OnClickGetGold, &UIStartGame::tween_rotation_getgold, PlayerData::level_current_get_gold},
        {{"KillEnemy", "The Hunt", Color::FromBytes(130, 210, 110), Color::FromBytes(50, 140, 70), menu_art::Skull()},
         &UIStartGame::OnClickKillEnemy, &UIStartGame::tween_rotation_killenemy, PlayerData::level_current_kill_enemy},
    };
    // Positions are relative to the list: -340, 100 and 540. With the list at -100 they become
    // -440, 0 and 440 on the screen, and a 400-wide card at a pitch of 440 leaves gaps of 40.
    float x = -340;
    for (const Mode& mode : modes) {
        Button& card = ModeCard(list.gameObject(), mode.look, x, mode.level);
        card.onClick.Subscribe(&start, mode.click);
        auto& turn = card.gameObject().AddComponent<TweenRotation>();
        turn.duration = 0.35f;
        turn.curve = AnimationCurve::EaseInOut();
        turn.SetEnabled(false);
        // Writes the tween into the field this mode names, for example tween_rotation_getgold for
        // the second card.
        start.*(mode.tween) = &turn;
        x += 440;
    }

    // The balances, top right; a tap opens the shop.
    const Balances balances = BalanceRow(screen, {540, 470}, {810, 470});
    start.gold = &balances.gold.value;
    start.diamond = &balances.diamond.value;
    Tappable(balances.gold.pill.gameObject()).onClick.Subscribe(&start, &UIStartGame::OnClickShop);
    Tappable(balances.diamond.pill.gameObject()).onClick.Subscribe(&start, &UIStartGame::OnClickShop);

    // The way to the other screens.
    Button& setting = RoundButton(screen, "Setting", 120, {-850, 460}, kSlateTop, kSlateBottom,
                                  menu_art::Gear(Color::White()));
    setting.onClick.Subscribe(&start, &UIStartGame::OnClickSetting);
    Hoverable(setting);
    // The bottom row stands at a pitch of 300, from -750 to 750; buttons 210 wide leave 90 between
    // neighbours. The calls are not in left-to-right order, so go by the x values when adding or
    // moving one.
    MenuButton(screen, "Daily", "Missions", menu_art::Calendar(), {-450, -420}, kTealTop, kTealBottom)
        .onClick.Subscribe(&start, &UIStartGame::OnClickDaily);
    MenuButton(screen, "Achivement", "Trophies", menu_art::Trophy(), {-150, -420}, kPurpleTop, kPurpleBottom)
        .onClick.Subscribe(&start, &UIStartGame::OnClickAchivement);
    MenuButton(screen, "Shop", "Shop", menu_art::Shirt(), {150, -420}, kOrangeTop, kOrangeBottom)
        .onClick.Subscribe(&start, &UIStartGame::OnClickShop);
    MenuButton(screen, "RemoveAds", "No Ads", menu_art::NoAds(), {450, -420}, kRedTop, kRedBottom)
        .onClick.Subscribe(&start, &UIStartGame::OnClickRemoveAds);
    MenuButton(screen, "MyLevels", "My levels", menu_art::LevelStack(), {-750, -420}, kOrangeTop, kOrangeBottom)
        .onClick.Subscribe(&start, &UIStartGame::OnClickMyLevels);
    MenuButton(screen, "Create", "Create", menu_art::Pencil(), {750, -420}, kGreenTop, kGreenBottom)
        .onClick.Subscribe(&start, &UIStartGame::OnClickCreate);

    BackKey(screen, &start, &UIStartGame::OnClickQuit);
    return start;
}

// The panel is laid out from the number of rows SettingsRows returns, so adding a row needs no new
// coordinates here. Its rows go into `setting.rows` in the same order, and that shared order is
// what ties a tap to its setting.
UISetting& BuildSettingsPanel(GameObject& canvasRoot) {
    GameObject& layer = Layer(canvasRoot, "UISetting", menu_layers::kPanel);
    auto& setting = layer.AddComponent<UISetting>();
    Backdrop(layer, Color{0.02f, 0.04f, 0.12f, 0.55f}, Color{0.02f, 0.04f, 0.12f, 0.7f});

    // The card grows with its rows: a column of up to four, then a second column beside it.
    constexpr int kRowsPerColumn = 4;
    // A 140-high row at a pitch of 170 leaves 30 between rows, and a 620-wide one at a column
    // pitch of 660 leaves 40 between columns. Change a size and its pitch together.
    constexpr Vector2 kRowSize{620, 140};
    constexpr float kRowPitch = 170;
    constexpr float kColumnPitch = 660;
    const std::vector<SettingsRowLook> looks = SettingsRows();
    const int count = static_cast<int>(looks.size());
    // Division rounded up: 4 rows give (4 + 3) / 4 = 1 column, 5 rows give 2. With no rows it
    // would be 0, and the card's width would lose a column pitch, hence the floor of 1.
    const int columns = std::max(1, (count + kRowsPerColumn - 1) / kRowsPerColumn);
    const int perColumn = std::min(count, kRowsPerColumn);
    // One column gives a width of 140 + 620 = 760, two give 1420; four rows give a height of 160 +
    // 680 = 840.
    const Vector2 cardSize{140 + kRowSize.x + kColumnPitch * static_cast<float>(columns - 1),
                           160 + kRowPitch * static_cast<float>(perColumn)};
    const float top = cardSize.y / 2;

    Image& card = RibbonCard(layer, cardSize, {0, -10}, {"SETTINGS", {820, 130}, top - 30, kTealTop, kTealBottom}).card;
    PlayEntranceOnShow(card.gameObject());

    for (int index = 0; index < count; ++index) {
        const SettingsRowLook& look = looks[static_cast<std::size_t>(index)];
        const int column = index / kRowsPerColumn;
        // Columns are centred on the card and rows counted down from its top. With 5 rows, `top`
        // is 420: row 0 lands at (-330, 215), row 3 at (-330, -295) and row 4 starts the second
        // column at (330, 215).
        const Vector2 at{(static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * kColumnPitch,
                         top - 205 - kRowPitch * static_cast<float>(index % kRowsPerColumn)};
        Image& line = UIFactory::CreateImage(card.gameObject(), look.row.name, kRowSize, at, Color{1, 1, 1, 0.6f});
        line.cornerRadius = 30;
        line.raycastTarget = false;
        // The label spans -285 to 55 and the switch 60 to 280 inside a row reaching 310 each way,
        // so a wider label would run under the switch.
        Label(line.gameObject(), "Label", look.row.label, 56, {340, 80}, {-115, 0}, kInk, TextAnchor::MiddleLeft);
        Button& control = StyledButton(line.gameObject(), "Switch", "", {220, 110}, {170, 0}, kGreenTop, kGreenBottom);
        control.GetComponent<Image>()->cornerRadius = 55;
        // The click holds a Ref to the panel and tests it before the call, so a tap does nothing
        // once the panel is gone. The index is captured by value because the loop variable does
        // not outlive the build.
        control.onClick.Subscribe([panel = Ref<UISetting>(&setting), index] {
            if (panel) panel->OnClickRow(index);
        });
        Hoverable(control);

        // The widget references start empty and only one kind is filled: `value` for a choice,
        // `on` and `off` for a switch. Code reading a row has to allow for the empty ones.
        UISetting::Row row{look.row, {}, {}, {}};
        if (look.row.isChoice()) {
            // A choice shows the value in force; a tap moves on to the next.
            row.value = &Label(control.gameObject(), "Value", "", 44, {200, 90}, {}, Color::White());
        } else {
            // Two faces of the switch; the card shows the one that matches the setting.
            Image& on = Icon(control.gameObject(), "On", look.icon(Color::White(), true), {84, 84}, {0, 0});
            // The off face is as large as the whole button and is created after the on icon, so
            // while shown it hides both the green and that icon. It lets pointer hits through to
            // the button underneath.
            Image& off = UIFactory::CreateImage(control.gameObject(), "Off", {220, 110}, {}, kSlateTop);
            off.bottomColor = kSlateBottom;
            off.cornerRadius = 55;
            off.raycastTarget = false;
            Icon(off.gameObject(), "Icon", look.icon(Color::White(), false), {84, 84}, {});
            row.on = &on.gameObject();
            row.off = &off.gameObject();
        }
        // Must stay one push per pass: the position in `rows` has to equal the index captured by
        // the click above.
        setting.rows.push_back(std::move(row));
    }

    Button& close = CloseButton(card.gameObject(), 110, {cardSize.x / 2 - 30, top - 30});
    close.onClick.Subscribe(&setting, &UISetting::OnClickExit);
    Hoverable(close);
    BackKey(layer, &setting, &UISetting::OnClickExit);
    return setting;
}

UIQuitGame& BuildQuitCard(GameObject& canvasRoot) {
    GameObject& layer = Layer(canvasRoot, "UIQuitGame", menu_layers::kCard);
    auto& quit = layer.AddComponent<UIQuitGame>();
    Backdrop(layer, Color{0.02f, 0.04f, 0.12f, 0.6f}, Color{0.02f, 0.04f, 0.12f, 0.75f});
    Image& card = RibbonCard(layer, {760, 440}, {0, 0}, {"QUIT?", {820, 130}, 200, kRedTop, kRedBottom}).card;
    PlayEntranceOnShow(card.gameObject());
    Label(card.gameObject(), "Question", "Leave the game?", 60, {660, 80}, {0, 60}, kInk);
    Label(card.gameObject(), "Saved", "Your progress is saved.", 40, {660, 56}, {0, -5}, kSoftInk);
    Button& stay = StyledButton(card.gameObject(), "Stay", "Stay", {280, 116}, {-160, -120}, kGreenTop, kGreenBottom);
    stay.onClick.Subscribe(&quit, &UIQuitGame::OnClickStay);
    Hoverable(stay);
    Button& leave = StyledButton(card.gameObject(), "Quit", "Quit", {280, 116}, {160, -120}, kSlateTop, kSlateBottom);
    leave.onClick.Subscribe(&quit, &UIQuitGame::OnClickQuit);
    Hoverable(leave);
    // Esc answers as Stay. Since Esc on the start screen calls OnClickQuit, pressing the key twice
    // does not lead to this card's Quit handler.
    BackKey(layer, &quit, &UIQuitGame::OnClickStay);
    return quit;
}

// Takes the start screen as the panel to give way to, and gathers the fader, the glowing sky and
// the loading bar on one layer.
FadeScreen& BuildSplash(GameObject& canvasRoot, GameObject& startScreen) {
    GameObject& layer = Layer(canvasRoot, "FadeScreen", menu_layers::kSplash);
    auto& splash = layer.AddComponent<FadeScreen>();
    splash.fade = &layer;
    splash.panel_start = &startScreen;
    splash.playOnStart = true;

    Image& sky = Backdrop(layer, Color::FromBytes(40, 60, 120), Color::FromBytes(14, 20, 44));
    sky.shapes = menu_art::Landscape(Color::FromBytes(255, 236, 180), Color::FromBytes(40, 60, 100),
                                     Color::FromBytes(26, 40, 70));
    auto& glow = layer.AddComponent<TweenAlpha>();
    // The tween lives on the layer but is aimed at the sky image, so the glow between 0.6 and 1 is
    // the sky's alpha, not that of the name or the bar.
    glow.SetTarget(sky);
    glow.from = 0.6f;
    glow.to = 1;
    glow.duration = 1.2f;
    glow.SetEnabled(false);
    splash.anim = &glow;

    Text& name = Title(layer, "VELMORA", 200, {1200, 240}, {0, 80}, kTitleEdge);
    name.color = kTitleGold;
    name.outlineWidth = 8;

    auto& loader = layer.AddComponent<UILoader>();
    Image& track = UIFactory::CreateImage(layer, "LoadTrack", {760, 44}, {0, -200}, Color{0, 0, 0, 0.45f});
    track.cornerRadius = 22;
    track.raycastTarget = false;
    // The fill is 12 smaller than its track both ways, which leaves an even rim of 6 all round;
    // each radius is half its own height, so the two round ends stay parallel.
    Image& fill = UIFactory::CreateImage(track.gameObject(), "Load", {748, 32}, {}, kOrangeTop);
    fill.bottomColor = kOrangeBottom;
    fill.cornerRadius = 16;
    fill.raycastTarget = false;
    loader.load = &fill;
    loader.percent = &Label(layer, "Percent", "0%", 40, {300, 60}, {0, -260}, Color::White());
    Label(layer, "Loading", "Loading...", 36, {400, 50}, {0, -150}, Color{1, 1, 1, 0.8f});

    // Comes last, so that nothing on the splash is switched on before the fader and the loader
    // have all their references.
    layer.SetActive(true);
    return splash;
}

}  // namespace velmora
