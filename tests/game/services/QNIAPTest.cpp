/*
 * Runs purchases through QNIAP against a store with a headless payment sheet, from the request to
 * the credited balance. A request opens a sheet, buying there records the purchase as Paid, and
 * settling the store delivers it, credits the reward, calls back and ends with the record
 * Confirmed. These records live in the prefs beside the balance, which is how a later run knows
 * what is still owed. Tests that restart open the profile on disk first, because only that
 * survives the change of engine and store.
 */
#include "game/services/QNIAP.hpp"

#include "game/core/PlayerData.hpp"
#include "game/services/ProductRewards.hpp"
#include "game/services/QNBridge.hpp"
#include "ServicesFixture.hpp"

namespace velmora {
namespace {
using testing_services::LogCapture;
using testing_services::ServicesFixture;
namespace fs = std::filesystem;

constexpr const char* kCoins5000 = "quenor_velmora_coin5000_099";
constexpr const char* kDiamonds550 = "quenor_velmora_diamond550_499";

// Listens for credits that no caller was waiting for, so a test can tell them apart from purchases
// answered by their own callback.
class QNIAPTest : public ServicesFixture {
protected:
    QNIAPTest() {
        unasked = QNIAP::OnCreditedUnasked.Subscribe([this](const ProductReward& reward) {
            creditedUnasked.emplace_back(reward.productId);
        });
    }
    // The event is static and its handler captures this fixture, so it has to be removed before
    // the fixture goes.
    ~QNIAPTest() override { QNIAP::OnCreditedUnasked.Unsubscribe(unasked); }

    // The services object as the first scene holds it, with the store started.
    QNIAP& StartServices() {
        GameObject& object = CreateObject("Services");
        object.AddComponent<QNBridge>();
        QNIAP& iap = object.AddComponent<QNIAP>();
        engine->Step();  // Start: the store is asked to start up
        SettleStore();   // ready, and every pending purchase handled
        return iap;
    }

    // A new process on the same profile: the old engine and store are gone.
    QNIAP& Restart() {
        // The old engine goes first, then the registered services and the store, so nothing of the
        // earlier run can answer the new one. References to the earlier QNIAP are invalid from
        // here on.
        engine.reset();
        PlatformServices::Clear();
        store.reset();
        // Opens the file on disk, not prefs in memory. A test that wants its purchases to survive
        // must have opened the same profile before making them.
        Prefs::Open(Profile());
        engine = std::make_unique<Engine>();
        sheets = std::make_shared<HeadlessPurchaseSheetPresenter>();
        InstallStore();
        return StartServices();
    }

    fs::path Profile() const { return folder / "profile.sqlite"; }

