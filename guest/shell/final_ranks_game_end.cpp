// The end-of-game check: what the selected room game's state says about
// its end, turned into one opening of the end-of-game flow per finished
// round.
#include "guest/guest_state.h"
#include "guest/shell/app_selected_game.h"
#include "guest/shell/final_ranks.h"
#include "guest/shell/room_session.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/game_players.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kTwoSeats = 3;
constexpr int32_t kKindDecided = 1;

// The selected game's row when it reads the game's end itself.
const GameContractRow *row_with_end(void) {
    const GameContractRow *row = game_contract_row(selected_game);
    return row != nullptr && row->end != nullptr ? row : nullptr;
}

// The game's own mask of its players.
int32_t game_players_mask(void) {
    if (const GameContractRow *row = row_with_end()) return row->end().participants;
    switch (selected_game) {
        case 1:
        case 4:
        case 5:
        case 9:
            return kTwoSeats;
        case 2:
            return go_fish_active_mask;
        case 3:
            return maze_active_mask;
        case 6:
            return word_match_active_mask;
        case 7:
            return sketch_guess_active_mask;
        case 8:
            return caption_party_active_mask;
        case 10:
            return rally_active_mask;
        default:
            return 0;
    }
}

}  // namespace

// The players of the game as seats: the room's participants, else the
// game's own players, seated through the players' map.
int32_t terminal_flow_participants(void) {
    if (room_participant_mask > 0) return room_participant_mask;
    return game_players_to_seats(game_players_mask());
}

int32_t terminal_flow_progress_counter(void) {
    if (const GameContractRow *row = row_with_end()) return row->end().progress;
    switch (selected_game) {
        case 1:
            return tic_tac_toe::move_count;
        case 2:
            return go_fish_total_books;
        case 3:
            return maze_simulation_phase;
        case 4:
            return checkers_draw_halfmoves;
        case 5:
            return naval_remaining[0] + naval_remaining[1];
        case 6:
            return word_match_round_index;
        case 7:
            return sketch_guess_round_index;
        case 8:
            return caption_party_round_index;
        case 9:
            return chess_ply_count;
        case 10:
            return rally_simulation_ticks;
        default:
            return 0;
    }
}

void terminal_flow_check_game_end(void) {
    if (selected_game == 0 || app_selected_game_finished() == 0) return;
    int32_t participants = terminal_flow_participants();
    if (participants <= 0) return;
    int32_t connected = room_outcome_mask(participants);
    int32_t round_id = terminal_flow_progress_counter();
    if (round_id < 0) round_id = 0;
    int32_t kind = app_selected_game_result();
    int32_t winners = app_selected_game_winners_mask();
    if (kind == kKindDecided && winners == 0) return;
    if (terminal_flow_is_open() && terminal_flow_game_id() == selected_game && terminal_flow_round_id() == round_id) {
        terminal_flow_update_connected(connected);
        return;
    }
    // A seat taken back after the game was selected is connected but did
    // not play: the flow opens with the participants among the connected
    // seats, so such a seat cannot keep the result from showing.
    if (terminal_flow_open(selected_game, round_id, kind, winners, participants, connected & participants) != 0) {
        terminal_flow_compute_ranks();
    }
}

}  // namespace shell
