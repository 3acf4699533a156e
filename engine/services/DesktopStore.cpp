/*
 * Turns a game's product definitions and the local listing into a working store. Initialize builds
 * the products and the unconfirmed purchases on the calling thread, then publishes them from the
 * worker and tells the listener. InitiatePurchase checks the request and opens a sheet; the
 * sheet's answer returns to Core, which records a payment in Prefs and posts its delivery. The
 * purchase records in Prefs link the steps: they block repeat purchases, feed redelivery at
 * start-up and supply RestoreTransactions. Products are found only after a successful Initialize.
 */
#include "engine/services/DesktopStore.hpp"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>
#include <utility>

#include "engine/core/DataReader.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Paths.hpp"
#include "engine/prefs/Prefs.hpp"
#include "engine/services/ServiceWorker.hpp"
#include "engine/services/StoreListing.hpp"

namespace velmora {

namespace fs = std::filesystem;

// There is no default case, so a compiler can warn when a new reason is left out; the last return
// covers a value outside the enum.
const char* ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

namespace {

constexpr const char* kListingFile = "store_listing.json";

// A listing that cannot be used leaves every product unavailable; the game plays on.
StoreListing ReadListing(const fs::path& file) {
    std::string error;
    // Both steps report through the same error text, and the second runs only if the first gave
    // text, so the log line below names the step that failed.
    const std::optional<std::string> text = ReadDataFileText(file, error);
    std::optional<StoreListing> listing;
    if (text) listing = ReadStoreListing(*text, file.string(), error);
    if (!listing) {
        Log::Error("store: ", error, "; no product can be bought");
        return {};
    }
    // Refused entries are only logged; the rest of the listing stays in use.
    for (const std::string& line : listing->refused) Log::Error("store: ", line);
    return std::move(*listing);
}

// Builds "DT.", a 14-digit UTC time, a dot and 12 hex digits, 30 characters for a four-digit year.
// The generator is shared and has no lock, which holds because the only caller is Answer on the
// main thread.
std::string NewTransactionId() {
    static std::mt19937_64 rng{std::random_device{}()};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &utc);
    char suffix[20];
    // The mask keeps 48 bits, which is exactly 12 hex digits; a small value such as 0xab is padded
    // to 0000000000ab, so the length stays the same.
    std::snprintf(suffix, sizeof suffix, "%012llx", static_cast<unsigned long long>(rng() & 0xffffffffffffULL));
    return std::string("DT.") + stamp + "." + suffix;
}

}  // namespace

// The state shared by the main thread and the worker. The mutex guards the initialized flag, the
// products and the listener; the presenter and the sheet flag need no lock because the worker
// never touches them.
struct DesktopStore::Core {
    explicit Core(StoreSettings s) : settings(std::move(s)) {}

    // Returns a copy so that the listener is called with the mutex free. A listener may call back
    // into FindProduct, which takes the same non-recursive mutex.
    std::shared_ptr<StoreListener> Listener() {
        std::lock_guard lock(mutex);
        return listener;
    }
    // Returns a copy, since a later Initialize may replace the products once the lock is released.
    std::optional<StoreProduct> Find(std::string_view id) const {
        std::lock_guard lock(mutex);
        for (const StoreProduct& product : products)
            if (product.id == id) return product;
        return std::nullopt;
    }
    // Tells the listener on the worker, as a phone's store answers on a thread of its own.
    void PostFailure(StoreProduct product, PurchaseFailureReason reason, std::chrono::milliseconds delay = {}) {
        // The listener is looked up when the task runs, not when it is posted, so an answer goes
        // to the newest listener and is dropped if there is none.
        worker.Post([this, product = std::move(product), reason] {
            if (auto to = Listener()) to->OnPurchaseFailed(product, reason);
        }, delay);
    }
    void PostPurchase(StorePurchase purchase, std::chrono::milliseconds delay) {
        worker.Post([this, purchase = std::move(purchase)] {
            if (auto to = Listener()) to->OnPurchase(purchase);
        }, delay);
    }
    // Called on the main thread by the sheet.
    void Answer(const StoreProduct& product, PurchaseSheetAnswer answer) {
        // Cleared before any branch, so every answer, a cancelled or declined one included, lets
        // the next purchase open a sheet.
        sheetOpen = false;
        if (answer == PurchaseSheetAnswer::Cancel) return PostFailure(product, PurchaseFailureReason::UserCancelled);
        // A declined payment leaves before anything is recorded, so it neither blocks a later
        // attempt nor comes back at start-up.
        if (settings.declinePayments) return PostFailure(product, PurchaseFailureReason::PaymentDeclined, settings.responseDelay);
        // Recorded before it is delivered: a crash now still finds it paid at the next start.
        StorePurchase purchase{product.id, NewTransactionId()};
        Prefs::Instance().RecordPurchase({purchase.transactionId, purchase.productId, PurchaseState::Paid});
        PostPurchase(std::move(purchase), settings.responseDelay);
    }