    // The products credited with no screen of the run waiting for them, as the player is told.
    std::vector<std::string> creditedUnasked;
    // Kept only so that the destructor can unsubscribe this very handler.
    Delegate<const ProductReward&> unasked;
};

TEST_F(QNIAPTest, PurchaseBeforeTheStoreIsReadyOrOfAnUnknownProductNeverCallsBack) {
    LogCapture log(folder / "log.txt");
    InstallStore();
    GameObject& object = CreateObject("Services");
    QNIAP& iap = object.AddComponent<QNIAP>();
    int calls = 0;
    // No frame has run yet, so the component has not started the store and the request is refused.
    iap.BuyProduct(kCoins5000, Action([&] { ++calls; }));
    // Cuts off whatever the log puts before the message, so only the message is compared.
    EXPECT_EQ(Log::LastLine().substr(Log::LastLine().find("BuyProductID")), "BuyProductID FAIL. Not initialized.");

    engine->Step();
    SettleStore();
    iap.BuyProduct("quenor_velmora_coin1_001", Action([&] { ++calls; }));
    EXPECT_NE(log.text().find("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"),
              std::string::npos);
    // Settles once more so that a late sheet or callback would be seen by the checks below.
    SettleStore();
    EXPECT_EQ(sheets->presentedCount(), 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(PlayerData::gold, 0);
}

TEST_F(QNIAPTest, APaidPurchaseIsCreditedFromTheTableAndConfirmedAfterTheCredit) {
    LogCapture log(folder / "log.txt");
    InstallStore();
    QNIAP& iap = StartServices();
    EXPECT_NE(log.text().find("OnInitialized: PASS"), std::string::npos);
    int calls = 0;
    // The balance is checked inside the callback, because a screen that updates itself there must
    // already find the 5000 coins.
    iap.BuyProduct(kCoins5000, Action([&] { ++calls; EXPECT_EQ(PlayerData::gold, 5000) << "credited before the callback"; }));
    EXPECT_NE(log.text().find("Purchasing product asychronously: 'quenor_velmora_coin5000_099'"), std::string::npos);
    ASSERT_NE(sheets->showing(), nullptr);
    EXPECT_EQ(sheets->showing()->title(), "Pouch of 5,000 Coins");
    EXPECT_EQ(sheets->showing()->price(), "$0.99");
    EXPECT_TRUE(sheets->Buy());
    // Buying only pays. The credit waits until the store's delivery is handled in SettleStore.
    EXPECT_EQ(PlayerData::gold, 0) << "delivered later, on the store's thread";
    SettleStore();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(PlayerData::gold, 5000);
    const std::vector<PurchaseRecord> purchases = Prefs::Instance().Purchases();
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].productId, kCoins5000);
    EXPECT_EQ(purchases[0].state, PurchaseState::Confirmed);
}

// The second request is made while the first is paid but not yet delivered. Keeping just one
// callback or product would lose the coins or credit the wrong item; here both arrive, 5000 gold
// and 550 diamonds, in the order they were asked for.
TEST_F(QNIAPTest, TwoRequestsInARowEachCreditTheirOwnProductWhenTheFirstCompletesLate) {
    InstallStore();
    QNIAP& iap = StartServices();
    std::vector<std::string> completed;
    iap.BuyProduct(kCoins5000, Action([&] { completed.push_back("coins"); }));
    PurchaseSheet* first = sheets->showing();
    ASSERT_NE(first, nullptr);
    first->Buy();
    iap.BuyProduct(kDiamonds550, Action([&] { completed.push_back("diamonds"); }));
    sheets->Buy();
    SettleStore();
    EXPECT_EQ(completed, (std::vector<std::string>{"coins", "diamonds"}));
    EXPECT_EQ(PlayerData::gold, 5000);
    EXPECT_EQ(PlayerData::diamond, 550);
    EXPECT_TRUE(creditedUnasked.empty()) << "the screens that asked show them";
}

TEST_F(QNIAPTest, CancelledDeclinedAndUnavailablePurchasesPayNothing) {
    LogCapture log(folder / "log.txt");
    StoreSettings declining;
    // This setting matters only to the second attempt, since the first is cancelled on the sheet
    // before any payment.
    declining.declinePayments = true;
    InstallStore(declining);
    QNIAP& iap = StartServices();
    int calls = 0;
    iap.BuyProduct(kCoins5000, Action([&] { ++calls; }));
    sheets->Cancel();
    SettleStore();
    EXPECT_NE(log.text().find("OnPurchaseFailed: FAIL. Product: 'quenor_velmora_coin5000_099', PurchaseFailureReason: UserCancelled"),
              std::string::npos);
    iap.BuyProduct(kCoins5000, Action([&] { ++calls; }));
    sheets->Buy();
    SettleStore();
    EXPECT_NE(log.text().find("PurchaseFailureReason: PaymentDeclined"), std::string::npos);
    // Neither failure runs the callback, so a caller cannot take it as a sign that the purchase
    // merely ended.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(PlayerData::gold, 0);
    EXPECT_TRUE(Prefs::Instance().Purchases().empty()) << "nothing was paid";
}

TEST_F(QNIAPTest, StoreThatCannotStartRefusesEveryPurchase) {
    LogCapture log(folder / "log.txt");
    StoreSettings unavailable;
    unavailable.purchasingUnavailable = true;
    InstallStore(unavailable);
    QNIAP& iap = StartServices();
    // Start-up fails with its own message, and later requests then meet the same refusal as those
    // made too early.
    EXPECT_NE(log.text().find("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"), std::string::npos);
    iap.BuyProduct(kCoins5000, {});
    EXPECT_NE(log.text().find("BuyProductID FAIL. Not initialized."), std::string::npos);
}

TEST_F(QNIAPTest, PurchasePaidBeforeACrashIsCreditedOnceAfterTheRestart) {
    Prefs::Open(Profile());
    InstallStore();
    QNIAP& iap = StartServices();
    iap.BuyProduct(kCoins5000, {});
    sheets->Buy();  // paid; the process ends before the store delivers it
    // Buying writes the Paid record at once, without SettleStore. That record is all the next run
    // has to go by.
    EXPECT_EQ(Prefs::Instance().Purchases().at(0).state, PurchaseState::Paid);

    Restart();
    EXPECT_EQ(PlayerData::gold, 5000) << "the pending purchase is credited at start-up";
    EXPECT_EQ(Prefs::Instance().Purchases().at(0).state, PurchaseState::Confirmed);
    // The callback died with the old process, so the credit is announced through the event
    // instead.
    EXPECT_EQ(creditedUnasked, std::vector<std::string>{kCoins5000}) << "and the player is told";

    // The record is Confirmed by now, so this start finds nothing to pay: gold stays 5000 instead
    // of reaching 10000, and no second notice is sent.
    Restart();
    EXPECT_EQ(PlayerData::gold, 5000) << "and never again";
    EXPECT_EQ(creditedUnasked.size(), 1u);
}

TEST_F(QNIAPTest, CrashBetweenCreditAndConfirmCreditsNothingTwice) {
    Prefs::Open(Profile());
    // What the profile holds when the process died right after the credit was committed.
    Prefs::Instance().WriteTogether([] {
        // The balance and the Credited record are written as one. If the record still said Paid
        // beside these 550 diamonds, the restart would pay again and make them 1100.
        PlayerData::diamond = 550;
        Prefs::Instance().RecordPurchase({"DT.crashed", kDiamonds550, PurchaseState::Credited});
    });
    Restart();
    EXPECT_EQ(PlayerData::diamond, 550);
    // Credited means paid out but not yet confirmed, so the restart only has the confirmation left
    // to do.
    EXPECT_EQ(Prefs::Instance().FindPurchase("DT.crashed")->state, PurchaseState::Confirmed) << "confirmed to the store";
    EXPECT_TRUE(creditedUnasked.empty()) << "credited in the earlier run, and nothing new to tell";
}

TEST_F(QNIAPTest, RemoveAdsIsKeptAndRestored) {
    LogCapture log(folder / "log.txt");
    Prefs::Open(Profile());
    InstallStore();
    QNIAP& iap = StartServices();
    iap.BuyProduct(std::string(kRemoveAdsProduct), Action([] {}));
    sheets->Buy();
    SettleStore();
    EXPECT_EQ(QNBridge::AllowShowAd(), 0);

    // No sheet is bought from this time: the store refuses a product that is already owned.
    iap.BuyProduct(std::string(kRemoveAdsProduct), Action([] {}));
    SettleStore();
    EXPECT_NE(log.text().find("PurchaseFailureReason: DuplicateTransaction"), std::string::npos) << "owned once";

    QNBridge::SetAllowShowAd(1);  // as on a fresh install that still has the store's record
    QNIAP& again = Restart();
    EXPECT_EQ(QNBridge::AllowShowAd(), 1) << "a confirmed purchase is not delivered at start-up";
    // Only an explicit restore delivers a confirmed purchase again, which sets the flag back to 0.
    again.RestorePurchases();
    SettleStore();
    SettleStore();
    EXPECT_EQ(QNBridge::AllowShowAd(), 0);
    EXPECT_NE(log.text().find("RestorePurchases started ..."), std::string::npos);
    EXPECT_NE(log.text().find("RestorePurchases continuing: True. If no further messages, no purchases available to restore."),
              std::string::npos);
}

TEST_F(QNIAPTest, RestoreBeforeTheStoreIsReadyIsRefused) {
    GameObject& object = CreateObject("Services");
    QNIAP& iap = object.AddComponent<QNIAP>();
    // No store is installed and no frame has run, so the restore is turned away with a log line.
    iap.RestorePurchases();
    EXPECT_NE(Log::LastLine().find("RestorePurchases FAIL. Not initialized."), std::string::npos);
}

}  // namespace
}  // namespace velmora
