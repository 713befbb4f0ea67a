// The calls the lower floors make upwards, set before the guest's first
// entry: the kit asks which dropped seats a game still waits for and has the
// rally build its track art (kit_hooks.h); the stage fills its contract
// table from every game's own row and asks what the selected game's
// presentation still plays out (stage_hooks.h); the pregame and practice
// start a game and go back to the lobby through the application
// (app_calls.h). The tables are set while the program's objects are
// initialised, so every entry and every test finds them in place.
#include "guest/app/app_navigation.h"
#include "guest/app/app_start.h"
#include "guest/core/kit_hooks.h"
#include "guest/games/board/checkers_contract.h"
#include "guest/games/board/chess_contract.h"
#include "guest/games/board/go_fish_contract.h"
#include "guest/games/board/naval_grid_contract.h"
#include "guest/games/board/tic_tac_toe_contract.h"
#include "guest/games/family/family_contract.h"
#include "guest/games/party/caption_party_contract.h"
#include "guest/games/party/maze_bombers_contract.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/overhead_rally_contract.h"
#include "guest/games/party/sketch_guess_contract.h"
#include "guest/games/party/word_match_contract.h"
#include "guest/shell/app_calls.h"
#include "guest/shell/app_selected_game.h"
#include "guest/stage/seats.h"
#include "guest/stage/stage_hooks.h"

namespace {

// Every game's own contract row, in game id order: 1..10, then 21..30.
shell::GameContractRow built_in_row(int32_t game_id) {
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
    default: return shell::family_contract_row(game_id);
    }
}

constexpr KitHooks kKitHooks = {shell::session_seat_waited_for, shell::session_seat_reconnecting,
                                 party_games::rally_scene_build_track_art};

constexpr shell::StageHooks kStageHooks = {built_in_row, app_selected_game_end_held_back,
                                           app_selected_game_presentation_settled};

constexpr shell::AppCalls kAppCalls = {app_start_game, app_return_to_lobby};

bool install(void) {
    kit_hooks_use(&kKitHooks);
    shell::stage_hooks_use(&kStageHooks);
    shell::app_calls_use(&kAppCalls);
    return true;
}

[[maybe_unused]] const bool g_installed = install();

}  // namespace
