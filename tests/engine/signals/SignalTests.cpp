#include "engine/signals/SignalHub.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

enum class EResourceType { Wood, Stone, Money };

struct ResourceAddData {
    int toAdd = 0;
    EResourceType type = EResourceType::Wood;
};

struct PingSignal : engine::Signal<> {};
struct ResourcesChangedSignal : engine::Signal<EResourceType> {};
struct AddResourceSignal : engine::Signal<ResourceAddData, bool> {};
struct ActivateTutorWire : engine::Signal<EResourceType, bool, bool> {};
struct TextSignal : engine::Signal<std::string> {};
// Has the same empty payload as PingSignal on purpose: the hub tells signals apart by class, not
// by argument types.
struct OtherPingSignal : engine::Signal<> {};

class Signals : public ::testing::Test {
protected:
    void SetUp() override { engine::SignalHub::Reset(); }
    // Listeners left behind would hold references to locals of a finished test.
    void TearDown() override { engine::SignalHub::Reset(); }
};

TEST_F(Signals, OneInstancePerClassCreatedOnFirstRequest) {
    auto& a = engine::SignalHub::Get<PingSignal>();
    auto& b = engine::SignalHub::Get<PingSignal>();
    auto& other = engine::SignalHub::Get<OtherPingSignal>();
    EXPECT_EQ(&a, &b);
    // The two pointer types are unrelated to each other, so they are compared as void*.
    EXPECT_NE(static_cast<void*>(&a), static_cast<void*>(&other));
}

TEST_F(Signals, PayloadsOfZeroToThreeArguments) {
    std::vector<std::string> seen;
    engine::SignalHub::Get<PingSignal>().AddListener([&] { seen.push_back("ping"); });
    engine::SignalHub::Get<ResourcesChangedSignal>().AddListener(
        [&](EResourceType t) { seen.push_back("changed " + std::to_string(static_cast<int>(t))); });
    engine::SignalHub::Get<AddResourceSignal>().AddListener([&](ResourceAddData data, bool isEnergy) {
        seen.push_back("add " + std::to_string(data.toAdd) + (isEnergy ? " energy" : " money"));
    });
    engine::SignalHub::Get<ActivateTutorWire>().AddListener(
        [&](EResourceType, bool connected, bool withGenerator) {
            seen.push_back(std::string("wire ") + (connected ? "1" : "0") + (withGenerator ? "1" : "0"));
        });
    engine::SignalHub::Get<PingSignal>().Dispatch();
    engine::SignalHub::Get<ResourcesChangedSignal>().Dispatch(EResourceType::Money);
    engine::SignalHub::Get<AddResourceSignal>().Dispatch({5, EResourceType::Money}, false);
    engine::SignalHub::Get<ActivateTutorWire>().Dispatch(EResourceType::Wood, true, false);
    // Money is the third enumerator, hence "changed 2"; true and false for the wire give "10".
    EXPECT_EQ(seen, (std::vector<std::string>{"ping", "changed 2", "add 5 money", "wire 10"}));
}

