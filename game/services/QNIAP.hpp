#pragma once
// The purchase service: registers the store's products at start-up, buys a product for a screen,
// credits every purchase the store reports from the product table (ProductRewards), confirms it
// to the store once the credit is stored, and restores kept products. The store answers on its
// own thread; its answers are queued there and handled in Update, on the main thread. A single
// instance that survives scene loads.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/services/Store.hpp"

namespace velmora {

struct ProductReward;

class QNIAP : public Component {
public:
    // The store, once it reported itself ready; its restore extension is the same object.
    static inline std::shared_ptr<Store> m_StoreController;
    static inline std::shared_ptr<Store> m_StoreExtensionProvider;
    static inline Ref<QNIAP> instance;

    // The callback of each product's request in progress, so a completion runs only the callback
    // of the product that was paid for. The callbacks refresh screens; the credit is done here.
    std::map<std::string, Action, std::less<>> onPurchaseCompleted;

    // Raised when a purchase is credited that no screen of this run is waiting for: one paid in
    // an earlier run and delivered at start-up, or a restored one, so the player is told.
    static inline Event<const ProductReward&> OnCreditedUnasked;

    static bool IsInitialized() { return m_StoreController && m_StoreExtensionProvider; }

    void InitializePurchasing();
    void BuyProduct(std::string_view productId, Action onPurchaseCompleted);
    void RestorePurchases();

    // The store's notifications, handled on the main thread.
    void OnInitialized();
    void OnInitializeFailed(InitializationFailureReason reason);
    void ProcessPurchase(const StorePurchase& purchase);
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the store's notifications reach: a queue, emptied by Update. Shared with the store, so
    // a late notification finds it after this component is gone.
    struct Listener final : StoreListener {
        struct Initialized {};
        struct InitializeFailed { InitializationFailureReason reason; };
        struct Failed { StoreProduct product; PurchaseFailureReason reason; };
        struct Restored { bool result; };
        using Notice = std::variant<Initialized, InitializeFailed, StorePurchase, Failed, Restored>;

        void OnInitialized() override { Push(Initialized{}); }
        void OnInitializeFailed(InitializationFailureReason reason) override { Push(InitializeFailed{reason}); }
        void OnPurchase(const StorePurchase& purchase) override { Push(purchase); }
        void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override { Push(Failed{product, reason}); }
        void Push(Notice notice);
        std::vector<Notice> Take();

    private:
        std::mutex mutex_;
        std::vector<Notice> notices_;
    };

private:
    void Handle(const Listener::Notice& notice);

    bool duplicate_ = false;
    std::shared_ptr<Store> store_;  // asked to start; becomes the controller once ready
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
};

}  // namespace velmora
