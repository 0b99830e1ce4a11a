#pragma once
// Typed signals. A game signal is a class derived from Signal<Args...> with
// zero to three payload arguments:
//
//     struct ResourcesChangedSignal : engine::Signal<EResourceType> {};
//     engine::SignalHub::Get<ResourcesChangedSignal>().AddListener([](EResourceType t) { ... });
//     engine::SignalHub::Get<ResourcesChangedSignal>().Dispatch(EResourceType::Wood);
//
// Dispatch is synchronous: every listener runs to completion, in the order the
// listeners were added, before Dispatch returns. A listener may dispatch other
// signals or the same one (the nested dispatch runs inside). Listeners added
// during a dispatch are not called by that dispatch (a nested dispatch started
// after the addition does call them); listeners removed during a dispatch are
// not called once removed. Nothing is queued: a dispatch with no listener is lost.
// A listener bound to an owner token is skipped (and dropped) once its owner
// has expired. An exception thrown by a listener ends the dispatch and passes
// to the dispatcher; the signal stays consistent. Single-threaded (main thread).
#include "engine/core/SlotTable.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct Listener;
// One listener of one signal; gone once removed (or its owner seen expired).
using ListenerId = Handle<Listener>;

class SignalBase {
public:
    SignalBase() = default;
    virtual ~SignalBase() = default;
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;

    virtual void RemoveAllListeners() = 0;
    virtual std::size_t ListenerCount() const = 0;

protected:
    // Every signal's listeners in one table, so an id names a listener of
    // one signal only; each records the signal it belongs to.
    static SlotTable<Listener, const SignalBase*>& Listeners();
};

template <class... Args> class Signal : public SignalBase {
    static_assert(sizeof...(Args) <= 3, "a signal carries at most three payload arguments");

public:
    using Callback = std::function<void(Args...)>;

    Signal() = default;
    ~Signal() override {
        for (const auto& entry : listeners) {
            Listeners().Free(entry.id);
        }
    }

    ListenerId AddListener(Callback callback) { return Add(std::move(callback), {}, false); }

    // The listener lives only as long as its owner: once the owner has expired
    // it is skipped and dropped. The owner is kept alive while the listener runs.
    ListenerId AddListener(Callback callback, std::weak_ptr<const void> owner) {
        return Add(std::move(callback), std::move(owner), true);
    }

    // Added to this signal and not removed since.
    bool HasListener(ListenerId id) const {
        const SignalBase* const* signal = Listeners().Resolve(id);
        return signal != nullptr && *signal == this;
    }

    // True when the listener existed. Safe during a dispatch.
    bool RemoveListener(ListenerId id) {
        if (!HasListener(id)) {
            return false;
        }
        for (auto& entry : listeners) {
            if (entry.id == id && !entry.removed) {
                MarkRemoved(entry);
                CompactIfIdle();
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() override {
        for (auto& entry : listeners) {
            if (!entry.removed) {
                MarkRemoved(entry);
            }
        }
        CompactIfIdle();
    }

    // Live listeners (owners not checked).
    std::size_t ListenerCount() const override { return listeners.size() - removedCount; }

    void Dispatch(Args... args) {
        DepthGuard guard(*this);
        // Listeners appended from here on belong to later dispatches. Entries
        // are only marked while any dispatch runs, so indices stay valid, and a
        // deque keeps the running callback in place when listeners are added.
        const std::size_t count = listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = listeners[i];
            if (entry.removed) {
                continue;
            }
            if (entry.hasOwner) {
                std::shared_ptr<const void> alive = entry.owner.lock();
                if (!alive) {
                    MarkRemoved(entry);
                    continue;
                }
                entry.callback(args...);
            } else {
                entry.callback(args...);
            }
        }
    }

private:
    struct Entry {
        ListenerId id;
        Callback callback;
        std::weak_ptr<const void> owner;
        bool hasOwner = false;
        bool removed = false;
    };

    struct DepthGuard {
        explicit DepthGuard(Signal& s) : signal(s) { ++signal.depth; }
        ~DepthGuard() {
            --signal.depth;
            signal.CompactIfIdle();
        }
        Signal& signal;
    };

    ListenerId Add(Callback callback, std::weak_ptr<const void> owner, bool hasOwner) {
        if (!callback) {
            return {}; // an empty callback would only throw; nothing to call
        }
        const ListenerId id = Listeners().Add(this);
        listeners.push_back(Entry{id, std::move(callback), std::move(owner), hasOwner, false});
        return id;
    }

    void MarkRemoved(Entry& entry) {
        // The callback is kept until compaction: it may be the one running.
        entry.removed = true;
        ++removedCount;
        Listeners().Free(entry.id);
    }

    void CompactIfIdle() {
        if (depth != 0 || removedCount == 0) {
            return;
        }
        std::erase_if(listeners, [](const Entry& entry) { return entry.removed; });
        removedCount = 0;
    }

    std::deque<Entry> listeners;
    std::size_t removedCount = 0;
    int depth = 0;
};

} // namespace engine
