// The stage's table of calls into the floors above it (stage_hooks.h).
#include "guest/stage/stage_hooks.h"

namespace shell {

namespace {

GameContractRow no_built_in_row(int32_t game_id) {
    GameContractRow row{};
    row.game_id = game_id;
    return row;
}

int32_t nothing_held_back(void) {
    return 0;
}

int32_t always_settled(void) {
    return 1;
}

constexpr StageHooks kDefaults = {no_built_in_row, nothing_held_back, always_settled};

const StageHooks *g_hooks = &kDefaults;

}  // namespace

void stage_hooks_use(const StageHooks *hooks) {
    g_hooks = hooks != nullptr ? hooks : &kDefaults;
}

const StageHooks &stage_hooks(void) {
    return *g_hooks;
}

}  // namespace shell