    // Const, so both threads read it without the lock.
    const StoreSettings settings;
    mutable std::mutex mutex;
    bool initialized = false;
    std::vector<StoreProduct> products;
    std::shared_ptr<StoreListener> listener;
    // Main thread only.
    std::shared_ptr<PurchaseSheetPresenter> presenter;
    bool sheetOpen = false;
    // Last, so it is stopped before anything its tasks touch goes away.
    ServiceWorker worker{"store"};
};

DesktopStore::DesktopStore(StoreSettings settings, std::shared_ptr<PurchaseSheetPresenter> presenter)
    : core_(std::make_shared<Core>(std::move(settings))) {
    core_->presenter = std::move(presenter);
}

// The worker stops first: a task still running may call the listener.
DesktopStore::~DesktopStore() { core_->worker.Stop(); }

// Applies to the next sheet; one already handed to the earlier presenter still answers to this
// store.
void DesktopStore::SetPresenter(std::shared_ptr<PurchaseSheetPresenter> presenter) { core_->presenter = std::move(presenter); }

bool DesktopStore::initialized() const {
    std::lock_guard lock(core_->mutex);
    return core_->initialized;
}

void DesktopStore::WaitIdle() { core_->worker.WaitIdle(); }

void DesktopStore::Initialize(std::vector<ProductDefinition> definitions, std::shared_ptr<StoreListener> listener) {
    const fs::path file = core_->settings.listingFile.empty() ? Paths::GameDataDir() / kListingFile : core_->settings.listingFile;
    // With purchasing switched off the listing is not read at all, so a missing file logs no
    // error.
    const StoreListing listing = core_->settings.purchasingUnavailable ? StoreListing{} : ReadListing(file);
    std::vector<StoreProduct> products;
    for (const ProductDefinition& definition : definitions) {
        // A product missing from the listing is still registered, with its id in place of a title
        // and no price, but it cannot be bought.
        StoreProduct product{definition.id, definition.id, definition.id, "", definition.type, false};
        const auto listed = std::find_if(listing.products.begin(), listing.products.end(),
                                         [&](const StoreListingEntry& entry) { return entry.id == definition.id; });
        if (listed != listing.products.end()) {
            product.title = listed->title;
            product.price = listed->price;
            product.availableToPurchase = true;
        }
        products.push_back(std::move(product));
    }
    // What was paid for and never confirmed, in an earlier run or this one.
    std::vector<StorePurchase> pending;
    for (const PurchaseRecord& record : Prefs::Instance().Purchases()) {
        const bool registered = std::any_of(definitions.begin(), definitions.end(),
                                            [&](const ProductDefinition& d) { return d.id == record.productId; });
        // Records of products that are not registered are skipped here but stay in Prefs. Kept
        // products and consumables are treated alike: only the state counts.
        if (registered && record.state != PurchaseState::Confirmed) pending.push_back({record.productId, record.transactionId});
    }

    // The task holds a plain pointer, which stays valid because the destructor stops the worker
    // first. A shared pointer could make the worker drop the last reference and so try to stop
    // itself, which ServiceWorker forbids.
    Core* core = core_.get();
    core->worker.Post(
        [core, listener = std::move(listener), products = std::move(products), pending = std::move(pending)]() mutable {
            // Worked out before the products are moved away. One listed product is enough: with
            // three definitions and one listed, start-up succeeds and the other two are
            // unavailable.
            const bool anyAvailable = std::any_of(products.begin(), products.end(), [](const StoreProduct& p) { return p.availableToPurchase; });
            {
                // The flag and the products change under one lock, so no thread sees one without
                // the other. The lock ends before the listener is called, because the listener may
                // query the store.
                std::lock_guard lock(core->mutex);
                core->listener = listener;
                if (!core->settings.purchasingUnavailable && anyAvailable) {
                    core->initialized = true;
                    core->products = std::move(products);
                }
            }
            // Without a listener the store is still ready for use; only the notifications are
            // skipped.
            if (!listener) return;
            if (core->settings.purchasingUnavailable) return listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
            if (!anyAvailable) return listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
            // Comes before the pending purchases, so the listener can already look up their
            // products when they arrive.
            listener->OnInitialized();
            for (const StorePurchase& purchase : pending) listener->OnPurchase(purchase);
        },
        core_->settings.responseDelay);
}

