#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// A table from addresses to values for work redone every frame: its slots lie in one array that
// is kept between uses, and clear() forgets every entry at once without freeing, so once it has
// grown to a frame's size it costs no allocation and no walk over its slots.
template <class Value> class PointerTable {
public:
    // Forgets every entry, keeping the storage.
    void clear() {
        ++generation;
        count = 0;
        if (generation == 0) {
            // Once in four billion clears the stamps wrap: wipe them so no old entry comes back.
            for (Slot& slot : slots) {
                slot.generation = 0;
            }
            generation = 1;
        }
    }

    // The value of `key`, added as `initial` when it is missing (the bool is true then). The
    // pointer holds until the next insert.
    std::pair<Value*, bool> insert(const void* key, const Value& initial) {
        if ((count + 1) * 2 > slots.size()) {
            grow();
        }
        Slot& slot = slotOf(key);
        if (slot.generation == generation) {
            return {&slot.value, false};
        }
        slot = {key, generation, initial};
        ++count;
        return {&slot.value, true};
    }

    // The value of `key`, or nullptr when it has none.
    Value* find(const void* key) {
        if (count == 0) {
            return nullptr;
        }
        Slot& slot = slotOf(key);
        return slot.generation == generation ? &slot.value : nullptr;
    }

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }

private:
    struct Slot {
        const void* key = nullptr;
        // Live when equal to the table's generation.
        std::uint32_t generation = 0;
        Value value{};
    };

    // The slot holding `key`, or the free one where it would go (the table is never full).
    Slot& slotOf(const void* key) {
        const std::size_t mask = slots.size() - 1;
        // Fibonacci hashing spreads addresses, whose low bits are alike, over the whole table.
        std::size_t at =
            static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) &
            mask;
        while (slots[at].generation == generation && slots[at].key != key) {
            at = (at + 1) & mask;
        }
        return slots[at];
    }

    void grow() {
        std::vector<Slot> old = std::move(slots);
        slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        const std::uint32_t live = generation;
        generation = 1;
        count = 0;
        for (const Slot& slot : old) {
            if (slot.generation == live) {
                slotOf(slot.key) = {slot.key, generation, slot.value};
                ++count;
            }
        }
    }

    std::vector<Slot> slots;
    std::uint32_t generation = 1;
    std::size_t count = 0;
};

} // namespace engine
