// The selected game's end, winners, outcome kind and turn, read from each
// game's state (or through its contract row when the row reads them itself),
// the turn and end as the host's screen shows them, and whether its
// presentation has settled.
#include "guest/shell/app_selected_game.h"

#include "guest/core/ui/integer_helpers.h"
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
#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/game_players.h"

namespace {

constexpr int32_t kDraw = 3;

struct GameEnd {
    int32_t finished, winners_mask, result, turn_seat;
};

int32_t seat_bit_or_none(int32_t seat) {
    return seat >= 0 ? seat_bit(seat) : 0;
}

// Games with a single winner or a draw (phase 3), turns in phase 1.
GameEnd duel(int32_t phase, int32_t winner_seat, int32_t current_seat) {
    return {phase == 2 || phase == 3 ? 1 : 0, seat_bit_or_none(winner_seat), phase == 3 ? kDraw : 1,
            phase == 1 ? current_seat : -1};
}

GameEnd maze_end(void) {
    int32_t mask = maze_winner_mask;
    int32_t winners = seat_mask_count(mask);
    return {maze_phase == 2 ? 1 : 0, mask, winners == 1 ? 1 : kDraw, -1};
}

GameEnd selected_game_end(void) {
    const shell::GameContractRow *row = shell::game_contract_row(selected_game);
    if (row != nullptr && row->end != nullptr) {
        shell::GameEnd end = row->end();
        return {end.finished, end.winners_mask, end.result_kind, end.turn_seat};
    }
    switch (selected_game) {
        case 1:
            return duel(tic_tac_toe::phase, tic_tac_toe::winner_seat, tic_tac_toe::current_seat);
        case 2:
            return {go_fish_phase == 2 ? 1 : 0, go_fish_winners_mask, 4,
                    go_fish_phase == 1 ? go_fish_current_seat : -1};
        case 3:
            return maze_end();
        case 4:
            return duel(checkers_phase, checkers_winner_seat, checkers_current_seat);
        case 5:
            return {naval_phase == 2 ? 1 : 0, seat_bit_or_none(naval_winner_seat), 1,
                    naval_phase == 1 ? naval_current_seat : -1};
        case 6:
            return {word_match_phase == 3 ? 1 : 0, word_match_winners_mask, 6, -1};
        case 7:
            // The banner follows the round the screen shows, so a new round's
            // "You're drawing" waits until its predecessor's word has gone.
            return {sketch_guess_phase == 3 ? 1 : 0, sketch_guess_winners_mask, 6,
                    party_games::sketch_present_turn_seat()};
        case 8:
            return {caption_party_phase == 4 ? 1 : 0, caption_party_winners_mask, 6, -1};
        case 9:
            return duel(chess_phase, chess_winner_seat, chess_current_seat);
        case 10:
            return {rally_phase == 2 ? 1 : 0, rally_winner_mask, 5, -1};
        default:
            return {0, 0, 0, -1};
    }
}

// The turn and the end as the host's screen shows them: checkers and chess
// show the friend's move's mover until the move has played, and their end
// once the last move has (or, in chess, once a mate shows its check); the
// host's own move shows what it led to at once. The other games show their
// own turn.
struct ShownPlay {
    int32_t turn_seat, end_held_back;
};

ShownPlay shown_play(void) {
    switch (selected_game) {
        case 4:
            return {board_games::checkers_shown_turn_seat(), board_games::checkers_end_held_back()};
        case 9:
            return {board_games::chess_shown_turn_seat(), board_games::chess_end_held_back()};
        default:
            return {selected_game_end().turn_seat, 0};
    }
}

}  // namespace

int32_t app_selected_game_finished(void) {
    return selected_game_end().finished;
}
// The games speak of their own players; the room reads seats.
int32_t app_selected_game_winners_mask(void) {
    return shell::game_players_to_seats(selected_game_end().winners_mask);
}
int32_t app_selected_game_result(void) {
    return selected_game_end().result;
}
int32_t app_current_turn_seat(void) {
    return shell::game_seat_of_player(shown_play().turn_seat);
}

int32_t app_selected_game_end_held_back(void) {
    return shown_play().end_held_back;
}

int32_t app_selected_game_presentation_settled(void) {
    switch (selected_game) {
        case 1:
            return board_games::ttt_present_settled();
        case 2:
            return board_games::go_fish_present_settled();
        case 3:
            return party_games::maze_present_settled();
        case 4:
            return board_games::checkers_present_settled();
        case 5:
            return board_games::naval_present_settled();
        case 6:
            return party_games::word_present_settled();
        case 7:
            return party_games::sketch_present_settled();
        case 8:
            return party_games::caption_present_settled();
        case 9:
            return board_games::chess_present_settled();
        case 10:
            return party_games::rally_present_settled();
        default:
            return 1;
    }
}
