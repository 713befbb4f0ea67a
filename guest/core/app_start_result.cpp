// Recording a start's result, and the recovery screen a failed start opens:
// a retry generation waiting in the recovery flow is resolved with the
// failure instead of opening the flow again.
#include "guest/core/app_start.h"
#include "guest/guest_state.h"
#include "guest/shell/recovery_flow.h"

namespace {

constexpr int32_t kRecoveryNoSeed = 10;
constexpr int32_t kRecoveryStartRefused = 11;
constexpr int32_t kNoSeedRetryLimit = 2;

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
    app::seed_error = 0;
    enter_recovery(kRecoveryStartRefused, 0);
}

void app_enter_seed_failure(void) {
    app::last_result = kResultCannotStart;
    app::seed_error = 1;
    app::game_started = 0;
    enter_recovery(kRecoveryNoSeed, kNoSeedRetryLimit);
}
