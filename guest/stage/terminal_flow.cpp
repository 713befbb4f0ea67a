// The end-of-game flow's record: opening, reset, the connected seats, the
// way back to the catalog and the hash the phones check it by.
#include "guest/stage/terminal_flow.h"

#include "guest/guest_state.h"

namespace shell {

namespace {

constexpr int32_t kSeats = 8;
constexpr int32_t kHostSeat = 0;
constexpr int32_t kHostBit = 1;
constexpr int32_t kResultDecided = 1;
constexpr int32_t kLowestResultKind = 1;
constexpr int32_t kHighestResultKind = 6;

void raise_revision(void) {
    terminal_flow::state_revision += 1;
}

void clear_scores(void) {
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        terminal_flow::scores[seat] = 0;
        terminal_flow::ranks[seat] = 0;
    }
    terminal_flow::score_count = 0;
}

// The rematch handshake back to "nobody asked yet".
void clear_rematch(void) {
    terminal_flow::requested_mask = 0;
    terminal_flow::accepted_mask = 0;
    terminal_flow::declined_mask = 0;
    terminal_flow::interruption_reason = kFlowReasonNone;
    terminal_flow::rematch_seed = 0;
    terminal_flow::restart_pending = 0;
}

bool open_arguments_valid(int32_t game_id, int32_t round_id, int32_t result_kind, int32_t winner_mask,
                          int32_t participant_mask, int32_t connected_mask) {
    if (game_id < 1 || round_id < 0) return false;
    if (result_kind < kLowestResultKind || result_kind > kHighestResultKind) return false;
    if (!seat_mask_valid(winner_mask) || !seat_mask_valid(participant_mask) || !seat_mask_valid(connected_mask)) {
        return false;
    }
    if (participant_mask < 1) return false;
    if (!seat_mask_covers(participant_mask, winner_mask) || !seat_mask_covers(participant_mask, connected_mask)) {
        return false;
    }
    return !(result_kind == kResultDecided && winner_mask == 0);
}

// The same finished round is already on show (a started rematch is not).
bool same_round_open(int32_t game_id, int32_t round_id) {
    return terminal_flow::active != 0 && terminal_flow::game_id == game_id && terminal_flow::round_id == round_id &&
           terminal_flow::phase != kFlowRematchStarted;
}

// The phones hold the terminal revision each was last sent; a reset flow
// starts counting again from 0, so those must be forgotten too or the next
// flow would reach no phone until it passed the old value.
void forget_terminal_revisions_sent(void) {
    for (int32_t seat = 0; seat < kSeats; ++seat) network_session_terminal_last_sent_revisions[seat] = -1;
    network_session_terminal_last_sent_revision = -1;
}

// A required seat is missing: the handshake pauses where it stands. Its
// request, seed and answers are kept for when everyone is back; a declined
// rematch stays declined.
void pause_for_missing_seat(int32_t connected_mask) {
    terminal_flow::restart_pending = 0;
    if (terminal_flow::phase == kFlowDeclined) return;
    terminal_flow::interruption_reason =
        seat_mask_bit(connected_mask, kHostSeat) ? kFlowReasonPlayerLeft : kFlowReasonHostLeft;
    terminal_flow::phase = kFlowInterrupted;
}

// Everyone who had gone is back: the handshake goes on where the pause
// found it, every answer given before it kept, so a phone that reloads or
// moves to another tab loses neither its "ready" nor the host's request.
// A result with no request standing is settled again with the word that
// everyone is back.
void resume_handshake(void) {
    terminal_flow_follow_handshake();
    terminal_flow::interruption_reason =
        terminal_flow::phase == kFlowSettled ? kFlowReasonPlayersBack : kFlowReasonNone;
}

// A rematch a seat declined, or whose game refused to start, is withdrawn:
// the result is settled and the host may ask again. The seats that had
// accepted stay ready for that.
void withdraw_declined_request(void) {
    terminal_flow::accepted_mask &= ~kHostBit;
    terminal_flow::requested_mask = terminal_flow::accepted_mask;
    terminal_flow::declined_mask = 0;
    terminal_flow::interruption_reason = kFlowReasonNone;
    terminal_flow::rematch_seed = 0;
}

uint32_t hash_step(uint32_t h, int32_t value) {
    return h * 47u + static_cast<uint32_t>(value);
}

}  // namespace

int32_t terminal_flow_open(int32_t game_id, int32_t round_id, int32_t result_kind, int32_t winner_mask,
                           int32_t participant_mask, int32_t connected_mask) {
    if (!open_arguments_valid(game_id, round_id, result_kind, winner_mask, participant_mask, connected_mask)) {
        return 0;
    }
    if (same_round_open(game_id, round_id)) return 0;
    terminal_flow::active = 1;
    terminal_flow::phase = kFlowSettled;
    terminal_flow::game_id = game_id;
    terminal_flow::round_id = round_id;
    terminal_flow::result_kind = result_kind;
    terminal_flow::winner_mask = winner_mask;
    terminal_flow::viewer_seat = -1;
    terminal_flow::participant_mask = participant_mask;
    terminal_flow::connected_mask = connected_mask;
    terminal_flow::required_mask = participant_mask;
    clear_rematch();
    terminal_flow::round_index = 0;
    terminal_flow::round_total = 0;
    terminal_flow::return_requested = 0;
    raise_revision();
    clear_scores();
    if (seat_mask_minus(participant_mask, connected_mask) != 0) terminal_flow_update_connected(connected_mask);
    return 1;
}

