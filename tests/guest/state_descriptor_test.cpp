// The packaged state descriptor: its counts, order and agreement with the
// image the writer produces.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "guest_state_support.h"

using namespace guest_test;

namespace {

// Gives the byte width of one element of a type, or -1 for a name outside the table. No real width
// equals -1, so the comparison with e.width in descriptor_fault turns down unknown types and wrong
// widths in one step.
int type_width(std::string_view type) {
    static const std::map<std::string_view, int> widths = {{"i32", 4}, {"f32", 4}, {"f64", 8}, {"bool", 1},
                                                           {"u8", 1},  {"u16", 2}, {"u32", 4}};
    auto it = widths.find(type);
    return it == widths.end() ? -1 : it->second;
}

// The replay checker's rules: known kinds and types, matching widths,
// scalars first and strictly ascending, collections ascending by (path,
// field), contiguous offsets, full coverage. Returns "" when they hold.
std::string descriptor_fault(const StateDescriptor &d) {
    // Bytes described so far, which is also the offset the next entry must have.
    uint64_t total = 0;
    const StateDescriptorEntry *previous_scalar = nullptr;
    // Non-null once a collection has been seen, which is how a later scalar is recognised as out
    // of place.
    const StateDescriptorEntry *previous_collection = nullptr;
    for (uint64_t i = 0; i < d.entry_count; i++) {
        const StateDescriptorEntry &e = d.entries[i];
        std::string at = "entry " + std::to_string(i) + " (" + e.path + "): ";
        std::string_view kind(e.kind);
        if (kind != "scalar" && kind != "collection") return at + "kind";
        if (strlen(e.path) < 1 || strlen(e.path) > 4096 || strlen(e.field) > 4096) return at + "text length";
        if (type_width(e.type) != e.width) return at + "width";
        if (kind == "scalar") {
            if (e.field[0] != '\0' || e.count != 1) return at + "scalar field or count";
            if (previous_collection != nullptr) return at + "scalar after a collection";
            // Equal paths fail too, so a scalar cannot be listed twice. The order is by byte
            // value: "caption_party_active.length" precedes "caption_party_active_count" because
            // '.' sorts below '_'.
            if (previous_scalar != nullptr && strcmp(previous_scalar->path, e.path) >= 0) return at + "scalar order";
            previous_scalar = &e;
        } else {
            if (previous_collection != nullptr) {
                // The field only decides between entries of one path, so the columns of
                // game_registry stand together, catalog_context before snapshot_version.
                int by_path = strcmp(previous_collection->path, e.path);
                if (by_path > 0 || (by_path == 0 && strcmp(previous_collection->field, e.field) >= 0))
                    return at + "collection order";
            }
            previous_collection = &e;
        }
        // There is no padding: after i32 entries at 0 and 4 and a bool at 8, the next i32 starts
        // at 9. The count is limited before it is multiplied; with widths of at most 8 the product
        // cannot pass 8,000,000. A collection with count 0 is accepted and leaves the total as it
        // was.
        if (e.offset != total || e.count > 1000000) return at + "not contiguous";
        total += e.width * e.count;
        if (total > d.byte_size) return at + "exceeds";
    }
    // Running past byte_size was already reported in the loop, so a difference here means bytes at
    // the end of the image that no entry describes.
    return total == d.byte_size ? "" : "coverage";
}

}  // namespace

TEST(StateDescriptorTest, IsSortedContiguousAndCoversTheImage) {
    const StateDescriptor &d = packaged_state_descriptor;
    EXPECT_EQ(d.byte_size, 84752u);
    EXPECT_EQ(d.entry_count, 2919u);
    EXPECT_EQ(descriptor_fault(d), "");
    EXPECT_EQ(talvex_replay_state_snapshot_size(), static_cast<int32_t>(d.byte_size));
}

TEST(StateDescriptorTest, CountsEntriesElementsAndHashedBytes) {
    const StateDescriptor &d = packaged_state_descriptor;
    std::map<std::string, int> scalars, collections;
    uint64_t elements = 0, hashed = 27, scalar_bytes = 0;
    for (uint64_t i = 0; i < d.entry_count; i++) {
        const StateDescriptorEntry &e = d.entries[i];
        bool scalar = std::string_view(e.kind) == "scalar";
        (scalar ? scalars : collections)[e.type]++;
        elements += e.count;
        if (scalar) scalar_bytes += e.width;
        // One state hash: per element, a length word, the element's name, a type
        // code and the element's bytes.
        for (uint64_t k = 0; k < e.count; k++) {
            // A scalar is hashed under its path alone. A collection element's name adds the
            // decimal index, three characters around it and the field; those three count even when
            // the field is empty. Element 0 of caption_party_active has a name of 20 + 1 + 1 + 2 +
            // 0 = 24 bytes and so adds 8 + 24 + 1 + 1 = 34.
            uint64_t name =
                scalar ? strlen(e.path) : strlen(e.path) + 1 + std::to_string(k).size() + 2 + strlen(e.field);
            hashed += 8 + name + 1 + e.width;
        }
    }
    // These add up to 2458, the index of the first collection; the 461 collections below bring the
    // total to 2919 entries.
    EXPECT_EQ(scalars, (std::map<std::string, int>{{"bool", 109}, {"f32", 24}, {"i32", 2325}}));
    EXPECT_EQ(collections, (std::map<std::string, int>{{"bool", 47}, {"f32", 13}, {"i32", 401}}));
    // 109 one-byte bools and 2349 four-byte values: 109 + 9396 = 9505, the offset at which the
    // first collection starts.
    EXPECT_EQ(scalar_bytes, 9505u);
    EXPECT_EQ(elements, 22577u);
    EXPECT_EQ(kStateSnapshotElementCount, 22577u);
    EXPECT_EQ(hashed, 918667u);
    EXPECT_EQ(kStateSnapshotHashedBytes, 918667u);
}

