// The rematch handshake: the host asks with a seed, every other required
// seat accepts or declines once, and the rematch starts when all accepted.
// A seat may also accept before the host asks (a phone's "ready" while the
// result is settled); the host's request keeps those acceptances, so a
// request every other seat already accepted is ready at once.
#include "guest/guest_state.h"
#include "guest/stage/command_codes.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kHostSeat = 0;
constexpr int32_t kHostBit = 1;
constexpr int32_t kLowestSeed = 1;
constexpr int32_t kLastSeat = 7;

bool seat_required_and_connected(int32_t seat) {
    return seat_mask_bit(terminal_flow::required_mask, seat) && seat_mask_bit(terminal_flow::connected_mask, seat);
}

bool seat_has_answered(int32_t seat) {
    return seat_mask_bit(terminal_flow::accepted_mask, seat) || seat_mask_bit(terminal_flow::declined_mask, seat);
}

bool every_required_seat_accepted(void) {
    return seat_mask_minus(terminal_flow::required_mask, terminal_flow::accepted_mask) == 0;
}

bool answers_open(int32_t phase) {
    return phase == kFlowRematchRequested || phase == kFlowAccepting;
}

// The seats other than the host whose acceptance before the request still
// counts: those still required and connected.
int32_t early_acceptances(void) {
    int32_t present = terminal_flow::required_mask & terminal_flow::connected_mask;
    return seat_mask_minus(terminal_flow::accepted_mask & present, kHostBit);
}

// The phase an acceptance leaves: ready once every required seat accepted,
// else accepting while someone besides the host did, else just requested.
void follow_acceptances(void) {
    bool all_accepted = every_required_seat_accepted();
    if (all_accepted) {
        terminal_flow::phase = kFlowReady;
    } else {
        terminal_flow::phase =
            seat_mask_minus(terminal_flow::accepted_mask, kHostBit) != 0 ? kFlowAccepting : kFlowRematchRequested;
    }
    terminal_flow::restart_pending = all_accepted ? 1 : 0;
}

// An acceptance while the result is settled: the seat is ready, the phase
// stays until the host asks. It replaces a decline kept from a request the
// host withdrew by way of the return dialog.
void accept_early(int32_t bit) {
    terminal_flow::accepted_mask |= bit;
    terminal_flow::declined_mask &= ~bit;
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
    int32_t kept = early_acceptances();
    terminal_flow::rematch_seed = seed;
    terminal_flow::requested_mask = kHostBit | kept;
    terminal_flow::accepted_mask = kHostBit | kept;
    terminal_flow::declined_mask = 0;
    terminal_flow::interruption_reason = kFlowReasonNone;
    follow_acceptances();
    terminal_flow::state_revision += 1;
    return 0;
}

// The host never answers its own request. Before it, while the result is
// settled, a seat may only accept, once.
int32_t terminal_flow_can_answer_rematch(int32_t seat, int32_t answer) {
    if (!terminal_flow_is_open() || seat < 1 || seat > kLastSeat || !seat_required_and_connected(seat)) return 0;
    int32_t phase = terminal_flow::phase;
    if (phase == kFlowSettled) return answer == 1 && !seat_mask_bit(terminal_flow::accepted_mask, seat) ? 1 : 0;
    return answers_open(phase) && (answer == 0 || answer == 1) && !seat_has_answered(seat) ? 1 : 0;
}

int32_t terminal_flow_answer_rematch(int32_t seat, int32_t answer) {
    if (!terminal_flow_can_answer_rematch(seat, answer)) return kFlowRefused;
    int32_t bit = seat_pow2(seat);
    terminal_flow::requested_mask |= bit;
    if (terminal_flow::phase == kFlowSettled) {
        accept_early(bit);
    } else if (answer == 1) {
        terminal_flow::accepted_mask |= bit;
        follow_acceptances();
    } else {
        terminal_flow::declined_mask |= bit;
        terminal_flow::interruption_reason = kFlowReasonDeclined;
        terminal_flow::restart_pending = 0;
        terminal_flow::phase = kFlowDeclined;
    }
    terminal_flow::state_revision += 1;
    return 0;
}

void terminal_flow_follow_handshake(void) {
    if (terminal_flow::rematch_seed == 0) {
        terminal_flow::phase = kFlowSettled;
        terminal_flow::restart_pending = 0;
        return;
    }
    follow_acceptances();
}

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
    terminal_flow::restart_pending = 0;
    terminal_flow::restart_transition_count += 1;
    terminal_flow::phase = kFlowRematchStarted;
    terminal_flow::active = 0;
    terminal_flow::state_revision += 1;
    return 1;
}

int32_t terminal_flow_waiting_mask(void) {
    return seat_mask_minus(seat_mask_minus(terminal_flow::required_mask, terminal_flow::accepted_mask),
                           terminal_flow::declined_mask);
}

}  // namespace shell
