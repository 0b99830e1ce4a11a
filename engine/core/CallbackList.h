#pragma once
// Components taking part in one per-frame pass, kept in execution order
// (class order, then creation order). Changes made while the pass runs take
// effect after it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class CallbackList {
public:
    static uint64_t Key(int executionOrder, uint64_t sequence) {
        return (static_cast<uint64_t>(static_cast<int64_t>(executionOrder) + (1ll << 31)) << 32) |
               (sequence & 0xffffffffu);
    }

    void Add(Component* c, uint64_t key);
    // Puts back an entry as if it had stayed in the list: a pass under way
    // still meets it when its place comes after the one being visited.
    void Restore(Component* c, uint64_t key);
    void Remove(const Component* c, uint64_t key);
    // While held, removals leave holes that go in one sweep when the last
    // hold ends: a subtree of thousands of components leaves in linear time.
    void HoldRemovals() { ++holds; }
    void ReleaseRemovals() {
        if (--holds == 0 && depth == 0) {
            Settle();
        }
    }
    template <class F> void Run(F&& f) {
        ++depth;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (Component* c = entries[i].component) {
                cursor = i;
                f(*c);
            }
        }
        --depth;
        if (depth == 0) {
            Settle();
        }
    }

private:
    struct Entry {
        uint64_t key;
        Component* component;
    };
    void Settle();
    void InsertSorted(const Entry& e);

    std::vector<Entry> entries;
    std::vector<Entry> pending;
    int depth = 0;
    int holds = 0;
    size_t cursor = 0; // the entry a pass is visiting
    bool holes = false;
};

} // namespace engine
