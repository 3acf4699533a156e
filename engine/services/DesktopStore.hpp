#pragma once
// The in-app store of desktop builds: no money changes hands, but the game meets what a phone's
// store does. Products and their prices come from a local listing (store_listing.json in the
// game data folder); a purchase opens the purchase sheet through the presenter the UI installs;
// a payment is recorded as paid in the profile's purchases table before it is delivered, and is
// delivered again at every start-up until the game confirms it; kept products can be restored.
// Every answer arrives on the store's own worker thread.
#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/services/PurchaseSheet.hpp"
#include "engine/services/Store.hpp"

namespace velmora {

struct StoreSettings {
    std::filesystem::path listingFile{};  // empty: store_listing.json in the game data folder
    std::chrono::milliseconds responseDelay{400};  // start-up, and a payment's way to the game
    bool purchasingUnavailable = false;  // start-up fails, as on a device without the store
    bool declinePayments = false;        // every Buy on the sheet ends in a declined payment
};

class DesktopStore final : public Store {
public:
    // Without a presenter every sheet is answered Buy at once (HeadlessPurchaseSheetPresenter).
    explicit DesktopStore(StoreSettings settings = {}, std::shared_ptr<PurchaseSheetPresenter> presenter = nullptr);
    ~DesktopStore() override;

    void SetPresenter(std::shared_ptr<PurchaseSheetPresenter> presenter);

    void Initialize(std::vector<ProductDefinition> products, std::shared_ptr<StoreListener> listener) override;
    std::optional<StoreProduct> FindProduct(std::string_view productId) const override;
    void InitiatePurchase(std::string_view productId) override;
    void ConfirmPendingPurchase(const StorePurchase& purchase) override;
    bool SupportsRestore() const override { return true; }
    void RestoreTransactions(std::function<void(bool)> onDone) override;
    std::string_view platformName() const override { return "Desktop"; }

    bool initialized() const;
    // Blocks until every pending answer has been delivered; for tests and tools.
    void WaitIdle();

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace velmora
