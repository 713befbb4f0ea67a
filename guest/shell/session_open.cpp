// A fresh session for the local modes; see session_open.h.
#include "guest/shell/session_open.h"

#include "guest/games/board/checkers.h"
#include "guest/games/board/chess.h"
#include "guest/games/board/go_fish.h"
#include "guest/games/board/naval_grid.h"
#include "guest/games/board/tic_tac_toe.h"
#include "guest/games/party/caption_party.h"
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/word_match.h"
#include "guest/shell/net_session.h"
#include "guest/shell/room_session.h"
#include "guest/stage/game_shell.h"

namespace shell {

// Resets the games whichever one is selected, so a game picked later in the new session does not
// start from old presentation state. A newly added game needs its reset here.
void reset_game_presentations(void) {
    board_games::ttt_present_reset();
    board_games::go_fish_present_reset();
    party_games::maze_present_reset();
    board_games::checkers_present_reset();
    board_games::naval_present_reset();
    board_games::chess_present_reset();
    // These four take the reduced motion setting as it stands at the reset.
    party_games::word_present_reset(game_shell_reduced_motion());
    party_games::sketch_present_reset(game_shell_reduced_motion());
    party_games::caption_present_reset(game_shell_reduced_motion());
    party_games::rally_present_reset(game_shell_reduced_motion());
}

// Phone seats that must survive have to be set aside with room_keep_phone_seats before this runs.
void session_open_fresh(void) {
    net_reset_session();
    session_new();
    reset_game_presentations();
}

}  // namespace shell
