// The quick demo: the host straight into tic-tac-toe against a bot, the host
// at seat 0 (first move) and the bot at seat 1 answering on the next tick.
// The game, its screen and its end-of-game flow are the ordinary ones.
#pragma once

#include <cstdint>

namespace shell {

// Inactive, no bot move remembered.
void solo_demo_stop(void);
// 1 while the quick demo runs.
int32_t solo_demo_is_active(void);
// A fresh session with host and bot, tic-tac-toe selected and started with
// seed 1: 0, else the demo stopped and 7 (seats) or the refusing result.
int32_t solo_demo_start(void);
// The bot's turn, at most one try per session revision: 1 when it moved.
int32_t solo_demo_bot_step(void);
// Ends the demo and reopens a session with the host seat only: 0, 7 when no
// demo runs or the host lands elsewhere, or the refused deselection.
int32_t solo_demo_end(void);
// The demo's play again while its end-of-game flow is open: a rematch with
// seed 393 accepted at once for the bot; 12 outside the flow.
int32_t solo_demo_restart(void);

// The bot's cell for seat 1: a win, a block, the centre, the corners 0, 2,
// 6, 8, the edges 1, 3, 5, 7; -1 when it is not the bot's turn or the board
// is full.
int32_t solo_demo_ttt_move(void);
// 1 when the empty cell 0..8 would complete a line of the mark.
int32_t solo_demo_ttt_completes_line(int32_t cell, int32_t mark);
// Corner 0..3 -> 0, 2, 6, 8 and edge 0..3 -> 1, 3, 5, 7; any other index
// gives the last one.
int32_t solo_demo_corner_cell(int32_t index);
int32_t solo_demo_edge_cell(int32_t index);

}  // namespace shell
