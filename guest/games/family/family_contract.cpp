// The family-table games' rows of the game contract. The shared-table frame
// keeps one active game, so every start first resets all ten tables, and
// one reset serves every row. The view is the frame's family snapshot, whose
// visible hash the frame computes as it builds it.
#include "guest/games/family/family_contract.h"

#include "guest/games/family/family_table.h"
#include "guest/games/family/family_table_snapshot.h"
#include "guest/guest_state.h"

namespace shell {

namespace {

constexpr int32_t kFamilyActionKind = 16;

int32_t family_contract_build(int32_t game_id, int32_t seat, int32_t revision) {
    return family_games::family_table_build_snapshot(game_id, seat, revision);
}

// The hash of the snapshot just built: the frame's visible hash.
int32_t family_contract_hash(int32_t, int32_t, int32_t) {
    return family_table_snapshot_visible_hash;
}

// The shared-table games are turn-based and have no clock.
int32_t family_contract_no_clock(int32_t) {
    return 0;
}

}  // namespace

int32_t family_contract_start(int32_t game_id, int32_t seed, int32_t mask, int32_t count, int32_t epoch) {
    family_games::family_table_reset_all();
    return family_games::family_table_start(game_id, seed, mask, count, epoch) != 0 ? 1 : 0;
}

int32_t family_contract_submit(const GameCommand &command) {
    return family_games::family_table_submit(command.game_id, command.seat, command.sequence, command.arg0,
                                             command.arg1);
}

GameContractRow family_contract_row(int32_t game_id) {
    return GameContractRow{game_id,
                           family_games::family_table_reset_all,
                           family_contract_start,
                           {{kFamilyActionKind, family_contract_submit}, {0, nullptr}},
                           family_contract_build,
                           family_table_snapshot_words,
                           static_cast<int32_t>(sizeof(family_table_snapshot_words) / sizeof(int32_t)),
                           family_contract_hash,
                           family_contract_no_clock};
}

}  // namespace shell
