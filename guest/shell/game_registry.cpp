// The game registry's rows: reset, adding a row with its refusals, the room
// game and catalog entry registrations, and the row lookup.
#include "guest/shell/game_registry.h"

#include "guest/games/family/family_table.h"
#include "guest/guest_state.h"
#include "guest/shell/game_rules.h"
#include "guest/shell/pack_registry.h"
#include "guest/shell/pregame.h"
#include "guest/stage/terminal_flow.h"

namespace {

// Doubles as the highest catalog id in catalog_entry_valid, because the last row holds id 50.
// Raising it would also admit id 51, for which catalog_pack_of gives pack 5.
constexpr int32_t kRegistryRows = 50;
constexpr int32_t kMaxPlayers = 8;
constexpr int32_t kFirstCatalogId = 11;
constexpr int32_t kCatalogIdsPerPack = 10;
constexpr int32_t kMinCatalogAge = 5;
constexpr int32_t kMaxCatalogAge = 17;

// The registry's row count as read from the state image, bounded to the
// capacity.
int32_t used_rows(void) {
    if (game_registry_count < 0) return 0;
    return game_registry_count < kRegistryRows ? game_registry_count : kRegistryRows;
}

void clear_room_state(void) {
    selected_game = 0;
    room_active_mask = 0;
    room_connected_count = 0;
    room_participant_mask = 0;
    room_participant_count = 0;
    room_last_game_id = 0;
    room_catalog_focus_game_id = 0;
    room_catalog_focus_page = 0;
    room_catalog_focus_mode = 0;
    room_catalog_focus_owner_seat = 0;
    snapshot_dispatch_game = 0;
}

// An empty row has catalog_context 1, not 0. game_registry_add writes the same 1, and only a
// catalog entry replaces it with its own value.
void clear_row(int32_t row) {
    game_registry::game_id[row] = 0;
    game_registry::pack_id[row] = 0;
    game_registry::enabled[row] = 0;
    game_registry::implemented[row] = 0;
    game_registry::min_players[row] = 0;
    game_registry::player_limit[row] = 0;
    game_registry::minimum_age[row] = 0;
    game_registry::rules_version[row] = 0;
    game_registry::snapshot_version[row] = 0;
    game_registry::replication_mode[row] = 0;
    game_registry::catalog_stub[row] = 0;
    game_registry::catalog_context[row] = 1;
}

// The id must be in range and also have a row in the pack registry. The room games register under
// pack 0, so that pack has to pass too, and the pack registry must be built before the first row
// is added.
bool pack_known(int32_t pack_id) {
    return pack_id_from_int(pack_id) >= 0 && pack_registry_index_of(pack_id) >= 0;
}

// Keeps 1 <= min_players <= player_limit <= 8; equal bounds are allowed, so a game for exactly two
// players (2, 2) passes.
bool seat_range_valid(int32_t min_players, int32_t player_limit) {
    return min_players >= 1 && player_limit >= min_players && player_limit <= kMaxPlayers;
}

// The pack a catalog id belongs to: 11..20 pack 1, 21..30 pack 2, and so on.
int32_t catalog_pack_of(int32_t game_id) {
    return (game_id - kFirstCatalogId) / kCatalogIdsPerPack + 1;
}

// The id range is tested first, so catalog_pack_of divides only for ids 11..50: id 20 gives 9 / 10
// + 1 = 1 and id 21 gives 10 / 10 + 1 = 2. The caller's pack must equal that result and be marked
// as a catalog stub in the pack registry.
bool catalog_entry_valid(int32_t game_id, int32_t pack_id, int32_t minimum_age) {
    if (game_id < kFirstCatalogId || game_id > kRegistryRows || pack_id == 0) return false;
    if (minimum_age < kMinCatalogAge || minimum_age > kMaxCatalogAge) return false;
    return pack_id == catalog_pack_of(game_id) && pack_registry_catalog_stub(pack_id) != 0;
}

}  // namespace

void game_registry_reset(void) {
    pack_registry_init();
    family_games::family_table_reset_all();
    shell::terminal_flow_reset();
    game_registry_count = 0;
    clear_room_state();
    shell::pregame_reset();
    // Wipes the whole capacity rather than the used rows, so nothing stale survives even when the
    // old count was wrong.
    for (int32_t row = 0; row < kRegistryRows; row++) clear_row(row);
}

int32_t game_registry_index_of(int32_t game_id) {
    int32_t rows = used_rows();
    for (int32_t row = 0; row < rows; row++) {
        // The enabled test keeps a cleared row, whose id is 0, from answering a search for id 0.
        if (game_registry::enabled[row] != 0 && game_registry::game_id[row] == game_id) return row;
    }
    return -1;
}

// A count outside 0..49 (full, or damaged in the state image) refuses.
int32_t game_registry_add(int32_t game_id, int32_t pack_id, int32_t min_players, int32_t player_limit,
                          int32_t replication_mode, int32_t rules_version, int32_t snapshot_version) {
    // Takes the raw count, not used_rows(): that would turn a negative count into 0 and let the
    // new game overwrite row 0.
    int32_t row = game_registry_count;
    if (row < 0 || row >= kRegistryRows || game_registry_index_of(game_id) >= 0) return 0;
    if (!pack_known(pack_id) || !seat_range_valid(min_players, player_limit)) return 0;
    if (rules_version < 1 || snapshot_version < 1) return 0;
    // Every refusal has returned by now, so a refused game leaves no half-written row.
    game_registry::game_id[row] = game_id;
    game_registry::pack_id[row] = pack_id;
    game_registry::min_players[row] = min_players;
    game_registry::player_limit[row] = player_limit;
    game_registry::replication_mode[row] = replication_mode;
    game_registry::rules_version[row] = rules_version;
    game_registry::snapshot_version[row] = snapshot_version;
    game_registry::enabled[row] = 1;
    // A new row starts as not implemented, and the lookups that go through implemented_row treat
    // it as missing until the flag is raised; register_room_games does that for the room games.
    game_registry::implemented[row] = 0;
    game_registry::catalog_stub[row] = 0;
    game_registry::minimum_age[row] = 0;
    game_registry::catalog_context[row] = 1;
    game_registry_count = row + 1;
    return 1;
}

int32_t game_registry_register_room_game(int32_t game_id, int32_t min_players, int32_t player_limit,
                                         int32_t replication_mode) {
    // Both versions come from the id. Game 5 gets rules version 1 and snapshot version 3, while id
    // 11 gets 0 for both and is therefore refused by game_registry_add.
    return game_registry_add(game_id, 0, min_players, player_limit, replication_mode,
                             shell::game_default_rules_version(game_id), game_snapshot_version(game_id));
}

int32_t game_registry_register_catalog_entry(int32_t game_id, int32_t pack_id, int32_t min_players,
                                             int32_t player_limit, int32_t replication_mode, int32_t minimum_age,
                                             int32_t catalog_context) {
    if (!catalog_entry_valid(game_id, pack_id, minimum_age)) return 0;
    // Must return on a refusal, since count - 1 below would then name the row added before this
    // one and its stub, age and context would be overwritten.
    if (game_registry_add(game_id, pack_id, min_players, player_limit, replication_mode, 1, 1) == 0) return 0;
    int32_t row = game_registry_count - 1;
    game_registry::catalog_stub[row] = 1;
    game_registry::minimum_age[row] = minimum_age;
    game_registry::catalog_context[row] = catalog_context;
    return 1;
}
