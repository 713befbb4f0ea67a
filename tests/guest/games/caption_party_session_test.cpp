// Caption party in a real session: its row of the game contract starts it,
// routes the card (kind 12) and the vote (kind 13), sends each seat its view
// with its hash, and the session's clock step drives it to its end, where
// the end-of-game flow ranks the seats on their scores over three rounds.
// The practice bot is tested here too, through the party bot dispatch, on
// the practice session it plays in (seed 794: prompts 2, 9 and 4).
#include <gtest/gtest.h>

#include <vector>

#include "games/practice_game_fixture.h"
#include "guest/games/party/caption_party.h"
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

constexpr int32_t kCaptionParty = 8;
constexpr int32_t kHostSeat = 0;
constexpr int32_t kBotSeat = 1;

class CaptionPartySession : public PracticeGameTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(practise(kCaptionParty));
        ASSERT_EQ(caption_party_phase, 1);
    }
    static int32_t bot_sequence(void) { return session::seats::last_processed_sequence[kBotSeat]; }
    // The entry the seat wrote this round.
    static int32_t own_entry(int32_t seat) {
        for (int32_t entry = 0; entry < caption_party_entry_count; ++entry) {
            if (caption_party_entry_author[entry] == seat) return entry;
        }
        return -1;
    }
};

TEST_F(CaptionPartySession, TheRowStartsAndRoutesBothMoves) {
    EXPECT_EQ(caption_party_seed, 794);  // practice's first round
    EXPECT_EQ(caption_party_active_mask, 3);
    EXPECT_EQ(caption_party_active_count, 2);
    const shell::GameContractRow *row = shell::game_contract_row(kCaptionParty);
    EXPECT_EQ(row->words, caption_party_snapshot_words);
    EXPECT_EQ(row->words_capacity, 64);
    EXPECT_NE(shell::game_contract_move(row, 12), nullptr);
    EXPECT_NE(shell::game_contract_move(row, 13), nullptr);
    EXPECT_EQ(shell::game_contract_move(row, 11), nullptr);

    int32_t revision = session::revision;
    EXPECT_EQ(shell::session_seat_caption_card(kHostSeat, 4), 11);
    EXPECT_EQ(shell::session_seat_caption_vote(kHostSeat, 0), 12);
    EXPECT_EQ(shell::session_seat_caption_card(kHostSeat, 3), 0);
    EXPECT_EQ(shell::session_seat_caption_card(kHostSeat, 2), 6);
    EXPECT_EQ(session::revision, revision + 4);
    EXPECT_EQ(caption_party_choice[kHostSeat], 3);
    // A card or vote with a second argument is refused before the game sees it.
    EXPECT_EQ(shell::session_apply_command(kBotSeat, 12, 2, 1, 3, 2, 0, session::session_epoch), 8);
    EXPECT_EQ(caption_party_submitted_mask, 1);
    EXPECT_EQ(shell::session_seat_caption_card(kBotSeat, 0), 0);
    ASSERT_EQ(caption_party_phase, 2);
    EXPECT_EQ(shell::session_apply_command(kBotSeat, 13, own_entry(kHostSeat), 1, 3, 2, 0, session::session_epoch), 8);
    EXPECT_EQ(caption_party_voted_mask, 0);
    EXPECT_EQ(shell::session_seat_caption_vote(kBotSeat, own_entry(kBotSeat)), 13);
    EXPECT_EQ(shell::session_seat_caption_vote(kBotSeat, own_entry(kHostSeat)), 0);
}

// The room's dispatch builds the seat's view and hashes it through the row.
TEST_F(CaptionPartySession, EachSeatIsSentItsOwnView) {
    ASSERT_EQ(shell::session_seat_caption_card(kBotSeat, 3), 0);
    for (int32_t seat : {0, 1}) {
        ASSERT_EQ(shell::snapshot_build_for_game(seat, session::revision, kCaptionParty), 64) << seat;
        EXPECT_EQ(private_snapshot::words[0], 1);
        EXPECT_EQ(private_snapshot::words[2], seat);
        EXPECT_EQ(private_snapshot::words[11], seat == kBotSeat ? 3 : -1);
        EXPECT_EQ(private_snapshot::words[26], caption_party_hand_cards[4 * seat]);
        caption_build_snapshot(seat);
        EXPECT_EQ(private_snapshot::state_hash, caption_party_snapshot_hash(seat, session::revision));
    }
    EXPECT_EQ(shell::snapshot_build_for_game(2, session::revision, kCaptionParty), 0);
}

