// The game and pack registries: the rebuild at a new session, the refusals
// of a registration, the seat and selection queries, and the damaged counts
// a restored state image may hold.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/pack_registry.h"

namespace guest_test {
namespace {

using GameRegistry = GuestCoreTest;

// The four selection fields are given non-zero values first, so the zeros checked below can only
// come from the rebuild clearing them. Ids run 1 to 50 without gaps, which is why every later
// check can find game N in row N - 1.
TEST_F(GameRegistry, RebuildHoldsEveryGameAtRowIdMinusOne) {
    selected_game = 7;
    room_active_mask = 3;
    room_catalog_focus_owner_seat = 2;
    snapshot_dispatch_game = 4;
    game_registry_register_games();
    ASSERT_EQ(game_registry_count, 50);
    for (int32_t id = 1; id <= 50; id++) EXPECT_EQ(game_registry_index_of(id), id - 1) << id;
    EXPECT_EQ(game_registry_index_of(0), -1);
    EXPECT_EQ(game_registry_index_of(51), -1);
    EXPECT_EQ(selected_game, 0);
    EXPECT_EQ(room_active_mask, 0);
    EXPECT_EQ(room_catalog_focus_owner_seat, 0);
    EXPECT_EQ(snapshot_dispatch_game, 0);
    for (int32_t row = 0; row < 50; row++) {
        EXPECT_EQ(game_registry::implemented[row], row < 10 ? 1 : 0) << row;
        EXPECT_EQ(game_registry::catalog_stub[row], row < 10 ? 0 : 1) << row;
        // Rows 0 to 9 belong to pack 0, and each further ten rows to the next pack: row 10 gives 0
        // / 10 + 1 = 1, row 49 gives 39 / 10 + 1 = 4.
        EXPECT_EQ(game_registry::pack_id[row], row < 10 ? 0 : (row - 10) / 10 + 1) << row;
        // For catalog rows the context is the pack id less one, so row 32 is in pack 3 with
        // context 2. Room games hold 1 instead, whatever their row.
        EXPECT_EQ(game_registry::catalog_context[row], row < 10 ? 1 : (row - 10) / 10) << row;
    }
    // Overhead rally: rules 2, snapshot 3; naval grid's snapshot 3; word match's 2.
    EXPECT_EQ(game_registry::rules_version[9], 2);
    EXPECT_EQ(game_registry::snapshot_version[9], 3);
    EXPECT_EQ(game_registry::snapshot_version[4], 3);
    EXPECT_EQ(game_registry::snapshot_version[5], 2);
    // Entry 33: 4-8 seats, mode 1, age 13; entry 46: 2-2, mode 2, age 8.
    EXPECT_EQ(game_registry::min_players[32], 4);
    EXPECT_EQ(game_registry::minimum_age[32], 13);
    EXPECT_EQ(game_registry::player_limit[45], 2);
    EXPECT_EQ(game_registry::replication_mode[45], 2);
}

TEST_F(GameRegistry, PackRegistryHoldsTheCorePackAndFourCatalogPacks) {
    game_registry_register_games();
    ASSERT_EQ(pack_registry_count, 5);
    for (int32_t row = 0; row < 5; row++) {
        EXPECT_EQ(pack_registry::pack_id[row], row);
        EXPECT_EQ(pack_registry::game_count[row], 10);
        EXPECT_EQ(pack_registry::signed_static[row], row == 0 ? 1 : 0);
        EXPECT_EQ(pack_registry_catalog_stub(row), row == 0 ? 0 : 1);
    }
    // Row 5 is one past the last pack; the query answers 0 there, the same as for a pack that is
    // no stub.
    EXPECT_EQ(pack_registry_catalog_stub(5), 0);
    pack_registry_reset();
    EXPECT_EQ(pack_registry_count, 0);
    // Pack 0 is a real pack, so an emptied row has to hold -1; a zero would look like the core
    // pack.
    EXPECT_EQ(pack_registry::pack_id[0], -1);
    EXPECT_EQ(pack_registry_index_of(0), -1);
}

// Each field is dirtied before the rebuild, so a reset dropped from it shows up here as a leftover
// value.
TEST_F(GameRegistry, RebuildResetsTheNeighbouringState) {
    terminal_flow::active = 1;
    terminal_flow::phase = 3;
    pregame_game_id = 4;
    pregame_start_guard = 1;
    family_table_active_game_id = 22;
    family_table_active_epoch = 9;
    pebble_current_phase = 1;
    shape_swap_shop_phase = 1;
    game_registry_register_games();
    EXPECT_EQ(terminal_flow::active, 0);
    EXPECT_EQ(terminal_flow::phase, 0);
    EXPECT_EQ(pregame_game_id, 0);
    EXPECT_EQ(pregame_start_guard, 0);
    // The shared tables were reset once, their games with them.
    EXPECT_EQ(family_table_active_game_id, 0);
    // Unlike its neighbours the epoch comes back as 1, not 0, and the 9 stored above is not
    // counted on from.
    EXPECT_EQ(family_table_active_epoch, 1);
    EXPECT_EQ(pebble_current_phase, 0);
    EXPECT_EQ(shape_swap_shop_phase, 0);
}

// A registry holding the first two room games, for the refusals.
void two_room_games(void) {
    // The reset also undoes a count that the previous refusal overwrote with 50 or -1; without it
    // the two registrations would be refused.
    game_registry_reset();
    ASSERT_EQ(game_registry_register_room_game(1, 2, 2, 0), 1);
    ASSERT_EQ(game_registry_register_room_game(2, 2, 8, 1), 1);
}

// An attempt is a plain function pointer, so its lambda captures nothing and reaches the registry
// through the globals. It may damage that state before making the call, and it returns the call's
// result, 0 for a refusal.
struct Refusal {
    const char *what;
    int32_t (*attempt)(void);
};

TEST_F(GameRegistry, RefusalsLeaveTheRegistryAsItWas) {
    // Each attempt is meant to have a single reason for refusal, so keep the other arguments valid
    // when adding one. Catalog id 15, for example, belongs to pack 1 with context 0, since (14 -
    // 10) / 10 + 1 = 1; the pack 2 case changes both to 2 and 1, leaving only the mismatch with
    // the id.
    const Refusal refusals[] = {
        {"id present", [] { return game_registry_add(2, 0, 2, 8, 0, 1, 1); }},
        {"max 9", [] { return game_registry_add(3, 0, 2, 9, 0, 1, 1); }},
        {"min 0", [] { return game_registry_add(3, 0, 0, 4, 0, 1, 1); }},
        {"max below min", [] { return game_registry_add(3, 0, 4, 3, 0, 1, 1); }},
        {"rules 0", [] { return game_registry_add(3, 0, 2, 4, 0, 0, 1); }},
        {"snapshot 0", [] { return game_registry_add(3, 0, 2, 4, 0, 1, 0); }},
        {"pack outside 0..4", [] { return game_registry_add(3, 5, 2, 4, 0, 1, 1); }},
        {"pack missing",
         [] {
             // Game 33 does belong in pack 3, so the call fails only because the pack's row no
             // longer carries its id.
             pack_registry::pack_id[3] = -1;
             return game_registry_add(33, 3, 2, 4, 0, 1, 1);
         }},
        {"full",
         [] {
             // Only the count says full; the rows from 2 on are still free, so the refusal has to
             // come from the count.
             game_registry_count = 50;
             return game_registry_add(3, 0, 2, 4, 0, 1, 1);
         }},
        {"damaged count",
         [] {
             game_registry_count = -1;
             return game_registry_add(3, 0, 2, 4, 0, 1, 1);
         }},
        {"catalog 15 in pack 2", [] { return game_registry_register_catalog_entry(15, 2, 2, 8, 0, 6, 1); }},
        {"catalog age 4", [] { return game_registry_register_catalog_entry(15, 1, 2, 8, 0, 4, 0); }},
        {"catalog age 18", [] { return game_registry_register_catalog_entry(15, 1, 2, 8, 0, 18, 0); }},
        {"catalog room id", [] { return game_registry_register_catalog_entry(10, 1, 2, 8, 0, 6, 0); }},
        {"catalog id 51", [] { return game_registry_register_catalog_entry(51, 4, 2, 8, 0, 6, 3); }},
        {"catalog pack 0", [] { return game_registry_register_catalog_entry(15, 0, 2, 8, 0, 6, 0); }},
        {"catalog pack not a stub",
         [] {
             pack_registry::catalog_stub[1] = 0;
             return game_registry_register_catalog_entry(15, 1, 2, 8, 0, 6, 0);
         }},
        {"catalog max 9", [] { return game_registry_register_catalog_entry(15, 1, 2, 9, 0, 6, 0); }},
    };
    for (const Refusal &refusal : refusals) {
        two_room_games();
        std::vector<int32_t> ids(game_registry::game_id, game_registry::game_id + 50);
        EXPECT_EQ(refusal.attempt(), 0) << refusal.what;
        // The attempts that set the count to 50 or -1 themselves fall outside this range and skip
        // the check. The id and enabled checks below cover them too.
        if (game_registry_count >= 0 && game_registry_count <= 2) {
            EXPECT_EQ(game_registry_count, 2) << refusal.what;
        }
        EXPECT_EQ(std::vector<int32_t>(game_registry::game_id, game_registry::game_id + 50), ids) << refusal.what;
        // Row 2 is the first free row after the two room games, where an accepted game would have
        // landed.
        EXPECT_EQ(game_registry::enabled[2], 0) << refusal.what;
    }
}

// Rows fill in order of registration: game 15 lands in row 2 here, while the full rebuild puts it
// in row 14. Age 17 is accepted, just below the refused 18.
TEST_F(GameRegistry, CatalogEntryRowIsAStubWithItsAgeAndGrouping) {
    two_room_games();
    ASSERT_EQ(game_registry_register_catalog_entry(15, 1, 3, 8, 1, 17, 0), 1);
    EXPECT_EQ(game_registry_count, 3);
    EXPECT_EQ(game_registry::game_id[2], 15);
    EXPECT_EQ(game_registry::catalog_stub[2], 1);
    EXPECT_EQ(game_registry::minimum_age[2], 17);
    EXPECT_EQ(game_registry::catalog_context[2], 0);
    EXPECT_EQ(game_registry::rules_version[2], 1);
    EXPECT_EQ(game_registry::implemented[2], 0);
}

struct SeatCase {
    int32_t game_id, count, fits, can_seat, seat_valid;
};

TEST_F(GameRegistry, SeatQueries) {
    game_registry_register_games();
    // Game 0 fits the room at any count listed but can never be seated. Game 21 is registered yet
    // refused by all three queries, as catalog games are not enabled.
    const SeatCase cases[] = {
        {0, 0, 1, 0, 0},  {0, 9, 1, 0, 0},  {3, 4, 1, 1, 1},  {3, 5, 0, 0, 0},  {3, 1, 0, 0, 0}, {1, 2, 1, 1, 1},
        {1, 3, 0, 0, 0},  {2, 8, 1, 1, 1},  {2, 9, 0, 0, 0},  {9, 2, 1, 1, 1},  {5, 3, 0, 0, 0}, {10, 8, 1, 1, 1},
        {21, 4, 0, 0, 0}, {21, 2, 0, 0, 0}, {51, 2, 0, 0, 0}, {-1, 2, 0, 0, 0},
    };
    for (const SeatCase &c : cases) {
        EXPECT_EQ(catalog_game_fits_room(c.game_id, c.count), c.fits) << c.game_id << " " << c.count;
        EXPECT_EQ(game_registry_can_seat(c.game_id, c.count), c.can_seat) << c.game_id << " " << c.count;
        EXPECT_EQ(game_seat_count_valid(c.game_id, c.count), c.seat_valid) << c.game_id << " " << c.count;
    }
    for (int32_t id = 1; id <= 50; id++) EXPECT_EQ(game_registry_is_enabled(id), id <= 10 ? 1 : 0) << id;
}

struct VersionCase {
    int32_t selected, rules, snapshot;
};

TEST_F(GameRegistry, SelectedVersions) {
    game_registry_register_games();
    // With no game selected both versions read 1; a catalog game or an unknown id reads 0.
    const VersionCase cases[] = {{0, 1, 1}, {10, 2, 3}, {6, 1, 2}, {1, 1, 1}, {21, 0, 0}, {99, 0, 0}, {-3, 0, 0}};
    for (const VersionCase &c : cases) {
        selected_game = c.selected;
        EXPECT_EQ(game_registry_rules_version(), c.rules) << c.selected;
        EXPECT_EQ(game_registry_selected_value(), c.snapshot) << c.selected;
    }
}

TEST_F(GameRegistry, PackOfAGame) {
    game_registry_register_games();
    EXPECT_EQ(game_registry_pack_id(0), 0);
    EXPECT_EQ(game_registry_pack_id(3), 0);
    // Row 20 does hold pack 2, but the query gives -1 for a catalog game, the same as for an
    // unknown id.
    EXPECT_EQ(game_registry_pack_id(21), -1);
    EXPECT_EQ(game_registry_pack_id(60), -1);
    // Game 3 sits in row 2. The stored pack is what gets returned, but only within 0 to 4: 7
    // becomes -1, while 4 passes even though the game was registered in pack 0.
    game_registry::pack_id[2] = 7;
    EXPECT_EQ(game_registry_pack_id(3), -1);
    game_registry::pack_id[2] = 4;
    EXPECT_EQ(game_registry_pack_id(3), 4);
}

// Counts far outside the capacity, as a restored image may hold them: the
// scans stop at the rows that exist.
TEST_F(GameRegistry, DamagedCountsStayInsideTheRows) {
    game_registry_register_games();
    game_registry_count = 100000;
    pack_registry_count = 100000;
    // An id that is absent forces the scan through to its end, where an unbounded count would run
    // past the rows.
    EXPECT_EQ(game_registry_index_of(77), -1);
    EXPECT_EQ(game_registry_index_of(50), 49);
    EXPECT_EQ(pack_registry_index_of(9), -1);
    EXPECT_EQ(game_registry_add(77, 0, 2, 2, 0, 1, 1), 0);
    // A negative count reads as an empty registry, so even game 1, whose row is still filled, is
    // not found.
    game_registry_count = -7;
    pack_registry_count = -7;
    EXPECT_EQ(game_registry_index_of(1), -1);
    EXPECT_EQ(pack_registry_index_of(0), -1);
}

struct IdCase {
    int32_t value, game_id, catalog_id, pack_id, room_game;
};

TEST_F(GameRegistry, IdConversions) {
    // Out-of-range values differ by conversion: a game id falls back to 0, a catalog or pack id to
    // -1, because 0 is a valid result for those two. Packs end at 4 and room games at 10.
    const IdCase cases[] = {
        {-1, 0, -1, -1, 0},  {0, 0, 0, 0, 0},     {1, 1, 1, 1, 1},     {4, 4, 4, 4, 1},    {5, 5, 5, -1, 1},
        {10, 10, 10, -1, 1}, {11, 11, 11, -1, 0}, {50, 50, 50, -1, 0}, {51, 0, -1, -1, 0},
    };
    for (const IdCase &c : cases) {
        EXPECT_EQ(game_id_from_int(c.value), c.game_id) << c.value;
        EXPECT_EQ(game_id_for_catalog_index(c.value), c.catalog_id) << c.value;
        EXPECT_EQ(pack_id_from_int(c.value), c.pack_id) << c.value;
        EXPECT_EQ(game_id_is_room_game(c.value), c.room_game) << c.value;
    }
    EXPECT_EQ(game_snapshot_version(11), 0);
    EXPECT_EQ(game_snapshot_version(0), 1);
}

}  // namespace
}  // namespace guest_test
