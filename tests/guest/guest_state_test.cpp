// The generated guest globals: counts, starting values and checked access.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "guest/core/checked_index.h"
#include "guest/guest_state.h"
#include "guest_state_support.h"

using namespace guest_test;

namespace {

// Taken during static initialisation, before any test touches the globals.
std::vector<std::string> globals_not_at_their_start() {
    // Walks the catalog and collects the names of globals whose memory differs from their declared
    // start. Returning names instead of a flag lets the failure message below say which global was
    // off.
    std::vector<std::string> names;
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        const auto *bytes = static_cast<const uint8_t *>(g.address);
        bool at_start = true;
        // Bytes are compared raw with zero; the other types go cell by cell through cell() and
        // must match the entry's initial value, which need not be zero.
        if (std::string_view(g.type) == "u8") {
            for (size_t b = 0; b < g.capacity; b++) at_start = at_start && bytes[b] == 0;
        } else {
            for (size_t c = 0; c < g.capacity; c++) at_start = at_start && cell(g, c) == g.initial;
        }
        if (!at_start) names.push_back(g.name);
    }
    return names;
}

// Computed before main runs, because tests further down write to these globals and leave them
// changed. Order of dynamic initialisation across source files is unspecified, so this relies on
// the globals having their starting values without it.
const std::vector<std::string> g_not_at_start = globals_not_at_their_start();

std::vector<uint8_t> startup_image() {
    std::vector<uint8_t> image(kStateSnapshotBytes);
    talvex_replay_state_snapshot_write(image.data(), kStateSnapshotBytes);
    return image;
}

// Captured once for the same reason: an image written inside a test would depend on which tests
// had already run.
const std::vector<uint8_t> g_startup_image = startup_image();

}  // namespace

TEST(GuestStateTest, TheManifestYieldsEveryGlobalOnce) {
    ASSERT_EQ(guest_state_catalog_size, 2997u);
    ASSERT_EQ(kGuestGlobalCount, 2997u);
    size_t interface = 0, companions = 0, scalars = 0;
    for (size_t i = 0; i < guest_state_catalog_size; i++) {
        const GuestGlobalInfo &g = guest_state_catalog[i];
        interface += g.interface;
        companions += std::string_view(g.kind) == "companion";
        scalars += is_scalar(g);
        if (i > 0) {
            // Strictly ascending neighbours prove two things at once: the catalog is sorted by
            // symbol, and no symbol appears twice.
            EXPECT_LT(std::string_view(guest_state_catalog[i - 1].symbol), std::string_view(g.symbol));
        }
    }
    EXPECT_EQ(interface, 78u);
    EXPECT_EQ(companions, 872u);
    // The remaining 2997 - 2520 = 477 entries are arrays, the count the registration tests expect
    // in the key store.
    EXPECT_EQ(scalars, 2520u);
}

TEST(GuestStateTest, GlobalsStartAtZeroAndMaxLengthsAtTheirCapacity) {
    // gtest evaluates the streamed text when the check fails, so element 0 is read just when the
    // list has one.
    EXPECT_TRUE(g_not_at_start.empty()) << g_not_at_start.size() << " globals, first " << g_not_at_start[0];
    EXPECT_EQ(global_named("host_i32.max_length").initial, 768);
    EXPECT_EQ(global_named("host_i32.length").initial, 0);
    EXPECT_EQ(global_named("game_registry.max_length").initial, 50);
    EXPECT_EQ(global_named("session.seats.max_length").initial, 8);
    EXPECT_EQ(global_named("gfx_cmd_u8.max_length").initial, 65536);
}

TEST(GuestStateTest, StartupImageIsZeroButTheMaxLengthCompanions) {
    const StateDescriptor &d = packaged_state_descriptor;
    size_t companions = 0;
    for (uint64_t e = 0; e < d.entry_count; e++) {
        const StateDescriptorEntry &entry = d.entries[e];
        std::string_view path(entry.path);
        if (path.ends_with(".max_length")) {
            int32_t value = 0;
            // Copied out with memcpy because the image is a plain byte buffer and promises no
            // int32 alignment at this offset.
            memcpy(&value, &g_startup_image[entry.offset], 4);
            EXPECT_EQ(value, global_named(path).initial) << path;
            companions++;
            continue;
        }
        uint8_t any = 0;
        // OR-ing the bytes together leaves any non-zero bit visible; an entry of 3 elements of
        // width 4 has all 12 bytes covered by one check.
        for (uint64_t b = 0; b < entry.count * entry.width; b++) any |= g_startup_image[entry.offset + b];
        EXPECT_EQ(any, 0) << path << " " << entry.field;
    }
    EXPECT_EQ(companions, 429u);
    const GuestGlobalInfo &history = global_named("chess_history_board.max_length");
    int32_t max_length = 0;
    // Here the offset comes from the catalog instead of the descriptor, so the two tables must
    // agree on where this value lies.
    memcpy(&max_length, &g_startup_image[history.image_offset], 4);
    EXPECT_EQ(max_length, 8192);
}

TEST(GuestStateTest, NamesReadNaturallyInCode) {
    // Dots become namespaces; a plain array's companions sit beside it.
    app::lobby = 2;
    EXPECT_EQ(cell(global_named("app.lobby"), 0), 2);
    EXPECT_EQ(static_cast<void *>(host_i32), global_named("host_i32").address);
    EXPECT_EQ(static_cast<void *>(&host_i32_length), global_named("host_i32.length").address);
    EXPECT_EQ(static_cast<void *>(&runtime_host_frame::keys_max_length),
              global_named("runtime_host_frame.keys.max_length").address);
    EXPECT_EQ(static_cast<void *>(game_registry::enabled), global_named("game_registry.enabled").address);
    EXPECT_EQ(static_cast<void *>(&session::seats::max_length), global_named("session.seats.max_length").address);
    EXPECT_EQ(std::size(gfx_cmd_f32), 146564u);
    EXPECT_EQ(std::size(pack_registry::description), 5u);
}

TEST(GuestStateTest, CheckedAccessIgnoresIndicesOutsideTheCapacity) {
    chess_history_board[8191] = 4;
    // A restored .max_length is never the bound: the compiled capacity is.
    chess_history_board_max_length = 100000;
    EXPECT_EQ(guest::checked_get(chess_history_board, 8191), 4);
    EXPECT_EQ(guest::checked_get(chess_history_board, 8192), 0);
    EXPECT_EQ(guest::checked_get(chess_history_board, -1), 0);
    // 2^40 has its low 32 bits all zero, so cut down to 32 bits it would pass for index 0.
    EXPECT_EQ(guest::checked_get(chess_history_board, int64_t{1} << 40), 0);
    // Earlier contents of the board don't matter here; the two rejected writes, one past the last
    // cell 8 and one below 0, must leave cell 0 as it was.
    int32_t before = tic_tac_toe::board[0];
    guest::checked_set(tic_tac_toe::board, 9, 7);
    guest::checked_set(tic_tac_toe::board, -1, 7);
    EXPECT_EQ(tic_tac_toe::board[0], before);
    guest::checked_set(tic_tac_toe::board, 8, 7);
    EXPECT_EQ(tic_tac_toe::board[8], 7);
    static constexpr int32_t pair[2] = {5, 6};
    // An out-of-bounds read is not allowed in a constant expression, so this compiles just because
    // the bound is tested before the element is touched.
    static_assert(guest::checked_get(pair, 1) == 6 && guest::checked_get(pair, 2) == 0);
}
