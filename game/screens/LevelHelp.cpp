#include "game/screens/LevelHelp.hpp"

#include <string>

#include "engine/core/Core.hpp"
#include "engine/core/PauseWhileActive.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/tween/TweenPosition.hpp"
#include "engine/tween/TweenScale.hpp"
#include "engine/ui/UI.hpp"
#include "engine/ui/UIIcons.hpp"
#include "game/shooting/GuideLineDrawer.hpp"
#include "game/shooting/PlayerController.hpp"
#include "game/screens/ScreenParts.hpp"
#include "game/screens/UIKit.hpp"
#include "game/ui/UIDragGesture.hpp"
#include "game/ui/UIPopupComplete.hpp"
#include "game/ui/UIHint.hpp"
#include "game/ui/UITutorialHand.hpp"

namespace velmora {

using namespace ui_kit;

namespace {

constexpr int kHelpSortOrder = 40;   // over the level's interface, under the result screens
constexpr int kOfferSortOrder = 70;  // over the result screens and the toast: a modal card
constexpr Vector2 kHintButtonAt{-870, 320};  // under the reload button
constexpr Color kGhost = Color::FromBytes(255, 244, 170, 215);

std::vector<UIShape> Bulb() {
    const Color glass = Color::FromBytes(255, 206, 60);
    const Color base = Color::FromBytes(90, 100, 130);
    return {
        UIShape::Circle({0, 0.1f}, 0.3f, glass),
        UIShape::Polygon({{-0.16f, -0.05f}, {0.16f, -0.05f}, {0.11f, -0.24f}, {-0.11f, -0.24f}}, glass),
        UIShape::Box(Rect{-0.12f, -0.38f, 0.24f, 0.12f}, 0.04f, base),
        UIShape::Box(Rect{-0.08f, -0.45f, 0.16f, 0.06f}, 0.03f, base),
        UIShape::Circle({-0.1f, 0.2f}, 0.07f, Color{1, 1, 1, 0.7f}),
    };
}

// A full-screen layer with the drag's rings and line and the hand over them.
UIDragGesture& BuildDragGesture(GameObject& parent, const char* name) {
    GameObject& layer = Layer(parent, name, kHelpSortOrder);
    auto& gesture = layer.AddComponent<UIDragGesture>();
    gesture.marks = &Icon(layer, "Marks", {}, {Canvas::kWidth, Canvas::kHeight}, {});
    gesture.hand = Icon(layer, "Hand", HandShapes(), {150, 150}, {}).GetComponent<RectTransform>();
    gesture.markColor = kGhost;
    return gesture;
}

UIHintButton& BuildHintButton(GameObject& canvasRoot, PlayerData::MODE_GAME mode, int level, UIPopupComplete* toast) {
    Button& button = RoundButton(canvasRoot, "Hint", 112, kHintButtonAt, Color::White(), Color::FromBytes(214, 222, 236), Bulb());
    auto& hint = button.gameObject().AddComponent<UIHintButton>();
    hint.mode = mode;
    hint.level = level;
    hint.ui_popup = toast;
    button.onClick.Subscribe(&hint, &UIHintButton::OnClickHint);

    // The offer: a modal card, so the level stands still while the player decides.
    GameObject& offer = Layer(canvasRoot, "UIHintOffer", kOfferSortOrder);
    offer.AddComponent<PauseWhileActive>().holder = "hint card";
    Backdrop(offer, Color{0.05f, 0.08f, 0.2f, 0.6f}, Color{0.02f, 0.03f, 0.1f, 0.8f});
    Image& card = RibbonCard(offer, {780, 540}, {0, 0}, {"HINT", {820, 120}, 250, kOrangeTop, kOrangeBottom}).card;
    PlayEntranceOnShow(card.gameObject()).ignoreTimeScale = true;  // it pops in over the paused level
    Icon(card.gameObject(), "Bulb", Bulb(), {150, 150}, {0, 110});
    Label(card.gameObject(), "Message", "See the solution shot by shot, free until you win this level.", 34,
          {700, 56}, {0, -2}, kInk);
    hint.offerNote = &Label(card.gameObject(), "Note", "", 30, {700, 44}, {0, -52}, kSoftInk);

    Button& video = StyledButton(card.gameObject(), "Video", "Watch video", {330, 104}, {-180, -136}, kGreenTop,
                                 kGreenBottom, UIIcons::Play());
    video.onClick.Subscribe(&hint, &UIHintButton::OnClickVideo);
    Button& coins = StyledButton(card.gameObject(), "Coins", std::to_string(UIHintButton::kHintPrice), {330, 104},
                                 {180, -136}, kOrangeTop, kOrangeBottom, UIIcons::Coin());
    coins.onClick.Subscribe(&hint, &UIHintButton::OnClickCoins);
    hint.coinsButton = &coins;
    TweenPosition& shake = PriceShake(coins.gameObject());
    shake.ignoreTimeScale = true;  // the level stands still behind the card
    hint.priceShake = &shake;
    Button& getCoins = StyledButton(card.gameObject(), "GetCoins", "Get coins in the shop", {420, 56}, {0, -228},
                                    kSlateTop, kSlateBottom, UIIcons::Coin());
    getCoins.onClick.Subscribe(&hint, &UIHintButton::OnClickGetCoins);
    getCoins.gameObject().SetActive(false);
    hint.getCoins = &getCoins.gameObject();
    Button& close = CloseButton(card.gameObject(), 84, {360, 240});
    close.onClick.Subscribe(&hint, &UIHintButton::OnClickClose);
    hint.offer = &offer;
    return hint;
}

void TintGhost(GuideLineDrawer& guide) {
    for (const Ref<Transform>& dot : guide.dots) {
        if (!dot) continue;
        if (auto* look = dot->gameObject().GetComponent<Renderer>()) look->color = kGhost;
    }
}

}  // namespace

std::filesystem::path SolutionFileOf(const std::filesystem::path& levelFile) {
    std::filesystem::path solution = levelFile;
    solution.replace_extension();  // "03"
    solution += ".solution.json";
    return solution;
}

LevelHelp BuildLevelHelp(GameObject& canvasRoot, PlayerData::MODE_GAME mode, int level,
                         const std::filesystem::path& solutionFile, PlayerController& aim, GuideLineDrawer* ghostGuide,
                         UIPopupComplete* toast) {
    LevelHelp help;
    std::vector<RecordedShot> solution;
    std::error_code missing;
    if (std::filesystem::exists(solutionFile, missing)) {
        std::string error;
        if (auto shots = LoadRecordedShots(solutionFile, error)) {
            solution = std::move(*shots);
        } else {
            Log::Error("hints: ", error);
        }
    }

    if (!solution.empty()) help.hintButton = &BuildHintButton(canvasRoot, mode, level, toast);

    if (!solution.empty() && UIHintButton::HintModeOn(mode, level)) {
        UIDragGesture& gesture = BuildDragGesture(canvasRoot, "UIHintGhost");
        auto& ghost = canvasRoot.CreateChild("HintGhost").AddComponent<UIHintGhost>();
        ghost.shots = solution;
        ghost.gesture = &gesture;
        ghost.aim = &aim;
        if (ghostGuide) {
            TintGhost(*ghostGuide);  // its dots stay hidden until a shot is shown
            ghost.guide = ghostGuide;
        }
        help.ghost = &ghost;
    } else if (UITutorialHand::ShowsOn(mode, level)) {
        UIDragGesture& gesture = BuildDragGesture(canvasRoot, "UITutorialHand");
        auto& tutorial = canvasRoot.CreateChild("TutorialHand").AddComponent<UITutorialHand>();
        if (!solution.empty()) tutorial.shot = solution.front();
        tutorial.gesture = &gesture;
        tutorial.aim = &aim;
        help.tutorial = &tutorial;
    }
    if (ghostGuide && !help.ghost) Destroy(&ghostGuide->gameObject());
    return help;
}

}  // namespace velmora