// Only changes raise the revision. The host plays card 0, the bot plays
// through its dispatch, the host votes the bot's caption and the bot the
// host's: both captions win every round, and the step that ends the third
// round's results opens the flow with a draw at 3 each.
TEST_F(CaptionPartySession, TheClockStepPlaysToADraw) {
    int32_t revision = session::revision;
    EXPECT_EQ(shell::session_caption_clock_step(59), 0);
    EXPECT_EQ(session::revision, revision);
    EXPECT_EQ(shell::session_caption_clock_step(1), 1);
    EXPECT_EQ(session::revision, revision + 1);
    EXPECT_EQ(caption_party_remaining_seconds, 19);
    session::paused = 1;
    EXPECT_EQ(shell::session_caption_clock_step(600), 0);
    session::paused = 0;
    EXPECT_EQ(caption_party_remaining_seconds, 19);

    std::vector<int32_t> host_entries;
    for (int32_t round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(shell::session_seat_caption_card(kHostSeat, 0), 0);
        shell::practice_party_bot_step();
        ASSERT_EQ(caption_party_phase, 2);
        host_entries.push_back(own_entry(kHostSeat));
        ASSERT_EQ(shell::session_seat_caption_vote(kHostSeat, own_entry(kBotSeat)), 0);
        shell::practice_party_bot_step();
        ASSERT_EQ(caption_party_phase, 3);
        EXPECT_EQ(caption_party_round_winning_author_mask, 3);
        ASSERT_EQ(shell::terminal_flow_is_open(), 0);
        ASSERT_EQ(shell::session_caption_clock_step(180), 1);
    }
    EXPECT_EQ(host_entries, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(caption_party_phase, 4);
    ASSERT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(terminal_flow::game_id, kCaptionParty);
    EXPECT_EQ(terminal_flow::winner_mask, 3);
    EXPECT_EQ(terminal_flow::result_kind, 6);
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::scores, terminal_flow::scores + 2), (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::ranks, terminal_flow::ranks + 2), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(terminal_flow::round_index, 3);
    EXPECT_EQ(terminal_flow::round_total, 3);
    EXPECT_EQ(shell::session_caption_clock_step(600), 0);
}

using CaptionPartyBot = CaptionPartySession;

// The bot submits position prompt mod 4 once a round, however often its step
// comes: 2, 1 and 0 for seed 794's prompts 2, 9 and 4.
TEST_F(CaptionPartyBot, SubmitsPromptModFourOncePerPhase) {
    std::vector<int32_t> positions;
    for (int32_t round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int32_t sequence = bot_sequence();
        shell::practice_party_bot_step();
        shell::practice_party_bot_step();
        EXPECT_EQ(bot_sequence(), sequence + 1);
        positions.push_back(caption_party_choice[kBotSeat]);
        ASSERT_EQ(shell::session_seat_caption_card(kHostSeat, 0), 0);
        shell::practice_party_bot_step();
        shell::practice_party_bot_step();
        EXPECT_EQ(bot_sequence(), sequence + 2);  // one vote
        ASSERT_NE(caption_party_mask_has_seat(caption_party_voted_mask, kBotSeat), 0);
        ASSERT_EQ(shell::session_caption_clock_step(900), 1);  // the host's vote by default
        shell::practice_party_bot_step();                      // the results: nothing to do
        EXPECT_EQ(bot_sequence(), sequence + 2);
        ASSERT_EQ(shell::session_caption_clock_step(180), 1);
    }
    EXPECT_EQ(positions, (std::vector<int32_t>{2, 1, 0}));
}

// Voting: the first entry that does not hold the bot's card; entry 0 when
// the bot has no card of its own; no vote when every entry holds its card.
TEST_F(CaptionPartyBot, VotesForTheFirstCaptionThatIsNotItsCard) {
    ASSERT_EQ(shell::session_seat_caption_card(kBotSeat, 2), 0);
    ASSERT_EQ(shell::session_seat_caption_card(kHostSeat, 0), 0);
    ASSERT_EQ(caption_party_phase, 2);
    int32_t own_card = caption_party_hand_cards[4 + 2];
    struct Case {
        const char *name;
        std::vector<int32_t> cards;
        int32_t choice;
        int32_t vote;  // -1: none sent
    } const cases[] = {
        {"entry 0 is its card", {own_card, 5}, 2, 1},
        {"entry 1 is its card", {5, own_card}, 2, 0},
        {"no card of its own", {caption_party_entry_card[0], caption_party_entry_card[1]}, -1, 0},
        {"every entry is its card", {own_card, own_card}, 2, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t entry = 0; entry < 2; ++entry) {
            caption_party_entry_card[entry] = c.cards[entry];
            // Entry 0 is the host's, so every vote the bot may send is accepted.
            caption_party_entry_author[entry] = entry == 0 ? kHostSeat : -1;
        }
        caption_party_choice[kBotSeat] = c.choice;
        caption_party_voted_mask = 0, caption_party_voted_count = 0;
        caption_party_vote_entry[kBotSeat] = -1;
        int32_t sequence = bot_sequence();
        shell::practice_party_bot_step();
        EXPECT_EQ(caption_party_vote_entry[kBotSeat], c.vote);
        EXPECT_EQ(bot_sequence(), sequence + (c.vote < 0 ? 0 : 1));
    }
}

TEST_F(CaptionPartyBot, NothingWhilePausedEndedOrAnotherGame) {
    for (int32_t *flag : {&session::paused, &session::session_ended}) {
        *flag = 1;
        shell::practice_caption_bot_step();
        shell::practice_party_bot_step();
        *flag = 0;
        EXPECT_EQ(caption_party_submitted_mask, 0);
    }
    selected_game = 6;
    shell::practice_caption_bot_step();
    selected_game = kCaptionParty;
    EXPECT_EQ(bot_sequence(), 0);
    shell::practice_party_bot_step();
    EXPECT_EQ(caption_party_submitted_mask, 2);
}

}  // namespace
}  // namespace guest_test
