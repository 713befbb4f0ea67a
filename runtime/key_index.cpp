// The key store's index: linear probing in a power-of-two table of slots,
// kept at most half full.
#include "runtime/key_index.h"

#include <cstdlib>

namespace {

constexpr size_t kFirstSlots = 1024;

// The finalising mix of MurmurHash3: every input bit reaches every output bit.
uint32_t mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

}  // namespace

uint32_t key_index_hash(uint32_t state_key, uint32_t field_key, uint32_t kind) {
    return mix(state_key ^ mix(field_key + 0x9E3779B9u * kind));
}

void KeyIndex::insert(uint32_t hash, size_t position) {
    if (!usable_) return;
    if (position >= UINT32_MAX || ((count_ + 1) * 2 > mask_ + 1 && !grow())) {
        clear();
        usable_ = false;
        return;
    }
    size_t i = hash & mask_;
    while (slots_[i].position != 0) i = (i + 1) & mask_;
    slots_[i] = {hash, static_cast<uint32_t>(position + 1)};
    count_ += 1;
}

// Doubles the slots (or makes the first ones) and places every entry again.
bool KeyIndex::grow() {
    size_t size = slots_ == nullptr ? kFirstSlots : (mask_ + 1) * 2;
    if (size > SIZE_MAX / sizeof(Slot)) return false;
    Slot *grown = static_cast<Slot *>(calloc(size, sizeof(Slot)));
    if (grown == nullptr) return false;
    size_t mask = size - 1;
    for (size_t old = 0; slots_ != nullptr && old <= mask_; ++old) {
        if (slots_[old].position == 0) continue;
        size_t i = slots_[old].hash & mask;
        while (grown[i].position != 0) i = (i + 1) & mask;
        grown[i] = slots_[old];
    }
    free(slots_);
    slots_ = grown;
    mask_ = mask;
    return true;
}

void KeyIndex::clear() {
    free(slots_);
    slots_ = nullptr;
    mask_ = 0;
    count_ = 0;
    usable_ = true;
}
