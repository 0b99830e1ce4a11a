#pragma once
// Keeps records that can die and hands out a Handle to each: a slot plus the
// slot's generation. Freeing bumps the generation and puts the slot up for
// reuse, so Alive and Resolve answer "gone" for every handle of a freed
// record, the default handle included.
#include "engine/core/Handle.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class Tag, class T> class SlotTable {
public:
    using Key = Handle<Tag>;

    Key Add(T value) {
        const Key key = Take();
        values[key.slot()] = std::move(value);
        return key;
    }
    // A new record holding T{}, for an owner that fills it in place (a
    // freed record was reset already, so reuse costs no construction).
    Key Take() {
        if (freeSlots.empty()) {
            return Grow();
        }
        const uint32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return Key(slot, generations[slot]);
    }

    // The generations are an array of their own: asking is cheap and
    // touches no record, and cheapest for the default handle, which an
    // owner may keep to mean "none".
    bool Alive(Key key) const {
        return key.generation() != 0 && key.slot() < generations.size() &&
               generations[key.slot()] == key.generation();
    }
    T* Resolve(Key key) { return Alive(key) ? &values[key.slot()] : nullptr; }
    const T* Resolve(Key key) const { return Alive(key) ? &values[key.slot()] : nullptr; }

    // True when the record was alive. Its value is reset, releasing what it held.
    bool Free(Key key) {
        if (!Alive(key)) {
            return false;
        }
        Release(key.slot());
        return true;
    }

    // Frees every record.
    void Clear() {
        freeSlots.clear();
        for (uint32_t slot = static_cast<uint32_t>(generations.size()); slot-- > 0;) {
            Release(slot); // a free slot's generation moves on too: no handle holds the next one
        }
    }

    // For an owner that keeps a record's slot beside its data (a live record only).
    Key KeyAt(uint32_t slot) const { return Key(slot, generations[slot]); }
    T& At(uint32_t slot) { return values[slot]; }

private:
    // Out of line: tables soon stop growing, and Take is on hot paths.
    [[gnu::noinline]] Key Grow() {
        const auto slot = static_cast<uint32_t>(generations.size());
        generations.push_back(1);
        values.emplace_back();
        return Key(slot, 1);
    }

    void Release(uint32_t slot) {
        if (++generations[slot] == 0) {
            generations[slot] = 1; // after four billion reuses: 0 stays the default handle's
        }
        values[slot] = T{};
        freeSlots.push_back(slot);
    }

    std::vector<uint32_t> generations;
    std::vector<T> values;
    std::vector<uint32_t> freeSlots;
};

} // namespace engine
