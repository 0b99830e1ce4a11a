#pragma once
// A multicast event: every subscription runs, in subscription order. A callback
// subscribed twice runs twice; Unsubscribe removes the one subscription it names.
#include "engine/signals/Signal.h"

#include <functional>
#include <utility>

namespace Corvel {

using SubscriptionId = engine::ListenerId;

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    SubscriptionId Subscribe(Callback callback) { return signal.AddListener(std::move(callback)); }
    bool Unsubscribe(SubscriptionId id) { return signal.RemoveListener(id); }

    bool HasSubscribers() const { return signal.ListenerCount() != 0; }

    // Without subscribers this does nothing.
    void Invoke(Args... args) { signal.Dispatch(std::forward<Args>(args)...); }

private:
    engine::Signal<Args...> signal;
};

} // namespace Corvel
