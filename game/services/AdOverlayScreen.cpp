/*
 * Shows a desktop ad as a card over the game and runs it until it is closed. Present builds the
 * canvas once and hands the shared ad to a view component. From then on the view's Update feeds
 * elapsed time to the ad, and Refresh redraws the words, the bar and the close button from the
 * ad's state. The ad itself decides when it may close and whether the reward is earned; the view
 * only asks. Once the ad is closed, the next Refresh destroys the canvas.
 */
#include "game/services/AdOverlayScreen.hpp"

#include <cmath>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/UI.hpp"
#include "engine/ui/UIBackKey.hpp"

namespace velmora {

namespace {

constexpr Color kDim{0.03f, 0.04f, 0.08f, 0.9f};
constexpr Color kCardTop = Color::FromBytes(52, 120, 196);
constexpr Color kCardBottom = Color::FromBytes(26, 52, 110);
constexpr Color kCardOutline = Color::FromBytes(255, 214, 102);
constexpr Color kBadge = Color::FromBytes(255, 214, 102);
constexpr Color kBadgeText = Color::FromBytes(60, 40, 10);
constexpr Color kTrack{0, 0, 0, 0.35f};
constexpr Color kBar = Color::FromBytes(120, 220, 110);
constexpr Color kCloseFace{0.08f, 0.1f, 0.16f, 0.85f};

constexpr Vector2 kCardSize{1100, 680};

// A house ad for a sister game, so the card reads as an advertisement at a glance.
void BuildCreative(GameObject& card) {
    Text& title = UIFactory::CreateText(card, "Title", "ARROW KEEP", 130, {900, 150}, {0, 140});
    title.outlineColor = Color::FromBytes(20, 30, 70);
    title.outlineWidth = 5;
    title.shadowColor = Color{0, 0, 0, 0.45f};
    Text& pitch = UIFactory::CreateText(card, "Pitch", "The new puzzle from the makers of Velmora", 44, {940, 60}, {0, 40});
    pitch.shrinkToFit = true;
    pitch.shadowColor = Color{0, 0, 0, 0.35f};
    // i = -1, 0, 1 puts the stars at x = -110, 0 and 110; as each is 90 wide, 20 units stay free
    // between neighbours.
    for (int i = -1; i <= 1; ++i) {
        Image& star = UIFactory::CreateImage(card, "Star", {90, 90}, {static_cast<float>(i) * 110, -60});
        star.drawBackground = false;
        star.shapes = UIIcons::Star();
    }
}

}  // namespace

void AdOverlayScreen::Present(std::shared_ptr<AdOverlay> overlay) {
    Engine* engine = Engine::Current();
    if (!engine) {
        // Nowhere to show it: count it as watched so nobody waits on it.
        Log::Warning("ad overlay: no engine running; the ad counts as watched");
        // One second past the countdown carries the ad over its end without relying on an exact
        // float match. This comes before Close, which can refuse while the countdown still runs.
        overlay->Advance(overlay->countdownSeconds() + 1);
        overlay->Close();
        return;
    }
    // In the persistent scene, so a scene load under the ad does not take the ad away.
    Canvas& canvas = UIFactory::CreateCanvas(engine->scenes().persistentScene(), "Advertisement", kSortOrder);
    GameObject& root = canvas.gameObject();
    UIFactory::CreateScreenPanel(root, "Dim", kDim);

    Image& card = UIFactory::CreateImage(root, "Card", kCardSize, {}, kCardTop);
    card.bottomColor = kCardBottom;
    card.cornerRadius = 40;
    card.outlineWidth = 6;
    card.outlineColor = kCardOutline;
    card.shadowColor = Color{0, 0, 0, 0.4f};
    card.shadowOffset = {0, -12};

    Image& badge = UIFactory::CreateImage(card.gameObject(), "Badge", {300, 56}, {-370, 282}, kBadge);
    badge.cornerRadius = 28;
    UIFactory::CreateText(badge.gameObject(), "Label", std::string(overlay->title()), 34, {280, 50}, {}, kBadgeText);

    BuildCreative(card.gameObject());

    Image& track = UIFactory::CreateImage(card.gameObject(), "Track", {760, 28}, {0, -190}, kTrack);
    track.cornerRadius = 14;
    // A child of the track with the same size, so a fill of 0 to 1 covers the track from empty to
    // full.
    Image& bar = UIFactory::CreateImage(track.gameObject(), "Bar", {760, 28}, {}, kBar);
    bar.cornerRadius = 14;
    Text& countdown = UIFactory::CreateText(card.gameObject(), "Countdown", "", 40, {1000, 60}, {0, -255});

    // The centre works out to (550 - 64, 340 - 64) = (486, 276); with half the button being 44, it
    // sits 20 units inside the card's right and top edges.
    Button& close = UIFactory::CreateButton(card.gameObject(), "Close", "", {88, 88}, {kCardSize.x / 2 - 64, kCardSize.y / 2 - 64},
                                            kCloseFace);
    Image& cross = UIFactory::CreateImage(close.gameObject(), "Cross", {56, 56});
    cross.drawBackground = false;
    // The cross lies over the button, so it is kept out of the click test and the press reaches
    // the button.
    cross.raycastTarget = false;
    cross.shapes = UIIcons::Close();

    auto& view = root.AddComponent<AdOverlayView>();
    // The pointer is moved away here, so anything needed from the ad, such as the badge's title,
    // has to be read before this line.
    view.overlay = std::move(overlay);
    view.countdownLabel = Ref<Text>(&countdown);
    view.countdownBar = Ref<Image>(&bar);
    view.closeButton = Ref<Button>(&close);
    close.onClick.Subscribe(&view, &AdOverlayView::OnCloseClicked);
    // Esc over the ad is its close button: it closes the ad once it may be closed, and never
    // reaches the screen under the ad.
    root.AddComponent<UIBackKey>().onBack.Subscribe(&view, &AdOverlayView::OnCloseClicked);
    // Without this first call the canvas would have an empty countdown text and a visible close
    // button until the first Update.
    view.Refresh();
}

void AdOverlayView::Update() {
    if (!overlay || leaving_) return;
    overlay->Advance(Time::unscaledDeltaTime());
    Refresh();
}

void AdOverlayView::OnCloseClicked() {
    // Close returns false when the ad may not be closed yet, and the press, from the button or
    // Esc, then changes nothing.
    if (overlay && overlay->Close()) Refresh();
}

void AdOverlayView::Refresh() {
    if (leaving_) return;
    // A missing ad counts as closed. The flag is set before Destroy, so a further Update or
    // Refresh on this view returns early instead of destroying the canvas twice.
    if (!overlay || overlay->closed()) {
        leaving_ = true;
        Destroy(&gameObject());
        return;
    }
    const float countdown = overlay->countdownSeconds();
    // The share already watched: with a countdown of 5 s and 2 s remaining it is 1 - 2 / 5 = 0.6.
    // A zero countdown shows a full bar and avoids dividing by zero.
    const float shown = countdown > 0 ? 1 - overlay->remainingSeconds() / countdown : 1;
    if (countdownBar) countdownBar->fillAmount = shown;
    // Rounded up, so 4.2 s left reads as 5 and the text does not show 0 while time still remains.
    const int seconds = static_cast<int>(std::ceil(overlay->remainingSeconds()));
    std::string words;
    if (overlay->kind() == AdKind::Interstitial) {
        words = overlay->countdownOver() ? "You can close the ad now" : "You can close the ad in " + std::to_string(seconds);
    } else {
        words = overlay->rewardEarned() ? "Reward earned! Close the ad to collect it"
                                        : "Reward in " + std::to_string(seconds) + " s - closing now gives up the reward";
    }
    if (countdownLabel) countdownLabel->SetText(std::move(words));
    if (closeButton) closeButton->gameObject().SetActive(overlay->canClose());
}

}  // namespace velmora
