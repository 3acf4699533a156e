#pragma once
// One advertisement on screen, as the desktop ad network shows it: a full-screen panel with a
// countdown. An interstitial offers its close button once the countdown is over; a rewarded video
// can be closed at any time, but only one watched to the end earns the reward. Whoever draws the
// overlay feeds it real time and the player's close click. Main thread only.
#include <functional>
#include <memory>
#include <string_view>

namespace velmora {

enum class AdKind { Interstitial, RewardedVideo };

class AdOverlay {
public:
    struct Handlers {
        std::function<void()> onRewardEarned;  // rewarded video watched to the end (once)
        std::function<void()> onClosed;        // the overlay went away (once)
    };

    AdOverlay(AdKind kind, float countdownSeconds, Handlers handlers);

    AdKind kind() const { return kind_; }
    std::string_view title() const { return "Advertisement"; }
    float countdownSeconds() const { return countdown_; }
    float remainingSeconds() const;
    bool countdownOver() const { return elapsed_ >= countdown_; }
    // Whether the close button is offered now.
    bool canClose() const;
    bool rewardEarned() const { return rewardEarned_; }
    bool closed() const { return closed_; }

    // Runs the countdown on; a rewarded video reaching its end earns the reward there and then.
    void Advance(float realSeconds);
    // The player's close click; false (and nothing happens) while the button is not offered.
    bool Close();

private:
    AdKind kind_;
    float countdown_;
    float elapsed_ = 0;
    bool rewardEarned_ = false;
    bool closed_ = false;
    Handlers handlers_;
};

// Draws a shown ad over the game and passes the player's clicks to it; the UI layer provides the
// windowed one.
class AdOverlayPresenter {
public:
    virtual ~AdOverlayPresenter() = default;
    // Takes over `overlay` until it is closed.
    virtual void Present(std::shared_ptr<AdOverlay> overlay) = 0;
};

// A presenter without a screen. In Manual mode the overlay waits for Watch() or Close() (what
// tests do); in WatchToEnd mode every ad is watched to its end and closed as soon as it opens
// (what a headless run of the game does, so no ad ever blocks it).
class HeadlessAdPresenter : public AdOverlayPresenter {
public:
    enum class Mode { Manual, WatchToEnd };

    explicit HeadlessAdPresenter(Mode mode = Mode::Manual) : mode_(mode) {}

    void Present(std::shared_ptr<AdOverlay> overlay) override;

    // The ad on screen, or null.
    AdOverlay* showing() const { return current_ && !current_->closed() ? current_.get() : nullptr; }
    int presentedCount() const { return presented_; }

    // Runs the countdown to its end, then closes: the player sat through it.
    bool Watch();
    // Closes now, if the close button is offered: a rewarded video closed this way earns nothing.
    bool Close();
    void Advance(float realSeconds);

private:
    Mode mode_;
    std::shared_ptr<AdOverlay> current_;
    int presented_ = 0;
};

}  // namespace velmora
