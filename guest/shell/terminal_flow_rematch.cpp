// The rematch handshake: the host asks with a seed, every other required
// seat accepts or declines once, and the rematch starts when all accepted.
#include "guest/guest_state.h"
#include "guest/shell/command_codes.h"
#include "guest/shell/terminal_flow.h"

namespace shell {

namespace {

// Carries the end-of-game flow from settled, through the host's request and the seats' answers, to
// ready and then to started. The request and answer functions run their own check first, so a
// refused call changes nothing. Progress is kept in seat masks, one bit per seat, and each applied
// step raises state_revision, which net_send_terminal_update compares to decide whether a seat
// needs new chunks.
constexpr int32_t kHostSeat = 0;
constexpr int32_t kHostBit = 1;
constexpr int32_t kLowestSeed = 1;
constexpr int32_t kLastSeat = 7;

bool seat_required_and_connected(int32_t seat) {
    return seat_mask_bit(terminal_flow::required_mask, seat) && seat_mask_bit(terminal_flow::connected_mask, seat);
}

// Either answer counts, so a seat cannot change its mind within one request.
bool seat_has_answered(int32_t seat) {
    return seat_mask_bit(terminal_flow::accepted_mask, seat) || seat_mask_bit(terminal_flow::declined_mask, seat);
}

bool every_required_seat_accepted(void) {
    // Accepted seats outside the required mask do not matter. Required 0b0111 with accepted 0b0011
    // leaves 0b0100, so seat 2 is still missing.
    return seat_mask_minus(terminal_flow::required_mask, terminal_flow::accepted_mask) == 0;
}

}  // namespace

int32_t terminal_flow_can_request_rematch(int32_t seat, int32_t seed) {
    return terminal_flow_is_open() && terminal_flow::phase == kFlowSettled && seat == kHostSeat &&
                   seed >= kLowestSeed && seed <= kHighestRematchSeed && seat_required_and_connected(kHostSeat)
               ? 1
               : 0;
}

int32_t terminal_flow_request_rematch(int32_t seat, int32_t seed) {
    if (!terminal_flow_can_request_rematch(seat, seed)) return kFlowRefused;
    terminal_flow::rematch_seed = seed;
    terminal_flow::requested_mask = kHostBit;
    // The host counts as accepted from the start: it can never answer, so without this bit a
    // required host would keep the flow from becoming ready.
    terminal_flow::accepted_mask = kHostBit;
    terminal_flow::declined_mask = 0;
    terminal_flow::interruption_reason = kFlowReasonNone;
    terminal_flow::restart_pending = 0;
    terminal_flow::phase = kFlowRematchRequested;
    terminal_flow::state_revision += 1;
    return 0;
}

// The host never answers its own request.
int32_t terminal_flow_can_answer_rematch(int32_t seat, int32_t answer) {
    int32_t phase = terminal_flow::phase;
    return terminal_flow_is_open() && (phase == kFlowRematchRequested || phase == kFlowAccepting) && seat >= 1 &&
                   seat <= kLastSeat && (answer == 0 || answer == 1) && seat_required_and_connected(seat) &&
                   !seat_has_answered(seat)
               ? 1
               : 0;
}

int32_t terminal_flow_answer_rematch(int32_t seat, int32_t answer) {
    if (!terminal_flow_can_answer_rematch(seat, answer)) return kFlowRefused;
    int32_t bit = seat_pow2(seat);
    terminal_flow::requested_mask |= bit;
    if (answer == 1) {
        terminal_flow::accepted_mask |= bit;
        // Tested after the seat's bit is set, so the last acceptance counts itself. With seats 0
        // to 2 required, seat 1 accepting gives 0b011 and kFlowAccepting, then seat 2 gives 0b111
        // and kFlowReady.
        bool all_accepted = every_required_seat_accepted();
        terminal_flow::phase = all_accepted ? kFlowReady : kFlowAccepting;
        terminal_flow::restart_pending = all_accepted ? 1 : 0;
    } else {
        terminal_flow::declined_mask |= bit;
        terminal_flow::interruption_reason = kFlowReasonDeclined;
        terminal_flow::restart_pending = 0;
        // Answers are taken only in the requested and accepting phases, so one decline ends the
        // handshake for the seats that have not answered.
        terminal_flow::phase = kFlowDeclined;
    }
    terminal_flow::state_revision += 1;
    return 0;
}

// Connection is tested again here because a seat may have dropped after it accepted.
int32_t terminal_flow_rematch_ready(void) {
    return terminal_flow_is_open() && terminal_flow::phase == kFlowReady && terminal_flow::restart_pending != 0 &&
                   terminal_flow::declined_mask == 0 && every_required_seat_accepted() &&
                   seat_mask_covers(terminal_flow::connected_mask, terminal_flow::required_mask)
               ? 1
               : 0;
}

// Called only after the rematch's game has started.
int32_t terminal_flow_begin_rematch(void) {
    if (!terminal_flow_rematch_ready()) return 0;
    // Clearing this makes a second call fail the ready test, so one handshake counts one restart.
    terminal_flow::restart_pending = 0;
    terminal_flow::restart_transition_count += 1;
    terminal_flow::phase = kFlowRematchStarted;
    terminal_flow::active = 0;
    terminal_flow::state_revision += 1;
    return 1;
}

int32_t terminal_flow_waiting_mask(void) {
    // Required 0b1111, accepted 0b0011 and declined 0b0100 leave 0b1000: only seat 3 has still to
    // answer.
    return seat_mask_minus(seat_mask_minus(terminal_flow::required_mask, terminal_flow::accepted_mask),
                           terminal_flow::declined_mask);
}

}  // namespace shell
