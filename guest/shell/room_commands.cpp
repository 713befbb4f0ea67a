// The room's commands. Selecting a game and returning to the lobby are the
// only ways the selected game changes during a session; each change resets
// every game, the catalog focus and the end-of-game flow, so the new game
// starts from its reset state. Rematches restart the same game in place.
#include "guest/shell/room_commands.h"

#include "guest/guest_state.h"
#include "guest/shell/command_application.h"
#include "guest/shell/game_registry.h"
#include "guest/shell/pregame.h"
#include "guest/shell/pregame_start_check.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kHostSeat = 0;
constexpr int32_t kLastGameId = 50;
constexpr int32_t kPhaseReturnRequested = 8;
constexpr int32_t kPhaseReturnConfirmed = 9;

void clear_catalog_focus(void) {
    room_catalog_focus_game_id = 0;
    room_catalog_focus_page = 0;
    room_catalog_focus_mode = 0;
    room_catalog_focus_owner_seat = 0;
}

// The end-of-game flow belongs to the selected game.
bool flow_of_selected_game(void) {
    return selected_game != 0 && terminal_flow::game_id == selected_game;
}

// While the flow is open only the deselection that follows a confirmed
// return may pass.
bool selection_blocked_by_flow(int32_t game_id) {
    if (!terminal_flow_is_open()) return false;
    return game_id != 0 || terminal_flow_phase() != kPhaseReturnConfirmed;
}

// The pregame card shown for another game, or one whose start is not armed
// for these seats, refuses the selection.
bool selection_refused_by_pregame(int32_t game_id, int32_t mask, int32_t count) {
    if (pregame_game_id <= 0) return false;
    return game_id != pregame_game_id || !pregame_start_allowed(mask, count);
}

// Phase 8 is confirmed; any other open phase but 9 asks and confirms at
// once. false when the flow would not take the request.
bool confirm_return(void) {
    int32_t phase = terminal_flow_phase();
    if (phase == kPhaseReturnRequested) {
        terminal_flow_confirm_return();
    } else if (phase != kPhaseReturnConfirmed) {
        if (!terminal_flow_request_return()) return false;
        terminal_flow_confirm_return();
    }
    return true;
}

// Once every required seat accepted (the last answer, or the host's request
// when the others said they were ready before it), the rematch starts with
// the flow's seed for the seats that played. A refused start is answered 8
// and settles the result again, saying so, rather than leaving every screen
// on "Starting the rematch" for good; the room stays on the results.
int32_t start_rematch_when_ready(int32_t mask, int32_t count, int32_t epoch) {
    if (!terminal_flow_rematch_ready()) return kResultApplied;
    if (room_participant_mask > 0) {
        mask = room_participant_mask;
        count = room_participant_count;
    }
    if (!session_start_selected_game(terminal_flow::rematch_seed, mask, count, epoch)) {
        terminal_flow_withdraw_refused_rematch();
        return kResultBadArguments;
    }
    terminal_flow_begin_rematch();
    return kResultApplied;
}

}  // namespace

int32_t room_select_game(int32_t seat, int32_t game_id, int32_t mask, int32_t count) {
    if (seat != kHostSeat) return kResultNotAllowed;
    if (selection_blocked_by_flow(game_id)) return kResultWrongPhase;
    if (game_id < 0 || game_id > kLastGameId) return kResultBadArguments;
    if (game_id != 0 && room_start_check(game_id, room_active_mask, room_connected_count) != kRoomStartFits) {
        return kResultBadArguments;
    }
    bool pregame_shown = pregame_game_id > 0;
    if (selection_refused_by_pregame(game_id, mask, count)) return kResultBadArguments;
    room_last_game_id = selected_game;
    selected_game = game_id_from_int(game_id);
    clear_catalog_focus();
    terminal_flow_reset();
    session_reset_all_games();
    if (pregame_shown) pregame_reset();
    return kResultApplied;
}

int32_t room_request_rematch(int32_t seat, int32_t seed, int32_t arg1, int32_t mask, int32_t count, int32_t epoch) {
    if (seat != kHostSeat || !flow_of_selected_game()) return kResultNotAllowed;
    if (arg1 != 0) return kResultBadArguments;
    int32_t result = terminal_flow_request_rematch(seat, seed);
    if (result != kResultApplied) return result;
    return start_rematch_when_ready(mask, count, epoch);
}

int32_t room_answer_rematch(int32_t seat, int32_t answer, int32_t arg1, int32_t mask, int32_t count, int32_t epoch) {
    if (!flow_of_selected_game()) return kResultWrongPhase;
    if (arg1 != 0 || (answer != 0 && answer != 1)) return kResultBadArguments;
    int32_t result = terminal_flow_answer_rematch(seat, answer);
    if (result != kResultApplied) return result;
    return start_rematch_when_ready(mask, count, epoch);
}

int32_t room_return_to_lobby(int32_t seat, int32_t arg0, int32_t arg1) {
    if (seat != kHostSeat) return kResultNotAllowed;
    if (arg0 != 0 || arg1 != 0) return kResultBadArguments;
    if (!terminal_flow_is_open() || !flow_of_selected_game()) return kResultWrongPhase;
    if (!confirm_return()) return kResultWrongPhase;
    room_last_game_id = selected_game;
    selected_game = 0;
    room_participant_mask = 0;
    room_participant_count = 0;
    clear_catalog_focus();
    session_reset_all_games();
    pregame_reset();
    terminal_flow_close();
    return kResultApplied;
}

}  // namespace shell
