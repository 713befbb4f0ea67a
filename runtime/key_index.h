// An index over one of the key store's tables: open addressing from a hash
// of an entry's keys to the entry's position in its table.
//
// The key store only appends an entry after a lookup for its keys found
// nothing, so no two entries share their keys and the index answers exactly
// what a scan in registration order would. When the index cannot grow it
// gives up (usable() turns false) and the key store scans its table instead,
// until the next clear.
#pragma once

#include <cstddef>
#include <cstdint>

class KeyIndex {
public:
    bool usable() const { return usable_; }

    // The position of the entry with this hash for which `matches(position)`
    // holds; -1 when there is none.
    template <typename Match>
    int64_t find(uint32_t hash, Match &&matches) const {
        if (slots_ == nullptr) return -1;
        for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot &slot = slots_[i];
            if (slot.position == 0) return -1;
            if (slot.hash == hash && matches(static_cast<size_t>(slot.position - 1))) return slot.position - 1;
        }
    }

    // Records the entry appended at `position`; on an allocation failure the
    // index becomes unusable.
    void insert(uint32_t hash, size_t position);

    // Empties the index, frees its slots and makes it usable again.
    void clear();

private:
    struct Slot {
        uint32_t hash;
        uint32_t position;  // position + 1; 0 marks an empty slot
    };

    bool grow();

    Slot *slots_ = nullptr;
    size_t mask_ = 0;  // slot count - 1, a power of two minus one
    size_t count_ = 0;
    bool usable_ = true;
};

// Hashes for the three tables' keys, mixed so that keys differing only in
// their kind or field spread over the slots.
uint32_t key_index_hash(uint32_t state_key, uint32_t field_key, uint32_t kind);
