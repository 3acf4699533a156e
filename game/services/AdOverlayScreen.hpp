#pragma once
// The desktop ad network's overlay as a player sees it in the window: a canvas above every other
// screen that swallows all clicks, an "Advertisement" card for Velmora itself, the countdown with
// its bar, and the close button (an interstitial's only once its countdown is over). The program
// gives it to the ad network when it opens a window; headless runs keep the network's own
// presenter, which watches every ad to its end at once.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/services/AdOverlay.hpp"

namespace velmora {

class Button;
class Image;
class Text;

class AdOverlayScreen final : public AdOverlayPresenter {
public:
    static constexpr int kSortOrder = 1000;  // above every screen of the game

    void Present(std::shared_ptr<AdOverlay> overlay) override;
};

// Runs one shown ad: its countdown in real time (a paused game does not stop an ad), the
// countdown's words and bar, the close button; the canvas goes once the ad is closed.
class AdOverlayView : public Component {
public:
    std::shared_ptr<AdOverlay> overlay;
    Ref<Text> countdownLabel;
    Ref<Image> countdownBar;
    Ref<Button> closeButton;

    void Update() override;

    // The player's click on the close button.
    void OnCloseClicked();
    // Brings the words, the bar and the close button up to date with the ad.
    void Refresh();

private:
    bool leaving_ = false;
};

}  // namespace velmora
