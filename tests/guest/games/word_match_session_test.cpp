// Word match in a real session: its row of the game contract starts it,
// routes the pick (kind 9), sends each seat its view with its hash, and the
// session's clock step drives it to its end, where the end-of-game flow
// ranks the seats on their scores over five rounds. The practice bot's pick
// is tested here too, on the practice session it plays in.
#include <gtest/gtest.h>

#include <vector>

#include "games/practice_game_fixture.h"
#include "guest/core/ui/integer_helpers.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"
#include "guest/shell/command_application.h"
#include "guest/shell/game_clocks.h"
#include "guest/shell/practice_bots.h"
#include "guest/shell/private_snapshots.h"
#include "guest/shell/seat_submit.h"
#include "guest/stage/game_contract.h"
#include "guest/stage/terminal_flow.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kWordMatch = 6;
constexpr int32_t kBotSeat = 1;

class WordMatchSession : public PracticeGameTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(practise(kWordMatch));
        ASSERT_EQ(word_match_phase, 1);
    }
    // Lets the reveal run out so the next round (or the end) comes.
    static void end_reveal(void) {
        ASSERT_EQ(word_match_phase, 2);
        ASSERT_EQ(shell::session_word_clock_step(180), 1);
    }
};

TEST_F(WordMatchSession, TheRowStartsAndRoutesThePick) {
    EXPECT_EQ(word_match_seed, 794);  // practice's first round
    EXPECT_EQ(word_match_active_mask, 3);
    EXPECT_EQ(word_match_active_count, 2);
    EXPECT_EQ(word_match_reset_identity, 1);
    const shell::GameContractRow *row = shell::game_contract_row(kWordMatch);
    EXPECT_EQ(row->words, word_match_snapshot_words);
    EXPECT_NE(shell::game_contract_move(row, 9), nullptr);
    EXPECT_EQ(shell::game_contract_move(row, 8), nullptr);

    int32_t revision = session::revision;
    EXPECT_EQ(shell::session_seat_word_choice(0, 6), 11);
    EXPECT_EQ(shell::session_seat_word_choice(0, 2), 0);
    EXPECT_EQ(shell::session_seat_word_choice(0, 3), 6);
    EXPECT_EQ(session::revision, revision + 3);
    EXPECT_EQ(word_match_locked_choice[0], 2);
    // A pick with a second argument is refused before the game sees it.
    EXPECT_EQ(shell::session_apply_command(1, 9, 2, 1, 3, 2, 0, session::session_epoch), 8);
    EXPECT_EQ(word_match_submitted_mask, 1);
}

// The room's dispatch builds the seat's view and hashes it through the row.
TEST_F(WordMatchSession, EachSeatIsSentItsOwnView) {
    ASSERT_EQ(shell::session_seat_word_choice(kBotSeat, 4), 0);
    for (int32_t seat : {0, 1}) {
        ASSERT_EQ(shell::snapshot_build_for_game(seat, session::revision, kWordMatch), 49) << seat;
        EXPECT_EQ(private_snapshot::words[0], 2);
        EXPECT_EQ(private_snapshot::words[2], seat);
        EXPECT_EQ(private_snapshot::words[11], seat == kBotSeat ? word_match_choice_id(4) : -1);
        word_match_view_for_seat(seat);
        EXPECT_EQ(private_snapshot::state_hash, word_match_snapshot_hash(seat, session::revision));
    }
    EXPECT_EQ(shell::snapshot_build_for_game(2, session::revision, kWordMatch), 0);
}

// Only changes raise the revision; the step that ends the fifth reveal
// finishes the game and opens the flow with the seats ranked on their
// scores, over five rounds.
TEST_F(WordMatchSession, TheClockStepPlaysToTheEnd) {
    int32_t revision = session::revision;
    EXPECT_EQ(shell::session_word_clock_step(59), 0);
    EXPECT_EQ(session::revision, revision);
    EXPECT_EQ(shell::session_word_clock_step(1), 1);
    EXPECT_EQ(session::revision, revision + 1);
    EXPECT_EQ(word_match_remaining_seconds, 19);
    session::paused = 1;
    EXPECT_EQ(shell::session_word_clock_step(600), 0);
    session::paused = 0;
    EXPECT_EQ(word_match_remaining_seconds, 19);

    for (int32_t round = 0; round < 5; ++round) {
        ASSERT_EQ(shell::session_seat_word_choice(0, 1), 0);
        // The bot matches the host in rounds 1 and 3 only.
        ASSERT_EQ(shell::session_seat_word_choice(kBotSeat, round % 2 == 1 ? 1 : 5), 0);
        ASSERT_EQ(shell::terminal_flow_is_open(), 0);
        ASSERT_NO_FATAL_FAILURE(end_reveal());
    }
    EXPECT_EQ(word_match_phase, 3);
    EXPECT_EQ(word_match_winners_mask, 3);
    ASSERT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(terminal_flow::game_id, kWordMatch);
    EXPECT_EQ(terminal_flow::winner_mask, 3);
    EXPECT_EQ(terminal_flow::result_kind, 6);
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::scores, terminal_flow::scores + 2), (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::ranks, terminal_flow::ranks + 2), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(terminal_flow::round_index, 5);
    EXPECT_EQ(terminal_flow::round_total, 5);
    EXPECT_EQ(shell::session_word_clock_step(600), 0);
}

using WordMatchPartyBot = WordMatchSession;

// Practice seed 794: the party bot step picks slot (prompt + round) mod 6, once a
// round, however often its step comes.
TEST_F(WordMatchPartyBot, PicksOnceARoundBySlotFormula) {
    std::vector<int32_t> slots, ids;
    for (int32_t round = 0; round < 5; ++round) {
        int32_t sequence = session::seats::last_processed_sequence[kBotSeat];
        shell::practice_party_bot_step();
        ASSERT_NE(word_match_mask_has_seat(word_match_submitted_mask, kBotSeat), 0) << round;
        slots.push_back(word_match_locked_choice[kBotSeat]);
        ids.push_back(word_match_choice_id(word_match_locked_choice[kBotSeat]));
        shell::practice_party_bot_step();
        EXPECT_EQ(session::seats::last_processed_sequence[kBotSeat], sequence + 1) << round;
        ASSERT_EQ(shell::session_seat_word_choice(0, 0), 0);
        shell::practice_party_bot_step();  // the reveal: nothing to pick
        EXPECT_EQ(session::seats::last_processed_sequence[kBotSeat], sequence + 1) << round;
        ASSERT_NO_FATAL_FAILURE(end_reveal());
    }
    EXPECT_EQ(slots, (std::vector<int32_t>{0, 3, 1, 0, 4}));
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 51, 32, 22, 37}));
}

TEST_F(WordMatchPartyBot, NothingWhilePausedOrEnded) {
    for (int32_t *flag : {&session::paused, &session::session_ended}) {
        *flag = 1;
        shell::practice_party_bot_step();
        *flag = 0;
        EXPECT_EQ(word_match_submitted_mask, 0);
    }
    EXPECT_EQ(session::seats::last_processed_sequence[kBotSeat], 0);
    shell::practice_party_bot_step();
    EXPECT_EQ(word_match_submitted_mask, 2);
}

}  // namespace
}  // namespace guest_test
