/*
 * Checks the order in which Event calls its handlers and what happens when handlers leave or their
 * owners are destroyed. The fixture puts Listener components into a live scene, and each one
 * appends its id to a shared log, so the log shows who was called and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.hpp"

using namespace velmora;

namespace {

struct Listener : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    Event<>* other = nullptr;
    Listener* victim = nullptr;
    void OnFire() { log->push_back(id); }
    void OnFireAndDropVictim() {
        log->push_back(id);
        // Runs while the event is still being raised, which is the situation the snapshot test
        // needs.
        other->Unsubscribe(victim, &Listener::OnFire);
    }
};

class EventTest : public ::testing::Test {
protected:
    Listener& Make(const std::string& id) {
        auto& l = engine.scenes().GetActiveScene().CreateObject(id).AddComponent<Listener>();
        l.log = &log;
        l.id = id;
        return l;
    }
    Engine engine;
    std::vector<std::string> log;
};

TEST_F(EventTest, RaisesInSubscriptionOrderAndEmptyDoesNothing) {
    Event<> fired;
    fired.Raise();
    Listener& a = Make("a");
    Listener& b = Make("b");
    // Subscribed in the opposite order to creation, so the log can tell the two orders apart.
    fired.Subscribe(&b, &Listener::OnFire);
    fired.Subscribe(&a, &Listener::OnFire);
    fired.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(EventTest, UnsubscribeByIdentityAndByDelegate) {
    Event<int> changed;
    Listener& a = Make("a");
    Event<> fired;
    fired.Subscribe(&a, &Listener::OnFire);
    fired.Unsubscribe(&a, &Listener::OnFire);
    fired.Unsubscribe(&a, &Listener::OnFire);  // unknown: ignored
    fired.Raise();
    EXPECT_TRUE(log.empty());

    int total = 0;
    // A lambda has no object and method to identify it, so the delegate returned here is what
    // removes it. The total stays 2 and does not reach 7.
    auto handler = changed.Subscribe([&total](int v) { total += v; });
    changed.Raise(2);
    changed.Unsubscribe(handler);
    changed.Raise(5);
    EXPECT_EQ(total, 2);
}

TEST_F(EventTest, RaisingUsesTheSnapshotTakenWhenItStarted) {
    Event<> fired;
    Listener& first = Make("first");
    Listener& second = Make("second");
    first.other = &fired;
    first.victim = &second;
    fired.Subscribe(&first, &Listener::OnFireAndDropVictim);
    fired.Subscribe(&second, &Listener::OnFire);
    fired.Raise();
    // The second listener is called although the first has just removed it; the removal shows from
    // the next Raise on.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    fired.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(EventTest, HandlersOfDestroyedObjectsAreSkipped) {
    Event<> fired;
    Listener& gone = Make("gone");
    Listener& kept = Make("kept");
    fired.Subscribe(&gone, &Listener::OnFire);
    fired.Subscribe(&kept, &Listener::OnFire);
    int ownedCalls = 0;
    // The lambda does not use the listener itself, but naming it as owner means the handler is
    // skipped once that object is gone.
    fired.Subscribe(Delegate<>(gone, [&ownedCalls] { ++ownedCalls; }));
    Destroy(&gone.gameObject());
    // Lets the destruction take effect before the event is raised.
    engine.Step();
    fired.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(ownedCalls, 0);
}

}  // namespace
