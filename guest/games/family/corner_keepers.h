// Corner keepers, shared-table game 21: two to four seats claim the 24 edges
// of a 3 x 3 board of cells; closing a cell's last side takes it and moves
// again. Every seat sees the same 50 view words but for its own seat number.
#pragma once

#include <cstdint>

namespace family_games {

inline constexpr int32_t kCornerKeepersEdges = 24;
inline constexpr int32_t kCornerKeepersCells = 9;
inline constexpr int32_t kCornerKeepersSeats = 4;
inline constexpr int32_t kCornerKeepersViewWords = 50;

// The frame's operations. The mask comes first at start, the edge before
// the ordinal at submit.
int32_t corner_keepers_start(int32_t active_mask, int32_t active_count, int32_t seed);
int32_t corner_keepers_submit(int32_t seat, int32_t edge, int32_t ordinal);
// 1 built (its count in corner_keepers_snapshot_word_count), 0 refused.
int32_t corner_keepers_build_snapshot(int32_t viewer_seat);
void corner_keepers_reset(void);

// The board: edges 0..11 run along the dot rows, 12..23 down the dot
// columns; a cell's sides are 0 top, 1 bottom, 2 left, 3 right.
int32_t corner_keepers_horizontal_edge(int32_t dot_row, int32_t column);
int32_t corner_keepers_vertical_edge(int32_t row, int32_t dot_column);
int32_t corner_keepers_cell_edge(int32_t cell, int32_t side);

// Seats 0..3 of a mask, and the turn order through the active ones.
bool corner_keepers_seat_in_mask(int32_t mask, int32_t seat);
int32_t corner_keepers_count_seats(int32_t mask);
int32_t corner_keepers_nth_seat(int32_t n);
int32_t corner_keepers_next_seat(int32_t seat);

// Takes every open cell whose four sides are claimed for the seat: how many.
int32_t corner_keepers_capture_cells(int32_t seat);
// Ends the game: the winner mask of the highest scores, no seat to move.
void corner_keepers_finish(void);
void corner_keepers_clear_snapshot(void);
// The hash of the view array under `key`, read through the key store.
int32_t corner_keepers_hash_snapshot(uint32_t key);

}  // namespace family_games
