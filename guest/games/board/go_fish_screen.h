// What go fish's host screen shows and where, shared by its renderer and
// its hit tests: the cells of its atlas and the places of the card row, the
// hand's rank buttons, the seat rows, the ask panel's step rows and the ask
// button on the design canvas. The screen reads only the accepted view (through the reads in
// go_fish.h), the scene and the presentation, never the game itself.
#pragma once

#include <cstdint>

namespace board_games {

// Cells of the go fish atlas (game_art_fish: 8 x 2 cells of 256).
enum GoFishCell : int32_t {
    kGoFishCellFish = 3,     // the game's fish: hand cards, banners, the idle last move
    kGoFishCellPond = 4,     // the pond of face-down cards
    kGoFishCellBook = 5,     // a book of four
    kGoFishCellPassed = 9,   // cards handed over
    kGoFishCellFishing = 10, // a line cast into the pond
    kGoFishCellCard = 13,    // a card's back, flying or drawn
};

// Rank buttons: one per rank the viewer holds, in rank order, 7 to a row.
inline constexpr int32_t kGoFishRanksPerRow = 7;

// The seat rows on the left: the viewer first, then the other playing seats
// in seat order, each min(88, (612 - 16 a) / (a + 1)) high for a other
// playing seats.
float go_fish_seat_row_height(void);
// Index of the seat among the playing seats other than the viewer, in seat
// order; -1 for the viewer, a seat outside 0..7 or one that does not play.
int32_t go_fish_other_seat_index(int32_t seat);
// 0 for the viewer, else the other seat index + 1; -1 when the seat has no
// row.
int32_t go_fish_seat_row_slot(int32_t seat);

// Each of these makes its rectangle the current layout rectangle.
// The counters' row: 1048 x 150 at the top of the main column.
void go_fish_layout_card_row(void);
// Rank button n (counting held ranks only).
void go_fish_layout_rank_button(int32_t n);
// Seat row k of the left panel.
void go_fish_layout_target_button(int32_t k);
// The ask button: the lowest 150-high slot of the right panel.
void go_fish_layout_ask_button(void);
// Step row n of the ask panel (0 the rank, 1 the seat): 150 high, 170 apart
// from the top of the right panel.
void go_fish_layout_step_row(int32_t n);

// The chosen rank's button stands this far above its place, less while the
// ask button is held.
inline constexpr float kGoFishChosenRankLift = 14.0f;
inline constexpr float kGoFishChosenRankPressedLift = 6.0f;

// "A", "2" .. "10", "J", "Q", "K"; "?" for anything else.
uint32_t go_fish_rank_label(int32_t rank);
// The kit's seat label against the scene's viewer.
uint32_t go_fish_seat_label(int32_t seat);

}  // namespace board_games
