/*
 * Builds the shop as a tree of UI objects and hands a UIShop component the references it works
 * with. BuildShopScreen makes the layer and that component first, because the tab builders store
 * pointers in it and subscribe its methods to their buttons. The outfit tab is laid out from the
 * hero catalogue, two outfits to a column, while one function builds both the coin and the diamond
 * tab. The top bar follows, and the bursts come last since they need the balances as targets. Taps
 * are passed on to UIShop or to the small components on the buttons.
 */
#include "game/screens/ShopScreen.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/core/Core.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "game/core/Wardrobe.hpp"
#include "game/services/ProductRewards.hpp"
#include "game/templates/HeroTemplates.hpp"
#include "game/screens/ScreenParts.hpp"
#include "game/screens/UIKit.hpp"
#include "game/ui/ButtonShop.hpp"
#include "game/ui/ButtonUse.hpp"
#include "game/ui/ButtonUseMission.hpp"
#include "game/ui/NumberText.hpp"
#include "game/ui/UICoinBurst.hpp"
#include "game/ui/UIOutfitLook.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIShop.hpp"
#include "game/ui/UIStorePrice.hpp"

namespace velmora {

using namespace ui_kit;

namespace {

constexpr int kShopSortOrder = 40;
// Outfit ids run from 0 to 19. BuildOutfitTab sizes its lists by this number and skips ids outside
// it. Keep it even, because kColumns rounds down: with 21, the tile of id 20 would fall past the
// right end of the strip's content.
constexpr int kOutfitCount = 20;

// Layout, canvas pixels.
constexpr float kTopBarY = 468;
constexpr float kTabsY = 336;
constexpr Vector2 kTabSize{380, 104};
constexpr float kPageY = -118;
// Positions are centres, so the detail card covers x from -918 to -338 and the strip from -276 to
// 920. A change to either width has to go with a move of its centre to keep the 62 pixels between
// them.
constexpr Vector2 kDetailAt{-628, kPageY};
constexpr Vector2 kDetailSize{580, 780};
constexpr Vector2 kStripAt{322, kPageY};
constexpr Vector2 kStripSize{1196, 790};
constexpr Vector2 kTileSize{250, 372};
// A step is the tile plus a gap of 20: 250 + 20 across and 372 + 20 down. Two rows take 372 + 392
// = 764 of the strip's 790 pixels in height.
constexpr float kColumnStep = 270;
constexpr float kRowStep = 392;
constexpr int kColumns = kOutfitCount / 2;

// Palette of the shop's own pieces.
constexpr Color kSkyTop = Color::FromBytes(76, 112, 196);
constexpr Color kSkyBottom = Color::FromBytes(30, 40, 96);
constexpr Color kTileTop = Color::FromBytes(255, 252, 244);
constexpr Color kTileBottom = Color::FromBytes(236, 222, 196);
constexpr Color kGoldTop = Color::FromBytes(255, 220, 90);
constexpr Color kGoldBottom = Color::FromBytes(232, 150, 20);
constexpr Color kDiamondInk = Color::FromBytes(40, 120, 220);

// A stick figure in one colour: a circle for the head, then lines for the body, the arms and the
// legs, kept within half a unit of the origin.
std::vector<UIShape> HeroGlyph(Color color) {
    return {
        UIShape::Circle({0, 0.3f}, 0.14f, color),
        UIShape::Line({{0, 0.16f}, {0, -0.12f}}, 0.08f, color),
        UIShape::Line({{-0.2f, 0.06f}, {0, 0.08f}, {0.2f, 0.06f}}, 0.07f, color),
        UIShape::Line({{-0.16f, -0.4f}, {0, -0.12f}, {0.16f, -0.4f}}, 0.08f, color),
    };
}

// Copies the icon's shapes once per spot, shrunk and moved there, into one list that a single
// Image can draw. The order of the spots makes the heap: 3 icons fill the base, 5 add two above
// it, 7 add the top and then the middle one in front.
std::vector<UIShape> Pile(std::vector<UIShape> (*icon)(), int count) {
    // Coins or gems heaped in a little pyramid, the last drawn in front.
    static constexpr std::array<Vector2, 7> spots = {
        Vector2{-0.24f, -0.22f}, Vector2{0.24f, -0.22f}, Vector2{0, -0.24f}, Vector2{-0.13f, 0.02f},
        Vector2{0.13f, 0.02f}, Vector2{0, 0.24f}, Vector2{0, 0}};
    // A single icon ignores the spots and stands in the centre, nearly full size; icons in a heap
    // are drawn at half size so that they overlap within the same square.
    const float scale = count == 1 ? 0.9f : 0.5f;
    std::vector<UIShape> shapes;
    // The second test keeps the index inside the spots, so a count above 7 still draws 7 icons.
    for (int i = 0; i < count && i < static_cast<int>(spots.size()); ++i) {
        const Vector2 at = count == 1 ? Vector2{} : spots[static_cast<std::size_t>(i)];
        for (UIShape shape : icon()) {
            // Points and centres are places, so they are scaled and then moved; radius, line width
            // and box size are lengths and are scaled without the move. At spot {0.24, -0.22} with
            // scale 0.5, the point {0.2, 0.4} lands on {0.34, -0.02}.
            for (Vector2& p : shape.points) p = at + p * scale;
            shape.centre = at + shape.centre * scale;
            shape.radius *= scale;
            shape.width *= scale;
            shape.box = Rect{at.x + shape.box.x * scale, at.y + shape.box.y * scale, shape.box.width * scale, shape.box.height * scale};
            shapes.push_back(shape);
        }
    }
    return shapes;
}

// A small rounded tag with a label.
Image& Tag(GameObject& parent, std::string name, std::string text, Vector2 size, Vector2 position, Color top, Color bottom) {
    Image& tag = UIFactory::CreateImage(parent, std::move(name), size, position, top);
    tag.bottomColor = bottom;
    // Half the height as the radius turns both ends into half circles.
    tag.cornerRadius = size.y * 0.5f;
    tag.outlineWidth = 3;
    tag.outlineColor = Color{bottom.r * 0.6f, bottom.g * 0.6f, bottom.b * 0.6f, 1};
    // The tag lies on a tile that is itself a button, so it must not catch the tap meant for the
    // tile.
    tag.raycastTarget = false;
    Text& label = Label(tag.gameObject(), "Label", std::move(text), size.y * 0.56f, {size.x - 16, size.y - 6}, {}, Color::White());
    label.outlineColor = Color{bottom.r * 0.45f, bottom.g * 0.45f, bottom.b * 0.45f, 1};
    label.outlineWidth = 2;
    return tag;
}

// Shows the outfit's skin, with its own arrow shapes when the catalogue has an arrow under the
// same id. Without one, the component keeps the arrow it was created with.
UIOutfitLook& Look(GameObject& parent, const Catalogue& catalogue, const OutfitData& outfit, Vector2 size, Vector2 position) {
    RectTransform& area = UIFactory::CreateElement(parent, "Look", size, position);
    auto& look = area.gameObject().AddComponent<UIOutfitLook>();
    look.skin = outfit.skin;
    if (const ArrowSkinData* arrow = catalogue.FindArrow(outfit.id)) look.arrow = ArrowSkinShapes(*arrow);
    return look;
}

// Outfits past the last shop id cannot be bought. BuildTile gives them a mission button in place
// of the buy and use pair, and PriceText names the missions in place of a price.
bool IsMissionOnly(const OutfitData& outfit) { return outfit.id > Wardrobe::kLastShopOutfit; }

// The starter and the mission outfits are tested first, so a price in their data is not shown. A
// diamond price wins over a gold one, the same choice BuildTile makes for the buy button; change
// both together.
std::string PriceText(const OutfitData& outfit) {
    if (outfit.id == Wardrobe::kStarterOutfit) return "Starter outfit";
    if (IsMissionOnly(outfit)) return "Daily missions reward";
    if (outfit.priceDiamond > 0) return ThousandsText(outfit.priceDiamond) + " diamonds";
    return ThousandsText(outfit.priceGold) + " coins";
}

// An outfit without arrow data counts as shooting plain arrows. That case leaves the switch and
// shares the return below it.
std::string ShootsText(const Catalogue& catalogue, const OutfitData& outfit) {
    const ArrowSkinData* arrow = catalogue.FindArrow(outfit.id);
    switch (arrow ? arrow->look : ArrowSkinData::Look::Arrow) {
        case ArrowSkinData::Look::Bullet: return "Shoots bullets";
        case ArrowSkinData::Look::Rocket: return "Shoots rockets";
        case ArrowSkinData::Look::Bolt: return "Shoots bolts";
        case ArrowSkinData::Look::Arrow: break;
    }
    return "Shoots arrows";
}

// ---- the outfit tab ------------------------------------------------------------------------

Text& BuildDetailCard(GameObject& container, const Catalogue& catalogue, const OutfitData& outfit) {
    // The detail cards are stacked on the same spot, one per outfit, and the id in the object's
    // name tells them apart. The ribbon is 600 wide on a card of 580, so it juts out 10 pixels at
    // either side.
    Image& card = RibbonCard(container, kDetailSize, kDetailAt, {outfit.name, {600, 112}, 338, kOrangeTop, Color::FromBytes(226, 74, 36)}).card;
    card.gameObject().SetName("Card " + std::to_string(outfit.id));
    card.raycastTarget = false;
    Image& stage = UIFactory::CreateImage(card.gameObject(), "Stage", {480, 500}, {0, 40}, Color::FromBytes(206, 230, 250));
    stage.bottomColor = Color::FromBytes(160, 198, 236);
    stage.cornerRadius = 30;
    stage.raycastTarget = false;
    UIFactory::CreateImage(stage.gameObject(), "Ground", {480, 60}, {0, -220}, Color::FromBytes(120, 190, 90)).raycastTarget = false;
    Look(stage.gameObject(), catalogue, outfit, {420, 470}, {0, 0});

    // Every hero carries the same bow: the card names what the outfit changes, the arrow it
    // shoots and its bonus arrows, never a weapon.
    Label(card.gameObject(), "Shoots", ShootsText(catalogue, outfit), 44, {520, 56}, {0, -248}, kInk);
    // 0 reads "No bonus arrows", 1 reads "+1 bonus arrow" and 3 reads "+3 bonus arrows".
    const std::string bonus = outfit.number_arow_bonus > 0
                                  ? "+" + std::to_string(outfit.number_arow_bonus) + " bonus arrow" + (outfit.number_arow_bonus > 1 ? "s" : "")
                                  : "No bonus arrows";
    Label(card.gameObject(), "Bonus", bonus, 38, {520, 50}, {0, -300}, kCoinInk);
    // The price line goes back to the caller, which keeps it in cardStatus so that UIShop can
    // reach it.
    return Label(card.gameObject(), "Price", PriceText(outfit), 34, {520, 46}, {0, -346}, Color{kInk.r, kInk.g, kInk.b, 0.75f});
}

// What BuildTile made for one outfit, null where the tile has no such part. A mission outfit has
// mission and equipped; the starter has use and equipped; the other shop outfits have shop, use
// and equipped.
struct TileButtons {
    ButtonShop* shop = nullptr;
    ButtonUse* use = nullptr;
    ButtonUseMission* mission = nullptr;
    GameObject* equipped = nullptr;
};

// Builds one tile: the tappable face, its tags, the hero's look and, on one shared spot, the
// equipped mark and the buttons that fit the outfit. The ids decide the path: mission outfits
// return early with their own button, the starter returns before the buy button, the rest get
// both.
TileButtons BuildTile(GameObject& content, UIShop& shop, const Catalogue& catalogue, const OutfitData& outfit, Vector2 at) {
    TileButtons made;
    Button& tile = UIFactory::CreateButton(content, "Tile " + std::to_string(outfit.id), "", kTileSize, at, kTileTop);
    Image& face = *tile.GetComponent<Image>();
    face.bottomColor = kTileBottom;
    face.cornerRadius = 30;
    face.outlineWidth = 4;
    face.outlineColor = kCardEdge;
    face.shadowColor = kShadow;
    face.shadowOffset = {0, -8};
    // The tap handlers capture this copy by value, so they do not depend on the outfit reference
    // once the tile is built.
    const int id = outfit.id;
    if (IsMissionOnly(outfit)) {
        tile.onClick.Subscribe(Action(shop, [&shop, id] { shop.OnClickCardStickmanMission(id); }));
        Tag(tile.gameObject(), "Mission", "MISSION", {130, 36}, {-50, 158}, kPurpleTop, kPurpleBottom);
    } else {
        tile.onClick.Subscribe(Action(shop, [&shop, id] { shop.OnClickCardStickman(id); }));
    }
    // The bonus tag covers x from 47 to 117 and the mission tag from -115 to 15, so a tile can
    // carry both side by side.
    if (outfit.number_arow_bonus > 0)
        Tag(tile.gameObject(), "Bonus", "+" + std::to_string(outfit.number_arow_bonus), {70, 36}, {82, 158}, kTealTop, kTealBottom);

    Look(tile.gameObject(), catalogue, outfit, {200, 226}, {0, 36});
    Label(tile.gameObject(), "Name", outfit.name, 34, {230, 44}, {0, -96}, kInk);

    const Vector2 buttonSize{222, 70};
    // The mark and the buttons share this place, from 113 to 183 pixels below the tile's centre,
    // just inside its lower edge at 186. They cover one another, so one at a time should be
    // active.
    const Vector2 buttonAt{0, -148};
    // The worn outfit's mark, in place of its buttons.
    Image& equipped = UIFactory::CreateImage(tile.gameObject(), "Equipped", buttonSize, buttonAt, kGoldTop);
    equipped.bottomColor = kGoldBottom;
    equipped.cornerRadius = 35;
    equipped.outlineWidth = 3;
    equipped.outlineColor = Color::FromBytes(170, 100, 10);
    equipped.raycastTarget = false;
    Icon(equipped.gameObject(), "Check", UIIcons::Check(), {44, 44}, {-76, 0});
    Text& worn = Label(equipped.gameObject(), "Label", "Equipped", 32, {150, 56}, {22, 0}, Color::White());
    worn.outlineColor = Color::FromBytes(150, 80, 10);
    worn.outlineWidth = 2;
    made.equipped = &equipped.gameObject();

    // Makes the inactive button used by both the mission and the shop path, which differ in
    // colours and in the component that handles the tap. It captures locals by reference and must
    // not outlive this call.
    auto useButton = [&](Color top, Color bottom) -> Button& {
        Button& button = StyledButton(tile.gameObject(), "Use", "Use", buttonSize, buttonAt, top, bottom);
        button.gameObject().SetActive(false);
        return button;
    };
    if (IsMissionOnly(outfit)) {
        Button& button = useButton(kTealTop, kTealBottom);
        auto& mission = button.gameObject().AddComponent<ButtonUseMission>();
        mission.id = id;
        mission.image = button.GetComponent<Image>();
        // PopIn returns a tween that is switched off, so the component holding it has to enable it
        // for the button to spring up.
        mission.tween_scale = &PopIn(button.gameObject(), 0.3f);
        mission.uiShop = &shop;
        button.onClick.Subscribe(&mission, &ButtonUseMission::OnClickUseButton);
        made.mission = &mission;
        return made;
    }
    Button& use = useButton(kGreenTop, kGreenBottom);
    auto& useLogic = use.gameObject().AddComponent<ButtonUse>();
    useLogic.id = id;
    useLogic.ui_shop = &shop;
    useLogic.tween_scale = &PopIn(use.gameObject(), 0.3f);
    use.onClick.Subscribe(&useLogic, &ButtonUse::OnClickUseButton);
    made.use = &useLogic;
    // The starter has nothing to buy, so shop stays null and BuildOutfitTab files its use button
    // apart from the lists.
    if (id == Wardrobe::kStarterOutfit) return made;

    // One currency applies per outfit. With a diamond price of 50, the button shows 50 with a
    // diamond, diamond is 50, gold is 0 and the tap calls BuyStickmanDiamond; without a diamond
    // price, the gold price takes the same path through BuyStickmanGold.
    const bool forDiamonds = outfit.priceDiamond > 0;
    const int price = forDiamonds ? outfit.priceDiamond : outfit.priceGold;
    Button& buy = StyledButton(tile.gameObject(), "Buy", ThousandsText(price), buttonSize, buttonAt,
                               forDiamonds ? kTealTop : kOrangeTop, forDiamonds ? kTealBottom : kOrangeBottom,
                               forDiamonds ? UIIcons::Diamond() : UIIcons::Coin());
    auto& buyLogic = buy.gameObject().AddComponent<ButtonShop>();
    buyLogic.idStickman = id;
    buyLogic.gold = forDiamonds ? 0 : price;
    buyLogic.diamond = forDiamonds ? price : 0;
    buyLogic.uiShop = &shop;
    buyLogic.buttonUse = &use.gameObject();
    // PriceShake takes the button's present position as its start, so it has to come after the
    // button is placed.
    buyLogic.priceShake = &PriceShake(buy.gameObject());
    buy.onClick.Subscribe(&buyLogic, forDiamonds ? &ButtonShop::BuyStickmanDiamond : &ButtonShop::BuyStickmanGold);
    made.shop = &buyLogic;
    return made;
}

// Makes two separate roots, one for the detail cards and one for the page with the strip, so that
// UIShop can switch them independently. It then builds a card and a tile per outfit and files
// their parts by id.
void BuildOutfitTab(GameObject& screen, UIShop& shop, const Catalogue& catalogue) {
    RectTransform& cards = UIFactory::CreateElement(screen, "CardsStickman", {Canvas::kWidth, Canvas::kHeight});
    shop.list_card_stick_man = &cards.gameObject();
    GameObject& page = UIFactory::CreateElement(screen, "ShopSkin", {Canvas::kWidth, Canvas::kHeight}).gameObject();
    shop.shop_skin = &page;

    Image& shelf = UIFactory::CreateImage(page, "Shelf", kStripSize + Vector2{24, 24}, kStripAt, Color{0, 0, 0, 0.22f});
    shelf.cornerRadius = 40;
    shelf.raycastTarget = false;
    ScrollStrip& strip = UIFactory::CreateScrollStrip(page, "Strip", kStripSize, kStripAt);
    RectTransform& content = *strip.content;
    // Ten columns of 270 plus 30 make 2730 pixels, of which 1196 are visible.
    content.size = {kColumns * kColumnStep + 30, kStripSize.y};
    strip.clampContent = true;
    strip.maxContentX = UIShop::kStripRestX;
    // The content can travel left by the part that does not fit, 2730 - 1196 = 1534 pixels from
    // its rest position. At the far end the last column is in view.
    strip.minContentX = UIShop::kStripRestX - (content.size.x - kStripSize.x);
    shop.rect_list_card_stick_man = &content;

    // The use and buy lists leave out the starter, so outfit 1 sits in slot 0; the marks and the
    // status lines are indexed by the id itself. Slots of ids absent from the catalogue stay
    // empty.
    shop.list_button_use.resize(Wardrobe::kLastShopOutfit);
    shop.list_button_shop.resize(Wardrobe::kLastShopOutfit);
    shop.equippedMarks.resize(kOutfitCount);
    shop.cardStatus.resize(kOutfitCount);
    for (const OutfitData& outfit : catalogue.outfits) {
        // The id is used as an index below, so one outside the lists has to be skipped before
        // anything is built for it.
        if (outfit.id < 0 || outfit.id >= kOutfitCount) continue;
        Text& status = BuildDetailCard(cards.gameObject(), catalogue, outfit);
        // The line is stored together with its price words, so they are at hand after the text has
        // been changed.
        shop.cardStatus[static_cast<std::size_t>(outfit.id)] = {&status, PriceText(outfit)};
        // Ids fill the strip column by column, even ones in the upper row. Id 5 gives column 2,
        // row 1: x = -1365 + 15 + 135 + 540 = -675 and y = 196 - 392 = -196.
        const int column = outfit.id / 2, row = outfit.id % 2;
        const Vector2 at{-content.size.x * 0.5f + 15 + kColumnStep * 0.5f + kColumnStep * static_cast<float>(column),
                         kRowStep * 0.5f - kRowStep * static_cast<float>(row)};
        const TileButtons made = BuildTile(content.gameObject(), shop, catalogue, outfit, at);
        shop.equippedMarks[static_cast<std::size_t>(outfit.id)] = made.equipped;
        // Mission buttons are appended in catalogue order, so a slot in this list is not an outfit
        // id; the button's own id field tells which outfit it serves.
        if (made.mission) shop.list_button_use_mission.emplace_back(made.mission);
        if (outfit.id == Wardrobe::kStarterOutfit) {
            shop.starterUse = made.use;
        } else if (made.use) {
            // The slot is id - 1, which needs the starter to hold id 0. The upper end is in range
            // because use is null for mission outfits, those past kLastShopOutfit.
            shop.list_button_use[static_cast<std::size_t>(outfit.id - 1)] = made.use;
            shop.list_button_shop[static_cast<std::size_t>(outfit.id - 1)] = made.shop;
        }
    }
}

// ---- the coin and diamond tabs ----------------------------------------------------------------

struct Offer {
    std::string title;
    // Holds the free video's reward. The packs leave it at 0, as their amount is read from the
    // pack.
    int amount;
    int pile;            // icons in the heap
    const ProductReward* pack;  // none: the free video
};

// Builds the four offer cards of one currency, with the diamonds flag choosing words, colours,
// icons, handlers and the UIShop members to fill. A null pack marks the free video, so the lookups
// for packs 1 to 3 must find their product.
void BuildOfferTab(GameObject& screen, UIShop& shop, bool diamonds) {
    const auto pack = diamonds ? &DiamondPack : &CoinPack;
    const std::vector<Offer> offers = {
        {"FREE", diamonds ? UIShop::kVideoDiamonds : UIShop::kVideoCoins, 1, nullptr},
        {diamonds ? "HANDFUL" : "POUCH", 0, 3, pack(1)},
        {diamonds ? "SACK" : "CHEST", 0, 5, pack(2)},
        {diamonds ? "HOARD" : "VAULT", 0, 7, pack(3)},
    };
    RectTransform& glows = UIFactory::CreateElement(screen, diamonds ? "CardsDiamond" : "CardsCoin", {Canvas::kWidth, Canvas::kHeight});
    GameObject& page = UIFactory::CreateElement(screen, diamonds ? "ShopDiamond" : "ShopCoin", {Canvas::kWidth, Canvas::kHeight}).gameObject();
    (diamonds ? shop.list_card_diamond : shop.list_card_coin) = &glows.gameObject();
    (diamonds ? shop.shop_diamond : shop.shop_coin) = &page;

    const Vector2 cardSize{390, 620};
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const Offer& offer = offers[i];
        // Centres fall at -630, -210, 210 and 630, which leaves 30 pixels between cards 390 wide.
        const Vector2 at{-630 + 420 * static_cast<float>(i), kPageY + 10};
        // The glow is 36 pixels larger than its card, so a frame of 18 shows on each side. It
        // hangs under its own root, apart from the card it marks.
        Image& glow = UIFactory::CreateImage(glows.gameObject(), "Selected " + std::to_string(i), cardSize + Vector2{36, 36}, at,
                                             Color::FromBytes(255, 236, 140, 120));
        glow.cornerRadius = 56;
        glow.outlineWidth = 8;
        glow.outlineColor = Color::FromBytes(255, 214, 80);
        glow.raycastTarget = false;

        Button& card = UIFactory::CreateButton(page, "Offer " + std::to_string(i), "", cardSize, at, kCardTop);
        const Color ribbonTop = offer.pack ? (diamonds ? kTealTop : kOrangeTop) : kGreenTop;
        const Color ribbonBottom = offer.pack ? (diamonds ? kTealBottom : Color::FromBytes(226, 74, 36)) : kGreenBottom;
        Image& face = RibbonCard(*card.GetComponent<Image>(), {offer.title, {360, 92}, 262, ribbonTop, ribbonBottom}).card;
        face.shadowOffset = {0, -14};  // the offers stand in a row on the page, so a shorter shadow
        // The handler runs long after the loop has ended, so it keeps its own copy of the card's
        // number.
        const int index = static_cast<int>(i);
        card.onClick.Subscribe(Action(shop, [&shop, diamonds, index] {
            if (diamonds) {
                shop.OnClickCardDiamond(index);
            } else {
                shop.OnClickCardCoin(index);
            }
        }));

        Image& glowDisc = UIFactory::CreateImage(card.gameObject(), "Halo", {260, 260}, {0, 70}, Color{1, 0.95f, 0.7f, 0.5f});
        glowDisc.cornerRadius = 130;
        glowDisc.raycastTarget = false;
        Icon(card.gameObject(), "Pile", Pile(diamonds ? &UIIcons::Diamond : &UIIcons::Coin, offer.pile), {250, 250}, {0, 70});

        const int amount = offer.pack ? (diamonds ? offer.pack->diamond : offer.pack->gold) : offer.amount;
        // The free reward carries a plus sign, and a pack shows the bare amount for the currency
        // of this tab.
        Text& value = Label(card.gameObject(), "Amount", (offer.pack ? "" : "+") + ThousandsText(amount), 70, {340, 84}, {0, -108},
                            diamonds ? kDiamondInk : kCoinInk);
        value.outlineColor = Color::White();
        value.outlineWidth = 4;
        Label(card.gameObject(), "What", diamonds ? "diamonds" : "coins", 34, {300, 44}, {0, -160}, kInk);

        if (!offer.pack) {
            Button& watch = StyledButton(card.gameObject(), "Watch", "Watch", {300, 92}, {0, -240}, kGreenTop, kGreenBottom, UIIcons::Play());
            watch.onClick.Subscribe(&shop, diamonds ? &UIShop::OnClickVideoDiamond : &UIShop::OnClickVideoCoin);
            // The video card ends here, without a buy button or a store price.
            continue;
        }
        // The dots hold the label's place, as the price is not known here; UIStorePrice receives
        // the product id and the label to go with it.
        Button& buy = StyledButton(card.gameObject(), "Buy", "...", {300, 92}, {0, -240}, kOrangeTop, kOrangeBottom);
        const int packId = index;  // the free video is card 0, the packs 1 to 3
        buy.onClick.Subscribe(Action(shop, [&shop, diamonds, packId] {
            if (diamonds) {
                shop.InAppBuyDiamond(packId);
            } else {
                shop.InAppBuyCoin(packId);
            }
        }));
        auto& price = buy.gameObject().AddComponent<UIStorePrice>();
        price.productId = std::string(offer.pack->productId);
        if (Transform* label = buy.transform().Find("Label")) price.label = label->gameObject().GetComponent<Text>();
    }
    // Made on the coin page and on the diamond page alike, since this function runs once for each.
    Button& restore = StyledButton(page, "Restore", "Restore purchases", {400, 70}, {0, -470}, kSlateTop, kSlateBottom);
    restore.onClick.Subscribe(&shop, &UIShop::RestorePurchases);
}

// ---- the top bar ---------------------------------------------------------------------------

GameObject& Tab(GameObject& screen, UIShop& shop, std::string title, std::vector<UIShape> icon, float x, int tab, Color top, Color bottom) {
    Button& button = StyledButton(screen, "Tab " + title, title, kTabSize, {x, kTabsY}, top, bottom, std::move(icon));
    button.onClick.Subscribe(Action(shop, [&shop, tab] { shop.SelectEquip(tab); }));
    // The dimmed look of a tab that is not the current one.
    Image& dim = UIFactory::CreateImage(button.gameObject(), "NonActive", kTabSize, {}, Color{0.1f, 0.12f, 0.25f, 0.5f});
    // Copies the button's own rounding so that the shade does not show past its corners.
    dim.cornerRadius = button.GetComponent<Image>()->cornerRadius;
    dim.raycastTarget = false;
    return dim.gameObject();
}

}  // namespace

