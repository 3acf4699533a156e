#pragma once
// The desktop store's purchase sheet: the product's title and price with Buy and Cancel, as a
// phone's store shows before it takes the payment. Whoever draws it passes the player's answer
// on; the sheet answers once. Main thread only.
#include <functional>
#include <memory>
#include <string>

namespace velmora {

enum class PurchaseSheetAnswer { Buy, Cancel };

class PurchaseSheet {
public:
    PurchaseSheet(std::string title, std::string price, std::function<void(PurchaseSheetAnswer)> onAnswer);

    const std::string& title() const { return title_; }
    const std::string& price() const { return price_; }
    bool answered() const { return answered_; }

    // The player's press; false (nothing happens) once the sheet has answered.
    bool Buy() { return Answer(PurchaseSheetAnswer::Buy); }
    bool Cancel() { return Answer(PurchaseSheetAnswer::Cancel); }

private:
    bool Answer(PurchaseSheetAnswer answer);

    std::string title_;
    std::string price_;
    std::function<void(PurchaseSheetAnswer)> onAnswer_;
    bool answered_ = false;
};

// Draws a sheet over the game and passes the player's presses to it; the UI layer provides the
// windowed one.
class PurchaseSheetPresenter {
public:
    virtual ~PurchaseSheetPresenter() = default;
    virtual void Present(std::shared_ptr<PurchaseSheet> sheet) = 0;
};

// A presenter without a screen. In Manual mode the sheet waits for Buy() or Cancel() (what tests
// do); in AlwaysBuy and AlwaysCancel modes it answers as soon as it opens (headless runs).
class HeadlessPurchaseSheetPresenter : public PurchaseSheetPresenter {
public:
    enum class Mode { Manual, AlwaysBuy, AlwaysCancel };

    explicit HeadlessPurchaseSheetPresenter(Mode mode = Mode::Manual) : mode_(mode) {}

    void Present(std::shared_ptr<PurchaseSheet> sheet) override;

    // The sheet waiting for an answer, or null.
    PurchaseSheet* showing() const { return current_ && !current_->answered() ? current_.get() : nullptr; }
    int presentedCount() const { return presented_; }
    bool Buy();
    bool Cancel();

private:
    Mode mode_;
    std::shared_ptr<PurchaseSheet> current_;
    int presented_ = 0;
};

}  // namespace velmora
