// Helpers for tests over the whole guest state.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "guest/snapshot/guest_state_catalog.h"
#include "guest/snapshot/state_snapshot.h"

namespace guest_test {

inline const GuestGlobalInfo &global_named(std::string_view name) {
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        if (name == guest_state_catalog[i].name) return guest_state_catalog[i];
    }
    static const GuestGlobalInfo missing{};
    ADD_FAILURE() << "no guest global named " << name;
    return missing;
}

inline bool is_scalar(const GuestGlobalInfo &g) {
    return std::string_view(g.kind) == "scalar" || std::string_view(g.kind) == "companion";
}

// Bytes the global takes in memory: 4 per cell, but 1 per u8 element.
inline size_t memory_bytes(const GuestGlobalInfo &g) {
    return std::string_view(g.type) == "u8" ? g.capacity : 4u * g.capacity;
}

inline int32_t cell(const GuestGlobalInfo &g, size_t index) {
    int32_t value = 0;
    memcpy(&value, static_cast<const unsigned char *>(g.address) + 4 * index, 4);
    return value;
}

inline std::vector<uint8_t> write_image() {
    std::vector<uint8_t> image(kStateSnapshotBytes);
    EXPECT_EQ(talvex_replay_state_snapshot_write(image.data(), kStateSnapshotBytes), kStateSnapshotBytes);
    return image;
}

// A random image whose bool bytes are all 0 or 1.
inline std::vector<uint8_t> random_image(uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> image(kStateSnapshotBytes);
    for (uint8_t &byte : image) byte = static_cast<uint8_t>(rng());
    const StateDescriptor &d = packaged_state_descriptor;
    for (uint64_t e = 0; e < d.entry_count; e++) {
        if (std::string_view(d.entries[e].type) != "bool") continue;
        for (uint64_t i = 0; i < d.entries[e].count; i++) image[d.entries[e].offset + i] &= 1;
    }
    return image;
}

inline void restore_image(const std::vector<uint8_t> &image) {
    ASSERT_EQ(talvex_replay_state_snapshot_restore(image.data(), static_cast<int32_t>(image.size())),
              kStateSnapshotBytes);
}

// Puts every guest global back to its starting value, so a test does not
// depend on what tests before it in the same process left behind.
inline void reset_guest_state_to_start() {
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        if (std::string_view(g.type) == "u8") {
            memset(g.address, 0, g.capacity);
            continue;
        }
        for (size_t c = 0; c < g.capacity; c++) memcpy(static_cast<unsigned char *>(g.address) + 4 * c, &g.initial, 4);
    }
}

// A copy of every byte of the guest-interface globals.
inline std::vector<uint8_t> interface_bytes() {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        if (!g.interface) continue;
        const auto *begin = static_cast<const uint8_t *>(g.address);
        bytes.insert(bytes.end(), begin, begin + memory_bytes(g));
    }
    return bytes;
}

}  // namespace guest_test
