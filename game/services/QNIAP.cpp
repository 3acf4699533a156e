#include "game/services/QNIAP.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/PlatformServices.hpp"
#include "game/services/ProductRewards.hpp"
#include "game/services/ServiceInstance.hpp"

namespace velmora {

namespace {
// Inherits the call operator of each lambda, so std::visit picks the one matching the notice's
// type. A new alternative in Notice without a lambda in Handle fails to compile. The guide below
// deduces the lambda types.
template <typename... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;
}  // namespace

void QNIAP::Listener::Push(Notice notice) {
    std::lock_guard lock(mutex_);
    notices_.push_back(std::move(notice));
}

// Swaps the queue for an empty one under the lock and returns the old contents in arrival order.
// The handlers therefore run unlocked, and a notice pushed while they run waits for the next
// Update instead of deadlocking.
std::vector<QNIAP::Listener::Notice> QNIAP::Listener::Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(notices_, {});
}

void QNIAP::Awake() { duplicate_ = !ClaimServiceInstance(instance, *this); }

void QNIAP::Start() {
    if (duplicate_) return;
    if (!m_StoreController) InitializePurchasing();
}

// The store pointers are static and would outlive the component, so its end must clear them. A
// duplicate must not, or IsInitialized would turn false for the surviving instance.
void QNIAP::OnDestroy() {
    if (instance.get() != this) return;
    instance.reset();
    m_StoreController.reset();
    m_StoreExtensionProvider.reset();
}

void QNIAP::Update() {
    if (duplicate_) return;
    for (const Listener::Notice& notice : listener_->Take()) Handle(notice);
}

void QNIAP::Handle(const Listener::Notice& notice) {
    std::visit(Overloaded{
                   [&](const Listener::Initialized&) { OnInitialized(); },
                   [&](const Listener::InitializeFailed& failed) { OnInitializeFailed(failed.reason); },
                   [&](const StorePurchase& purchase) { ProcessPurchase(purchase); },
                   [&](const Listener::Failed& failed) { OnPurchaseFailed(failed.product, failed.reason); },
                   [&](const Listener::Restored& restored) {
                       Log::Info("RestorePurchases continuing: ", restored.result ? "True" : "False",
                                 ". If no further messages, no purchases available to restore.");
                   },
               },
               notice);
}

void QNIAP::InitializePurchasing() {
    if (IsInitialized()) return;
    // Holding the store here does not make purchases possible yet; IsInitialized stays false until
    // OnInitialized copies it to the static pointers.
    store_ = PlatformServices::store();
    if (!store_) {
        Log::Warning("No store is installed: every purchase ends as not initialized");
        return;
    }
    std::vector<ProductDefinition> products;
    // Registration uses the same reward table that ProcessPurchase searches, so a product offered
    // from here also has a credit defined.
    for (const ProductReward& reward : ProductRewards()) products.push_back({std::string(reward.productId), reward.type});
    store_->Initialize(std::move(products), listener_);
}

void QNIAP::OnInitialized() {
    Log::Info("OnInitialized: PASS");
    m_StoreController = store_;
    m_StoreExtensionProvider = store_;
}

void QNIAP::OnInitializeFailed(InitializationFailureReason reason) {
    Log::Info("OnInitializeFailed InitializationFailureReason:", ToString(reason));
}

// The refusals below return without running onCompleted, so a caller must not depend on it to end
// a waiting state.
void QNIAP::BuyProduct(std::string_view productId, Action onCompleted) {
    if (!IsInitialized()) {
        Log::Info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const std::optional<StoreProduct> product = m_StoreController->FindProduct(productId);
    if (!product || !product->availableToPurchase) {
        Log::Info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    // Stored under the product's id, which ProcessPurchase later looks up. A second request for
    // the same product replaces the first callback.
    onPurchaseCompleted.insert_or_assign(product->id, std::move(onCompleted));
    Log::Info("Purchasing product asychronously: '", product->id, "'");
    m_StoreController->InitiatePurchase(product->id);
}

// Credits once per transaction: the credit and the record that it was made are one commit, and
// the store hears of it only after that commit, so a crash anywhere between leaves either a
// purchase still to credit or one already credited and merely unconfirmed.
void QNIAP::ProcessPurchase(const StorePurchase& purchase) {
    const ProductReward* reward = FindProductReward(purchase.productId);
    if (!reward) {
        // Left unconfirmed: the store delivers it again, perhaps to a version that sells it.
        Log::Error("ProcessPurchase: FAIL. Unrecognized product: '", purchase.productId, "'");
        return;
    }
    Prefs& prefs = Prefs::Instance();
    const std::optional<PurchaseRecord> record = prefs.FindPurchase(purchase.transactionId);
    const bool credited = record && record->state != PurchaseState::Paid;
    // A kept product is applied again on a restore; applying it twice pays nothing twice.
    if (!credited || reward->type == ProductType::NonConsumable) {
        const bool stored = prefs.WriteTogether([&] {
            ApplyProductReward(*reward);
            prefs.RecordPurchase({purchase.transactionId, purchase.productId, PurchaseState::Credited});
        });
        if (!stored) {
            Log::Error("ProcessPurchase: the credit of ", purchase.transactionId, " could not be saved; it stays pending");
            return;
        }
    }
    if (m_StoreController) m_StoreController->ConfirmPendingPurchase(purchase);
    // Only the screen that asked for this product hears of it; with none waiting, the player is
    // told of a credit made now.
    const auto waiting = onPurchaseCompleted.find(purchase.productId);
    const Action callback = waiting != onPurchaseCompleted.end() ? waiting->second : Action{};
    if (callback.alive()) {
        callback();
    } else if (!credited) {
        OnCreditedUnasked.Raise(*reward);
    }
}

// The waiting callback is not run, because it stands for a completed purchase.
void QNIAP::OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) {
    Log::Info("OnPurchaseFailed: FAIL. Product: '", product.storeSpecificId, "', PurchaseFailureReason: ", ToString(reason));
}

void QNIAP::RestorePurchases() {
    if (!IsInitialized()) {
        Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    // Phones restore on Apple's platforms only; the desktop store restores too, as they do.
    if (!m_StoreExtensionProvider->SupportsRestore()) {
        Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = ", m_StoreExtensionProvider->platformName());
        return;
    }
    Log::Info("RestorePurchases started ...");
    // The answer captures the listener rather than this component and joins the queue, so it is
    // logged from Update like the other notices.
    m_StoreExtensionProvider->RestoreTransactions(
        [listener = listener_](bool result) { listener->Push(Listener::Restored{result}); });
}

}  // namespace velmora