TEST(StateDescriptorTest, TellingRowsStandWhereTheLayoutPutsThem) {
    struct Row {
        uint64_t index;
        const char *kind;
        const char *path;
        const char *field;
        const char *type;
        uint64_t offset, count, width;
    };
    // The rows include both ends of the table and the step from scalars to collections. The last
    // one ends at 84720 + 8 * 4 = 84752, the image size.
    const Row rows[] = {
        {0, "scalar", "app.checkers_selected_from", "", "i32", 0, 1, 4},
        {1, "scalar", "app.chess_pending_from", "", "i32", 4, 1, 4},
        {2, "scalar", "app.chess_pending_promotion", "", "bool", 8, 1, 1},
        {3, "scalar", "app.chess_pending_to", "", "i32", 9, 1, 4},
        {20, "scalar", "caption_party_active.length", "", "i32", 71, 1, 4},
        {21, "scalar", "caption_party_active.max_length", "", "i32", 75, 1, 4},
        {22, "scalar", "caption_party_active_count", "", "i32", 79, 1, 4},
        {1716, "scalar", "rally_scene_camera.origin_x", "", "f32", 6651, 1, 4},
        {2457, "scalar", "word_scene_winners", "", "i32", 9501, 1, 4},
        {2458, "collection", "caption_party_active", "", "bool", 9505, 8, 1},
        {2501, "collection", "chess_history_board", "", "i32", 12145, 8192, 4},
        {2542, "collection", "game_registry", "catalog_context", "i32", 49973, 50, 4},
        {2553, "collection", "game_registry", "snapshot_version", "i32", 51723, 50, 4},
        {2601, "collection", "lockstep.canonical_hash", "", "i32", 56130, 8, 4},
        {2825, "collection", "session.seats", "assigned", "bool", 77394, 8, 1},
        {2831, "collection", "session.seats", "stable_handle", "i32", 77538, 8, 4},
        {2918, "collection", "word_scene_scores", "", "i32", 84720, 8, 4},
    };
    for (const Row &row : rows) {
        // The index is used without a bounds check, so a new row must stay below entry_count; the
        // highest here is 2918.
        const StateDescriptorEntry &e = packaged_state_descriptor.entries[row.index];
        EXPECT_STREQ(e.kind, row.kind) << row.index;
        EXPECT_STREQ(e.path, row.path) << row.index;
        EXPECT_STREQ(e.field, row.field) << row.index;
        EXPECT_STREQ(e.type, row.type) << row.index;
        EXPECT_EQ(e.offset, row.offset) << row.index;
        EXPECT_EQ(e.count, row.count) << row.index;
        EXPECT_EQ(e.width, row.width) << row.index;
    }
    // The same layout seen from the catalogue of globals: 4010 lies among the scalars, below 9505,
    // and the other two among the collections.
    EXPECT_EQ(global_named("main_host_lobby_oru.height").image_offset, 4010);
    EXPECT_EQ(global_named("rally_scheduler_pending_active").image_offset, 67314);
    EXPECT_EQ(global_named("ui_scope_cursor").image_offset, 81648);
}

TEST(StateDescriptorTest, ReservedPackRegistryColumnIsNamedDescription) {
    const StateDescriptorEntry *entries = packaged_state_descriptor.entries;
    uint64_t i = 0;
    while (i < packaged_state_descriptor.entry_count && !(std::string_view(entries[i].path) == "pack_registry" &&
                                                          std::string_view(entries[i].field) == "description")) {
        i++;
    }
    // A search that finds nothing stops at entry_count, so this has to end the test before
    // entries[i] is read.
    ASSERT_LT(i, packaged_state_descriptor.entry_count);
    EXPECT_STREQ(entries[i - 1].field, "catalog_version");
    EXPECT_STREQ(entries[i + 1].field, "executable_download");
    EXPECT_EQ(entries[i].offset, 62483u);
    EXPECT_EQ(entries[i].count, 5u);
    EXPECT_STREQ(entries[i].type, "i32");
}

TEST(StateDescriptorTest, EveryImageGlobalIsOneEntryAtItsOffset) {
    const StateDescriptor &d = packaged_state_descriptor;
    size_t in_image = 0;
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        // Interface globals are not part of the image: they carry the offset -1 and have no entry
        // to look for.
        if (g.interface) {
            EXPECT_EQ(g.image_offset, -1) << g.name;
            continue;
        }
        in_image++;
        const StateDescriptorEntry *match = nullptr;
        for (uint64_t e = 0; e < d.entry_count && match == nullptr; e++) {
            // An entry with count 0 would share its offset with the entry after it, so empty ones
            // are passed over to find the one that owns the bytes.
            if (d.entries[e].offset == static_cast<uint64_t>(g.image_offset) && d.entries[e].count != 0)
                match = &d.entries[e];
        }
        ASSERT_NE(match, nullptr) << g.name;
        std::string name = match->path;
        // The catalogue uses one joined name: path "game_registry" and field "snapshot_version"
        // become "game_registry.snapshot_version". A scalar's path is already the whole name.
        if (match->field[0] != '\0') name += std::string(".") + match->field;
        EXPECT_EQ(name, g.name);
        EXPECT_EQ(match->count, g.capacity) << g.name;
        EXPECT_STREQ(match->type, g.type) << g.name;
    }
    EXPECT_EQ(in_image, 2919u);
}
