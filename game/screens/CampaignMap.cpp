#include "game/screens/CampaignMap.hpp"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/level/LevelTheme.hpp"
#include "game/screens/MenuArt.hpp"
#include "game/screens/MenuScreens.hpp"
#include "game/screens/ScreenParts.hpp"
#include "game/screens/UIKit.hpp"
#include "game/ui/ButtonScaleEnterExit.hpp"
#include "game/ui/LevelSelect.hpp"
#include "engine/ui/UIBackKey.hpp"
#include "game/ui/UICampain.hpp"
#include "game/ui/UISounds.hpp"

namespace velmora {

using namespace ui_kit;

namespace {

constexpr Vector2 kViewportSize{1560, 620};  // wide enough for a page, too narrow to show the next
constexpr Vector2 kViewportAt{0, -50};
constexpr float kColumns[] = {-390, -130, 130, 390};
constexpr float kRows[] = {10, -250};  // in the strip, which stands 120 above the viewport's middle
constexpr Vector2 kButtonSize{210, 210};

struct Background {
    const char* name;
    Color top, bottom, sun, far, near;
    std::vector<UIShape> (*landmark)();
};

std::vector<UIShape> PrincessCastle() { return menu_art::Castle(Color::FromBytes(170, 120, 170)); }
std::vector<UIShape> HuntPines() { return menu_art::Pines(Color::FromBytes(30, 80, 60)); }

// The three modes' skies, in the order of `list_bg_mode`.
const Background kBackgrounds[] = {
    {"BgSavePeople", Color::FromBytes(236, 130, 170), Color::FromBytes(255, 214, 200), Color::FromBytes(255, 244, 220),
     Color::FromBytes(200, 140, 190), Color::FromBytes(150, 110, 170), PrincessCastle},
    {"BgGetGold", Color::FromBytes(250, 170, 70), Color::FromBytes(255, 232, 170), Color::FromBytes(255, 250, 220),
     Color::FromBytes(214, 150, 90), Color::FromBytes(180, 110, 60), menu_art::GoldPile},
    {"BgKillEnemy", Color::FromBytes(40, 70, 100), Color::FromBytes(110, 160, 150), Color::FromBytes(230, 240, 255),
     Color::FromBytes(50, 100, 100), Color::FromBytes(30, 70, 60), HuntPines},
};

// Behind each page's eight buttons, the page's setting: its sky, its hills and its name, so
// the player sees where the campaign goes next as the pages turn.
void PageSetting(GameObject& strip, int page, float middle) {
    const LevelTheme& theme = LevelThemeOfPage(page);
    // Narrower than the gap between two pages, so the next page's panel never shows at the edge.
    Image& panel = UIFactory::CreateImage(strip, "Page" + std::to_string(page + 1) + "Setting", {1040, 590}, {middle, -118},
                                          theme.mapTop);
    panel.bottomColor = theme.mapBottom;
    panel.cornerRadius = 48;
    panel.outlineWidth = 6;
    panel.outlineColor = Color{1, 1, 1, 0.55f};
    panel.raycastTarget = false;
    const Vector2 glow{0.36f, 0.3f};
    panel.shapes = {UIShape::Circle(glow, 0.16f, theme.glow.WithAlpha(0.22f)), UIShape::Circle(glow, 0.1f, theme.glow.WithAlpha(0.5f))};
    Text& name = Label(panel.gameObject(), "SettingName", std::string(theme.title), 34, {600, 44}, {0, 262}, Color::White());
    name.outlineColor = Color{0, 0, 0, 0.45f};
    name.outlineWidth = 3;
}

LevelSelect& LevelButton(GameObject& strip, int level, Vector2 at) {
    Image& face = UIFactory::CreateImage(strip, "Level" + std::to_string(level), kButtonSize, at,
                                         Color::FromBytes(120, 200, 255));
    face.bottomColor = Color::FromBytes(40, 120, 220);
    face.cornerRadius = 44;
    face.outlineWidth = 6;
    face.outlineColor = Color::White();
    face.shadowColor = kShadow;
    face.shadowOffset = {0, -10};
    auto& button = face.gameObject().AddComponent<LevelSelect>();

    Text& number = Title(face.gameObject(), "", 110, {180, 140}, {0, 6}, Color::FromBytes(20, 60, 130));
    number.outlineWidth = 6;
    button.number = &number;

    // The lock covers the number while the level is out of reach.
    Image& key = UIFactory::CreateImage(face.gameObject(), "Key", kButtonSize, {}, Color::FromBytes(170, 176, 196));
    key.bottomColor = Color::FromBytes(110, 116, 140);
    key.cornerRadius = 44;
    key.outlineWidth = 6;
    key.outlineColor = Color{1, 1, 1, 0.7f};
    key.raycastTarget = false;
    key.shapes = UIIcons::Lock(Color::FromBytes(250, 206, 70));
    for (UIShape& shape : key.shapes) {  // the lock at two thirds of the button
        for (Vector2& p : shape.points) p = p * 0.62f;
        shape.centre = shape.centre * 0.62f;
        shape.radius *= 0.62f;
        shape.width *= 0.62f;
        shape.box = Rect::FromMinMax(shape.box.min() * 0.62f, shape.box.max() * 0.62f);
    }
    button.keyImage = &key.gameObject();

    // The best win's stars along the button's foot: hollow slots, the earned ones filled in gold.
    for (int i = 0; i < 3; ++i) {
        const Vector2 at{(static_cast<float>(i) - 1) * 52, -70 + (i == 1 ? -6.0f : 0.0f)};
        Image& slot = Icon(face.gameObject(), "StarSlot" + std::to_string(i + 1), UIIcons::EmptyStar(Color{1, 1, 1, 0.8f}, Color{0.08f, 0.2f, 0.45f, 0.45f}),
                           {50, 50}, at);
        Image& star = Icon(slot.gameObject(), "Star", UIIcons::Star(), {50, 50}, {});
        star.gameObject().SetActive(false);
        button.stars[static_cast<std::size_t>(i)] = &star.gameObject();
        button.starSlots[static_cast<std::size_t>(i)] = &slot.gameObject();
        slot.gameObject().SetActive(false);
    }

    button.tween_scale = &PopIn(face.gameObject(), 0.3f);
    face.gameObject().AddComponent<ButtonScaleEnterExit>();
    return button;
}

// The page dots; a tap on one (on a square around it, big enough for a finger) turns to its page.
void PageDots(GameObject& screen, UICampain& map) {
    for (int page = 0; page < kMapPages; ++page) {
        const Vector2 at{(static_cast<float>(page) - (kMapPages - 1) * 0.5f) * 64, -420};
        Image& target = UIFactory::CreateImage(screen, "PageButton" + std::to_string(page + 1), {64, 64}, at, Color{0, 0, 0, 0});
        target.gameObject().AddComponent<Button>().onClick.Subscribe([map = Ref<UICampain>(&map), page] {
            if (!map) return;
            ui_sounds::Click();
            map->GoToPage(page);
        });
        Image& dot = UIFactory::CreateImage(target.gameObject(), "Page" + std::to_string(page + 1), {40, 40}, {}, kOrangeTop);
        dot.bottomColor = kOrangeBottom;
        dot.cornerRadius = 20;
        dot.outlineWidth = 4;
        dot.outlineColor = Color::White();
        dot.raycastTarget = false;
        Image& slip = UIFactory::CreateImage(dot.gameObject(), "WhiteSlip", {40, 40}, {}, Color{1, 1, 1, 0.85f});
        slip.cornerRadius = 20;
        slip.raycastTarget = false;
        map.list_white_slip.push_back(&slip.gameObject());
    }
}

}  // namespace

UICampain& BuildCampaignMap(GameObject& canvasRoot, GameObject& startScreen) {
    GameObject& screen = Layer(canvasRoot, "UICampain", menu_layers::kScreen);
    auto& map = screen.AddComponent<UICampain>();
    map.start_game = &startScreen;

    // The backgrounds ride on a panel whose resting place is (-580, -142): they sit at the
    // screen's middle once it is there.
    RectTransform& panel = UIFactory::CreateElement(screen, "BgMode", {Canvas::kWidth, Canvas::kHeight}, {-580, -1000});
    map.rect_bg_mode = &panel;
    auto& rise = panel.gameObject().AddComponent<TweenPosition>();
    rise.duration = 0.5f;
    rise.curve = AnimationCurve::EaseInOut();
    rise.SetEnabled(false);
    map.tween_pos_bg_mode = &rise;
    for (const Background& look : kBackgrounds) {
        Image& sky = UIFactory::CreateImage(panel.gameObject(), look.name, {Canvas::kWidth, Canvas::kHeight}, {580, 142},
                                            look.top);
        sky.bottomColor = look.bottom;
        sky.raycastTarget = false;
        sky.shapes = menu_art::Landscape(look.sun, look.far, look.near);
        Icon(sky.gameObject(), "Landmark", look.landmark(), {520, 420}, {-640, -240});
        sky.gameObject().SetActive(false);
        map.list_bg_mode.push_back(&sky.gameObject());
    }

    // The mode's name on a ribbon, the way back and the balances along the top.
    Image& ribbon = Ribbon(screen, "", {720, 130}, 440, kOrangeTop, kOrangeBottom);
    map.mode = ribbon.transform().Find("Title")->gameObject().GetComponent<Text>();
    Button& back = BackButton(screen, 120, {-850, 460}, 120 * 0.62f);
    back.onClick.Subscribe(&map, &UICampain::OnClickBack);
    back.gameObject().AddComponent<ButtonScaleEnterExit>();
    StyledButton(screen, "MyLevels", "My levels", {240, 90}, {-640, 460}, kPurpleTop, kPurpleBottom)
        .onClick.Subscribe(&map, &UICampain::OnClickMyLevels);
    const Balances balances = BalanceRow(screen, {540, 470}, {810, 470});
    map.gold = &balances.gold.value;
    map.diamond = &balances.diamond.value;
    for (const auto& [pill, click] : {std::pair{&balances.gold.pill, &UICampain::OnClickGold},
                                      std::pair{&balances.diamond.pill, &UICampain::OnClickDiamond}}) {
        pill->raycastTarget = true;
        pill->gameObject().AddComponent<Button>().onClick.Subscribe(&map, click);
    }

    // Five pages of eight on the strip; page p stands in the middle when the strip's x is
    // the p-th page position, so its buttons are centred on minus that position.
    ScrollStrip& strip = UIFactory::CreateScrollStrip(screen, "ListLevel", kViewportSize, kViewportAt);
    RectTransform& content = *strip.content;
    content.SetAnchoredPosition({UICampain::kPagePositions[0], UICampain::kStripY});
    strip.onBeginDrag.Subscribe(&map, &UICampain::OnBeginDrag);
    strip.onEndDrag.Subscribe(&map, &UICampain::OnEndDrag);
    map.rect_list_level = &content;
    int level = 1;
    for (int page = 0; page < kMapPages; ++page) {
        const float middle = -UICampain::kPagePositions[page];
        PageSetting(content.gameObject(), page, middle);
        for (const float y : kRows) {
            for (const float x : kColumns) {
                LevelSelect& button = LevelButton(content.gameObject(), level++, {middle + x, y});
                map.list_full_level.push_back(&button);
                if (page == 0) map.list_level_select.push_back(&button);
            }
        }
    }
    PageDots(screen, map);
    Text& hint = Label(screen, "SwipeHint", "Swipe for more levels", 34, {600, 50}, {0, -480}, Color::White());
    hint.outlineColor = Color{0, 0, 0, 0.5f};
    hint.outlineWidth = 3;

    // Over the strip while the mode's levels are on their way.
    Image& soon = UIFactory::CreateImage(screen, "ComingSoon", {820, 150}, {0, -40}, Color::FromBytes(28, 34, 70, 235));
    soon.cornerRadius = 75;
    soon.outlineWidth = 5;
    soon.outlineColor = Color::FromBytes(255, 205, 60);
    soon.raycastTarget = false;
    Icon(soon.gameObject(), "Hourglass", menu_art::Hourglass(), {100, 100}, {-330, 0});
    Label(soon.gameObject(), "Label", "New levels coming soon!", 54, {640, 90}, {40, 0}, Color::White());
    soon.gameObject().SetActive(false);
    map.coming_soon = &soon.gameObject();

    screen.AddComponent<UIBackKey>().onBack.Subscribe(&map, &UICampain::OnClickBack);
    return map;
}

}  // namespace velmora
