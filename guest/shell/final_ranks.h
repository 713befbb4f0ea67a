// Final ranks: the end-of-game check that opens the flow for the selected
// room game when it has finished, and the per-seat scores, ranks and rounds
// it takes from that game's own state. The results it writes, and each
// seat's outcome, are the flow's own (terminal_flow.h).
#pragma once

#include <cstdint>

#include "guest/stage/terminal_flow.h"

namespace shell {

// Runs after every accepted command, every clock step that changed the
// session and at every shell sync: opens the flow once per finished round,
// else refreshes its connected seats.
void terminal_flow_check_game_end(void);
// The seats that played the selected game.
int32_t terminal_flow_participants(void);
// The selected game's progress counter, which tells one finished round from
// the next.
int32_t terminal_flow_progress_counter(void);
// Fills the scores, ranks and rounds for the selected game.
void terminal_flow_compute_ranks(void);

}  // namespace shell
