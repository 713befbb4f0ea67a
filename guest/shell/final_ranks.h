// Final ranks and outcomes: the end-of-game check that opens the flow for
// the selected room game when it has finished, and the per-seat scores,
// ranks, rounds and outcomes taken from that game's own state.
#pragma once

#include <cstdint>

namespace shell {

// Outcome of a seat in the flow.
enum SeatOutcome : int32_t {
    kOutcomeNone = 0,
    kOutcomeWin = 1,
    kOutcomeLoss = 2,
    kOutcomeDraw = 3,
};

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
// 1 stored, 0 refused (flow not open, seat not a participant, rank < 0).
int32_t terminal_flow_set_seat_result(int32_t seat, int32_t score, int32_t rank);
// 1 stored, 0 refused (a negative value, or total below index).
int32_t terminal_flow_set_rounds(int32_t round_index, int32_t round_total);
// The seat's SeatOutcome.
int32_t terminal_flow_outcome_for_seat(int32_t seat);
// A seat's SeatOutcome from the winners alone: a draw for everyone when
// nobody won, a draw for the seats that share a win, a loss for any seat
// outside the winners.
int32_t terminal_winners_outcome(int32_t winner_mask, int32_t seat);
// Score and rank of a seat; 0 outside seats 0..7.
int32_t terminal_flow_score_at(int32_t seat);
int32_t terminal_flow_score_of_seat(int32_t seat);
int32_t terminal_flow_rank_at(int32_t seat);
int32_t terminal_flow_rank_of_seat(int32_t seat);

}  // namespace shell
