#include "game/screens/LeaveLevelCard.hpp"

#include "engine/core/Core.hpp"
#include "engine/core/PauseWhileActive.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/UI.hpp"
#include "engine/ui/UIBackKey.hpp"
#include "game/screens/ScreenParts.hpp"
#include "game/screens/UIKit.hpp"
#include "game/ui/ButtonScaleEnterExit.hpp"
#include "game/ui/UILeaveLevel.hpp"

namespace velmora {

using namespace ui_kit;

namespace {
// Over the level and its counters, under the result screens' toast.
constexpr int kLeaveCardSortOrder = 55;
}  // namespace

UILeaveLevel& BuildLeaveLevelCard(GameObject& canvasRoot) {
    GameObject& layer = Layer(canvasRoot, "UILeaveLevel", kLeaveCardSortOrder);
    auto& leave = layer.AddComponent<UILeaveLevel>();
    layer.AddComponent<PauseWhileActive>().holder = "leave card";
    Backdrop(layer, Color{0.02f, 0.04f, 0.12f, 0.6f}, Color{0.02f, 0.04f, 0.12f, 0.75f});

    Image& card = RibbonCard(layer, {760, 440}, {0, 0}, {"PAUSED", {820, 130}, 200, kTealTop, kTealBottom}).card;
    PlayEntranceOnShow(card.gameObject()).ignoreTimeScale = true;  // it pops in over the paused level
    Label(card.gameObject(), "Question", "Leave the level?", 60, {660, 80}, {0, 60}, kInk);
    Label(card.gameObject(), "Note", "This try will not count as a win.", 40, {660, 56}, {0, -5}, kSoftInk);
    Button& stay = StyledButton(card.gameObject(), "Stay", "Play on", {280, 116}, {-160, -120}, kGreenTop, kGreenBottom);
    stay.onClick.Subscribe(&leave, &UILeaveLevel::OnClickStay);
    stay.gameObject().AddComponent<ButtonScaleEnterExit>();
    Button& go = StyledButton(card.gameObject(), "Leave", "Leave", {280, 116}, {160, -120}, kSlateTop, kSlateBottom);
    go.onClick.Subscribe(&leave, &UILeaveLevel::OnClickLeave);
    go.gameObject().AddComponent<ButtonScaleEnterExit>();
    layer.AddComponent<UIBackKey>().onBack.Subscribe(&leave, &UILeaveLevel::OnClickStay);
    return leave;
}

}  // namespace velmora
