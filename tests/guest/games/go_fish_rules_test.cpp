// Go fish's rules: the seeded deck and deal (golden values computed outside
// the program), the ask's checks in their order and its outcomes, and seeded
// games of two to eight seats played to the end with the invariants checked
// after every ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/board/go_fish.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace board_games;

std::vector<int32_t> hand(int32_t seat) {
    std::vector<int32_t> cards;
    for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
        for (int32_t n = 0; n < go_fish_rank_count(seat, rank); ++n) cards.push_back(rank);
    }
    return cards;
}

// Every card is in a hand, a book or the pond, and the counts agree.
void expect_invariants(void) {
    int32_t in_hands = 0, books = 0;
    for (int32_t seat = 0; seat < 8; ++seat) {
        int32_t sum = 0;
        for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
            int32_t count = go_fish_rank_count(seat, rank);
            EXPECT_GE(count, 0);
            EXPECT_LE(count, 3);
            sum += count;
        }
        EXPECT_EQ(go_fish_hand_sizes[seat], sum) << seat;
        in_hands += sum;
        books += go_fish_books[seat];
    }
    EXPECT_EQ(books, go_fish_total_books);
    EXPECT_EQ(in_hands + 4 * go_fish_total_books + (52 - go_fish_deck_cursor), 52);
}

class GoFishRules : public GuestCoreTest {};

