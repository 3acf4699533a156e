/*
 * Builds two full-screen panels as trees of UI objects and hands their controller components the
 * parts they work with. Both start from a common frame, then lay out a card with a list and loop
 * over its rows, storing pointers in the controller's arrays and subscribing the buttons to its
 * handlers. Texts start empty or as placeholders and bars at zero, since no game data is read
 * here. Button handlers refer to the controller directly, so it must live as long as the buttons.
 */
#include "game/screens/RewardScreens.hpp"

#include <string>
#include <utility>

#include "engine/core/Core.hpp"
#include "engine/ui/UI.hpp"
#include "game/screens/MenuScreens.hpp"
#include "game/screens/RewardIcons.hpp"
#include "game/screens/ScreenParts.hpp"
#include "game/screens/UIKit.hpp"
#include "game/ui/UIAchivement.hpp"
#include "game/ui/UICoinBurst.hpp"
#include "game/ui/UIMissionGame.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIRays.hpp"

namespace velmora {

using namespace ui_kit;

namespace {

// With the menu's other screens, under its cards and the toast.
constexpr int kScreenSortOrder = menu_layers::kScreen;
constexpr Color kNightTop = Color::FromBytes(40, 64, 130);
constexpr Color kNightBottom = Color::FromBytes(18, 26, 64);
constexpr Color kBarBack = Color::FromBytes(210, 190, 160);
constexpr Color kBarTop = Color::FromBytes(120, 220, 90);
constexpr Color kBarBottom = Color::FromBytes(50, 170, 60);

// The layer every reward screen stands on: its backdrop, rays of light, the balances, the back
// button and a burst for each currency that flies into its balance.
struct ScreenFrame {
    // The struct owns none of these; it only carries references from Frame to a builder, which
    // passes their addresses on to its controller.
    GameObject& screen;
    // These two are the number texts of the balance pills, not the pills themselves.
    Text& gold;
    Text& diamond;
    Button& back;
    UICoinBurst& coins;
    UICoinBurst& diamonds;
};

// Each screen gets balance texts and bursts of its own, so a controller updates only the pair it
// was given and the two screens don't share a display.
ScreenFrame Frame(GameObject& canvasRoot, std::string name) {
    GameObject& screen = Layer(canvasRoot, std::move(name), kScreenSortOrder);
    Backdrop(screen, kNightTop, kNightBottom);
    UIRays& rays = UIFactory::CreateElement(screen, "Rays", {1700, 1700}, {0, 80}).gameObject().AddComponent<UIRays>();
    // At an alpha of 0.05 the rays are a faint sheen over the night gradient.
    rays.color = Color{1, 1, 1, 0.05f};
    const Balances balances = BalanceRow(screen, {540, 476}, {820, 476});
    Button& back = BackButton(screen, 110, {-872, 470}, 70);

    // Above the panels, so the flight shows over everything.
    UICoinBurst& coins = BurstInto(screen, "CoinBurst", balances.gold, false);
    UICoinBurst& diamonds = BurstInto(screen, "DiamondBurst", balances.diamond, true);
    // BurstInto sets only the target and the currency, so the number of pieces is chosen here, the
    // same for both.
    coins.count = diamonds.count = 12;
    return {screen, balances.gold.value, balances.diamond.value, back, coins, diamonds};
}

// A rounded bar that fills from the left, with its count written over it.
struct Bar {
    Image& fill;
    Text& text;
};

// The returned references are the only handles to the bar: a controller moves `fillAmount` and
// rewrites the text through them. A radius of half the height makes the ends fully round, 15 for a
// bar 30 high.
Bar ProgressBar(GameObject& parent, Vector2 size, Vector2 position) {
    Image& back = UIFactory::CreateImage(parent, "Bar", size, position, kBarBack);
    back.cornerRadius = size.y / 2;
    back.outlineWidth = 3;
    back.outlineColor = Color{kCardEdge.r, kCardEdge.g, kCardEdge.b, 0.5f};
    back.raycastTarget = false;
    // The fill has the full size of the bar from the start; progress shows through `fillAmount`,
    // not through its width, so the rounded shape isn't squeezed at low values.
    Image& fill = UIFactory::CreateImage(back.gameObject(), "Fill", size, {}, kBarTop);
    fill.bottomColor = kBarBottom;
    fill.cornerRadius = size.y / 2;
    fill.raycastTarget = false;
    fill.fillAmount = 0;
    // Text scales with the bar: a height of 30 gives size 24. The 20 taken off the width leaves 10
    // free at either end.
    Text& text = Label(back.gameObject(), "Count", "0/0", size.y * 0.8f, {size.x - 20, size.y}, {}, Color::White());
    text.outlineColor = Color{0, 0, 0, 0.45f};
    text.outlineWidth = 3;
    return {fill, text};
}

// A row's picture on a round plate at the row's left end.
Image& Picture(GameObject& row, reward_icons::Sprite art, float diameter, float x) {
    // Plate and icon are siblings in the row on the same centre. The icon takes 0.86 of the
    // diameter, about 79 on a 92 plate. Only the icon is returned, as the plate doesn't change;
    // `art` may be empty when the picture is to be set later.
    Image& plate = UIFactory::CreateImage(row, "PictureBack", {diameter, diameter}, {x, 0}, Color::FromBytes(255, 236, 200));
    plate.cornerRadius = diameter / 2;
    plate.outlineWidth = 3;
    plate.outlineColor = Color{kCardEdge.r, kCardEdge.g, kCardEdge.b, 0.5f};
    plate.raycastTarget = false;
    return Icon(row, "Picture", std::move(art), {diameter * 0.86f, diameter * 0.86f}, {x, 0});
}

}  // namespace

// ---- daily missions --------------------------------------------------------------------

UIMissionGame& BuildMissionScreen(GameObject& canvasRoot, GameObject* startScreen, UIPopupComplete* toast) {
    ScreenFrame frame = Frame(canvasRoot, "UIMissionGame");
    // The controller sits on the layer itself and is added before the rows, because the loop below
    // writes into its arrays and the handlers capture it.
    auto& missions = frame.screen.AddComponent<UIMissionGame>();
    missions.start_game = startScreen;
    missions.ui_popup = toast;
    missions.gold = &frame.gold;
    missions.diamond = &frame.diamond;
    missions.particleCoin = &frame.coins;
    missions.particleDiamond = &frame.diamonds;
    missions.list_image_mission = reward_icons::MissionPictures();
    // Index 0 is the diamond and 1 the coin, the reverse of the balance row, where gold comes
    // first. Swapping them would show the wrong currency beside a reward.
    missions.list_image_gold = {UIIcons::Diamond(), UIIcons::Coin()};
    frame.back.onClick.Subscribe(&missions, &UIMissionGame::BackToStartGame);

    // The day's six missions.
    Image& card = RibbonCard(frame.screen, {1200, 860}, {-330, -70}, {"DAILY MISSIONS", {860, 120}, 420, kOrangeTop, kOrangeBottom}).card;
    // The list rests at the first position within its holder and appears at the last one on the
    // card: the holder goes to (5, 505), and (-5, -541) inside it lands on (0, -36).
    RectTransform& list = ListHolder(card.gameObject(), {-5, -541}, {1120, 740}, {0, -36});
    missions.rect_list_mission = &list;
    // The gap is the distance between row centres, so 124 leaves 12 clear between rows 112 high.
    constexpr float kRowHeight = 112, kRowGap = 124;
    const Vector2 claimSize{210, 84};
    for (int i = 0; i < UIMissionGame::kSlots; ++i) {
        // Object names and the claim handler count from 1, the controller's arrays from 0. Passing
        // `i` to OnClickClaim would claim the slot above.
        const int slotNumber = i + 1;
        // Six rows run from 310 down to -310 around the list's centre. With half a row added they
        // reach 366, just inside the list's half height of 370, so a seventh would not fit.
        const float y = 310 - kRowGap * static_cast<float>(i);
        Image& band = RowBand(list.gameObject(), "Mission" + std::to_string(slotNumber), {1110, kRowHeight}, {0, y});
        GameObject& row = band.gameObject();
        UIMissionGame::Slot& slot = missions.slots[static_cast<std::size_t>(i)];

        // Picture, label and reward are made empty because they depend on the mission in the slot;
        // the art for them is in the two lists set above.
        slot.mission = &Picture(row, {}, 92, -490);
        slot.label = &Label(row, "Label", "", 40, {460, 50}, {-190, 22}, kInk, TextAnchor::MiddleLeft);
        const Bar bar = ProgressBar(row, {460, 30}, {-190, -26});
        slot.progressFill = &bar.fill;
        slot.progressText = &bar.text;
        slot.coin = &Icon(row, "RewardIcon", {}, {62, 62}, {100, 0});
        slot.gold = &Label(row, "Reward", "", 46, {150, 60}, {210, 0}, kCoinInk, TextAnchor::MiddleLeft);
        slot.gold->outlineColor = Color::White();
        slot.gold->outlineWidth = 3;

        const ClaimButton claim = Claim(row, claimSize, {430, 0});
        // The number is captured by value, since the loop's variable is gone by the time of a
        // click.
        claim.button.onClick.Subscribe([&missions, slotNumber] { missions.OnClickClaim(slotNumber); });
        // The slot keeps the button's rectangle rather than the button, while the mask goes into
        // an array of the controller's own, apart from the slot.
        slot.claimButton = claim.button.GetComponent<RectTransform>();
        missions.mask[static_cast<std::size_t>(i)] = &claim.mask;
        slot.claimedStamp = &claim.claimedStamp;
    }

    // The outfit the claimed missions count towards.
    Image& reward = RibbonCard(frame.screen, {560, 860}, {610, -70}, {"REWARD", {500, 120}, 420, kTealTop, kTealBottom}).card;
    const std::vector<reward_icons::Sprite> portraits = reward_icons::RewardOutfitPortraits();
    // String literals last for the whole program, so the names handed to the controller stay valid
    // after this function returns.
    const char* names[] = {"Pirate", "Blaze", "Night Ninja", "Bunny"};
    // The four cards are stacked on the same spot and told apart by which one is active. Object
    // names count from Outfit16 to Outfit19, while the controller's arrays use 0 to 3.
    for (int i = 0; i < 4; ++i) {
        Image& outfit = UIFactory::CreateImage(reward.gameObject(), std::string("Outfit") + std::to_string(16 + i), {380, 400},
                                               {0, 150}, Color::FromBytes(120, 200, 240));
        outfit.bottomColor = Color::FromBytes(60, 120, 200);
        outfit.cornerRadius = 36;
        outfit.outlineWidth = 5;
        outfit.outlineColor = Color::FromBytes(40, 80, 150);
        outfit.raycastTarget = false;
        UIRays& glow = UIFactory::CreateElement(outfit.gameObject(), "Glow", {380, 380}, {0, 20}).gameObject().AddComponent<UIRays>();
        glow.color = Color{1, 1, 1, 0.12f};
        Icon(outfit.gameObject(), "Portrait", portraits[static_cast<std::size_t>(i)], {280, 280}, {0, 30});
        Text& name = Label(outfit.gameObject(), "Name", names[i], 46, {340, 60}, {0, -158}, Color::White());
        name.outlineColor = Color::FromBytes(30, 60, 120);
        name.outlineWidth = 4;
        missions.list_stick_man_card[static_cast<std::size_t>(i)] = &outfit.gameObject();
        missions.stick_man_names[static_cast<std::size_t>(i)] = names[i];
        // Exactly one card shows at the start, the first; with more active they would cover each
        // other.
        outfit.gameObject().SetActive(i == 0);
    }
    missions.mission_complete = &Label(reward.gameObject(), "Progress", "", 38, {480, 50}, {0, -98}, kInk);
    const Bar outfitBar = ProgressBar(reward.gameObject(), {460, 34}, {0, -150});
    missions.mission_complete_bar = &outfitBar.fill;
    outfitBar.text.gameObject().SetActive(false);  // the line above says it in words
    Button& take = StyledButton(reward.gameObject(), "ClaimOutfit", "GET OUTFIT", {400, 100}, {0, -250}, kOrangeTop,
                                kOrangeBottom, UIIcons::Star(Color::White()));
    take.onClick.Subscribe(&missions, &UIMissionGame::OnClickClaimMission);
    Button& video = StyledButton(reward.gameObject(), "Video", "+1 MISSION", {400, 90}, {0, -360}, kGreenTop,
                                 kGreenBottom, UIIcons::Play());
    // The handler's name speaks of doubling, but the button it serves is the one labelled "+1
    // MISSION".
    video.onClick.Subscribe(&missions, &UIMissionGame::OnClickDoubleClaim);

    return missions;
}

// ---- achievements ----------------------------------------------------------------------

UIAchivement& BuildAchievementScreen(GameObject& canvasRoot, GameObject* startScreen, UIPopupComplete* toast) {
    ScreenFrame frame = Frame(canvasRoot, "UIAchivement");
    auto& achievements = frame.screen.AddComponent<UIAchivement>();
    // The same wiring as for the missions under other field names: the gold text is `coin` here
    // and `gold` there, and the bursts are `coinParticle` and `diamondParticle`.
    achievements.start_game = startScreen;
    achievements.coin = &frame.gold;
    achievements.diamond = &frame.diamond;
    achievements.coinParticle = &frame.coins;
    achievements.diamondParticle = &frame.diamonds;
    achievements.ui_popup = toast;
    frame.back.onClick.Subscribe(&achievements, &UIAchivement::OnClickBack);

    Image& card = RibbonCard(frame.screen, {1800, 880}, {0, -40},
                             {"ACHIEVEMENTS", {860, 120}, 430, kOrangeTop, Color::FromBytes(226, 74, 36)})
                      .card;
    // Holder and list cancel out as on the missions card: (0, 755) plus (0, -795) puts the list at
    // (0, -40).
    RectTransform& list = ListHolder(card.gameObject(), {0, -795}, {1740, 740}, {0, -40});
    achievements.listArchivement = &list;

    const std::vector<reward_icons::Sprite> pictures = reward_icons::AchievementPictures();
    constexpr float kRowHeight = 132, kRowGap = 146;
    const Vector2 claimSize{170, 76};
    for (int i = 0; i < UIAchivement::kRows; ++i) {
        const int id = i + 1;
        // Two columns, read down the left one first.
        const float x = i < 5 ? -438 : 438;
        // Rows sit at 292, 146, 0, -146 and -292 in both columns; i = 7 is the third row on the
        // right, at (438, 0). The 5 here and in the line above must match, and there is room for
        // ten: i = 10 would land on top of i = 5.
        const float y = 292 - kRowGap * static_cast<float>(i % 5);
        Image& band = RowBand(list.gameObject(), "Achievement" + std::to_string(id), {856, kRowHeight}, {x, y});
        GameObject& row = band.gameObject();
        UIAchivement::Row& view = achievements.rows[static_cast<std::size_t>(i)];

        // The picture is fixed by the row, so unlike on the missions screen no pointer to it is
        // kept.
        Picture(row, pictures[static_cast<std::size_t>(i)], 104, -364);
        view.label = &Label(row, "Label", "", 34, {390, 46}, {-98, 32}, kInk, TextAnchor::MiddleLeft);
        const Bar bar = ProgressBar(row, {390, 26}, {-98, -8});
        view.progressFill = &bar.fill;
        bar.text.gameObject().SetActive(false);  // the label gives the count
        // Ids 9 and 10 show a diamond, the others a coin. This picks only the icon, so it has to
        // be kept in step with the currency those ids pay.
        const bool diamonds = i >= 8;
        Icon(row, "RewardIcon", diamonds ? UIIcons::Diamond() : UIIcons::Coin(), {40, 40}, {-270, -44});
        view.award = &Label(row, "Reward", "", 34, {200, 40}, {-140, -44}, kCoinInk, TextAnchor::MiddleLeft);

        const ClaimButton claim = Claim(row, claimSize, {200, 0});
        // `id` is a copy made for this row, so the handler still has the right number after the
        // loop has moved on.
        claim.button.onClick.Subscribe([&achievements, id] { achievements.Claim(id); });
        view.claimButton = claim.button.GetComponent<RectTransform>();
        achievements.mask[static_cast<std::size_t>(i)] = &claim.mask;
        view.claimedStamp = &claim.claimedStamp;

        // The video bonus: its image is the badge, bright while the bonus is there.
        Button& bonus = UIFactory::CreateButton(row, "Double", "", {136, 76}, {364, 0}, Color::White());
        // Works on the image that belongs to the button's own object. Its background is switched
        // off, which leaves only the badge's shapes in place of a plain rectangle.
        Image& badge = *bonus.GetComponent<Image>();
        badge.drawBackground = false;
        badge.shapes = reward_icons::VideoBadge();
        // Moved 28 to the right because the badge art has its play sign on the left.
        Text& twice = Label(bonus.gameObject(), "Twice", "x2", 36, {70, 60}, {28, 0}, Color::White());
        twice.outlineColor = Color::FromBytes(20, 100, 40);
        twice.outlineWidth = 3;
        bonus.onClick.Subscribe([&achievements, id] { achievements.ClaimDouble(id); });
        // The row keeps image and caption, so the controller can change the look of both together;
        // the button itself needs no pointer, as its handler is already subscribed.
        view.bonus = &badge;
        view.bonusLabel = &twice;
    }
    return achievements;
}

}  // namespace velmora
