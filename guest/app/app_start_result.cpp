// Recording a start's result. A start the room refused leaves the room in
// the lobby with the game's pregame card saying so; only a room that cannot
// even go back to the lobby, and a start without a random seed, open the
// recovery screen, where a retry generation waiting in the recovery flow is
// resolved with the failure instead of opening the flow again. Either way
// the selection the start made is taken back, so the phones are told the
// room is in the lobby and a newcomer is seated, not told a game is on.
#include "guest/app/app_start.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/pregame.h"
#include "guest/shell/session.h"
#include "guest/stage/recovery_flow.h"

namespace {

constexpr int32_t kHostSeat = 0;
constexpr int32_t kRecoveryNoSeed = 10;
constexpr int32_t kRecoveryStartRefused = 11;
constexpr int32_t kNoSeedRetryLimit = 2;

void clear_pending_retry(void) {
    main_recovery_pending_generation = 0;
    main_recovery_pending_game = 0;
}

void enter_recovery(int32_t failure_code, int32_t retry_limit) {
    app::lobby = kScreenRecovery;
    int32_t generation = main_recovery_pending_generation;
    if (generation > 0) {
        shell::recovery_flow_resolve(generation, 0, failure_code);
        main_recovery_pending_generation = 0;
        main_recovery_pending_game = 0;
        return;
    }
    shell::recovery_flow_open(failure_code, retry_limit);
}

// Takes back the selection a start left behind; false when the room refused
// to, which leaves it unable to go on (recovery 11 is open then).
bool take_back_selection(void) {
    if (selected_game == 0 || shell::session_seat_select_game(kHostSeat, 0) == 0) return true;
    app::seed_error = 0;
    enter_recovery(kRecoveryStartRefused, 0);
    return false;
}

}  // namespace

void app_record_start_result(int32_t result) {
    app::last_result = result;
    app::game_started = result == 0 ? 1 : 0;
    if (result == 0) {
        shell::main_recovery_clear();
        return;
    }
    app_start_refused(selected_game, result);
}

void app_start_refused(int32_t game_id, int32_t result) {
    app::last_result = result;
    app::game_started = 0;
    app::seed_error = 0;
    if (!take_back_selection()) return;
    // A retried start comes from the recovery screen, which it leaves.
    if (app::lobby == kScreenRecovery || main_recovery_pending_generation > 0) {
        shell::recovery_flow_reset();
        clear_pending_retry();
    }
    app::lobby = kScreenCatalog;
    if (pregame_game_id != game_id) {
        shell::pregame_reset();
        shell::catalog_request_start(game_id, room_active_mask, room_connected_count);
    }
    shell::pregame_note_refused(result);
    app::last_result = result;
}

void app_enter_seed_failure(void) {
    const int32_t game_id = selected_game;
    app::last_result = kResultCannotStart;
    app::game_started = 0;
    if (!take_back_selection()) return;
    app::seed_error = 1;
    enter_recovery(kRecoveryNoSeed, kNoSeedRetryLimit);
    // "Try again" starts this game again, the selection being gone.
    main_recovery_pending_game = game_id;
}
