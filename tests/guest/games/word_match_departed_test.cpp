// Word match with phones that leave and come back, as the room's seats tell
// the game: a round ends once every player still connected has picked, a
// seat whose phone is gone picks nothing and is never waited for, every
// view names it, a phone back plays on, and a game left with fewer than two
// connected players ends on the scores it has.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/party/word_match.h"
#include "guest/guest_state.h"
#include "guest/stage/seats.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kWordMatch = 6;
constexpr int32_t kPickTicks = 1200;
constexpr int32_t kRevealTicks = 180;
constexpr int32_t kPicking = 1, kRevealing = 2, kFinished = 3;
constexpr int32_t kAwayWord = 48;

void run_clock(int32_t ticks) {
    for (int32_t t = 0; t < ticks; ++t) word_match_advance_clock(1, 0);
}

class WordMatchDeparted : public GuestCoreTest {
protected:
    // `seats` connected seats (0 the host), word match selected and started.
    void start(int32_t seats) {
        set_connected_seats(seats);
        selected_game = kWordMatch;
        ASSERT_EQ(word_match_start(1, (1 << seats) - 1, seats), 1);
    }
    static void pick(int32_t seat, int32_t slot) { ASSERT_EQ(word_match_submit(seat, slot), 0) << seat; }
    static int32_t away_word(int32_t viewer) {
        EXPECT_EQ(word_match_view_for_seat(viewer), kWordMatchViewWords);
        return word_match_snapshot_words[kAwayWord];
    }
    static std::vector<int32_t> scores(int32_t seats) {
        return std::vector<int32_t>(word_match_scores, word_match_scores + seats);
    }
};

// The host and three phones, seat 3's coming and going: the reveal comes
// once every player still connected has picked, whether the last of them
// picks or leaves.
TEST_F(WordMatchDeparted, ARoundEndsOnceEveryConnectedPlayerHasPicked) {
    enum class Act { Pick, Leave, Back };
    struct Step {
        Act act;
        int32_t seat;
        int32_t phase_after;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"a phone gone before the others pick",
         {{Act::Leave, 3, kPicking}, {Act::Pick, 0, kPicking}, {Act::Pick, 1, kPicking}, {Act::Pick, 2, kRevealing}}},
        {"the last player leaves instead of picking",
         {{Act::Pick, 0, kPicking}, {Act::Pick, 1, kPicking}, {Act::Pick, 2, kPicking}, {Act::Leave, 3, kRevealing}}},
        {"a phone back in time is waited for",
         {{Act::Leave, 3, kPicking},
          {Act::Back, 3, kPicking},
          {Act::Pick, 0, kPicking},
          {Act::Pick, 1, kPicking},
          {Act::Pick, 2, kPicking},
          {Act::Pick, 3, kRevealing}}},
        {"a player who picked, then left, is counted",
         {{Act::Pick, 3, kPicking}, {Act::Leave, 3, kPicking}, {Act::Pick, 0, kPicking}, {Act::Pick, 1, kPicking},
          {Act::Pick, 2, kRevealing}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start(4));
        for (const Step &step : c.steps) {
            if (step.act == Act::Pick) {
                ASSERT_NO_FATAL_FAILURE(pick(step.seat, 0));
            } else if (step.act == Act::Leave) {
                ASSERT_NO_FATAL_FAILURE(seat_phone_leaves(step.seat));
            } else {
                ASSERT_NO_FATAL_FAILURE(seat_phone_back(step.seat));
            }
            EXPECT_EQ(word_match_phase, step.phase_after) << step.seat;
        }
    }
}

// Seat 3's phone goes in the first round and stays gone for the second: it
// picks nothing and scores nothing, each round ends at the third pick, every
// view names it. Back during the reveal, it is waited for again and scores
// in the third round.
TEST_F(WordMatchDeparted, AGoneSeatPicksNothingAndPlaysAgainOnceBack) {
    ASSERT_NO_FATAL_FAILURE(start(4));
    ASSERT_NO_FATAL_FAILURE(seat_phone_leaves(3));
    EXPECT_EQ(away_word(0), 0b1000);
    EXPECT_EQ(away_word(1), 0b1000);
    for (int32_t round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(word_match_round_index, round);
        for (int32_t seat = 0; seat < 3; ++seat) ASSERT_NO_FATAL_FAILURE(pick(seat, 2));
        ASSERT_EQ(word_match_phase, kRevealing);
        EXPECT_EQ(word_match_revealed_choice[3], -1);
        run_clock(kRevealTicks);
    }
    EXPECT_EQ(scores(4), (std::vector<int32_t>{4, 4, 4, 0}));
    ASSERT_NO_FATAL_FAILURE(pick(0, 1));
    ASSERT_NO_FATAL_FAILURE(pick(1, 1));
    ASSERT_NO_FATAL_FAILURE(pick(2, 1));
    ASSERT_EQ(word_match_phase, kRevealing);
    ASSERT_NO_FATAL_FAILURE(seat_phone_back(3));
    EXPECT_EQ(away_word(3), 0);
    run_clock(kRevealTicks);
    ASSERT_EQ(word_match_round_index, 3);
    for (int32_t seat = 0; seat < 3; ++seat) ASSERT_NO_FATAL_FAILURE(pick(seat, 4));
    EXPECT_EQ(word_match_phase, kPicking);
    ASSERT_NO_FATAL_FAILURE(pick(3, 4));
    EXPECT_EQ(word_match_phase, kRevealing);
    EXPECT_EQ(scores(4), (std::vector<int32_t>{9, 9, 9, 3}));
}

// Phones go until the host is left alone: the round ends at once on the
// picks that are in and the game ends after its reveal, on the scores it
// has, whether the last phone goes while picking or during a reveal.
TEST_F(WordMatchDeparted, FewerThanTwoConnectedPlayersEndTheGame) {
    ASSERT_NO_FATAL_FAILURE(start(3));
    ASSERT_NO_FATAL_FAILURE(pick(0, 5));
    ASSERT_NO_FATAL_FAILURE(pick(1, 5));
    ASSERT_NO_FATAL_FAILURE(seat_phone_leaves(1));
    EXPECT_EQ(word_match_phase, kPicking);  // seat 2 may still pick
    ASSERT_NO_FATAL_FAILURE(seat_phone_leaves(2));
    EXPECT_EQ(word_match_phase, kRevealing);
    run_clock(kRevealTicks);
    EXPECT_EQ(word_match_phase, kFinished);
    EXPECT_EQ(word_match_round_index, 0);
    EXPECT_EQ(scores(3), (std::vector<int32_t>{1, 1, 0}));
    EXPECT_EQ(word_match_winners_mask, 0b011);

    ASSERT_NO_FATAL_FAILURE(start(3));
    for (int32_t seat = 0; seat < 3; ++seat) ASSERT_NO_FATAL_FAILURE(pick(seat, 0));
    ASSERT_EQ(word_match_phase, kRevealing);
    ASSERT_NO_FATAL_FAILURE(seat_phone_leaves(2));
    ASSERT_NO_FATAL_FAILURE(seat_phone_leaves(1));
    run_clock(kRevealTicks);
    EXPECT_EQ(word_match_phase, kFinished);
    EXPECT_EQ(word_match_last_reveal_round, 1);
    EXPECT_EQ(word_match_winners_mask, 0b111);
    run_clock(kPickTicks);
    EXPECT_EQ(word_match_phase, kFinished);
}

}  // namespace
}  // namespace guest_test
