// The in-game shell's record: opening and resetting it, the end-of-game
// copies, the connection state with its warning, and the small questions the
// chrome, the overlay and the games ask of it.
#include "guest/stage/game_shell.h"

#include <algorithm>

#include "guest/core/catalog_texts.h"
#include "guest/core/host_keys.h"
#include "guest/guest_state.h"
#include "guest/stage/recovery_flow.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kMaxWarningTicks = 180;
constexpr int32_t kReconnectingFailure = 7;
constexpr int32_t kReconnectingRetryLimit = 2;
// Seats run 0 to 7, with -1 for none, so a seat is clamped to kMaxSeats - 1 while a count of
// players may reach 8 itself.
constexpr int32_t kMaxSeats = 8;
constexpr int32_t kRoleParticipant = 2;

// The value when it lies in low..high, else the fallback.
int32_t in_range_or(int32_t value, int32_t low, int32_t high, int32_t fallback) {
    // An outside value is replaced, not moved to the nearest end: a role of 9 becomes 0, not 3.
    // The fallback itself is returned unchecked.
    return value >= low && value <= high ? value : fallback;
}

void clear_terminal_copies(void) {
    game_shell_set_terminal(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

}  // namespace

void game_shell_open(int32_t game_id, int32_t variant, int32_t viewer_seat, int32_t turn_seat, int32_t role,
                     int32_t connection_state, int32_t active_count, int32_t status, int32_t private_visible) {
    if (game_id < 1) {
        game_shell_reset();
        return;
    }
    using namespace game_shell_state;
    // A pointer in use as the shell opens on a new game is the press that
    // started it (or a second click on a slow frame): latched until let go.
    if (active == 0 && host_pointer_in_use()) keyboard_latched |= host_key_bit::kPointerFromStart;
    // Set only after the latch test above, which needs the old value: a later sync finds 1 here,
    // so a press made during play is not mistaken for the one that started the game.
    active = 1;
    // The parameters hide the record's fields of the same name, so these assignments need the
    // qualified name on the left.
    game_shell_state::game_id = game_id;
    // The catalog's category stands in for a variant outside 1..4 and is stored as it comes;
    // game_shell_variant checks the range again on reading.
    game_shell_state::variant = in_range_or(variant, 1, 4, catalog_category(game_id));
    game_shell_state::viewer_seat = std::clamp<int32_t>(viewer_seat, -1, kMaxSeats - 1);
    current_turn_seat = std::clamp<int32_t>(turn_seat, -1, kMaxSeats - 1);
    game_shell_state::role = in_range_or(role, 0, 3, 0);
    game_shell_state::connection_state = in_range_or(connection_state, 0, 2, kShellLocal);
    game_shell_state::active_count = std::clamp<int32_t>(active_count, 0, kMaxSeats);
    game_shell_state::status = in_range_or(status, 0, 2, kShellGetReady);
    game_shell_state::private_visible = private_visible != 0 ? 1 : 0;
    // Each open wipes the end-of-game copies, so a caller showing results has to call
    // game_shell_set_terminal after it, not before.
    clear_terminal_copies();
}

void game_shell_reset(void) {
    using namespace game_shell_state;
    active = 0;
    game_id = 0;
    variant = 1;
    viewer_seat = -1;
    current_turn_seat = -1;
    role = 0;
    connection_state = 0;
    active_count = 0;
    status = 0;
    private_visible = 0;
    modal = kShellNoModal;
    pointer_captured = 0;
    // This drops the kPointerFromStart bit along with the keys, so a pointer still down from the
    // game's start no longer counts as held.
    keyboard_latched = 0;
    key_focus = 0;
    pending_intent = kShellIntentNone;
    warning_ticks = 0;
    results_wait_ticks = 0;
    results_settled_ticks = 0;
    clear_terminal_copies();
}

void game_shell_set_terminal(int32_t present, int32_t phase, int32_t result_kind, int32_t outcome, int32_t winner,
                             int32_t participant, int32_t connected, int32_t required, int32_t requested,
                             int32_t accepted, int32_t declined, int32_t reason, int32_t round_index,
                             int32_t round_total, int32_t score, int32_t rank, int32_t waiting) {
    using namespace game_shell_state;
    // One flag decides for the whole set: when absent, the other arguments are ignored and no
    // value of an earlier result stays behind. When present, they are stored without range checks.
    bool keep = present != 0;
    terminal_active = keep ? 1 : 0;
    terminal_phase = keep ? phase : 0;
    terminal_result_kind = keep ? result_kind : 0;
    terminal_outcome = keep ? outcome : 0;
    terminal_winner_mask = keep ? winner : 0;
    terminal_participant_mask = keep ? participant : 0;
    terminal_connected_mask = keep ? connected : 0;
    terminal_required_mask = keep ? required : 0;
    terminal_requested_mask = keep ? requested : 0;
    terminal_accepted_mask = keep ? accepted : 0;
    terminal_declined_mask = keep ? declined : 0;
    terminal_interruption_reason = keep ? reason : 0;
    terminal_round_index = keep ? round_index : 0;
    terminal_round_total = keep ? round_total : 0;
    terminal_score = keep ? score : 0;
    terminal_rank = keep ? rank : 0;
    terminal_waiting_mask = keep ? waiting : 0;
}

// A drop shows the reconnecting strip and raises the reconnecting failure,
// unless it is already raised; the connection's return clears that failure
// and no other.
void game_shell_set_connection(int32_t state, int32_t warning_ticks) {
    // A state outside 0..2 keeps the stored one, yet the warning below is still replaced. The
    // later tests read the argument, so such a state neither raises nor clears the failure.
    if (state >= 0 && state <= 2) game_shell_state::connection_state = state;
    game_shell_state::warning_ticks = std::clamp<int32_t>(warning_ticks, 0, kMaxWarningTicks);
    // Testing for the failure already raised lets this be called repeatedly during one drop
    // without opening the flow again. A drop with no warning ticks raises nothing.
    if (state == kShellReconnecting && warning_ticks > 0 && recovery_flow::failure != kReconnectingFailure) {
        recovery_flow_open(kReconnectingFailure, kReconnectingRetryLimit);
    } else if (state == kShellConnected && recovery_flow::failure == kReconnectingFailure) {
        recovery_flow_reset();
    }
}

void game_shell_warning_countdown(void) {
    if (game_shell_state::warning_ticks > 0) game_shell_state::warning_ticks -= 1;
}

int32_t game_shell_warning_shown(void) {
    // Both tests matter: with 90 ticks left, a return to kShellConnected hides the strip at once
    // instead of letting it run out.
    return game_shell_state::warning_ticks > 0 && game_shell_state::connection_state != kShellConnected ? 1 : 0;
}

int32_t game_shell_results_showing(void) {
    using namespace game_shell_state;
    // card_buttons asks this too, so once the return is confirmed the keys lose the card's buttons
    // together with the overlay.
    return game_shell_results_card_shown() != 0 && terminal_phase != kFlowReturnConfirmed &&
                   terminal_phase != kFlowClosedAfterReturn
               ? 1
               : 0;
}

int32_t game_shell_is_viewer_turn(void) {
    // Without the test for 0 or more, a viewer with no seat would match a turn that belongs to
    // nobody, as both are -1.
    return game_shell_state::current_turn_seat >= 0 &&
                   game_shell_state::current_turn_seat == game_shell_state::viewer_seat
               ? 1
               : 0;
}

int32_t game_shell_viewer_accepted(void) {
    // The mask is read by seat, so it must hold seats and not a mapped game's own player numbers.
    return seat_mask_bit(game_shell_state::terminal_accepted_mask, game_shell_state::viewer_seat);
}

int32_t game_shell_viewer_declined(void) {
    return seat_mask_bit(game_shell_state::terminal_declined_mask, game_shell_state::viewer_seat);
}

int32_t game_shell_answering_rematch(void) {
    using namespace game_shell_state;
    // This does not look at whether the viewer has already answered; card_buttons checks the
    // accepted and declined masks for that.
    return role == kRoleParticipant && (terminal_phase == kFlowRematchRequested || terminal_phase == kFlowAccepting)
               ? 1
               : 0;
}

void game_shell_set_accessibility(int32_t high_contrast, int32_t reduced_motion) {
    game_shell_state::high_contrast = high_contrast != 0 ? 1 : 0;
    game_shell_state::reduced_motion = reduced_motion != 0 ? 1 : 0;
}

int32_t game_shell_reduced_motion(void) {
    return game_shell_state::reduced_motion != 0 ? 1 : 0;
}

int32_t game_shell_connection_state(void) {
    return game_shell_state::connection_state;
}

int32_t game_shell_variant(void) {
    return in_range_or(game_shell_state::variant, 1, 4, 1);
}

int32_t game_shell_pointer_from_start_held(void) {
    int32_t &latched = game_shell_state::keyboard_latched;
    if ((latched & host_key_bit::kPointerFromStart) == 0) return 0;
    if (host_pointer_in_use()) return 1;
    // Only this bit goes, because the same word latches the keys. It is set again only when the
    // shell opens from inactive, so the next press acts normally.
    latched &= ~host_key_bit::kPointerFromStart;
    return 0;
}

}  // namespace shell
