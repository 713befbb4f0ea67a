// Sketch guess with phones that leave and come back, as the room's seats
// tell the game: an artist whose phone is gone is passed over and draws once
// it is back, an artist leaving mid-round ends the round at once, a round
// ends once every guesser still connected has guessed, and a game left with
// fewer than two connected players ends on the scores it has.
#include <gtest/gtest.h>

#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/guest_state.h"
#include "guest/stage/seats.h"

namespace guest_test {
namespace {

using namespace party_games;

constexpr int32_t kSketchGuess = 7;
constexpr int32_t kDrawTicks = 1200;
constexpr int32_t kRevealTicks = 180;
constexpr int32_t kDrawing = 1, kRevealing = 2, kFinished = 3;
constexpr int32_t kAwayWord = 4;

void run_clock(int32_t ticks) {
    for (int32_t t = 0; t < ticks; ++t) sketch_guess_advance_clock(1, 0);
}

class SketchGuessDeparted : public GuestCoreTest {
protected:
    // `seats` connected seats (0 the host), sketch guess selected and
    // started with the seed; seed 4 makes the seats draw in seat order.
    void start(int32_t seats, int32_t seed) {
        set_connected_seats(seats);
        selected_game = kSketchGuess;
        ASSERT_EQ(sketch_guess_start(seed, (1 << seats) - 1, seats), 1);
    }
    // The round's drawing and reveal run out with nobody guessing.
    static void play_out_round(void) {
        run_clock(sketch_guess_phase == kDrawing ? kDrawTicks + kRevealTicks : kRevealTicks);
    }
    static int32_t away_word(int32_t viewer) {
        EXPECT_EQ(sketch_guess_build_snapshot(viewer), 64);
        return sketch_guess_snapshot_words[kAwayWord];
    }
};

// Seat 1's phone is gone when its turn comes: seat 2 draws in its place,
// every view says seat 1 is away, and once back seat 1 draws the next round;
// every seat draws once and the game ends after four rounds.
TEST_F(SketchGuessDeparted, AnArtistWhosePhoneIsGoneIsPassedOverAndDrawsOnceBack) {
    ASSERT_NO_FATAL_FAILURE(start(4, 4));
    std::vector<int32_t> artists = {sketch_guess_artist_seat};
    seat_phone_leaves(1);
    EXPECT_EQ(away_word(0), 0b10);
    play_out_round();
    artists.push_back(sketch_guess_artist_seat);
    EXPECT_EQ(sketch_guess_phase, kDrawing);
    EXPECT_EQ(sketch_guess_round_index, 1);
    seat_phone_back(1);
    EXPECT_EQ(away_word(2), 0);
    play_out_round();
    artists.push_back(sketch_guess_artist_seat);
    play_out_round();
    artists.push_back(sketch_guess_artist_seat);
    EXPECT_EQ(artists, (std::vector<int32_t>{0, 2, 1, 3}));
    EXPECT_EQ(sketch_guess_round_index, 3);
    play_out_round();
    EXPECT_EQ(sketch_guess_phase, kFinished);
    EXPECT_EQ(sketch_guess_winners_mask, 0b1111);  // nobody scored
}

// The artist's phone goes mid-round: the round is revealed at once, the
// guess already in scores for both, and the game goes on with the others.
// A seat that never comes back draws no more; the game ends once every
// connected seat has drawn.
TEST_F(SketchGuessDeparted, AnArtistLeavingMidRoundEndsTheRoundAtOnce) {
    ASSERT_NO_FATAL_FAILURE(start(4, 5));  // seats 1, 2, 3 and 0 draw in turn
    ASSERT_EQ(sketch_guess_artist_seat, 1);
    ASSERT_EQ(sketch_guess_apply_point(1, 100, 1), 0);
    ASSERT_EQ(sketch_guess_submit(2, sketch_guess_correct_choice), 0);
    seat_phone_leaves(1);
    EXPECT_EQ(sketch_guess_phase, kRevealing);
    EXPECT_EQ(sketch_guess_correct_guessers_mask, 0b100);
    EXPECT_EQ(std::vector<int32_t>(sketch_guess_scores, sketch_guess_scores + 4), (std::vector<int32_t>{0, 1, 2, 0}));
    EXPECT_EQ(away_word(2), 0b10);
    std::vector<int32_t> artists;
    for (int32_t round = 1; round < 4; ++round) {
        run_clock(kRevealTicks);
        ASSERT_EQ(sketch_guess_phase, kDrawing) << round;
        artists.push_back(sketch_guess_artist_seat);
        run_clock(kDrawTicks);
    }
    EXPECT_EQ(artists, (std::vector<int32_t>{2, 3, 0}));
    run_clock(kRevealTicks);
    EXPECT_EQ(sketch_guess_phase, kFinished);
    EXPECT_EQ(sketch_guess_winners_mask, 0b100);
}

// A round with the host drawing for three guessers, seat 3's phone coming
// and going: the reveal comes once every guesser still connected has
// guessed, whether the last of them guesses or leaves.
TEST_F(SketchGuessDeparted, ARoundEndsOnceEveryConnectedGuesserHasGuessed) {
    enum class Act { Guess, Leave, Back };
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
        {"a guesser gone before the others guess",
         {{Act::Leave, 3, kDrawing}, {Act::Guess, 1, kDrawing}, {Act::Guess, 2, kRevealing}}},
        {"the last guesser leaves instead of guessing",
         {{Act::Guess, 1, kDrawing}, {Act::Guess, 2, kDrawing}, {Act::Leave, 3, kRevealing}}},
        {"a guesser back in time is waited for",
         {{Act::Leave, 3, kDrawing},
          {Act::Back, 3, kDrawing},
          {Act::Guess, 1, kDrawing},
          {Act::Guess, 2, kDrawing},
          {Act::Guess, 3, kRevealing}}},
        {"a guesser who guessed, then left, is counted",
         {{Act::Guess, 3, kDrawing}, {Act::Leave, 3, kDrawing}, {Act::Guess, 1, kDrawing}, {Act::Guess, 2, kRevealing}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(start(4, 4));
        ASSERT_EQ(sketch_guess_artist_seat, 0);
        for (const Step &step : c.steps) {
            if (step.act == Act::Guess) {
                ASSERT_EQ(sketch_guess_submit(step.seat, 0), 0) << step.seat;
            } else if (step.act == Act::Leave) {
                ASSERT_NO_FATAL_FAILURE(seat_phone_leaves(step.seat));
            } else {
                ASSERT_NO_FATAL_FAILURE(seat_phone_back(step.seat));
            }
            EXPECT_EQ(sketch_guess_phase, step.phase_after) << step.seat;
        }
    }
}

// Every phone goes while the host draws: with no guesser left the round is
// revealed at once, and after its reveal the game ends on the scores it
// has, the departed seat that scored among the winners.
TEST_F(SketchGuessDeparted, FewerThanTwoConnectedPlayersEndTheGame) {
    ASSERT_NO_FATAL_FAILURE(start(3, 3));
    ASSERT_EQ(sketch_guess_artist_seat, 0);
    ASSERT_EQ(sketch_guess_submit(1, sketch_guess_correct_choice), 0);
    seat_phone_leaves(1);
    EXPECT_EQ(sketch_guess_phase, kDrawing);  // seat 2 may still guess
    seat_phone_leaves(2);
    EXPECT_EQ(sketch_guess_phase, kRevealing);
    run_clock(kRevealTicks);
    EXPECT_EQ(sketch_guess_phase, kFinished);
    EXPECT_EQ(sketch_guess_round_index, 0);
    EXPECT_EQ(sketch_guess_winners_mask, 0b10);
    EXPECT_EQ(std::vector<int32_t>(sketch_guess_scores, sketch_guess_scores + 3), (std::vector<int32_t>{1, 2, 0}));
}

}  // namespace
}  // namespace guest_test
