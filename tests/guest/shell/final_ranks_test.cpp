// The end-of-game check and the final scores, ranks, rounds and outcomes,
// from the games' own state set directly.
#include <gtest/gtest.h>

#include "guest/shell/final_ranks.h"
#include "stage/terminal_flow_fixture.h"

namespace guest_test {
namespace {

using namespace shell;

using FinalRanks = TerminalFlowTest;

// Writes the first three of eight seat cells and leaves seats 3 to 7 as the reset left them. The
// reference parameter accepts only an array of exactly eight int32_t.
void flags(int32_t (&cells)[8], int32_t a, int32_t b, int32_t c) {
    cells[0] = a, cells[1] = b, cells[2] = c;
}

// A draw is phase 3 with winner_seat -1. Phase 2 with the same -1 opens nothing, as a later test
// checks.
void tic_tac_toe_draw(void) {
    selected_game = 1, tic_tac_toe::phase = 3, tic_tac_toe::winner_seat = -1;
}
void tic_tac_toe_won_by_seat_zero(void) {
    selected_game = 1, tic_tac_toe::phase = 2, tic_tac_toe::winner_seat = 0;
}
// Ranks count the seats with a higher score, plus one. With 5, 5 and 3 books both leaders are
// first and seat 2, with two seats above it, is third, so rank 2 is skipped.
void go_fish_books_5_5_3(void) {
    selected_game = 2, go_fish_phase = 2, go_fish_active_mask = 7, go_fish_winners_mask = 3;
    flags(go_fish_active, 1, 1, 1);
    flags(go_fish_books, 5, 5, 3);
}
// Mask 3 names seats 0 and 1. Winners are expected to score 1 and the loser 0, and the loser ranks
// 2 here, not 3 as the go fish tie would give.
void maze_two_winners(void) {
    selected_game = 3, maze_phase = 2, maze_active_mask = 7, maze_winner_mask = 3;
}
// The piece counts 0 and 5 become the scores. Both ranks are expected to be 1, so the outcome
// codes 2 and 1 are what tell loser from winner.
void checkers_won_by_seat_one(void) {
    selected_game = 4, checkers_phase = 2, checkers_winner_seat = 1;
    checkers_piece_counts[0] = 0, checkers_piece_counts[1] = 5;
}
void naval_won_by_seat_zero(void) {
    selected_game = 5, naval_phase = 2, naval_winner_seat = 0;
    naval_remaining[0] = 3, naval_remaining[1] = 0;
}
// Seat 2 is in the active mask with its active flag clear.
void word_match_seat_two_inactive(void) {
    // Winners mask 4 is seat 2 alone. Seat 1 also gets rank 1 but still counts as having lost,
    // because the outcome follows the winners mask and not the rank.
    selected_game = 6, word_match_phase = 3, word_match_active_mask = 7, word_match_winners_mask = 4;
    // The game's index starts at 0 and the flow's at 1, so 4 is reported as round 5.
    word_match_round_index = 4;
    flags(word_match_active, 1, 1, 0);
    // An inactive seat is left out when the others are ranked: seat 1 with 5 stays first despite
    // the 9 of seat 2, and seat 0 with 2 has one active seat above it and is second.
    flags(word_match_scores, 2, 5, 9);
}
void sketch_guess_tied(void) {
    selected_game = 7, sketch_guess_phase = 3, sketch_guess_active_mask = 3, sketch_guess_winners_mask = 3;
    sketch_guess_round_index = 1, sketch_guess_active_count = 2;
    flags(sketch_guess_active, 1, 1, 0);
    flags(sketch_guess_scores, 4, 4, 0);
}
// Mask 5 is seats 0 and 2, which leaves a gap at seat 1. That seat must come out with score, rank
// and outcome 0, while seat 2 keeps its own index.
void caption_party_without_seat_one(void) {
    selected_game = 8, caption_party_phase = 4, caption_party_active_mask = 5, caption_party_winners_mask = 4;
    caption_party_round_index = 2;
    flags(caption_party_active, 1, 0, 1);
    flags(caption_party_scores, 3, 0, 6);
}
void chess_won_by_seat_one(void) {
    selected_game = 9, chess_phase = 2, chess_winner_seat = 1;
}
// Laps serve as scores, so 3 against 2 ranks the seats 1 and 2. The outcomes stay 0 for this
// result kind even though the winner mask names seat 0.
void rally_by_laps(void) {
    selected_game = 10, rally_phase = 2, rally_active_mask = 3, rally_winner_mask = 1;
    flags(rally_active, 1, 1, 0);
    flags(rally_lap, 3, 2, 0);
}

// One finished game and what the flow must report for it. The arrays cover seats 0 to 2; an
// outcome is 1 for a win, 2 for a loss, 3 for a draw and 0 for none to show. Participants is a
// seat mask.
struct GameEndCase {
    const char *name;
    void (*setup)(void);
    int32_t game, kind, participants;
    int32_t scores[3], ranks[3], outcomes[3];
    int32_t round_index, round_total;
};

TEST_F(FinalRanks, EachGameScoresAndRanksItsSeats) {
    const GameEndCase cases[] = {
        {"tic-tac-toe draw", tic_tac_toe_draw, 1, 3, 3, {0, 0, 0}, {1, 1, 0}, {3, 3, 0}, 1, 1},
        {"tic-tac-toe won by seat 0", tic_tac_toe_won_by_seat_zero, 1, 1, 3, {1, 0, 0}, {1, 2, 0}, {1, 2, 0}, 1, 1},
        {"go fish", go_fish_books_5_5_3, 2, 4, 7, {5, 5, 3}, {1, 1, 3}, {0, 0, 0}, 1, 1},
        {"maze", maze_two_winners, 3, 3, 7, {1, 1, 0}, {1, 1, 2}, {3, 3, 2}, 1, 1},
        {"checkers rank both first", checkers_won_by_seat_one, 4, 1, 3, {0, 5, 0}, {1, 1, 0}, {2, 1, 0}, 1, 1},
        {"naval grid rank both first", naval_won_by_seat_zero, 5, 1, 3, {3, 0, 0}, {1, 1, 0}, {1, 2, 0}, 1, 1},
        {"word match", word_match_seat_two_inactive, 6, 6, 7, {2, 5, 9}, {2, 1, 1}, {2, 2, 1}, 5, 5},
        {"sketch guess", sketch_guess_tied, 7, 6, 3, {4, 4, 0}, {1, 1, 0}, {3, 3, 0}, 2, 2},
        {"caption party", caption_party_without_seat_one, 8, 6, 5, {3, 0, 6}, {2, 0, 1}, {2, 0, 1}, 3, 3},
        {"chess", chess_won_by_seat_one, 9, 1, 3, {0, 1, 0}, {2, 1, 0}, {2, 1, 0}, 1, 1},
        {"rally", rally_by_laps, 10, 5, 3, {3, 2, 0}, {1, 2, 0}, {0, 0, 0}, 1, 1},
    };
    for (const GameEndCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case shares the same globals, so both the game state and the flow are put back
        // before the setup writes its few fields.
        reset_guest_state_to_start();
        terminal_flow_reset();
        c.setup();
        // Reporting exactly the participants as connected keeps the flow from being interrupted; a
        // participant missing from this mask would move it to phase 6.
        room_active_mask = c.participants;
        terminal_flow_check_game_end();
        ASSERT_EQ(terminal_flow_is_open(), 1);
        EXPECT_EQ(terminal_flow_game_id(), c.game);
        EXPECT_EQ(terminal_flow_result_kind(), c.kind);
        EXPECT_EQ(terminal_flow_participant_mask(), c.participants);
        for (int32_t seat = 0; seat < 3; ++seat) {
            EXPECT_EQ(terminal_flow_score_at(seat), c.scores[seat]) << seat;
            EXPECT_EQ(terminal_flow_rank_at(seat), c.ranks[seat]) << seat;
            EXPECT_EQ(terminal_flow_outcome_for_seat(seat), c.outcomes[seat]) << seat;
        }
        EXPECT_EQ(terminal_flow_round_index(), c.round_index);
        EXPECT_EQ(terminal_flow_round_total(), c.round_total);
    }
}

// Follows one result from opening to rematch. The hash is pinned after each step, so a change to
// what it covers or how it mixes shows up here even if the getters still agree.
TEST_F(FinalRanks, TicTacToeWonBySeatOneThroughTheRematch) {
    tic_tac_toe_won_by_seat_one();
    terminal_flow_check_game_end();
    // From 0, opening adds one, the two seat results one each and the rounds one, which makes 4.
    EXPECT_EQ(terminal_flow_state_revision(), 4);
    EXPECT_EQ(terminal_flow_round_id(), 6);
    EXPECT_EQ(terminal_flow_score_of_seat(0), 0);
    EXPECT_EQ(terminal_flow_score_of_seat(1), 1);
    EXPECT_EQ(terminal_flow_rank_of_seat(0), 2);
    EXPECT_EQ(terminal_flow_rank_of_seat(1), 1);
    EXPECT_EQ(terminal_flow_score_count(), 2);
    EXPECT_EQ(terminal_flow_hash(), 0xBFD632A6u);

    ASSERT_EQ(terminal_flow_request_rematch(0, 393), 0);
    EXPECT_EQ(terminal_flow_hash(), 0x972DCBABu);
    // With two participants, the request from seat 0 and the acceptance from seat 1 cover
    // everyone, so the flow reaches phase 4 and the rematch can begin.
    ASSERT_EQ(terminal_flow_answer_rematch(1, 1), 0);
    EXPECT_EQ(terminal_flow_phase(), 4);
    EXPECT_EQ(terminal_flow_hash(), 0xE55E5062u);
    ASSERT_EQ(terminal_flow_begin_rematch(), 1);
    EXPECT_EQ(terminal_flow_phase(), 7);
    EXPECT_EQ(terminal_flow::active, 0);
    EXPECT_EQ(terminal_flow_hash(), 0x22991CF2u);
}

TEST_F(FinalRanks, ASecondCheckOnlyRefreshesTheConnectedSeats) {
    tic_tac_toe_won_by_seat_one();
    terminal_flow_check_game_end();
    int32_t revision = terminal_flow_state_revision();
    terminal_flow_check_game_end();
    EXPECT_EQ(terminal_flow_state_revision(), revision);

    // Seat 1 drops out while the result is open. The next check interrupts the flow and counts
    // that as one revision, without opening it again.
    room_active_mask = 1;
    terminal_flow::scores[1] = 9;  // scores are computed once per opening
    terminal_flow_check_game_end();
    EXPECT_EQ(terminal_flow_phase(), 6);
    EXPECT_EQ(terminal_flow_interruption_reason(), 2);
    EXPECT_EQ(terminal_flow_connected_mask(), 1);
    EXPECT_EQ(terminal_flow_state_revision(), revision + 1);
    EXPECT_EQ(terminal_flow_score_at(1), 9);
}

// The move count serves as the round id. A value other than the one the flow was opened with means
// a new result, so the flow starts over and drops the pending rematch request.
TEST_F(FinalRanks, AChangedProgressCounterReopens) {
    tic_tac_toe_won_by_seat_one();
    terminal_flow_check_game_end();
    ASSERT_EQ(terminal_flow_request_rematch(0, 393), 0);
    // Read after the request, so that the request's own revision is not part of the difference
    // checked below.
    int32_t revision = terminal_flow_state_revision();
    tic_tac_toe::move_count = 7;
    terminal_flow_check_game_end();
    EXPECT_EQ(terminal_flow_phase(), 1);
    EXPECT_EQ(terminal_flow_round_id(), 7);
    EXPECT_EQ(terminal_flow_requested_mask() | terminal_flow_accepted_mask() | terminal_flow_rematch_seed(), 0);
    // Open, then two seat results and the rounds, each a visible change.
    EXPECT_EQ(terminal_flow_state_revision(), revision + 4);
}

// A seat taken back after the game was selected is connected without having
// played: the result must still be shown and the rematch offered.
TEST_F(FinalRanks, AConnectedSeatThatDidNotPlayDoesNotHoldBackTheResult) {
    tic_tac_toe_won_by_seat_one();
    room_participant_mask = 3;
    // Seat 2 is connected but not in the participant mask: 7 & 3 leaves 3 as the connected mask.
    room_active_mask = 7;
    terminal_flow_check_game_end();
    ASSERT_EQ(terminal_flow_is_open(), 1);
    EXPECT_EQ(terminal_flow_phase(), 1);
    EXPECT_EQ(terminal_flow_participant_mask(), 3);
    EXPECT_EQ(terminal_flow_connected_mask(), 3);
    EXPECT_EQ(terminal_flow_request_rematch(0, 393), 0);
}

// Each case lacks one condition for opening. The revision must stay 0 too, which shows that the
// check left no partial change behind.
TEST_F(FinalRanks, NothingOpensWithoutAFinishedRoomGame) {
    const struct {
        const char *name;
        void (*setup)(void);
    } cases[] = {
        {"no game selected", [] { tic_tac_toe::phase = 2, tic_tac_toe::winner_seat = 1; }},
        {"still playing", [] { selected_game = 1, tic_tac_toe::phase = 1; }},
        {"decided without a winner", [] { selected_game = 1, tic_tac_toe::phase = 2, tic_tac_toe::winner_seat = -1; }},
        {"no participants", [] { selected_game = 2, go_fish_phase = 2, go_fish_active_mask = 0; }},
        {"a shared-table game", [] { selected_game = 21; }},
    };
    for (const auto &c : cases) {
        reset_guest_state_to_start();
        terminal_flow_reset();
        c.setup();
        // Two connected seats are reported in every case, so an empty room cannot be the reason
        // that nothing opens.
        room_active_mask = 3;
        terminal_flow_check_game_end();
        EXPECT_EQ(terminal_flow_is_open(), 0) << c.name;
        EXPECT_EQ(terminal_flow_state_revision(), 0) << c.name;
    }
}

TEST_F(FinalRanks, ParticipantsAndConnectedSeatsFromTheRoom) {
    selected_game = 2;
    go_fish_active_mask = 7;
    EXPECT_EQ(terminal_flow_participants(), 7);
    // A nonzero room mask takes precedence over the game's own mask, so 5 replaces 7. At zero the
    // game decides: checkers gives its two seats, mask 3, and game 21 gives none.
    room_participant_mask = 5;
    EXPECT_EQ(terminal_flow_participants(), 5);
    selected_game = 4;
    room_participant_mask = 0;
    EXPECT_EQ(terminal_flow_participants(), 3);
    selected_game = 21;
    EXPECT_EQ(terminal_flow_participants(), 0);
    EXPECT_EQ(terminal_flow_progress_counter(), 0);

    // With no connected seats reported the participants count as connected.
    tic_tac_toe_won_by_seat_one();
    room_active_mask = 0;
    // A negative counter is clamped, so the round id becomes 0 and not -3.
    tic_tac_toe::move_count = -3;
    terminal_flow_check_game_end();
    EXPECT_EQ(terminal_flow_phase(), 1);
    EXPECT_EQ(terminal_flow_connected_mask(), 3);
    EXPECT_EQ(terminal_flow_round_id(), 0);
}

TEST_F(FinalRanks, SeatResultsAndRounds) {
    EXPECT_EQ(terminal_flow_set_seat_result(0, 1, 1), 0) << "flow not open";
    // The fifth argument is the participant mask: 5 admits seats 0 and 2, so the call for seat 1
    // below is refused.
    ASSERT_EQ(terminal_flow_open(2, 3, 4, 0, 5, 5), 1);
    int32_t revision = terminal_flow_state_revision();
    EXPECT_EQ(terminal_flow_set_seat_result(1, 1, 1), 0) << "not a participant";
    EXPECT_EQ(terminal_flow_set_seat_result(2, 1, -1), 0) << "negative rank";
    EXPECT_EQ(terminal_flow_set_seat_result(8, 1, 1), 0);
    EXPECT_EQ(terminal_flow_state_revision(), revision);

    // Score 0 and rank 0 equal what is already stored, but the score count rises to the highest
    // seat plus one, here 3, and that alone is a revision.
    EXPECT_EQ(terminal_flow_set_seat_result(2, 0, 0), 1);
    EXPECT_EQ(terminal_flow_score_count(), 3);
    EXPECT_EQ(terminal_flow_state_revision(), revision + 1) << "only the count changed";
    EXPECT_EQ(terminal_flow_set_seat_result(2, 0, 0), 1);
    // A lower seat changes its score and rank but does not shrink the count.
    EXPECT_EQ(terminal_flow_set_seat_result(0, 4, 2), 1);
    EXPECT_EQ(terminal_flow_score_count(), 3);
    EXPECT_EQ(terminal_flow_state_revision(), revision + 2);
    EXPECT_EQ(terminal_flow_set_seat_result(0, 4, 2), 1);
    EXPECT_EQ(terminal_flow_state_revision(), revision + 2) << "the same score and rank again";

    // An index above the total or below zero is refused. The pair 0, 0 is accepted but matches the
    // opening state, so the revision stays put.
    EXPECT_EQ(terminal_flow_set_rounds(2, 1), 0);
    EXPECT_EQ(terminal_flow_set_rounds(-1, 1), 0);
    EXPECT_EQ(terminal_flow_set_rounds(0, 0), 1);
    EXPECT_EQ(terminal_flow_state_revision(), revision + 2);
    EXPECT_EQ(terminal_flow_set_rounds(1, 3), 1);
    EXPECT_EQ(terminal_flow_set_rounds(1, 3), 1);
    EXPECT_EQ(terminal_flow_state_revision(), revision + 3);

    // The indices just outside the eight seats read as 0 instead of touching the arrays.
    for (int32_t seat : {-1, 8}) {
        EXPECT_EQ(terminal_flow_score_at(seat), 0);
        EXPECT_EQ(terminal_flow_rank_at(seat), 0);
    }
}

// The third argument of each open is the result kind and the fourth the winners mask; together
// they decide the outcome of a participant.
TEST_F(FinalRanks, Outcomes) {
    EXPECT_EQ(terminal_flow_outcome_for_seat(0), 0) << "flow not open";
    ASSERT_EQ(terminal_flow_open(6, 1, 2, 0, 3, 3), 1);
    EXPECT_EQ(terminal_flow_outcome_for_seat(0), 2) << "everyone lost";
    EXPECT_EQ(terminal_flow_outcome_for_seat(2), 0) << "not a participant";
    ASSERT_EQ(terminal_flow_open(6, 2, 6, 0, 3, 3), 1);
    EXPECT_EQ(terminal_flow_outcome_for_seat(1), 3) << "no winner";
    // Winners mask 2 is bit 1, so seat 1 has won and seat 0 has lost.
    ASSERT_EQ(terminal_flow_open(6, 3, 6, 2, 3, 3), 1);
    EXPECT_EQ(terminal_flow_outcome_for_seat(0), 2);
    EXPECT_EQ(terminal_flow_outcome_for_seat(1), 1);
    // Two of three seats share the win: a draw for them, a loss for the last.
    ASSERT_EQ(terminal_flow_open(6, 7, 6, 3, 7, 7), 1);
    EXPECT_EQ(terminal_flow_outcome_for_seat(0), 3);
    EXPECT_EQ(terminal_flow_outcome_for_seat(1), 3);
    EXPECT_EQ(terminal_flow_outcome_for_seat(2), 2) << "came last";
    // Kind 4 gives outcome 0 even to seat 1, which the winners mask names.
    ASSERT_EQ(terminal_flow_open(2, 4, 4, 2, 3, 3), 1);
    EXPECT_EQ(terminal_flow_outcome_for_seat(1), 0) << "final score shows the score instead";
}

}  // namespace
}  // namespace guest_test
