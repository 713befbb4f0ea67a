// PLACEHOLDER: the operations of a game that is not built yet. Its row in the
// game contract points here until the game's own operations land: nothing to
// reset, every start refused, every move refused with 7 (the game is not
// running), no view words and a clock that never changes anything. Each
// records its call.
#include "guest/placeholders/call_record.h"
#include "guest/shell/game_contract.h"

namespace shell {

// PLACEHOLDER
void game_contract_placeholder_reset(void) {
    placeholder_record("game_contract_placeholder_reset");
}

// PLACEHOLDER
int32_t game_contract_placeholder_start(int32_t game_id, int32_t seed, int32_t mask, int32_t count, int32_t epoch) {
    placeholder_record("game_contract_placeholder_start", game_id, seed, mask, count, epoch);
    return 0;
}

// PLACEHOLDER
int32_t game_contract_placeholder_apply(const GameCommand &command) {
    placeholder_record("game_contract_placeholder_apply", command.game_id, command.seat, command.arg0, command.arg1);
    return 7;
}

// PLACEHOLDER
int32_t game_contract_placeholder_build(int32_t game_id, int32_t seat, int32_t revision) {
    placeholder_record("game_contract_placeholder_build", game_id, seat, revision);
    return 0;
}

// PLACEHOLDER
int32_t game_contract_placeholder_hash(int32_t game_id, int32_t seat, int32_t revision) {
    placeholder_record("game_contract_placeholder_hash", game_id, seat, revision);
    return 0;
}

// PLACEHOLDER
int32_t game_contract_placeholder_clock(int32_t ticks) {
    placeholder_record("game_contract_placeholder_clock", ticks);
    return 0;
}

}  // namespace shell
