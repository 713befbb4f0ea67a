// Per-seat scores and ranks of a finished room game, its rounds, and each
// seat's outcome. Rank 1 is best; tied seats share a rank and the next rank
// counts every seat above it (1, 1, 3).
#include "guest/shell/final_ranks.h"

#include "guest/core/checked_index.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/guest_state.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/game_players.h"
#include "guest/stage/terminal_flow.h"

namespace shell {

namespace {

constexpr int32_t kSeats = 8;
constexpr int32_t kMazeSeats = 4;

// The result of one of the game's players, kept at the seat the player sits
// in (the same number unless the game numbers its players).
void set_player_result(int32_t player, int32_t score, int32_t rank) {
    int32_t seat = game_seat_of_player(player);
    if (seat >= 0) terminal_flow_set_seat_result(seat, score, rank);
}

// 1 + the seats flagged active whose value is strictly greater. The seats
// counted come from the flags, the seats scored from the game's mask: the
// two are read independently.
int32_t competition_rank(int32_t seat, const int32_t (&active)[kSeats], const int32_t (&values)[kSeats]) {
    int32_t rank = 1;
    for (int32_t other = 0; other < kSeats; ++other) {
        if (active[other] != 0 && values[other] > guest::checked_get(values, seat)) rank += 1;
    }
    return rank;
}

void rank_by_competition(int32_t mask, const int32_t (&active)[kSeats], const int32_t (&values)[kSeats]) {
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (seat_mask_bit(mask, seat)) {
            set_player_result(seat, values[seat], competition_rank(seat, active, values));
        }
    }
}

// Two-seat games with one winner, or a draw (any other winner seat).
void rank_duel(int32_t winner_seat) {
    bool decided = winner_seat == 0 || winner_seat == 1;
    for (int32_t seat = 0; seat < 2; ++seat) {
        bool won = seat == winner_seat;
        set_player_result(seat, won ? 1 : 0, won || !decided ? 1 : 2);
    }
}

// Checkers and naval grid show what each side has left and rank both first;
// the outcome still tells the winner from the loser.
void rank_both_first(const int32_t (&left)[2]) {
    set_player_result(0, left[0], 1);
    set_player_result(1, left[1], 1);
}

void rank_maze(void) {
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) {
        if (!seat_mask_bit(maze_active_mask, seat)) continue;
        bool won = seat_mask_bit(maze_winner_mask, seat);
        set_player_result(seat, won ? 1 : 0, won ? 1 : 2);
    }
}

// Each car's laps, ranked by the race's own running order: the winners
// share first place, the others follow as the race placed them.
void rank_rally(void) {
    for (int32_t seat = 0; seat < kSeats; ++seat) {
        if (seat_mask_bit(rally_active_mask, seat)) {
            set_player_result(seat, rally_lap[seat], party_games::rally_race_place(seat));
        }
    }
}

// A game whose row reads its end: its participants ranked on its scores.
void rank_from_row(GameEnd (*read_end)(void)) {
    GameEnd end = read_end();
    int32_t playing[kSeats];
    for (int32_t seat = 0; seat < kSeats; ++seat) playing[seat] = seat_mask_bit(end.participants, seat) ? 1 : 0;
    rank_by_competition(end.participants, playing, end.scores);
    terminal_flow_set_rounds(end.round_index, end.round_total);
}

}  // namespace

void terminal_flow_compute_ranks(void) {
    const GameContractRow *row = game_contract_row(selected_game);
    if (row != nullptr && row->end != nullptr) {
        rank_from_row(row->end);
        return;
    }
    switch (selected_game) {
        case 1:
            rank_duel(tic_tac_toe::winner_seat);
            terminal_flow_set_rounds(1, 1);
            break;
        case 2:
            rank_by_competition(go_fish_active_mask, go_fish_active, go_fish_books);
            terminal_flow_set_rounds(1, 1);
            break;
        case 3:
            rank_maze();
            terminal_flow_set_rounds(1, 1);
            break;
        case 4:
            rank_both_first(checkers_piece_counts);
            terminal_flow_set_rounds(1, 1);
            break;
        case 5:
            rank_both_first(naval_remaining);
            terminal_flow_set_rounds(1, 1);
            break;
        case 6:
            rank_by_competition(word_match_active_mask, word_match_active, word_match_scores);
            terminal_flow_set_rounds(word_match_round_index + 1, 5);
            break;
        case 7:
            rank_by_competition(sketch_guess_active_mask, sketch_guess_active, sketch_guess_scores);
            // Each playing seat draws once: a game has as many rounds as seats.
            terminal_flow_set_rounds(sketch_guess_round_index + 1, sketch_guess_active_count);
            break;
        case 8:
            rank_by_competition(caption_party_active_mask, caption_party_active, caption_party_scores);
            terminal_flow_set_rounds(caption_party_round_index + 1, 3);
            break;
        case 9:
            rank_duel(chess_winner_seat);
            terminal_flow_set_rounds(1, 1);
            break;
        case 10:
            rank_rally();
            terminal_flow_set_rounds(1, 1);
            break;
        default:
            break;
    }
}

}  // namespace shell
