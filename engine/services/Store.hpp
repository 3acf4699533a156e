#pragma once
// What the game needs from an in-app purchase store: products registered at start-up, a
// purchase the player confirms on the store's own sheet, purchases delivered to the game until
// it confirms them (also those paid for in an earlier run), and restoring what was bought once
// and kept. Every listener call may come on a thread other than the main thread; the listener
// only records what it is told and acts on it from its own polling.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class ProductType { Consumable, NonConsumable };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
};

struct StoreProduct {
    std::string id;
    std::string storeSpecificId;  // the id the store itself files the product under
    std::string title;
    std::string price;  // as the store shows it, currency included
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = false;
};

// One payment the store took; it is delivered again until the game confirms it.
struct StorePurchase {
    std::string productId;
    std::string transactionId;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};
const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // A purchase to credit: answer with Store::ConfirmPendingPurchase once its credit is stored.
    virtual void OnPurchase(const StorePurchase& purchase) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // Registers the products and starts the store; the listener hears how it went, then every
    // purchase paid for and not yet confirmed.
    virtual void Initialize(std::vector<ProductDefinition> products, std::shared_ptr<StoreListener> listener) = 0;
    // The store's record of a registered product; empty before start-up finished or for an id
    // that was not registered.
    virtual std::optional<StoreProduct> FindProduct(std::string_view productId) const = 0;
    // Opens the store's purchase sheet; the answer comes to the listener.
    virtual void InitiatePurchase(std::string_view productId) = 0;
    // The game has stored what the purchase pays: a consumable is used up, a non-consumable kept.
    virtual void ConfirmPendingPurchase(const StorePurchase& purchase) = 0;

    // Whether the store can be asked to deliver again what was bought and kept.
    virtual bool SupportsRestore() const = 0;
    // Delivers every kept non-consumable as a purchase again, then answers whether it could.
    virtual void RestoreTransactions(std::function<void(bool)> onDone) = 0;
    // The platform's name, for log lines.
    virtual std::string_view platformName() const = 0;
};

}  // namespace velmora