void terminal_flow_reset(void) {
    terminal_flow::active = 0;
    terminal_flow::phase = kFlowClosed;
    terminal_flow::game_id = 0;
    terminal_flow::round_id = 0;
    terminal_flow::result_kind = 0;
    terminal_flow::winner_mask = 0;
    terminal_flow::viewer_seat = -1;
    terminal_flow::participant_mask = 0;
    terminal_flow::connected_mask = 0;
    terminal_flow::required_mask = 0;
    clear_rematch();
    terminal_flow::round_index = 0;
    terminal_flow::round_total = 0;
    terminal_flow::restart_transition_count = 0;
    terminal_flow::return_requested = 0;
    terminal_flow::state_revision = 0;
    clear_scores();
    forget_terminal_revisions_sent();
}

int32_t terminal_flow_is_open(void) {
    return terminal_flow::active != 0 && terminal_flow::phase != kFlowClosed ? 1 : 0;
}

int32_t terminal_flow_update_connected(int32_t connected_mask) {
    if (!terminal_flow_is_open() || !seat_mask_valid(connected_mask)) return 0;
    int32_t old_mask = terminal_flow::connected_mask;
    int32_t old_phase = terminal_flow::phase;
    int32_t old_reason = terminal_flow::interruption_reason;
    terminal_flow::connected_mask = connected_mask;
    int32_t phase = terminal_flow::phase;
    // A finished handshake or a return, asked for or confirmed, no longer
    // depends on who is connected: going back to the lobby needs nobody, so
    // a player gone for good cannot turn the host's return back into the
    // interrupted card. Leaving the dialog with "Stay here" looks again.
    if (phase == kFlowRematchStarted || phase == kFlowReturnRequested || phase == kFlowReturnConfirmed ||
        phase == kFlowClosedAfterReturn) {
        return 1;
    }
    if (seat_mask_covers(connected_mask, terminal_flow::required_mask)) {
        if (phase == kFlowInterrupted && old_reason == kFlowReasonPlayerLeft) {
            resume_handshake();
            raise_revision();
        }
        return 1;
    }
    pause_for_missing_seat(connected_mask);
    if (connected_mask != old_mask || terminal_flow::phase != old_phase ||
        terminal_flow::interruption_reason != old_reason) {
        raise_revision();
    }
    return 1;
}

int32_t terminal_flow_request_return(void) {
    if (!terminal_flow_is_open() || terminal_flow::phase == kFlowReturnConfirmed) return 0;
    terminal_flow::return_requested = 1;
    terminal_flow::phase = kFlowReturnRequested;
    raise_revision();
    return 1;
}

int32_t terminal_flow_confirm_return(void) {
    if (!terminal_flow_is_open() || terminal_flow::phase != kFlowReturnRequested) return 0;
    terminal_flow::return_requested = 1;
    terminal_flow::phase = kFlowReturnConfirmed;
    raise_revision();
    return 1;
}

// "Stay here": the flow is what it was under the dialog. A seat missing now
// pauses it, as it did before or would have meanwhile; with everyone there
// a pause ends, and a standing request or a settled result goes on as it
// stood. A declined rematch is withdrawn instead, so the host may ask again.
int32_t terminal_flow_cancel_return(void) {
    if (!terminal_flow_is_open() || terminal_flow::phase != kFlowReturnRequested) return 0;
    terminal_flow::return_requested = 0;
    if (terminal_flow::interruption_reason == kFlowReasonDeclined) withdraw_declined_request();
    int32_t reason = terminal_flow::interruption_reason;
    if (!seat_mask_covers(terminal_flow::connected_mask, terminal_flow::required_mask)) {
        pause_for_missing_seat(terminal_flow::connected_mask);
    } else if (reason == kFlowReasonPlayerLeft || reason == kFlowReasonHostLeft) {
        resume_handshake();
    } else {
        terminal_flow_follow_handshake();
    }
    raise_revision();
    return 1;
}

int32_t terminal_flow_withdraw_refused_rematch(void) {
    if (!terminal_flow_is_open() || terminal_flow::phase != kFlowReady) return 0;
    withdraw_declined_request();
    terminal_flow::interruption_reason = kFlowReasonRematchRefused;
    terminal_flow_follow_handshake();
    raise_revision();
    return 1;
}

int32_t terminal_flow_close(void) {
    if (!terminal_flow_is_open() || terminal_flow::phase != kFlowReturnConfirmed) return 0;
    terminal_flow::active = 0;
    terminal_flow::phase = kFlowClosedAfterReturn;
    terminal_flow::restart_pending = 0;
    raise_revision();
    return 1;
}

uint32_t terminal_flow_hash(void) {
    uint32_t h = 37u * static_cast<uint32_t>(terminal_flow::phase) +
                 41u * static_cast<uint32_t>(terminal_flow::game_id) +
                 43u * static_cast<uint32_t>(terminal_flow::round_id) + 31u;
    h = h * 47u + (terminal_flow::active != 0 ? 1u : 0u);
    const int32_t fields[] = {
        terminal_flow::result_kind,
        terminal_flow::winner_mask,
        terminal_flow::participant_mask,
        terminal_flow::connected_mask,
        terminal_flow::required_mask,
        terminal_flow::requested_mask,
        terminal_flow::accepted_mask,
        terminal_flow::declined_mask,
        terminal_flow::interruption_reason,
        terminal_flow::rematch_seed,
        terminal_flow::restart_transition_count,
        terminal_flow::state_revision,
    };
    for (int32_t value : fields) h = hash_step(h, value);
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        h = hash_step(h, terminal_flow::scores[seat]);
        h = hash_step(h, terminal_flow::ranks[seat]);
    }
    return h;
}

}  // namespace shell
