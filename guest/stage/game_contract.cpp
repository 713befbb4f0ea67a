// The game contract's table: each game's own operations, looked up by game
// id. The table is filled from the rows the games declare, which the app
// hands it (stage_hooks.h), and tests may put a row of their own in it.
#include "guest/stage/game_contract.h"

#include "guest/guest_state.h"
#include "guest/stage/stage_hooks.h"

namespace shell {

namespace {

inline constexpr int32_t kRoomGames = 10;
inline constexpr int32_t kFamilyFirst = 21;
inline constexpr int32_t kFamilyLast = 30;
inline constexpr int32_t kRowCount = kRoomGames + (kFamilyLast - kFamilyFirst + 1);

int32_t row_index(int32_t game_id) {
    if (game_id >= 1 && game_id <= kRoomGames) return game_id - 1;
    if (game_id >= kFamilyFirst && game_id <= kFamilyLast) return kRoomGames + game_id - kFamilyFirst;
    return -1;
}

int32_t game_id_of_index(int32_t index) {
    return index < kRoomGames ? index + 1 : kFamilyFirst + index - kRoomGames;
}

struct ContractTable {
    GameContractRow rows[kRowCount];
    ContractTable() { restore(); }
    void restore() {
        for (int32_t i = 0; i < kRowCount; ++i) rows[i] = stage_hooks().built_in_contract_row(game_id_of_index(i));
    }
};

ContractTable &table() {
    static ContractTable contract;
    return contract;
}

}  // namespace

const GameContractRow *game_contract_row(int32_t game_id) {
    int32_t index = row_index(game_id);
    return index < 0 ? nullptr : &table().rows[index];
}

int32_t (*game_contract_move(const GameContractRow *row, int32_t kind))(const GameCommand &) {
    if (row == nullptr || kind < 1) return nullptr;
    for (const GameMove &move : row->moves) {
        if (move.kind == kind) return move.apply;
    }
    return nullptr;
}

int32_t game_contract_replace(const GameContractRow &row) {
    int32_t index = row_index(row.game_id);
    if (index < 0) return 0;
    table().rows[index] = row;
    return 1;
}

void game_contract_restore(void) {
    table().restore();
}

}  // namespace shell
