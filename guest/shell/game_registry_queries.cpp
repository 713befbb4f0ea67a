// What the game registry answers about a game id: whether it exists, may be
// selected, how many seats it takes, its pack and versions.
#include "guest/core/checked_index.h"
#include "guest/guest_state.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/pack_registry.h"

namespace {

constexpr int32_t kLastGameId = 50;
constexpr int32_t kLastRoomGame = 10;

// The registry row of an implemented game, or -1.
int32_t implemented_row(int32_t game_id) {
    int32_t row = game_registry_index_of(game_id);
    return guest::checked_get(game_registry::implemented, row) != 0 ? row : -1;
}

bool count_fits_row(int32_t row, int32_t count) {
    return count >= guest::checked_get(game_registry::min_players, row) &&
           count <= guest::checked_get(game_registry::player_limit, row);
}

// The versions of the selected game as the network envelope carries them.
int32_t selected_column(const int32_t (&column)[50]) {
    int32_t game_id = selected_game;
    if (game_id == 0) return 1;
    int32_t row = implemented_row(game_id);
    return row < 0 ? 0 : guest::checked_get(column, row);
}

}  // namespace

int32_t game_id_from_int(int32_t value) {
    return value >= 1 && value <= kLastGameId ? value : 0;
}

int32_t game_id_for_catalog_index(int32_t index) {
    return index >= 0 && index <= kLastGameId ? index : -1;
}

int32_t game_id_is_room_game(int32_t game_id) {
    return game_id >= 1 && game_id <= kLastRoomGame ? 1 : 0;
}

int32_t game_registry_is_enabled(int32_t game_id) {
    if (game_id_from_int(game_id) == 0) return 0;
    int32_t row = implemented_row(game_id);
    return row >= 0 && game_registry::catalog_stub[row] == 0 ? 1 : 0;
}

int32_t catalog_game_fits_room(int32_t game_id, int32_t connected_count) {
    if (game_id == 0) return 1;
    if (game_registry_is_enabled(game_id) == 0) return 0;
    return count_fits_row(game_registry_index_of(game_id), connected_count) ? 1 : 0;
}

int32_t game_registry_can_seat(int32_t game_id, int32_t seat_count) {
    int32_t row = implemented_row(game_id);
    return row >= 0 && count_fits_row(row, seat_count) ? 1 : 0;
}

int32_t game_seat_count_valid(int32_t game_id, int32_t seat_count) {
    if (game_id_is_room_game(game_id) == 0) return 0;
    return seat_count >= room_game_min_players(game_id) && seat_count <= room_game_max_players(game_id) ? 1 : 0;
}

// A stored pack outside 0..4 (a damaged state image) gives -1 like a
// missing row.
int32_t game_registry_pack_id(int32_t game_id) {
    if (game_id == 0) return 0;
    int32_t row = implemented_row(game_id);
    if (row < 0) return -1;
    return pack_id_from_int(game_registry::pack_id[row]);
}

int32_t game_registry_rules_version(void) {
    return selected_column(game_registry::rules_version);
}

int32_t game_registry_selected_value(void) {
    return selected_column(game_registry::snapshot_version);
}

int32_t game_snapshot_version(int32_t game_id) {
    if ((game_id >= 0 && game_id <= 4) || (game_id >= 7 && game_id <= 9)) return 1;
    if (game_id == 6) return 2;
    if (game_id == 5 || game_id == 10) return 3;
    return 0;
}
