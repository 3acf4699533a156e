/*
 * Builds what appears over a level: the toast, the win and lose screens, the reload and home
 * buttons, and the cover used for fades. BuildResultScreens runs the toast first, since both
 * result screens keep a pointer to it, and the reload button last, since it keeps pointers to both
 * screens. Each builder creates the elements, stores them in its controller's fields and
 * subscribes the controller's methods to the buttons; rewards, totals and the reason for losing
 * start as placeholder text. Some parts are found again by child name, so names such as "Label",
 * "Title" and "Star1" are part of the wiring.
 */
#include "game/screens/ResultScreens.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/screens/MenuArt.hpp"
#include "game/screens/ScreenParts.hpp"
#include "game/screens/UIKit.hpp"
#include "game/ui/ButtonBack.hpp"
#include "engine/ui/UIBackKey.hpp"
#include "game/ui/Fade.hpp"
#include "game/ui/FadeImage.hpp"
#include "game/ui/UIButtonReloadGame.hpp"
#include "game/ui/UICoinBurst.hpp"
#include "game/ui/UILoseGame.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIRays.hpp"
#include "game/ui/UIWinGame.hpp"

namespace velmora {

using namespace ui_kit;

namespace {

// Layers of the screen, above the level's own interface.
constexpr int kScreenSortOrder = 50;
// Above kScreenSortOrder, so a notice stays visible over a win or lose screen.
constexpr int kToastSortOrder = 60;
// Used both for where the pill is built and for where its slide ends, so the two cannot drift
// apart.
constexpr float kToastY = 330;  // canvas units: the level's title stands at 470
// The level's own title and buttons stay in sight, dimmed, under a result screen: the screen's
// balances stand one above the other under the home button (the title, a level's name, may
// take most of the top row), and its stars below the title.
constexpr Vector2 kHomeButtonAt{870, 450};
constexpr float kHomeButtonSize = 112;
// The balances stand 94 apart in one column, and both result screens use the same two places.
constexpr Vector2 kGoldBalanceAt{690, 320};
constexpr Vector2 kDiamondBalanceAt{690, 226};
// Far above the layers of the level, so the cover lies over the result screens and the toast as
// well.
constexpr int kFadeSortOrder = 900;
constexpr Color kLoseReasonInk = Color::FromBytes(178, 52, 40);  // why the level was lost

// A round arrow in the unit square: an open ring with a head at its start. The ring runs from 40
// to 330 degrees, which leaves a gap of 70 degrees on the right.
std::vector<UIShape> ReloadGlyph(Color color) {
    std::vector<Vector2> arc;
    // Both ends are included, so 21 points make 20 pieces of 14.5 degrees: i = 0 gives 40 degrees
    // and i = 20 gives 330.
    for (int i = 0; i <= 20; ++i) {
        const float a = (40.0f + 290.0f * static_cast<float>(i) / 20) * std::numbers::pi_v<float> / 180;
        arc.push_back({0.3f * std::cos(a), 0.3f * std::sin(a)});
    }
    const float tipAngle = 40.0f * std::numbers::pi_v<float> / 180;
    // This is the ring's first point, about (0.23, 0.19), and the head is laid around it; it is
    // not itself a corner of the triangle. Change the start angle in the loop and this one
    // together, or the head comes off the ring.
    const Vector2 tip{0.3f * std::cos(tipAngle), 0.3f * std::sin(tipAngle)};
    return {
        UIShape::Line(arc, 0.11f, color),
        UIShape::Polygon({tip + Vector2{-0.2f, 0.04f}, tip + Vector2{0.1f, 0.16f}, tip + Vector2{0.06f, -0.16f}}, color),
    };
}

// Shapes are listed back to front: the rim first, then the face over it, then the features. The
// rim is slightly larger and 0.02 lower, so it meets the face at the top and shows 0.04 at the
// bottom, like a shadow.
std::vector<UIShape> SadFace() {
    const Color face = Color::FromBytes(255, 212, 80);
    const Color rim = Color::FromBytes(220, 150, 40);
    const Color ink = Color::FromBytes(90, 55, 25);
    std::vector<Vector2> frown;
    for (int i = 0; i <= 12; ++i) {
        const float a = (30.0f + 120.0f * static_cast<float>(i) / 12) * std::numbers::pi_v<float> / 180;
        // The upper part of an ellipse around (0, -0.36): its ends at 30 and 150 degrees lie at y
        // = -0.26 and its middle at -0.16, so the corners of the mouth hang down. The brows rise
        // towards the middle for the same look.
        frown.push_back({0.24f * std::cos(a), -0.36f + 0.2f * std::sin(a)});
    }
    return {
        UIShape::Circle({0, -0.02f}, 0.48f, rim),
        UIShape::Circle({0, 0}, 0.46f, face),
        UIShape::Circle({-0.16f, 0.1f}, 0.06f, ink),
        UIShape::Circle({0.16f, 0.1f}, 0.06f, ink),
        UIShape::Line({{-0.28f, 0.2f}, {-0.09f, 0.27f}}, 0.04f, ink),
        UIShape::Line({{0.28f, 0.2f}, {0.09f, 0.27f}}, 0.04f, ink),
        UIShape::Line(frown, 0.05f, ink),
        UIShape::Polygon({{0.2f, 0.0f}, {0.25f, -0.12f}, {0.15f, -0.12f}}, Color::FromBytes(110, 200, 255)),
        UIShape::Circle({0.2f, -0.13f}, 0.05f, Color::FromBytes(110, 200, 255)),
    };
}

// One line of the reward: what it is for on the left, "+N" and a coin on the right.
Text& RewardRow(GameObject& card, std::string name, std::string what, float y) {
    // Returns only the amount's text, which reads "+0" until the caller's controller fills it.
    // Across the 700-wide row the amount ends at 280 and the coin starts at 286, so longer numbers
    // grow to the left, towards the description.
    Image& row = UIFactory::CreateImage(card, std::move(name), {700, 80}, {0, y}, Color{1, 1, 1, 0.6f});
    row.cornerRadius = 24;
    row.outlineWidth = 2;
    row.outlineColor = Color{kCardEdge.r, kCardEdge.g, kCardEdge.b, 0.25f};
    row.raycastTarget = false;
    Label(row.gameObject(), "What", std::move(what), 40, {430, 76}, {-110, 0}, kInk, TextAnchor::MiddleLeft);
    Text& value = Label(row.gameObject(), "Value", "+0", 48, {190, 78}, {185, 0}, kCoinInk, TextAnchor::MiddleRight);
    Icon(row.gameObject(), "Coin", UIIcons::Coin(), {56, 56}, {314, 0});
    return value;
}

// The middle star is larger and raised by 22, and the outer two are tilted 14 degrees in opposite
// directions. BuildWinScreen looks these children up as Star1 to Star3, so the names must change
// in both places.
void Stars(GameObject& card, float y) {
    const float xs[] = {-150, 0, 150};
    const float sizes[] = {100, 124, 100};
    const float lifts[] = {0, 22, 0};
    const float turns[] = {14, 0, -14};
    for (int i = 0; i < 3; ++i) {
        Image& star = Icon(card, "Star" + std::to_string(i + 1), UIIcons::Star(), {sizes[i], sizes[i]},
                           {xs[i], y + lifts[i]});
        star.transform().SetLocalEulerAngles({0, 0, turns[i]});
    }
}

}  // namespace

UIPopupComplete& BuildToast(GameObject& canvasRoot) {
    GameObject& layer = Layer(canvasRoot, "Toast", kToastSortOrder);
    auto& toast = layer.AddComponent<UIPopupComplete>();

    // Under the level's title and between the arrow counters and the home button, so it
    // covers none of them.
    Image& pill = UIFactory::CreateImage(layer, "Notice", {900, 116}, {0, kToastY}, Color::FromBytes(28, 34, 70, 240));
    pill.bottomColor = Color::FromBytes(18, 22, 48, 240);
    pill.cornerRadius = 58;
    pill.outlineWidth = 5;
    pill.outlineColor = Color::FromBytes(255, 205, 60);
    pill.shadowColor = kShadow;
    pill.raycastTarget = false;  // caught only while the toast leads somewhere
    // The button is present and wired from the start, while the image's raycastTarget decides
    // whether a tap can reach it. With that off, the pill lets taps through to whatever lies
    // beneath.
    auto& tap = pill.gameObject().AddComponent<Button>();
    tap.onClick.Subscribe(&toast, &UIPopupComplete::OnTap);
    toast.tapTarget = &tap;
    Icon(pill.gameObject(), "Star", UIIcons::Star(), {84, 84}, {-384, 4});
    Text& label = Label(pill.gameObject(), "Label", "", 46, {720, 80}, {36, 0}, Color::White());
    label.shadowColor = Color{0, 0, 0, 0.6f};

    auto& slide = pill.gameObject().AddComponent<TweenPosition>();
    // Drops the pill from y = 660 to its place at 330; the curve carries it a little past before
    // it settles. It is left switched off for the toast to play.
    slide.from = {0, 660, 0};
    slide.to = {0, kToastY, 0};
    slide.duration = 0.4f;
    slide.curve = AnimationCurve::BackOut();
    slide.SetEnabled(false);

    toast.label = &label;
    toast.tween_pos = &slide;
    return toast;
}

// Builds from back to front: backdrop, rays, balances, card, buttons, then the coin burst. `toast`
// is only stored here, not used.
UIWinGame& BuildWinScreen(GameObject& canvasRoot, UIPopupComplete* toast) {
    GameObject& screen = Layer(canvasRoot, "UIWinGame", kScreenSortOrder);
    auto& win = screen.AddComponent<UIWinGame>();
    win.ui_popup = toast;

    Backdrop(screen, Color{0.05f, 0.08f, 0.2f, 0.72f}, Color{0.02f, 0.03f, 0.1f, 0.9f});
    UIRays& rays = UIFactory::CreateElement(screen, "Rays", {1400, 1400}, {0, 60}).gameObject().AddComponent<UIRays>();
    rays.color = Color{1, 0.86f, 0.45f, 0.16f};

    const Balances balances = BalanceRow(screen, kGoldBalanceAt, kDiamondBalanceAt);
    win.gold = &balances.gold.value;
    win.diamond = &balances.diamond.value;

    // The card's top, with the stars over its ribbon, stays under the level's title.
    const TitledCard titled =
        RibbonCard(screen, {860, 540}, {0, -30}, {UIWinGame::kLevelTitle, {960, 136}, 268, kOrangeTop, Color::FromBytes(226, 74, 36)});
    Image& card = titled.card;
    // tween_coin holds the pop-in of the whole card, so the stars, the ribbon and the reward rows
    // scale with it.
    win.tween_coin = &PopIn(card.gameObject(), 0.45f);
    Stars(card.gameObject(), 360);
    // Has to follow Stars(), which adds its children after the ribbon. The rows added below come
    // later still, but the highest of them ends at y = 158 and the ribbon starts at 200, so they
    // do not meet.
    titled.ribbon.transform().SetAsLastSibling();  // the ribbon over the stars' lower points

    // Three rows of height 80 at a pitch of 90, from 118 down to -62, leave 10 between them and
    // end at -102, just above the divider at -120.
    win.coin_win_level = &RewardRow(card.gameObject(), "LevelReward", "Level cleared", 118);
    win.coin_40s = &RewardRow(card.gameObject(), "TimeReward", "Under 40 seconds", 28);
    win.coin_full_nail = &RewardRow(card.gameObject(), "ArrowReward", "Every arrow hit a pin", -62);

    UIFactory::CreateImage(card.gameObject(), "Divider", {700, 5}, {0, -120},
                           Color{kCardEdge.r, kCardEdge.g, kCardEdge.b, 0.3f})
        .raycastTarget = false;
    Label(card.gameObject(), "TotalLabel", "TOTAL", 50, {260, 80}, {-220, -186}, kInk, TextAnchor::MiddleLeft);
    // Right-aligned and ending at 240, so the total stays beside its coin, which starts at 254,
    // however many digits it has.
    Text& total = Label(card.gameObject(), "Total", "+0", 92, {360, 110}, {60, -186}, kCoinInk, TextAnchor::MiddleRight);
    total.outlineColor = Color::White();
    total.outlineWidth = 4;
    Icon(card.gameObject(), "TotalCoin", UIIcons::Coin(), {96, 96}, {302, -186});
    win.coin_plus = &total;

    // The row is spaced by hand because the widths differ: Menu ends at -305, Double spans -240 to
    // 140 and Next starts at 180. A wider button needs its neighbours moved.
    Button& menu = StyledButton(screen, "Menu", "Menu", {270, 116}, {-440, -410}, kSlateTop, kSlateBottom,
                                UIIcons::Back());
    menu.onClick.Subscribe(&win, &UIWinGame::OnClickBack);
    Button& twice = StyledButton(screen, "Double", UIWinGame::kDoubleOffer, {380, 116}, {-50, -410}, kGreenTop,
                                 kGreenBottom, UIIcons::Play());
    twice.onClick.Subscribe(&win, &UIWinGame::OnClickDouble);
    win.doubleButton = &twice;
    // StyledButton returns the button, not its text, so the label is looked up by child name for
    // the controller to change later. If no such child exists the field simply stays unset.
    if (Transform* label = twice.transform().Find("Label")) win.doubleLabel = label->gameObject().GetComponent<Text>();
    Button& next = StyledButton(screen, "Next", "Next", {340, 132}, {350, -410}, kOrangeTop, kOrangeBottom,
                                UIIcons::Play());
    next.onClick.Subscribe(&win, &UIWinGame::NextLevel);
    win.tween_scale_next = &PopIn(next.gameObject(), 0.35f);
    if (Transform* label = next.transform().Find("Label")) win.nextLabel = label->gameObject().GetComponent<Text>();
    if (Transform* title = titled.ribbon.transform().Find("Title")) win.title = title->gameObject().GetComponent<Text>();

    UICoinBurst& burst = BurstInto(screen, "CoinBurst", balances.gold, false);
    // The burst is tied to the gold balance and takes the total as its starting point, so both
    // must be built before it.
    burst.flyFrom = &total.rectTransform();
    win.goldParticle = &burst;

    // The stars over the ribbon show what this win earned.
    for (int i = 0; i < 3; ++i) {
        // Child names count from 1 and the array from 0: "Star1" goes into stars[0]. A star that
        // is not found leaves its slot unset.
        if (Transform* star = card.transform().Find("Star" + std::to_string(i + 1))) {
            win.stars[static_cast<std::size_t>(i)] = star->gameObject().GetComponent<Image>();
        }
    }
    return win;
}

// Follows the win screen's pattern with a red-tinted backdrop and no rays, stars or reward rows.
// The reason line is created empty for the controller to fill.
UILoseGame& BuildLoseScreen(GameObject& canvasRoot, UIPopupComplete* toast) {
    GameObject& screen = Layer(canvasRoot, "UILoseGame", kScreenSortOrder);
    auto& lose = screen.AddComponent<UILoseGame>();
    lose.ui_popup = toast;

    Backdrop(screen, Color{0.16f, 0.05f, 0.08f, 0.74f}, Color{0.05f, 0.02f, 0.04f, 0.9f});
    const Balances balances = BalanceRow(screen, kGoldBalanceAt, kDiamondBalanceAt);
    lose.gold = &balances.gold.value;
    lose.diamond = &balances.diamond.value;

    Image& card = RibbonCard(screen, {820, 580}, {0, 40},
                             {"LEVEL FAILED", {900, 136}, 290, Color::FromBytes(150, 160, 190), Color::FromBytes(84, 92, 128)})
                      .card;
    lose.tween_panel = &PopIn(card.gameObject(), 0.45f);
    Icon(card.gameObject(), "Face", SadFace(), {210, 210}, {0, 118});
    Label(card.gameObject(), "Message", "The hero didn't make it this time.", 40, {700, 60}, {0, -22}, kInk);
    lose.reason = &Label(card.gameObject(), "Reason", "", 36, {700, 48}, {0, -78}, kLoseReasonInk);

    // The amount is taken from the controller as it stands now and becomes fixed text, so changing
    // video_reward after the build does not change the button.
    Button& video = StyledButton(card.gameObject(), "Video", "Watch video  +" + std::to_string(lose.video_reward),
                                 {560, 108}, {0, -170}, kGreenTop,
                                 kGreenBottom, UIIcons::Play());
    Icon(video.gameObject(), "Coin", UIIcons::Coin(), {62, 62}, {236, 0});
    if (Transform* label = video.transform().Find("Label")) {
        // Makes room for the coin at the button's right end: narrowed to 330 and moved to 10, the
        // label ends at 175, and the coin starts at 205.
        RectTransform& rect = *label->gameObject().GetComponent<RectTransform>();
        rect.size = {330, 86};
        rect.SetAnchoredPosition({10, 0});
    }
    video.onClick.Subscribe(&lose, &UILoseGame::OnClickDouble);
    lose.videoButton = &video;

    Button& menu = StyledButton(screen, "Menu", "Menu", {270, 116}, {-390, -390}, kSlateTop, kSlateBottom,
                                UIIcons::Back());
    menu.onClick.Subscribe(&lose, &UILoseGame::OnClickBack);
    Button& retry = StyledButton(screen, "Retry", "Retry", {330, 132}, {-20, -390}, kOrangeTop, kOrangeBottom,
                                 ReloadGlyph(Color::White()));
    retry.onClick.Subscribe(&lose, &UILoseGame::OnClickReloadLevel);
    // Menu and Next are the smaller buttons beside a taller Retry, but only Next gets a pop-in for
    // the controller to play.
    Button& next = StyledButton(screen, "Next", "Next", {270, 116}, {330, -390}, kTealTop, kTealBottom,
                                UIIcons::Play());
    next.onClick.Subscribe(&lose, &UILoseGame::NextLevel);
    lose.tween_scale_next = &PopIn(next.gameObject(), 0.35f);

    return lose;
}

// Sits directly on the canvas root, not on a raised layer, so it belongs to the level's interface
// below the result screens. Its 112-unit square has a radius of 56 and is therefore round,
// mirroring the home button on the other side.
UIButtonReloadGame& BuildReloadButton(GameObject& canvasRoot, GameObject* win, GameObject* lose) {
    Button& button = StyledButton(canvasRoot, "Reload", "", {112, 112}, {-870, 450}, Color::FromBytes(255, 255, 255),
                                  Color::FromBytes(214, 222, 236));
    button.GetComponent<Image>()->cornerRadius = 56;
    Icon(button.gameObject(), "Icon", ReloadGlyph(Color::FromBytes(60, 80, 120)), {84, 84}, {});
    auto& reload = button.gameObject().AddComponent<UIButtonReloadGame>();
    reload.win = win;
    reload.lose = lose;
    button.onClick.Subscribe(&reload, &UIButtonReloadGame::ReloadGameRecent);
    return reload;
}

// The tap and Esc both lead to LoadStartScene, so the two ways out of a level cannot come to
// behave differently.
ButtonBack& BuildHomeButton(GameObject& canvasRoot) {
    Button& button = RoundButton(canvasRoot, "Home", kHomeButtonSize, kHomeButtonAt, Color::FromBytes(255, 255, 255),
                                 Color::FromBytes(214, 222, 236), menu_art::Home(Color::FromBytes(60, 80, 120)));
    auto& home = button.gameObject().AddComponent<ButtonBack>();
    button.onClick.Subscribe(&home, &ButtonBack::LoadStartScene);
    button.gameObject().AddComponent<UIBackKey>().onBack.Subscribe(&home, &ButtonBack::LoadStartScene);
    return home;
}

// The order of the calls follows the pointers: the toast before the screens that keep it, the
// screens before the reload button that keeps them. The result lists them in another order, which
// has to match the fields of ResultScreens.
ResultScreens BuildResultScreens(GameObject& canvasRoot) {
    UIPopupComplete& toast = BuildToast(canvasRoot);
    UIWinGame& win = BuildWinScreen(canvasRoot, &toast);
    UILoseGame& lose = BuildLoseScreen(canvasRoot, &toast);
    UIButtonReloadGame& reload = BuildReloadButton(canvasRoot, &win.gameObject(), &lose.gameObject());
    return {win, lose, toast, reload};
}

// Takes the scene and not a canvas root because the cover gets a canvas of its own, with its own
// sort order. The image is coloured and set to range 0 before Fade joins it on the same object.
Fade& BuildFade(Scene& scene) {
    Canvas& canvas = UIFactory::CreateCanvas(scene, "Fade", kFadeSortOrder);
    GameObject& cover = UIFactory::CreateElement(canvas.gameObject(), "Cover", {Canvas::kWidth, Canvas::kHeight})
                            .gameObject();
    auto& image = cover.AddComponent<FadeImage>();
    image.color = kNight;
    image.SetRange(0);
    return cover.AddComponent<Fade>();
}

}  // namespace velmora
