// The shared-table frame: start, action and reset of the active shared-table
// game, and the seat tests they share. Each seat's actions are numbered by
// gameplay ordinals, advanced only for results other than 6, so a game that
// refuses an ordinal sees the same one again.
#include "guest/games/family/family_table.h"

#include "guest/core/checked_index.h"
#include "guest/games/family/family_arith.h"
#include "guest/games/family/family_table_dispatch.h"
#include "guest/games/family/family_table_snapshot.h"
#include "guest/guest_state.h"

namespace family_games {

namespace {

constexpr int32_t kMinSeats = 2;
constexpr int32_t kMaxSeats = 8;
constexpr int32_t kOutOfOrder = 6;

void zero_seat_counters(void) {
    for (int32_t &sequence : family_table_last_session_sequence) sequence = 0;
    for (int32_t &ordinal : family_table_gameplay_ordinal) ordinal = 0;
}

}  // namespace

bool family_table_is_game(int32_t game_id) {
    return game_id >= kFamilyFirstGame && game_id <= kFamilyLastGame;
}

bool family_table_mask_is_first_seats(int32_t mask, int32_t count) {
    if (count < kMinSeats || count > kMaxSeats || mask < 1) return false;
    return mask == (1 << count) - 1;
}

bool family_table_seat_in_mask(int32_t mask, int32_t seat) {
    return seat_bit_set(mask, seat, kMaxSeats - 1);
}

bool family_table_set_epoch(int32_t epoch) {
    if (epoch < 1) return false;
    family_table_active_epoch = epoch;
    return true;
}

int32_t family_table_start(int32_t game_id, int32_t seed, int32_t active_mask, int32_t count, int32_t epoch) {
    if (!family_table_is_game(game_id) || seed < 1) return 0;
    if (!family_table_mask_is_first_seats(active_mask, count)) return 0;
    if (!family_table_set_epoch(epoch)) return 0;
    family_table_active_game_id = 0;
    family_table_active_mask = 0;
    family_table_active_count = 0;
    zero_seat_counters();
    int32_t started = family_table_row(game_id)->start(seed, active_mask, count, epoch);
    if (started != 0) {
        family_table_active_game_id = game_id;
        family_table_active_mask = active_mask;
        family_table_active_count = count;
    }
    return started;
}

int32_t family_table_submit(int32_t game_id, int32_t seat, int32_t sequence, int32_t first, int32_t second) {
    if (game_id != family_table_active_game_id) return kOutOfOrder;
    if (seat < 0 || seat >= family_table_active_count) return kOutOfOrder;
    if (!family_table_seat_in_mask(family_table_active_mask, seat)) return kOutOfOrder;
    // A restored image may hold any active game id; only a game's row is
    // ever called.
    const FamilyGameRow *row = family_table_row(game_id);
    if (row == nullptr) return kOutOfOrder;
    if (sequence <= guest::checked_get(family_table_last_session_sequence, seat)) return kOutOfOrder;
    int32_t ordinal = guest::checked_get(family_table_gameplay_ordinal, seat) + 1;
    int32_t result = row->action(seat, ordinal, first, second);
    if (result != kOutOfOrder) {
        guest::checked_set(family_table_last_session_sequence, seat, sequence);
        guest::checked_set(family_table_gameplay_ordinal, seat, ordinal);
    }
    return result;
}

void family_table_reset_all(void) {
    for (int32_t game_id = kFamilyFirstGame; game_id <= kFamilyLastGame; ++game_id) {
        family_table_row(game_id)->reset();
    }
    family_table_active_game_id = 0;
    family_table_active_mask = 0;
    family_table_active_count = 0;
    family_table_active_epoch = 1;
    family_table_clear_snapshot();
    zero_seat_counters();
}

}  // namespace family_games
