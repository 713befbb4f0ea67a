// Recording a start's result. A start the room refused leaves the room in
// the lobby with the game's pregame card saying so; only a room that cannot
// even go back to the lobby, and a start without a random seed, open the
// recovery screen, where a retry generation waiting in the recovery flow is
// resolved with the failure instead of opening the flow again.
#include "guest/core/app_start.h"
#include "guest/guest_state.h"
#include "guest/shell/catalog.h"
#include "guest/shell/pregame.h"
#include "guest/shell/recovery_flow.h"
#include "guest/shell/session.h"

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
    // A selection the start left behind is taken back, so the room and the
    // phones are in the lobby again.
    if (selected_game != 0 && shell::session_seat_select_game(kHostSeat, 0) != 0) {
        enter_recovery(kRecoveryStartRefused, 0);
        return;
    }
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
    app::last_result = kResultCannotStart;
    app::seed_error = 1;
    app::game_started = 0;
    enter_recovery(kRecoveryNoSeed, kNoSeedRetryLimit);
}
