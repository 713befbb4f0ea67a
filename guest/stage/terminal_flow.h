// The end-of-game flow: one authoritative record of how the last room game
// ended (participants, winners, per-seat scores and ranks) and of what
// happens next, the rematch handshake or the way back to the catalog.
//
// Every change a phone must see raises terminal_flow.state_revision; the
// phones receive the record as terminal-state chunks whose hash is
// terminal_flow_hash(). Operations report 1/0 (or 0/12 for the rematch
// request and answer, as session result codes) and a refusal changes nothing.
#pragma once

#include <cstdint>

namespace shell {

// Phases of the flow.
enum TerminalFlowPhase : int32_t {
    kFlowClosed = 0,
    kFlowSettled = 1,
    kFlowRematchRequested = 2,
    kFlowAccepting = 3,
    kFlowReady = 4,
    kFlowDeclined = 5,
    kFlowInterrupted = 6,
    kFlowRematchStarted = 7,
    kFlowReturnRequested = 8,
    kFlowReturnConfirmed = 9,
    kFlowClosedAfterReturn = 10,
};

// Why a flow stopped short of a rematch.
enum TerminalFlowReason : int32_t {
    kFlowReasonNone = 0,
    kFlowReasonHostLeft = 1,
    kFlowReasonPlayerLeft = 2,
    kFlowReasonDeclined = 3,
    // Not a stop: every participant who had gone is connected again and the
    // settled result offers the rematch once more.
    kFlowReasonPlayersBack = 4,
    // Not a stop either: the rematch every seat accepted could not start, so
    // the result is settled again and the host may ask once more.
    kFlowReasonRematchRefused = 5,
};

// The session result of a refused rematch request or answer.
constexpr int32_t kFlowRefused = 12;

// Opens the flow for a finished round: 1 opened, 0 refused (bad arguments,
// or the same round is already open). A participant missing from the
// connected mask interrupts the new flow at once.
int32_t terminal_flow_open(int32_t game_id, int32_t round_id, int32_t result_kind, int32_t winner_mask,
                           int32_t participant_mask, int32_t connected_mask);
// Every field back to its initial value; the phones' terminal bookkeeping
// is forgotten with it, so the next flow reaches them from revision 1.
void terminal_flow_reset(void);
// 1 while the flow is active past phase 0.
int32_t terminal_flow_is_open(void);
// Hash of the whole record, carried by the terminal-state chunks.
uint32_t terminal_flow_hash(void);

// The host (seat 0) asks for a rematch with a seed 1..1,000,000: 0 or 12.
// Acceptances given before it by seats still required and connected count:
// the request leaves phase 3 when some did, phase 4 when all did.
int32_t terminal_flow_request_rematch(int32_t seat, int32_t seed);
int32_t terminal_flow_can_request_rematch(int32_t seat, int32_t seed);
// A required seat 1..7 answers once, 0 declines and 1 accepts: 0 or 12.
// While the result is settled (phase 1) a seat may only accept, which says
// it is ready and leaves the phase as it is.
int32_t terminal_flow_answer_rematch(int32_t seat, int32_t answer);
int32_t terminal_flow_can_answer_rematch(int32_t seat, int32_t answer);
// 1 when every required seat accepted and is connected.
int32_t terminal_flow_rematch_ready(void);
// Marks the rematch started (phase 7, inactive) once its game has started.
int32_t terminal_flow_begin_rematch(void);
// The ready rematch's game refused to start: the request is withdrawn and
// the result settled with kFlowReasonRematchRefused, every other seat's
// acceptance kept as its "ready", so the host's next request starts it
// again at once. 1 done, 0 when the flow was not ready.
int32_t terminal_flow_withdraw_refused_rematch(void);
// Required seats that have neither accepted nor declined.
int32_t terminal_flow_waiting_mask(void);

// The phase the handshake's own fields give: with the host's request
// standing (its seed set) the rematch is requested, accepting or ready by
// the answers in; without one the result is settled, any seat's early
// "ready" kept. Where a pause or the return dialog ends, the flow goes on.
void terminal_flow_follow_handshake(void);

// Stores the connected seats; a missing required seat pauses the flow
// (interrupted), keeping the host's request and every answer. A flow
// paused for a player who disconnected goes on where it stood once every
// required seat is connected again, so a phone that reloads or moves to
// another tab keeps its answer and the host's request; a settled result
// comes back with the reason kFlowReasonPlayersBack. The host leaving keeps
// the rematch unavailable.
int32_t terminal_flow_update_connected(int32_t connected_mask);

// The way back to the catalog: request (phase 8), confirm (9), cancel (the
// flow as it was under the dialog, by who is connected now; a declined
// rematch withdrawn to the settled result) and close (10, inactive).
int32_t terminal_flow_request_return(void);
int32_t terminal_flow_confirm_return(void);
int32_t terminal_flow_cancel_return(void);
int32_t terminal_flow_close(void);

// Plain getters of the record's fields.
int32_t terminal_flow_phase(void);
int32_t terminal_flow_game_id(void);
int32_t terminal_flow_round_id(void);
int32_t terminal_flow_result_kind(void);
int32_t terminal_flow_winner_mask(void);
int32_t terminal_flow_participant_mask(void);
int32_t terminal_flow_connected_mask(void);
int32_t terminal_flow_required_mask(void);
int32_t terminal_flow_requested_mask(void);
int32_t terminal_flow_accepted_mask(void);
int32_t terminal_flow_declined_mask(void);
int32_t terminal_flow_interruption_reason(void);
int32_t terminal_flow_round_index(void);
int32_t terminal_flow_round_total(void);
int32_t terminal_flow_score_count(void);
int32_t terminal_flow_rematch_seed(void);
int32_t terminal_flow_restart_pending(void);
int32_t terminal_flow_restart_transition_count(void);
int32_t terminal_flow_return_requested(void);
int32_t terminal_flow_state_revision(void);

// Seat masks: bit n stands for seat n, seats 0..7; valid masks are 0..255.
int32_t seat_mask_valid(int32_t mask);
// 1 when both masks are valid and every seat of inner is in outer.
int32_t seat_mask_covers(int32_t outer, int32_t inner);
// The seats 0..7 in a and not in b.
int32_t seat_mask_minus(int32_t a, int32_t b);
// 2^n for n 0..7, else 0.
int32_t seat_pow2(int32_t n);
// 1 when mask >= 0, n is 0..7 and bit n of mask is set.
int32_t seat_mask_bit(int32_t mask, int32_t n);

// The results a finished game leaves in the flow (terminal_flow_results.cpp),
// written by the session's end-of-game check (final_ranks.h).
// Outcome of a seat in the flow.
enum SeatOutcome : int32_t {
    kOutcomeNone = 0,
    kOutcomeWin = 1,
    kOutcomeLoss = 2,
    kOutcomeDraw = 3,
};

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
