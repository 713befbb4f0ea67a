// The game contract's rows: each game's own operations, looked up by game id.
#include "guest/stage/game_contract.h"

#include "guest/games/board/checkers_contract.h"
#include "guest/games/board/chess_contract.h"
#include "guest/games/board/go_fish_contract.h"
#include "guest/games/board/naval_grid_contract.h"
#include "guest/games/board/tic_tac_toe_contract.h"
#include "guest/games/family/family_contract.h"
#include "guest/games/party/caption_party_contract.h"
#include "guest/games/party/maze_bombers_contract.h"
#include "guest/games/party/overhead_rally_contract.h"
#include "guest/games/party/sketch_guess_contract.h"
#include "guest/games/party/word_match_contract.h"
#include "guest/guest_state.h"

namespace shell {

namespace {

inline constexpr int32_t kRoomGames = 10;
inline constexpr int32_t kFamilyFirst = 21;
inline constexpr int32_t kFamilyLast = 30;
inline constexpr int32_t kRowCount = kRoomGames + (kFamilyLast - kFamilyFirst + 1);

// The built-in rows, in game id order: 1..10, then 21..30.
GameContractRow built_in_row(int32_t game_id) {
    switch (game_id) {
    case 1: return board_games::ttt_contract_row();
    case 2: return board_games::go_fish_contract_row();
    case 3: return party_games::maze_contract_row();
    case 4: return board_games::checkers_contract_row();
    case 5: return board_games::naval_contract_row();
    case 6: return party_games::word_match_contract_row();
    case 7: return party_games::sketch_guess_contract_row();
    case 8: return party_games::caption_party_contract_row();
    case 9: return board_games::chess_contract_row();
    case 10: return party_games::rally_contract_row();
    default: return family_contract_row(game_id);
    }
}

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
        for (int32_t i = 0; i < kRowCount; ++i) rows[i] = built_in_row(game_id_of_index(i));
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