TEST_F(Signals, ListenersRunInTheOrderAdded) {
    std::vector<int> order;
    auto& signal = engine::SignalHub::Get<PingSignal>();
    for (int i = 0; i < 5; ++i) {
        // The index is captured by value; a reference would dangle once the loop ends, before the
        // dispatch.
        signal.AddListener([&order, i] { order.push_back(i); });
    }
    signal.Dispatch();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(Signals, DispatchWithoutListenersIsLost) {
    auto& signal = engine::SignalHub::Get<ResourcesChangedSignal>();
    signal.Dispatch(EResourceType::Wood); // nobody yet
    int calls = 0;
    signal.AddListener([&](EResourceType) { ++calls; });
    // The earlier dispatch is not kept and replayed for a listener that arrives later.
    EXPECT_EQ(calls, 0);
    signal.Dispatch(EResourceType::Stone);
    EXPECT_EQ(calls, 1);
}

TEST_F(Signals, NestedDispatchOfAnotherSignalRunsInside) {
    std::vector<std::string> order;
    engine::SignalHub::Get<PingSignal>().AddListener([&] {
        order.push_back("ping-1 start");
        engine::SignalHub::Get<ResourcesChangedSignal>().Dispatch(EResourceType::Wood);
        order.push_back("ping-1 end");
    });
    engine::SignalHub::Get<PingSignal>().AddListener([&] { order.push_back("ping-2"); });
    engine::SignalHub::Get<ResourcesChangedSignal>().AddListener(
        [&](EResourceType) { order.push_back("changed"); });
    engine::SignalHub::Get<PingSignal>().Dispatch();
    // The inner dispatch finishes before the outer listener goes on, so "changed" falls between
    // its start and end, and "ping-2" comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"ping-1 start", "changed", "ping-1 end", "ping-2"}));
}

TEST_F(Signals, NestedDispatchOfTheSameSignal) {
    std::vector<std::string> order;
    auto& signal = engine::SignalHub::Get<TextSignal>();
    signal.AddListener([&](std::string text) {
        order.push_back("a:" + text);
        if (text == "outer") {
            signal.Dispatch("inner");
        }
    });
    signal.AddListener([&](std::string text) { order.push_back("b:" + text); });
    signal.Dispatch("outer");
    // The inner dispatch walks the whole list, a then b, before the outer one reaches b. The text
    // test in the first listener stops the recursion, since "inner" does not dispatch again.
    EXPECT_EQ(order, (std::vector<std::string>{"a:outer", "a:inner", "b:inner", "b:outer"}));
}

TEST_F(Signals, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    auto& signal = engine::SignalHub::Get<PingSignal>();
    int late = 0;
    int adds = 0;
    signal.AddListener([&] {
        // Adds listeners on the first call alone, so the second dispatch finds exactly 100 of them
        // and late goes from 0 to 100.
        if (adds++ == 0) {
            // Enough additions to make any vector reallocate under the running callback.
            for (int i = 0; i < 100; ++i) {
                signal.AddListener([&] { ++late; });
            }
        }
    });
    signal.Dispatch();
    EXPECT_EQ(late, 0);
    signal.Dispatch();
    EXPECT_EQ(late, 100);
}

TEST_F(Signals, ListenerAddedDuringDispatchIsCalledByANestedDispatchStartedLater) {
    auto& signal = engine::SignalHub::Get<TextSignal>();
    std::vector<std::string> order;
    signal.AddListener([&](std::string text) {
        order.push_back("first:" + text);
        if (text == "outer") {
            // Added before the inner dispatch starts, so that one calls it; the outer dispatch
            // started earlier and passes it by, which is why no "added:outer" appears.
            signal.AddListener([&](std::string t) { order.push_back("added:" + t); });
            signal.Dispatch("inner");
        }
    });
    signal.Dispatch("outer");
    EXPECT_EQ(order, (std::vector<std::string>{"first:outer", "first:inner", "added:inner"}));
}

TEST_F(Signals, RemoveListener) {
    auto& signal = engine::SignalHub::Get<PingSignal>();
    int a = 0;
    int b = 0;
    const engine::ListenerId idA = signal.AddListener([&] { ++a; });
    signal.AddListener([&] { ++b; });
    EXPECT_NE(idA, engine::ListenerId{});
    EXPECT_TRUE(signal.RemoveListener(idA));
    EXPECT_FALSE(signal.RemoveListener(idA));
    EXPECT_FALSE(signal.RemoveListener(engine::ListenerId{12345678, 1}));
    signal.Dispatch();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(signal.ListenerCount(), 1u);
}

TEST_F(Signals, RemovalDuringDispatch) {
    auto& signal = engine::SignalHub::Get<PingSignal>();
    std::vector<std::string> order;
    engine::ListenerId self;
    engine::ListenerId later;
    self = signal.AddListener([&] {
        order.push_back("self");
        signal.RemoveListener(self);  // removes itself while running
        signal.RemoveListener(later); // and one not yet called
    });
    signal.AddListener([&] { order.push_back("middle"); });
    later = signal.AddListener([&] { order.push_back("later"); });
    signal.Dispatch();
    signal.Dispatch();
    EXPECT_EQ(order, (std::vector<std::string>{"self", "middle", "middle"}));
    EXPECT_EQ(signal.ListenerCount(), 1u);
}

TEST_F(Signals, OwnerTokenSkipsListenersOfDestroyedOwners) {
    auto& signal = engine::SignalHub::Get<ResourcesChangedSignal>();
    auto owner = std::make_shared<int>(1);
    int owned = 0;
    int free = 0;
    // The signal does not keep the owner alive; it only notices when the last shared_ptr to it is
    // gone.
    signal.AddListener([&](EResourceType) { ++owned; }, owner);
    signal.AddListener([&](EResourceType) { ++free; });
    signal.Dispatch(EResourceType::Wood);
    owner.reset();
    signal.Dispatch(EResourceType::Wood);
    // One call with the owner alive and none after its reset, while the listener without an owner
    // ran both times.
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(free, 2);
    EXPECT_EQ(signal.ListenerCount(), 1u); // the expired listener was dropped
}

TEST_F(Signals, OwnerDestroyedByAnEarlierListenerIsSkippedInTheSameDispatch) {
    auto& signal = engine::SignalHub::Get<PingSignal>();
    auto owner = std::make_shared<int>(1);
    int owned = 0;
    // Shows that ownership is checked just before each call, not once at the start of the
    // dispatch.
    signal.AddListener([&] { owner.reset(); });
    signal.AddListener([&] { ++owned; }, owner);
    signal.Dispatch();
    EXPECT_EQ(owned, 0);
}

TEST_F(Signals, ResetRemovesEveryListenerButKeepsInstances) {
    auto& ping = engine::SignalHub::Get<PingSignal>();
    int calls = 0;
    ping.AddListener([&] { ++calls; });
    engine::SignalHub::Get<ResourcesChangedSignal>().AddListener([&](EResourceType) { ++calls; });
    engine::SignalHub::Reset();
    // Reset empties the signals but does not destroy them, so a reference taken earlier stays
    // valid and can be used again.
    EXPECT_EQ(&engine::SignalHub::Get<PingSignal>(), &ping);
    ping.Dispatch();
    engine::SignalHub::Get<ResourcesChangedSignal>().Dispatch(EResourceType::Wood);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ping.ListenerCount(), 0u);
}

