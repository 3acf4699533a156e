#pragma once
// The desktop store's purchase sheet as a player sees it in the window: a sheet sliding up over a
// dimmed game with the store's name, the product's title and price and the Buy and Cancel
// buttons; it swallows every click until answered. The game stands still under it. The program
// gives it to the store when it opens a window; headless runs keep the store's own presenter.
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/services/PurchaseSheet.hpp"

namespace velmora {

class PurchaseSheetScreen final : public PurchaseSheetPresenter {
public:
    static constexpr int kSortOrder = 1000;  // above every screen of the game

    void Present(std::shared_ptr<PurchaseSheet> sheet) override;
};

// Runs one sheet: passes the presses on and goes once the sheet has answered.
class PurchaseSheetView : public Component {
public:
    std::shared_ptr<PurchaseSheet> sheet;

    void OnBuy();
    void OnCancel();
    void Update() override;
    void OnDestroy() override;

private:
    bool leaving_ = false;
};

}  // namespace velmora