TEST_F(GoFishRules, SeedOneDealsTheKnownHands) {
    ASSERT_EQ(go_fish_start(1, 3, 2), 1);
    // Ranks 0..12: the ace is 0, the ten 9, jack 10, queen 11, king 12.
    const std::vector<int32_t> deck_start = {10, 7, 8, 9, 9, 10, 6, 2, 1, 12, 1, 8, 2, 11, 10, 4};
    EXPECT_EQ(std::vector<int32_t>(go_fish_deck_rank, go_fish_deck_rank + 16), deck_start);
    EXPECT_EQ(hand(0), (std::vector<int32_t>{1, 1, 2, 6, 8, 9, 10}));
    EXPECT_EQ(hand(1), (std::vector<int32_t>{2, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(52 - go_fish_deck_cursor, 38);
    EXPECT_EQ(go_fish_phase, 1);
    EXPECT_EQ(go_fish_current_seat, 0);
    expect_invariants();
}

// Seat 0's words of the seed-1 deal and their hashes (golden values
// computed outside the program); a seat that does not play gets no words.
TEST_F(GoFishRules, SeedOneViewWordsAndHashes) {
    ASSERT_EQ(go_fish_start(1, 3, 2), 1);
    std::vector<int32_t> expected = {1, 1, 0, 38, 0, 2, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 7, 7, 0, 1, 7, 0, 1};
    expected.insert(expected.end(), 18, 0);
    expected.insert(expected.end(), {0, 0, 3, 2, 0, 0});  // ..., 47 the books, 48 no phone gone
    ASSERT_EQ(go_fish_build_snapshot(0), 49);
    EXPECT_EQ(go_fish_snapshot_word_count, 49);
    EXPECT_EQ(std::vector<int32_t>(go_fish_snapshot_words, go_fish_snapshot_words + 49), expected);
    EXPECT_EQ(go_fish_snapshot_hash(0, 0), static_cast<int32_t>(0x9119a9b2u));
    EXPECT_EQ(go_fish_snapshot_hash(0, 3), static_cast<int32_t>(0x7161ef11u));
    EXPECT_EQ(go_fish_snapshot_hash(1, 3), static_cast<int32_t>(0x837b8920u));
    // Seat 1 sees its own hand, and of seat 0 only the size.
    ASSERT_EQ(go_fish_build_snapshot(1), 49);
    EXPECT_EQ(go_fish_snapshot_words[4 + 12], 1);  // its king
    EXPECT_EQ(go_fish_snapshot_words[4 + 1], 0);   // seat 0's twos stay hidden
    EXPECT_EQ(go_fish_build_snapshot(3), 0);
    EXPECT_EQ(go_fish_snapshot_word_count, 0);
    EXPECT_EQ(go_fish_snapshot_words[0], 0);
    EXPECT_EQ(go_fish_build_snapshot(8), 0);
}

TEST_F(GoFishRules, StartsAndRefusals) {
    ASSERT_EQ(go_fish_start(5, 0xFF, 8), 1);
    for (int32_t seat = 0; seat < 8; ++seat) EXPECT_EQ(go_fish_hand_sizes[seat] + 4 * go_fish_books[seat], 5);
    EXPECT_EQ(52 - go_fish_deck_cursor, 12);
    ASSERT_EQ(go_fish_start(5, 6, 2), 1);
    EXPECT_EQ(go_fish_current_seat, 1);  // seat 0 does not play
    ASSERT_EQ(go_fish_start(5, 5, 2), 1);
    EXPECT_EQ(go_fish_current_seat, 0);
    const int32_t refused[][3] = {{0, 3, 2}, {-4, 3, 2}, {1, 3, 3}, {1, 1, 1}, {1, 0x1FF, 9}, {1, -1, 2}};
    for (const auto &args : refused) {
        EXPECT_EQ(go_fish_start(args[0], args[1], args[2]), 0) << args[0] << " " << args[1] << " " << args[2];
        EXPECT_EQ(go_fish_active_mask, 5);  // the game before stands
    }
    // Bits above seat 7 are neither counted nor refused.
    EXPECT_EQ(go_fish_start(1, 0x103, 2), 1);
}

struct AskCase {
    const char *name;
    int32_t seat, target, rank, expected;
};

// Seed 1, two seats: seat 0 holds 2 2 3 7 9 10 J, seat 1 3 8 9 10 J Q K.
TEST_F(GoFishRules, AskChecksInOrder) {
    const AskCase cases[] = {
        {"seat 1 out of turn", 1, 0, 2, 9},
        {"asking itself, even for a bad rank", 0, 0, 99, 13},
        {"a seat that does not play", 0, 3, 2, 13},
        {"seat 8", 0, 8, 2, 13},
        {"rank 13", 0, 1, 13, 11},
        {"rank -1", 0, 1, -1, 11},
        {"an ace the seat does not hold", 0, 1, 0, 14},
    };
    for (const AskCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(go_fish_start(1, 3, 2), 1);
        EXPECT_EQ(go_fish_apply_ask(c.seat, c.target, c.rank), c.expected);
        EXPECT_EQ(go_fish_last_public_action, 0);
        EXPECT_EQ(go_fish_hand_sizes[0], 7);
        EXPECT_EQ(go_fish_current_seat, 0);
    }
    go_fish_reset();
    EXPECT_EQ(go_fish_apply_ask(0, 1, 2), 12);
}

TEST_F(GoFishRules, AskOutcomes) {
    // A catch: seat 1 hands over its "3" (rank 2); seat 0 keeps the turn.
    ASSERT_EQ(go_fish_start(1, 3, 2), 1);
    ASSERT_EQ(go_fish_apply_ask(0, 1, 2), 0);
    EXPECT_EQ(go_fish_last_public_action, 100102);
    EXPECT_EQ(go_fish_current_seat, 0);
    EXPECT_EQ(go_fish_hand_sizes[0], 8);
    EXPECT_EQ(go_fish_hand_sizes[1], 6);
    expect_invariants();

    // A miss: seat 0 asks for a "2" (rank 1), fishes a jack and the turn passes.
    ASSERT_EQ(go_fish_start(1, 3, 2), 1);
    ASSERT_EQ(go_fish_apply_ask(0, 1, 1), 0);
    EXPECT_EQ(go_fish_last_public_action, 210101);
    EXPECT_EQ(go_fish_rank_count(0, 10), 2);
    EXPECT_EQ(go_fish_current_seat, 1);
    EXPECT_EQ(52 - go_fish_deck_cursor, 37);
    expect_invariants();

    // Fishing the asked rank keeps the turn.
    ASSERT_EQ(go_fish_start(1, 3, 2), 1);
    go_fish_deck_rank[go_fish_deck_cursor] = 1;
    ASSERT_EQ(go_fish_apply_ask(0, 1, 1), 0);
    EXPECT_EQ(go_fish_last_public_action, 200001);
    EXPECT_EQ(go_fish_current_seat, 0);

    // An empty pond: nothing passes and the miss hands the turn on under a
    // code of its own, apart from a catch's.
    ASSERT_EQ(go_fish_start(1, 3, 2), 1);
    go_fish_deck_cursor = 52;
    ASSERT_EQ(go_fish_apply_ask(0, 1, 1), 0);
    EXPECT_EQ(go_fish_last_public_action, 220101);
    EXPECT_EQ(go_fish_current_seat, 1);
}

// Seed 1: seat 0 holds two 2s (rank 1), or three with its 7 made a 2, and
// asks seat 1, which has none, for a 2; the pond's next card is made a 2.
// The fish keeps the turn either way, and its code says whether that card
// completed the book.
TEST_F(GoFishRules, FishingTheAskedRankSaysWhetherItCompletedABook) {
    struct Case {
        const char *name;
        int32_t twos_held, action, books;
    };
    const Case cases[] = {
        {"a third 2: no book", 2, 200001, 0},
        {"the fourth 2: a book", 3, 230001, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(go_fish_start(1, 3, 2), 1);
        go_fish_rank_counts[6] -= c.twos_held - 2;
        go_fish_rank_counts[1] = c.twos_held;
        go_fish_deck_rank[go_fish_deck_cursor] = 1;
        ASSERT_EQ(go_fish_apply_ask(0, 1, 1), 0);
        EXPECT_EQ(go_fish_last_public_action, c.action);
        EXPECT_EQ(go_fish_books[0], c.books);
        EXPECT_EQ(go_fish_current_seat, 0);
        expect_invariants();
    }
}

TEST_F(GoFishRules, TheThirteenthBookEndsTheGameAtOnce) {
    ASSERT_EQ(go_fish_start(1, 3, 2), 1);
    // Twelve books down already; seat 1 hands over the last of a rank.
    go_fish_books[0] = 7;
    go_fish_books[1] = 5;
    go_fish_total_books = 12;
    go_fish_rank_counts[0 * 13 + 2] = 3;
    go_fish_rank_counts[1 * 13 + 2] = 1;
    go_fish_hand_sizes[0] += 2;  // seat 0 held one "3", now three
    ASSERT_EQ(go_fish_apply_ask(0, 1, 2), 0);
    EXPECT_EQ(go_fish_total_books, 13);
    EXPECT_EQ(go_fish_phase, 2);
    EXPECT_EQ(go_fish_current_seat, -1);
    EXPECT_EQ(go_fish_winners_mask, 1);
    EXPECT_GT(52 - go_fish_deck_cursor, 0);  // cards were still left in the pond
}

struct Ask {
    int32_t target, rank;
};

// An ask that sees every hand: the first other seat holding one of the
// seat's ranks, else the next seat for the seat's lowest rank. Some seat
// always holds a rank another seat holds while cards are out of books, so
// the game cannot stall once the pond is empty.
Ask knowing_ask(int32_t seat, int32_t seats) {
    for (int32_t step = 1; step < seats; ++step) {
        int32_t target = (seat + step) % seats;
        for (int32_t rank = 0; rank < kGoFishRanks; ++rank) {
            if (go_fish_rank_count(seat, rank) > 0 && go_fish_rank_count(target, rank) > 0) return {target, rank};
        }
    }
    return {(seat + 1) % seats, hand(seat).front()};
}

// Seeded games of two to eight seats played to the end: the invariants hold
// after every ask, and the winners are every seat with the most books.
TEST_F(GoFishRules, SeededGamesEndWithTheMostBooksWinning) {
    for (int32_t seats = 2; seats <= 8; ++seats) {
        for (int32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << seats << " seats, seed " << seed);
            int32_t mask = (1 << seats) - 1;
            ASSERT_EQ(go_fish_start(seed, mask, seats), 1);
            int32_t asks = 0;
            while (go_fish_phase == 1 && asks < 2000) {
                int32_t seat = go_fish_current_seat;
                std::vector<int32_t> cards = hand(seat);
                ASSERT_FALSE(cards.empty());
                Ask ask = knowing_ask(seat, seats);
                ASSERT_EQ(go_fish_apply_ask(seat, ask.target, ask.rank), 0);
                expect_invariants();
                ++asks;
            }
            ASSERT_EQ(go_fish_phase, 2);
            EXPECT_EQ(go_fish_total_books, 13);
            int32_t best = 0;
            for (int32_t seat = 0; seat < seats; ++seat) best = std::max(best, go_fish_books[seat]);
            for (int32_t seat = 0; seat < seats; ++seat) {
                EXPECT_EQ((go_fish_winners_mask >> seat) & 1, go_fish_books[seat] == best ? 1 : 0) << seat;
            }
        }
    }
}

}  // namespace
}  // namespace guest_test