TEST_F(Signals, ResetDuringADispatchStopsTheRemainingListeners) {
    auto& ping = engine::SignalHub::Get<PingSignal>();
    std::vector<std::string> order;
    ping.AddListener([&] {
        order.push_back("reload scene");
        engine::SignalHub::Reset();
        // This runs after Reset has removed the very listener that is executing, so the callback
        // and its captures must stay alive until it returns. The new listener belongs to the next
        // dispatch.
        ping.AddListener([&] { order.push_back("new scene"); });
    });
    ping.AddListener([&] { order.push_back("old scene"); });
    ping.Dispatch();
    ping.Dispatch();
    // The first dispatch stops after "reload scene", and the second finds just the listener added
    // after the reset.
    EXPECT_EQ(order, (std::vector<std::string>{"reload scene", "new scene"}));
}

TEST_F(Signals, ExceptionFromAListenerPropagatesAndLeavesTheSignalUsable) {
    auto& signal = engine::SignalHub::Get<PingSignal>();
    int after = 0;
    bool throwOnce = true;
    engine::ListenerId removable;
    signal.AddListener([&] {
        if (throwOnce) {
            throwOnce = false;
            signal.RemoveListener(removable);
            throw std::out_of_range("missing key");
        }
    });
    removable = signal.AddListener([] {});
    signal.AddListener([&] { ++after; });
    EXPECT_THROW(signal.Dispatch(), std::out_of_range);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(signal.ListenerCount(), 2u);
    signal.Dispatch();
    EXPECT_EQ(after, 1);
}

TEST_F(Signals, EmptyCallbackIsIgnored) {
    auto& signal = engine::SignalHub::Get<PingSignal>();
    // Nothing is stored for an empty callback, so the dispatch below has nothing to call.
    signal.AddListener(nullptr);
    EXPECT_EQ(signal.ListenerCount(), 0u);
    signal.Dispatch();
}

TEST_F(Signals, ListenerIdsAreUniqueAcrossSignals) {
    const auto a = engine::SignalHub::Get<PingSignal>().AddListener([] {});
    const auto b = engine::SignalHub::Get<OtherPingSignal>().AddListener([] {});
    EXPECT_NE(a, b);
    // Since ids are not shared between signals, an id passed to the wrong signal matches no
    // listener there and leaves the right one in place.
    EXPECT_FALSE(engine::SignalHub::Get<OtherPingSignal>().RemoveListener(a));
    EXPECT_TRUE(engine::SignalHub::Get<PingSignal>().RemoveListener(a));
}

} // namespace
