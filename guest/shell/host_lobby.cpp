// The host lobby's state machine: seat tracking, the presentation holds,
// help, the bounded retries through the recovery flow, and cancel.
#include "guest/shell/host_lobby.h"

#include "guest/core/ui/page_layouts.h"
#include "guest/guest_state.h"
#include "guest/stage/recovery_flow.h"

namespace shell {

namespace {

// Runs the invite lobby as one set of shared fields in host_lobby_state, moved along by seat
// counts, host actions and recovery results. host_lobby_advance is the per-tick path: it tracks
// the seats first, then acts on the phase that tracking left behind. A failure opens the recovery
// flow, host_lobby_retry_invite takes a generation number from it, and host_lobby_retry later
// resolves that same number. While a generation is pending, seat tracking moves no phase, so the
// outcome decides where the lobby goes next. Once cancelled, only a reset leaves that phase.
enum Phase : int32_t {
    kClosed = 0,
    kWaiting = 1,
    kHelp = 2,
    kFriendJoined = 3,
    kReady = 4,
    kDroppedOut = 5,
    kUnavailable = 6,
    kCancelled = 7,
};

// The value stays in last_event only until the next host_lobby_track_seats call, which clears it
// first.
enum Event : int32_t { kNoEvent = 0, kFirstFriend = 1, kDropOut = 2, kRetryStarted = 3 };

// Retry kinds: restart the invite, or wait for the friend who dropped out.
constexpr int32_t kRetryInvite = 1;
constexpr int32_t kRetryReconnect = 2;

constexpr int32_t kFailureInvite = 1;
constexpr int32_t kFailureReconnecting = 7;
constexpr int32_t kRetryLimit = 2;
constexpr int32_t kRecoveryRetryAction = 1;
constexpr int32_t kJoinedHoldTicks = 18;
constexpr int32_t kCancelHoldTicks = 12;

// Value 2 has no name here, yet host_lobby_set_visual accepts it and the guide drawing has a
// picture for it.
enum Visual : int32_t { kVisualInitial = 0, kVisualReady = 1, kVisualWaiting = 3, kVisualJoined = 4, kVisualFailure = 5,
                        kVisualCancelled = 6 };

void show_invite(int32_t visual) {
    host_lobby_set_visual(visual);
    host_invite_visible = 1;
}

void enter_phase_with_hold(int32_t phase, int32_t hold) {
    host_lobby_state::phase = phase;
    host_lobby_state::presentation_hold_ticks = hold;
}

// A generation of 0 means that no retry is pending; clearing it lets seat tracking change phases
// again.
void clear_pending_retry(void) {
    host_lobby_state::retry_generation = 0;
    host_lobby_state::retry_kind = 0;
}

// The friend seen before has gone: their seat stays reserved, and the
// recovery flow offers a bounded wait for them.
int32_t friend_dropped_out(void) {
    // Cleared so that the next tick with one seat does not report the same drop again; guest_seen
    // stays set, which is how a return is told from a first join.
    host_lobby_state::guest_connected = 0;
    host_lobby_state::disconnect_count += 1;
    enter_phase_with_hold(kDroppedOut, 0);
    host_lobby_state::last_event = kDropOut;
    show_invite(kVisualWaiting);
    recovery_flow_open(kFailureReconnecting, kRetryLimit);
    return kDropOut;
}

int32_t first_friend_joined(void) {
    host_lobby_state::guest_seen = 1;
    host_lobby_state::guest_connected = 1;
    // The tick that sees the join also counts: host_lobby_advance takes the hold from 18 to 17 in
    // the same call, and the 18th call reaches 0 and makes the lobby ready.
    enter_phase_with_hold(kFriendJoined, kJoinedHoldTicks);
    show_invite(kVisualJoined);
    if (host_lobby_state::catalog_transitioned != 0) return kNoEvent;
    host_lobby_state::catalog_transitioned = 1;
    host_lobby_state::catalog_advance_count += 1;
    host_lobby_state::last_event = kFirstFriend;
    return kFirstFriend;
}

// One hold tick, never below 0; the hold left.
int32_t count_hold_down(void) {
    if (host_lobby_state::presentation_hold_ticks > 0) host_lobby_state::presentation_hold_ticks -= 1;
    return host_lobby_state::presentation_hold_ticks;
}

}  // namespace

void host_lobby_reset(void) {
    recovery_flow_reset();
    using namespace host_lobby_state;
    phase = kClosed;
    help_open = 0;
    // Gives the help toggle a valid phase to return to before help has ever been opened.
    help_return_phase = kWaiting;
    guest_seen = 0;
    guest_connected = 0;
    catalog_transitioned = 0;
    catalog_advance_count = 0;
    disconnect_count = 0;
    retry_count = 0;
    retry_generation = 0;
    retry_kind = 0;
    last_event = kNoEvent;
    active_count = 0;
    presentation_hold_ticks = 0;
    visual_state = 0;
    host_invite_visible = 0;
    host_invite_visual_state = 0;
}

void host_lobby_open_invite(void) {
    host_lobby_reset();
    host_lobby_state::phase = kWaiting;
    show_invite(kVisualInitial);
}

int32_t clamp_seat_count(int32_t n) {
    if (n < 0) return 0;
    return n > 8 ? 8 : n;
}

// The host takes one seat, so a count of 2 or more means that a friend is connected. The stored
// count is refreshed even when the phase may not move.
int32_t host_lobby_track_seats(int32_t connected_count) {
    using namespace host_lobby_state;
    int32_t seats = clamp_seat_count(connected_count);
    active_count = seats;
    last_event = kNoEvent;
    // With a retry pending the phase is kWaiting, and without this return a friend's seat would
    // turn it into kReady before the retry is resolved.
    if (phase == kCancelled || phase == kUnavailable || retry_generation > 0) return kNoEvent;
    if (seats < 2) {
        if (guest_seen != 0 && guest_connected != 0) return friend_dropped_out();
        // Open help keeps its own phase here, or the next tick would replace it with kWaiting.
        if (guest_seen == 0 && help_open == 0) phase = kWaiting;
        return kNoEvent;
    }
    if (guest_seen == 0) return first_friend_joined();
    if (guest_connected == 0) {
        guest_connected = 1;
        // The friend is back, so the offer to wait for them is withdrawn; a recovery flow open for
        // another failure is left alone.
        if (recovery_flow::failure == kFailureReconnecting) recovery_flow_reset();
    }
    // The joined phase is left to host_lobby_advance, which ends it when its hold runs out; moving
    // on here would cut the hold short.
    if (phase != kFriendJoined && help_open == 0) {
        phase = kReady;
        host_invite_visible = 0;
    }
    return kNoEvent;
}

int32_t host_lobby_advance(int32_t connected_count) {
    host_lobby_track_seats(connected_count);
    // Read after tracking, since that call may have just changed the phase.
    int32_t phase = host_lobby_state::phase;
    if (phase == kCancelled) {
        if (count_hold_down() == 0) host_invite_visible = 0;
    } else if (phase == kFriendJoined) {
        if (count_hold_down() == 0 && host_lobby_state::guest_connected != 0) {
            host_lobby_state::phase = kReady;
            host_invite_visible = 0;
        }
    } else if (phase == kWaiting && host_invite_visual_state == kVisualInitial) {
        host_lobby_set_visual(kVisualReady);
    }
    return host_lobby_state::presentation_hold_ticks;
}

// Returns 0 both when help closes and when the toggle is refused.
int32_t host_lobby_toggle_help(void) {
    using namespace host_lobby_state;
    if (phase == kFriendJoined || phase == kUnavailable || phase == kCancelled) return 0;
    if (help_open == 0) {
        help_return_phase = phase;
        phase = kHelp;
        help_open = 1;
    } else {
        help_open = 0;
        phase = help_return_phase;
    }
    return help_open;
}

int32_t host_lobby_can_retry(void) {
    using namespace host_lobby_state;
    // A count of 0 or 1 leaves a try; 2 has used up kRetryLimit.
    if ((phase != kDroppedOut && phase != kUnavailable) || retry_count > 1) return 0;
    return recovery_flow_action_enabled(kRecoveryRetryAction);
}

int32_t host_lobby_retry_invite(void) {
    using namespace host_lobby_state;
    if ((phase != kDroppedOut && phase != kUnavailable) || retry_count > 1) return 0;
    int32_t generation = recovery_flow_retry();
    if (generation <= 0) return 0;
    retry_generation = generation;
    // The kind must be taken from the failure phase before enter_phase_with_hold replaces it with
    // kWaiting; host_lobby_card_phase later turns the kind back into that failure.
    retry_kind = phase == kDroppedOut ? kRetryReconnect : kRetryInvite;
    retry_count = recovery_flow::retry_count;
    last_event = kRetryStarted;
    help_open = 0;
    enter_phase_with_hold(kWaiting, 0);
    show_invite(kVisualInitial);
    return 1;
}

int32_t host_lobby_retrying(void) {
    return host_lobby_state::retry_generation > 0 ? 1 : 0;
}

int32_t host_lobby_card_phase(void) {
    if (host_lobby_retrying() == 0) return host_lobby_state::phase;
    return host_lobby_state::retry_kind == kRetryReconnect ? kDroppedOut : kUnavailable;
}

int32_t host_lobby_retry(int32_t network_status, int32_t connected_count) {
    using namespace host_lobby_state;
    int32_t generation = retry_generation, kind = retry_kind;
    if (generation <= 0 || recovery_flow_retry_ready(generation) == 0) return 0;
    // An invite retry succeeds on a network status of 0 or more, a reconnect retry on at least two
    // seats after clamping.
    bool ok = (kind == kRetryInvite && network_status >= 0) ||
              (kind == kRetryReconnect && clamp_seat_count(connected_count) >= 2);
    int32_t failure = kind == kRetryReconnect ? kFailureReconnecting : kFailureInvite;
    if (recovery_flow_resolve(generation, ok ? 1 : 0, failure) == 0) return 0;
    clear_pending_retry();
    if (ok) {
        // A restarted invite gets its full number of tries back; a reconnect keeps its count.
        if (kind == kRetryInvite) retry_count = 0;
        // After a successful reconnect this lasts until the next tracking call, which sees two
        // seats and moves on to kReady.
        phase = kWaiting;
        host_lobby_set_visual(kVisualReady);
    } else if (kind == kRetryInvite) {
        phase = kUnavailable;
        host_lobby_set_visual(kVisualFailure);
    } else {
        phase = kDroppedOut;
        host_lobby_set_visual(kVisualWaiting);
    }
    return 1;
}

int32_t host_lobby_retry_tick(void) {
    using namespace host_lobby_state;
    if (phase == kCancelled) return 0;
    if (retry_generation > 0) {
        int32_t generation = retry_generation;
        // A wait for a friend is not ended by the invite failing, and an invite retry fails only
        // once its own wait is over.
        if (retry_kind != kRetryInvite || recovery_flow_retry_ready(generation) == 0) return 0;
        if (recovery_flow_resolve(generation, 0, kFailureInvite) == 0) return 0;
        clear_pending_retry();
    } else {
        // Repeated reports of the same failure stop here, so the recovery flow is not opened again
        // on each call.
        if (phase == kUnavailable && recovery_flow::failure == kFailureInvite) return 0;
        recovery_flow_open(kFailureInvite, kRetryLimit);
    }
    help_open = 0;
    enter_phase_with_hold(kUnavailable, 0);
    show_invite(kVisualFailure);
    return 1;
}

int32_t host_lobby_cancel(void) {
    using namespace host_lobby_state;
    if (phase == kCancelled) return 0;
    enter_phase_with_hold(kCancelled, kCancelHoldTicks);
    help_open = 0;
    last_event = kNoEvent;
    // Dropping the generation makes a later host_lobby_retry return 0, so a late outcome cannot
    // undo the cancel.
    clear_pending_retry();
    recovery_flow_dismiss();
    show_invite(kVisualCancelled);
    return 1;
}

int32_t host_lobby_set_visual(int32_t state) {
    // A refused state leaves both copies of the visual as they were.
    if (state < 0 || state > 6) return 0;
    host_lobby_state::visual_state = state;
    host_invite_visual_state = state;
    return 1;
}

int32_t host_lobby_visual_state(void) {
    return host_invite_visual_state;
}

int32_t host_lobby_phase(void) {
    return host_lobby_state::phase;
}

int32_t host_lobby_last_event(void) {
    return host_lobby_state::last_event;
}

int32_t host_lobby_active_count(void) {
    return host_lobby_state::active_count;
}

int32_t host_lobby_presenting(void) {
    int32_t phase = host_lobby_state::phase;
    return (phase == kFriendJoined || phase == kCancelled) && host_lobby_state::presentation_hold_ticks > 0 ? 1 : 0;
}

int32_t host_lobby_hold_done(void) {
    return host_lobby_state::phase == kCancelled && host_lobby_state::presentation_hold_ticks < 1 ? 1 : 0;
}

// Judges the count passed in, not the stored one, and stays 0 while help is open because the phase
// is then kHelp.
int32_t host_lobby_ready_for_catalog(int32_t connected_count) {
    return clamp_seat_count(connected_count) >= 2 && host_lobby_state::catalog_transitioned != 0 &&
                   host_lobby_state::phase == kReady
               ? 1
               : 0;
}

int32_t host_lobby_hit_card_buttons(float x, float y) {
    // Each layout call sets the shared rectangle that the next point test reads, so the two must
    // stay paired in this order.
    ui_layout_footer_button(1);
    if (ui_point_in_layout_rect(x, y) != 0) return 1;
    ui_layout_footer_right_button();
    // A pending retry has phase kWaiting, which would otherwise make the right button answer as
    // help.
    if (ui_point_in_layout_rect(x, y) == 0 || host_lobby_retrying() != 0) return 0;
    int32_t phase = host_lobby_state::phase;
    // Gives 3 even when no tries are left; host_lobby_retry_invite then refuses.
    return phase == kDroppedOut || phase == kUnavailable ? 3 : 2;
}

}  // namespace shell