std::optional<StoreProduct> DesktopStore::FindProduct(std::string_view productId) const { return core_->Find(productId); }

// Main thread only, as it uses the presenter and the sheet flag. Every refusal is posted to the
// worker without delay, so it reaches the listener as a task and not as a result of this call.
void DesktopStore::InitiatePurchase(std::string_view productId) {
    const std::optional<StoreProduct> product = core_->Find(productId);
    StoreProduct named;
    if (product) {
        named = *product;
    } else {
        // An unknown id still travels in the failure, so the listener can tell which request was
        // refused.
        named.id = named.storeSpecificId = std::string(productId);
    }
    if (!initialized()) return core_->PostFailure(std::move(named), PurchaseFailureReason::PurchasingUnavailable);
    if (!product || !product->availableToPurchase) return core_->PostFailure(std::move(named), PurchaseFailureReason::ProductUnavailable);
    if (core_->sheetOpen) return core_->PostFailure(std::move(named), PurchaseFailureReason::ExistingPurchasePending);
    // A kept product with any record, paid or confirmed, is a duplicate. A consumable with two
    // confirmed records and one paid record is refused as pending; once that one is confirmed it
    // can be bought again.
    for (const PurchaseRecord& record : Prefs::Instance().Purchases()) {
        if (record.productId != product->id) continue;
        // A kept product is owned once; a consumable waits until the last one was confirmed.
        if (product->type == ProductType::NonConsumable)
            return core_->PostFailure(std::move(named), PurchaseFailureReason::DuplicateTransaction);
        if (record.state != PurchaseState::Confirmed)
            return core_->PostFailure(std::move(named), PurchaseFailureReason::ExistingPurchasePending);
    }

    if (!core_->presenter) core_->presenter = std::make_shared<HeadlessPurchaseSheetPresenter>(HeadlessPurchaseSheetPresenter::Mode::AlwaysBuy);
    // Set before presenting, because an AlwaysBuy presenter answers inside Present and Answer
    // clears the flag. Set afterwards, it would stay true and every later purchase would be
    // refused as pending.
    core_->sheetOpen = true;
    // The sheet may outlive the store inside a presenter, so it only holds the store weakly.
    std::weak_ptr<Core> weakCore = core_;
    auto sheet = std::make_shared<PurchaseSheet>(product->title, product->price, [weakCore, bought = *product](PurchaseSheetAnswer answer) {
        if (auto core = weakCore.lock()) core->Answer(bought, answer);
    });
    const std::shared_ptr<PurchaseSheetPresenter> presenter = core_->presenter;  // kept while it presents
    presenter->Present(std::move(sheet));
}

// Both the transaction and the product must match a record; otherwise nothing is written. Once
// confirmed, the purchase is left out of the pending list of the next Initialize.
void DesktopStore::ConfirmPendingPurchase(const StorePurchase& purchase) {
    const std::optional<PurchaseRecord> record = Prefs::Instance().FindPurchase(purchase.transactionId);
    if (!record || record->productId != purchase.productId) {
        Log::Warning("store: no purchase ", purchase.transactionId, " of ", purchase.productId, " to confirm");
        return;
    }
    Prefs::Instance().RecordPurchase({purchase.transactionId, purchase.productId, PurchaseState::Confirmed});
}

void DesktopStore::RestoreTransactions(std::function<void(bool)> onDone) {
    if (!initialized()) {
        // Even this immediate refusal goes through the worker, so onDone is called from the same
        // place in both outcomes.
        core_->worker.Post([onDone = std::move(onDone)] { if (onDone) onDone(false); });
        return;
    }
    std::vector<StorePurchase> kept;
    for (const PurchaseRecord& record : Prefs::Instance().Purchases()) {
        const std::optional<StoreProduct> product = core_->Find(record.productId);
        // The state is not checked, so a kept product that is paid but unconfirmed is delivered as
        // well. Consumables are never restored.
        if (product && product->type == ProductType::NonConsumable) kept.push_back({record.productId, record.transactionId});
    }
    Core* core = core_.get();
    core->worker.Post(
        [core, kept = std::move(kept), onDone = std::move(onDone)] {
            // Purchases are delivered before onDone, so the game has them all when it hears the
            // end. The result is true even when there was nothing to restore.
            if (auto listener = core->Listener())
                for (const StorePurchase& purchase : kept) listener->OnPurchase(purchase);
            if (onDone) onDone(true);
        },
        core_->settings.responseDelay);
}

}  // namespace velmora
