#include "engine/core/CallbackList.h"

#include <algorithm>

namespace engine {

void CallbackList::InsertSorted(const Entry& e) {
    // upper_bound puts an equal key after those already there.
    auto it = std::upper_bound(entries.begin(), entries.end(), e.key,
                               [](uint64_t k, const Entry& x) { return k < x.key; });
    entries.insert(it, e);
}

void CallbackList::Add(Component* c, uint64_t key) {
    if (depth > 0) {
        pending.push_back({key, c});
    } else {
        InsertSorted({key, c});
    }
}

void CallbackList::Restore(Component* c, uint64_t key) {
    // Inserting behind the visited entry leaves the pass's index on it.
    if (depth == 1 && key > entries[cursor].key) {
        InsertSorted({key, c});
    } else {
        Add(c, key);
    }
}

void CallbackList::Remove(const Component* c, uint64_t key) {
    auto it = std::lower_bound(entries.begin(), entries.end(), key,
                               [](const Entry& x, uint64_t k) { return x.key < k; });
    for (; it != entries.end() && it->key == key; ++it) {
        if (it->component == c) {
            if (depth > 0 || holds > 0) {
                it->component = nullptr;
                holes = true;
            } else {
                entries.erase(it);
            }
            return;
        }
    }
    std::erase_if(pending, [c](const Entry& e) { return e.component == c; });
}

void CallbackList::Settle() {
    if (holes) {
        std::erase_if(entries, [](const Entry& e) { return e.component == nullptr; });
        holes = false;
    }
    if (!pending.empty()) {
        auto batch = std::move(pending);
        pending.clear();
        for (const auto& e : batch) {
            InsertSorted(e);
        }
    }
}

} // namespace engine
