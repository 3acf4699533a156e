#include "game/screens/KeptProfileCard.hpp"

#include "engine/core/Core.hpp"
#include "engine/core/PauseWhileActive.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/ui/UI.hpp"
#include "engine/ui/UIBackKey.hpp"
#include "game/screens/UIKit.hpp"
#include "game/ui/UIKeptProfileCard.hpp"

namespace velmora {

namespace {

// Above every screen and the ad-consent card (a fresh profile asks that question again, after
// this card), below the save notice.
constexpr int kKeptProfileSortOrder = 850;
constexpr Color kShade{0.02f, 0.04f, 0.12f, 0.55f};

}  // namespace

UIKeptProfileCard* BuildKeptProfileCard(Scene& scene) {
    const std::optional<Prefs::KeptFile>& kept = Prefs::Instance().keptFile();
    if (!kept) return nullptr;
    const UIKeptProfileCard::Lines lines = UIKeptProfileCard::LinesFor(kept->aside);

    Canvas& canvas = UIFactory::CreateCanvas(scene, "KeptProfileCard", kKeptProfileSortOrder);
    GameObject& layer = canvas.gameObject();
    auto& card = layer.AddComponent<UIKeptProfileCard>();
    card.layer = &layer;
    // The level or menu behind waits, and takes no click, until the player has read it.
    layer.AddComponent<PauseWhileActive>().holder = "kept profile card";
    UIFactory::CreateScreenPanel(layer, "Shade", kShade);

    Image& panel = ui_kit::Card(layer, {1300, 560}, {0, 0});
    using ui_kit::Label;
    Text& title = Label(panel.gameObject(), "Title", lines.title, 60, {1180, 80}, {0, 200}, ui_kit::kInk);
    title.shadowColor = Color{1, 1, 1, 0.7f};
    title.shadowOffset = {0, -3};
    Label(panel.gameObject(), "Kept", lines.kept, 42, {1180, 56}, {0, 115}, ui_kit::kSoftInk);
    Label(panel.gameObject(), "Folder", lines.folder, 38, {1220, 52}, {0, 55}, ui_kit::kInk);
    Label(panel.gameObject(), "Name", lines.name, 38, {1220, 52}, {0, 0}, ui_kit::kInk);
    Label(panel.gameObject(), "Fresh", lines.fresh, 42, {1180, 56}, {0, -70}, ui_kit::kSoftInk);
    Button& ok = ui_kit::StyledButton(panel.gameObject(), "Ok", "OK", {300, 110}, {0, -185}, ui_kit::kGreenTop,
                                      ui_kit::kGreenBottom);
    ok.onClick.Subscribe(&card, &UIKeptProfileCard::OnClickOk);
    layer.AddComponent<UIBackKey>().onBack.Subscribe(&card, &UIKeptProfileCard::OnClickOk);
    return &card;
}

}  // namespace velmora