// Returns the screen's UIShop with its references filled in. The layer starts inactive, and the
// start screen and the toast are stored as given.
UIShop& BuildShopScreen(GameObject& canvasRoot, GameObject* startScreen, UIPopupComplete* toast) {
    GameObject& screen = Layer(canvasRoot, "UIShop", kShopSortOrder);
    auto& shop = screen.AddComponent<UIShop>();
    shop.start_game = startScreen;
    shop.ui_popup = toast;

    Backdrop(screen, kSkyTop, kSkyBottom);
    const HeroTemplates* templates = HeroTemplates::Shared();
    // Without the shared templates the outfit tab is left out and its UIShop members keep their
    // defaults; the offer tabs do not depend on them.
    if (templates) BuildOutfitTab(screen, shop, templates->catalogue());
    BuildOfferTab(screen, shop, false);
    BuildOfferTab(screen, shop, true);

    Button& back = BackButton(screen, 120, {-870, kTopBarY}, 72);
    back.onClick.Subscribe(&shop, &UIShop::BackToStartGame);
    Ribbon(screen, "SHOP", {520, 118}, kTopBarY, kPurpleTop, kPurpleBottom);

    const Balances balances = BalanceRow(screen, {584, kTopBarY}, {838, kTopBarY});
    shop.gold = &balances.gold.value;
    shop.diamond = &balances.diamond.value;

    // The member names do not follow the tabs: bowNonActive holds the Coins shade and
    // coinNonActive the Diamonds shade. Go by the tab constant passed in the same call.
    shop.skinNonActive = &Tab(screen, shop, "Heroes", HeroGlyph(Color::White()), -420, UIShop::kTabOutfits, kOrangeTop, kOrangeBottom);
    shop.bowNonActive = &Tab(screen, shop, "Coins", UIIcons::Coin(), 0, UIShop::kTabCoins, kGoldTop, kGoldBottom);
    shop.coinNonActive = &Tab(screen, shop, "Diamonds", UIIcons::Diamond(), 420, UIShop::kTabDiamonds, kTealTop, kTealBottom);

    // The bursts fly to the icons of the balances, so the balance row has to exist by now. Built
    // last, they also come after the rest of the screen.
    shop.goldParticle = &BurstInto(screen, "CoinBurst", balances.gold, false);
    shop.diamondParticle = &BurstInto(screen, "DiamondBurst", balances.diamond, true);
    return shop;
}

}  // namespace velmora
