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
        uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
            cells[slot].value = std::move(value);
        } else {
            slot = static_cast<uint32_t>(cells.size());
            cells.push_back(Cell{1, std::move(value)});
        }
        return Key(slot, cells[slot].generation);
    }

    bool Alive(Key key) const {
        return key.slot() < cells.size() && cells[key.slot()].generation == key.generation();
    }
    T* Resolve(Key key) { return Alive(key) ? &cells[key.slot()].value : nullptr; }
    const T* Resolve(Key key) const { return Alive(key) ? &cells[key.slot()].value : nullptr; }

    // True when the record was alive. Its value is reset, releasing what it held.
    bool Free(Key key) {
        if (!Alive(key)) {
            return false;
        }
        Release(key.slot());
        freeSlots.push_back(key.slot());
        return true;
    }

    // Frees every record.
    void Clear() {
        freeSlots.clear();
        for (uint32_t slot = static_cast<uint32_t>(cells.size()); slot-- > 0;) {
            Release(slot); // a free slot's generation moves on too: no handle holds the next one
            freeSlots.push_back(slot);
        }
    }

    // For an owner that keeps a record's slot beside its data (a live record only).
    Key KeyAt(uint32_t slot) const { return Key(slot, cells[slot].generation); }
    T& At(uint32_t slot) { return cells[slot].value; }

    std::size_t LiveCount() const { return cells.size() - freeSlots.size(); }

private:
    struct Cell {
        uint32_t generation;
        T value;
    };

    void Release(uint32_t slot) {
        Cell& cell = cells[slot];
        if (++cell.generation == 0) {
            cell.generation = 1; // after four billion reuses: 0 stays the default handle's
        }
        cell.value = T{};
    }

    std::vector<Cell> cells;
    std::vector<uint32_t> freeSlots;
};

} // namespace engine
