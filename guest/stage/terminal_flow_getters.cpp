// The end-of-game flow's fields as the shell, the overlay, the pregame and
// the terminal chunks read them.
#include "guest/guest_state.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

// A non-zero phase does not mean the flow is open: a started rematch leaves 7 here with the flow
// inactive, so terminal_flow_is_open() is the test for that.
int32_t terminal_flow_phase(void) {
    return terminal_flow::phase;
}
int32_t terminal_flow_game_id(void) {
    return terminal_flow::game_id;
}
int32_t terminal_flow_round_id(void) {
    return terminal_flow::round_id;
}
int32_t terminal_flow_result_kind(void) {
    return terminal_flow::result_kind;
}
int32_t terminal_flow_winner_mask(void) {
    return terminal_flow::winner_mask;
}
int32_t terminal_flow_participant_mask(void) {
    return terminal_flow::participant_mask;
}
int32_t terminal_flow_connected_mask(void) {
    return terminal_flow::connected_mask;
}
int32_t terminal_flow_required_mask(void) {
    return terminal_flow::required_mask;
}
// Includes seats that declined: if the host asks and seat 2 then declines, with no other answers,
// this is 1 | 4 = 5, accepted 1 and declined 4.
int32_t terminal_flow_requested_mask(void) {
    return terminal_flow::requested_mask;
}
int32_t terminal_flow_accepted_mask(void) {
    return terminal_flow::accepted_mask;
}
int32_t terminal_flow_declined_mask(void) {
    return terminal_flow::declined_mask;
}
int32_t terminal_flow_interruption_reason(void) {
    return terminal_flow::interruption_reason;
}
int32_t terminal_flow_round_index(void) {
    return terminal_flow::round_index;
}
int32_t terminal_flow_round_total(void) {
    return terminal_flow::round_total;
}
int32_t terminal_flow_score_count(void) {
    return terminal_flow::score_count;
}
// 0 means no request stands, which is how terminal_flow_follow_handshake() picks settled over
// phases 2 to 4.
int32_t terminal_flow_rematch_seed(void) {
    return terminal_flow::rematch_seed;
}
// Can still be 1 under the return dialog, since asking to return leaves it set;
// terminal_flow_rematch_ready() tests the phase as well.
int32_t terminal_flow_restart_pending(void) {
    return terminal_flow::restart_pending;
}
// Opening another round keeps this count, while terminal_flow_reset() zeroes it.
int32_t terminal_flow_restart_transition_count(void) {
    return terminal_flow::restart_transition_count;
}
int32_t terminal_flow_return_requested(void) {
    return terminal_flow::return_requested;
}
int32_t terminal_flow_state_revision(void) {
    return terminal_flow::state_revision;
}

}  // namespace shell
