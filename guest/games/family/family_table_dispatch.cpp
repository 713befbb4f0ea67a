// The shared-table frame's dispatch table: for each game id 21..30 how its
// start, action, view and reset are called, its view array's state key, the
// word count the frame requires and the global it reports as progress.
// Each adapter only reorders the frame's arguments into the game's own
// order; the games that take a counter of their own read it here.
#include "guest/games/family/family_table_dispatch.h"

#include "guest/games/family/corner_keepers.h"
#include "guest/games/family/foxy_fences.h"
#include "guest/games/family/pantry_patterns.h"
#include "guest/games/family/pebble_current.h"
#include "guest/games/family/pocket_provinces.h"
#include "guest/games/family/riverstep_rescue.h"
#include "guest/games/family/shape_swap.h"
#include "guest/games/family/signal_shuffle.h"
#include "guest/games/family/takeaway_towers.h"
#include "guest/games/family/treasure_tally.h"
#include "guest/guest_state.h"
#include "runtime/state_key.h"

namespace family_games {

namespace {

// 21 corner keepers: the mask first at start, the edge before the ordinal;
// its view answers 1 and leaves its word count in a global.
int32_t corner_start(int32_t seed, int32_t mask, int32_t count, int32_t) {
    return corner_keepers_start(mask, count, seed);
}
int32_t corner_action(int32_t seat, int32_t ordinal, int32_t first, int32_t) {
    return corner_keepers_submit(seat, first, ordinal);
}
int32_t corner_view(int32_t viewer) {
    return corner_keepers_build_snapshot(viewer) != 0 ? corner_keepers_snapshot_word_count : 0;
}

// 22 pebble current.
int32_t pebble_start(int32_t seed, int32_t mask, int32_t count, int32_t) {
    return pebble_current_start(seed, mask, count);
}
int32_t pebble_action(int32_t seat, int32_t ordinal, int32_t first, int32_t) {
    return pebble_current_submit(seat, ordinal, first);
}
int32_t pebble_view(int32_t viewer) {
    return pebble_current_build_snapshot(viewer);
}

// 23 takeaway towers: its view hashes with its own revision.
int32_t takeaway_start(int32_t seed, int32_t mask, int32_t count, int32_t) {
    return takeaway_towers_start(seed, mask, count);
}
int32_t takeaway_action(int32_t seat, int32_t ordinal, int32_t first, int32_t second) {
    return takeaway_towers_submit(seat, ordinal, first, second);
}
int32_t takeaway_view(int32_t viewer) {
    return takeaway_towers_build_snapshot(viewer, takeaway_towers_revision);
}

// 24 pantry patterns: never cooperative from the frame.
int32_t pantry_start(int32_t seed, int32_t mask, int32_t count, int32_t) {
    return pantry_patterns_start(seed, mask, count, 0);
}
int32_t pantry_action(int32_t seat, int32_t ordinal, int32_t first, int32_t second) {
    return pantry_patterns_submit(seat, ordinal, first, second);
}
int32_t pantry_view(int32_t viewer) {
    return pantry_patterns_build_snapshot(viewer, pantry_patterns_revision);
}

// 25 treasure tally.
int32_t treasure_start(int32_t seed, int32_t mask, int32_t count, int32_t) {
    return treasure_tally_start(seed, mask, count);
}
int32_t treasure_action(int32_t seat, int32_t ordinal, int32_t first, int32_t) {
    return treasure_tally_submit(seat, ordinal, first);
}
int32_t treasure_view(int32_t viewer) {
    return treasure_tally_build_snapshot(viewer);
}

// 26 signal shuffle: the epoch at start (accessibility 1), and the active
// epoch and its own round with every action.
int32_t signal_start(int32_t seed, int32_t mask, int32_t count, int32_t epoch) {
    return signal_shuffle_start(seed, mask, count, epoch, 1);
}
int32_t signal_action(int32_t seat, int32_t ordinal, int32_t first, int32_t) {
    return signal_shuffle_submit(family_table_active_epoch, signal_shuffle_round, seat, first, ordinal);
}
int32_t signal_view(int32_t viewer) {
    return signal_shuffle_build_snapshot(viewer);
}

// 27 pocket provinces.
int32_t pocket_start(int32_t seed, int32_t mask, int32_t count, int32_t) {
    return pocket_provinces_start(seed, mask, count);
}
int32_t pocket_action(int32_t seat, int32_t ordinal, int32_t first, int32_t second) {
    return pocket_provinces_submit(seat, ordinal, first, second);
}
int32_t pocket_view(int32_t viewer) {
    return pocket_provinces_build_snapshot(viewer, pocket_provinces_revision);
}

// 28 foxy fences: the epoch at start, its own turn count with every action.
int32_t foxy_start(int32_t seed, int32_t mask, int32_t count, int32_t epoch) {
    return foxy_fences_start(seed, mask, count, epoch);
}
int32_t foxy_action(int32_t seat, int32_t ordinal, int32_t first, int32_t second) {
    return foxy_fences_submit(foxy_fences_turn_count, seat, first, second, ordinal);
}
int32_t foxy_view(int32_t viewer) {
    return foxy_fences_build_snapshot(viewer);
}

// 29 riverstep rescue.
int32_t riverstep_start(int32_t seed, int32_t mask, int32_t count, int32_t) {
    return riverstep_rescue_start(seed, mask, count);
}
int32_t riverstep_action(int32_t seat, int32_t ordinal, int32_t first, int32_t second) {
    return riverstep_rescue_submit(seat, ordinal, first, second);
}
int32_t riverstep_view(int32_t viewer) {
    return riverstep_rescue_build_snapshot(viewer);
}

// 30 shape swap.
int32_t shape_start(int32_t seed, int32_t mask, int32_t count, int32_t) {
    return shape_swap_start(seed, mask, count);
}
int32_t shape_action(int32_t seat, int32_t ordinal, int32_t first, int32_t second) {
    return shape_swap_submit(seat, ordinal, first, second);
}
int32_t shape_view(int32_t viewer) {
    return shape_swap_build_snapshot(viewer);
}

constexpr uint32_t key(const char *array_name) {
    return talvex::fnv1a(array_name);
}

// In game id order; row i is game 21 + i.
constexpr FamilyGameRow kRows[kFamilyGameCount] = {
    {21, corner_start, corner_action, corner_view, key("corner_keepers_snapshot_words"), 50, &corner_keepers_turn_count,
     corner_keepers_reset},
    {22, pebble_start, pebble_action, pebble_view, key("pebble_current_snapshot_words"), 52, &pebble_current_move_count,
     pebble_current_reset},
    {23, takeaway_start, takeaway_action, takeaway_view, key("takeaway_towers_snapshot_words"), 24,
     &takeaway_towers_turn_count, takeaway_towers_reset},
    {24, pantry_start, pantry_action, pantry_view, key("pantry_patterns_snapshot_words"), 48, &pantry_patterns_round,
     pantry_patterns_reset},
    {25, treasure_start, treasure_action, treasure_view, key("treasure_tally_snapshot_words"), 48,
     &treasure_tally_expedition, treasure_tally_reset},
    {26, signal_start, signal_action, signal_view, key("signal_shuffle_snapshot_words"), 24, &signal_shuffle_tick,
     signal_shuffle_reset},
    {27, pocket_start, pocket_action, pocket_view, key("pocket_provinces_snapshot_words"), 32, &pocket_provinces_round,
     pocket_provinces_reset},
    {28, foxy_start, foxy_action, foxy_view, key("foxy_fences_snapshot_words"), 32, &foxy_fences_turn_count,
     foxy_fences_reset},
    {29, riverstep_start, riverstep_action, riverstep_view, key("riverstep_rescue_snapshot_words"), 48,
     &riverstep_rescue_revision, riverstep_rescue_reset},
    {30, shape_start, shape_action, shape_view, key("shape_swap_shop_snapshot_words"), 48, &shape_swap_shop_round,
     shape_swap_reset},
};

}  // namespace

const FamilyGameRow *family_table_row(int32_t game_id) {
    if (game_id < kFamilyFirstGame || game_id > kFamilyLastGame) return nullptr;
    return &kRows[game_id - kFamilyFirstGame];
}

int32_t family_table_expected_word_count(int32_t game_id) {
    const FamilyGameRow *row = family_table_row(game_id);
    return row != nullptr ? row->words : 0;
}

int32_t family_table_progress_value(int32_t game_id) {
    const FamilyGameRow *row = family_table_row(game_id);
    return row != nullptr ? *row->progress_value : 0;
}

}  // namespace family_games
