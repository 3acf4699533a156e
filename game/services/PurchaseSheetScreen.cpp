/*
 * Shows the desktop store's purchase sheet and passes the player's answer back to the store's
 * sheet object. Present builds the canvas while it is inactive, gives the shared sheet to a view
 * component and then activates the whole. Buy, Cancel and Esc only tell the sheet; the view's
 * Update notices that it has been answered and removes the canvas. A purchase is not left open:
 * with no engine running Present cancels at once, and a view destroyed before an answer cancels in
 * OnDestroy.
 */
#include "game/services/PurchaseSheetScreen.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PauseWhileActive.hpp"
#include "engine/ui/UIBackKey.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"

namespace velmora {

namespace {

constexpr Color kDim{0.02f, 0.03f, 0.06f, 0.62f};
constexpr Color kSheet = Color::FromBytes(250, 250, 252);
constexpr Color kRule = Color::FromBytes(224, 226, 232);
constexpr Color kInk = Color::FromBytes(32, 33, 36);
constexpr Color kMuted = Color::FromBytes(95, 99, 104);
constexpr Color kStoreGreen = Color::FromBytes(1, 135, 95);
constexpr Color kStoreGreenDark = Color::FromBytes(0, 105, 74);
constexpr Vector2 kSheetSize{1180, 520};
// Works out to -540 + 260 - 20 = -300, so the resting sheet reaches from -560 to -40 and its
// lowest 20 units lie below -540.
constexpr float kSheetY = -540 + kSheetSize.y / 2 - 20;

Text& Line(GameObject& parent, std::string name, std::string text, float size, Vector2 box, Vector2 at, Color color,
           TextAnchor alignment = TextAnchor::MiddleLeft) {
    Text& line = UIFactory::CreateText(parent, std::move(name), std::move(text), size, box, at, color);
    line.alignment = alignment;
    line.shrinkToFit = true;
    return line;
}

// The store's badge: a rounded square with a play-like triangle, in the store's colours.
std::vector<UIShape> StoreBadge() {
    return {
        UIShape::Box({-0.5f, -0.5f, 1, 1}, 0.22f, kStoreGreen),
        UIShape::Polygon({{-0.2f, 0.28f}, {0.3f, 0}, {-0.2f, -0.28f}}, Color::White()),
    };
}

}  // namespace

void PurchaseSheetScreen::Present(std::shared_ptr<PurchaseSheet> sheet) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Warning("purchase sheet: no engine running; the purchase is cancelled");
        sheet->Cancel();
        return;
    }
    // In the persistent scene, so a scene load under the sheet does not leave it unanswered.
    Canvas& canvas = UIFactory::CreateCanvas(engine->scenes().persistentScene(), "PurchaseSheet", kSortOrder);
    GameObject& root = canvas.gameObject();
    root.SetActive(false);  // wakes whole, once built, so the pause is held under the sheet's own name
    UIFactory::CreateScreenPanel(root, "Dim", kDim);

    Image& panel = UIFactory::CreateImage(root, "Sheet", kSheetSize, {0, kSheetY}, kSheet);
    panel.cornerRadius = 36;
    panel.shadowColor = Color{0, 0, 0, 0.35f};
    panel.shadowOffset = {0, 10};
    GameObject& body = panel.gameObject();
    Image& handle = UIFactory::CreateImage(body, "Handle", {120, 10}, {0, kSheetSize.y / 2 - 22}, kRule);
    handle.cornerRadius = 5;

    Image& badge = UIFactory::CreateImage(body, "Badge", {92, 92}, {-500, 170});
    badge.drawBackground = false;
    badge.shapes = StoreBadge();
    Line(body, "Store", "Velmora Store", 40, {600, 50}, {-140, 186}, kInk);
    Line(body, "Account", "Desktop test account - no real money is charged", 28, {700, 40}, {-90, 142}, kMuted);
    UIFactory::CreateImage(body, "Rule", {kSheetSize.x - 80, 3}, {0, 100}, kRule);

    // Title and price are read here, before the pointer is moved into the view further down.
    Line(body, "Title", sheet->title(), 56, {760, 70}, {-170, 30}, kInk);
    Line(body, "Price", sheet->price(), 56, {300, 70}, {400, 30}, kInk, TextAnchor::MiddleRight);
    Line(body, "Note", "Delivered to this profile as soon as it is paid", 30, {760, 44}, {-170, -30}, kMuted);
    UIFactory::CreateImage(body, "Rule2", {kSheetSize.x - 80, 3}, {0, -78}, kRule);

    Button& cancel = UIFactory::CreateButton(body, "Cancel", "Cancel", {340, 104}, {-210, -170}, Color::White());
    // Dereferenced without a check: this relies on CreateButton putting an Image on the button's
    // own object, as the Buy button below does too.
    Image& cancelFace = *cancel.GetComponent<Image>();
    cancelFace.cornerRadius = 52;
    cancelFace.outlineWidth = 3;
    cancelFace.outlineColor = kRule;
    // The caption is a child found by its name, "Label"; if there is no such child, the
    // recolouring is skipped.
    if (Transform* label = cancel.transform().Find("Label")) label->gameObject().GetComponent<Text>()->color = kStoreGreen;
    Button& buy = UIFactory::CreateButton(body, "Buy", "Buy", {340, 104}, {210, -170}, kStoreGreen);
    buy.GetComponent<Image>()->cornerRadius = 52;
    buy.GetComponent<Image>()->bottomColor = kStoreGreenDark;

    auto& slide = body.AddComponent<TweenPosition>();
    // Starts one sheet height lower, at -300 - 520 = -820, where the top edge is at -560, exactly
    // the bottom edge of the resting sheet.
    slide.from = {0, kSheetY - kSheetSize.y, 0};
    slide.to = {0, kSheetY, 0};
    slide.duration = 0.25f;
    slide.curve = AnimationCurve::BackOut();
    slide.ignoreTimeScale = true;  // the game stands still under the sheet
    // Puts the panel at `from` before it is first shown; it was created at its resting place and
    // could otherwise appear there before sliding.
    slide.ResetToBeginning();
    slide.PlayForward();

    // Time stands still under the sheet, whoever else pauses or resumes meanwhile.
    root.AddComponent<PauseWhileActive>().holder = "store sheet";
    auto& view = root.AddComponent<PurchaseSheetView>();
    view.sheet = std::move(sheet);
    // The view must exist and hold the sheet before the buttons and Esc are bound to it, and all
    // of this happens while the canvas is still inactive.
    buy.onClick.Subscribe(&view, &PurchaseSheetView::OnBuy);
    cancel.onClick.Subscribe(&view, &PurchaseSheetView::OnCancel);
    // Esc over the sheet is its Cancel, and never reaches the screen under it.
    root.AddComponent<UIBackKey>().onBack.Subscribe(&view, &PurchaseSheetView::OnCancel);
    root.SetActive(true);
}

void PurchaseSheetView::OnBuy() {
    // Only records the answer; the canvas stays until the next Update sees it. Cancel works the
    // same way.
    if (sheet) sheet->Buy();
}

void PurchaseSheetView::OnCancel() {
    if (sheet) sheet->Cancel();
}

void PurchaseSheetView::Update() {
    // Polling the shared sheet also catches an answer that did not come through these buttons. A
    // missing sheet counts as answered, so a view without one removes itself. This sits in Update
    // because physics steps do not run while the game is paused.
    if (leaving_ || (sheet && !sheet->answered())) return;
    // Set before Destroy, so another Update on this view does not ask for the removal again.
    leaving_ = true;
    Destroy(&gameObject());
}

// Gone unanswered (the program is closing): the player did not buy.
void PurchaseSheetView::OnDestroy() {
    // The check keeps a finished purchase from being cancelled: after Buy, Update destroys the
    // canvas and this runs with an answered sheet, so it does nothing.
    if (sheet && !sheet->answered()) sheet->Cancel();
}

}  // namespace velmora
