// Sketch guess's presentation on the host, tick by tick: the game's state is
// written by hand for three seats (the host, seat 0, and seats 1 and 2),
// staged for seat 0 and taken as the tick's end does; each case checks the
// stage a change plays and what the shown copy holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/app/app_navigation.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/games/party/sketch_guess_screen.h"
#include "guest/guest_state.h"
#include "shell/race_game.h"

namespace guest_test {
namespace {

using namespace party_games;

// The authoritative game; seats 0, 1 and 2 play.
struct Game {
    int32_t phase = 1, round = 0, artist = 1, group = 0, correct = 2, seconds = 20;
    int32_t own_guess = -1, guessed_mask = 0, correct_guessers = 0, points = 0;
    int32_t score0 = 0, score1 = 0, winners = 0;
};

Game drawing(int32_t round = 0, int32_t points = 0) {
    Game g;
    g.round = round, g.artist = 1 + round % 2, g.group = round % 2, g.correct = (2 + 3 * round) % 6;
    g.points = points;
    return g;
}
Game guessed(int32_t choice) {
    Game g = drawing(0, 4);
    g.own_guess = choice, g.guessed_mask = 1, g.seconds = 14;
    return g;
}
// The round revealed with the host's guess (−1 none); right scores 2 and 1.
Game revealed(int32_t own_guess, int32_t round = 0) {
    Game g = drawing(round, 4);
    g.phase = 2, g.seconds = 3, g.own_guess = own_guess;
    g.guessed_mask = own_guess >= 0 ? 1 : 0;
    if (own_guess == g.correct) g.correct_guessers = 1, g.score0 = 2, g.score1 = 1;
    return g;
}
Game finished(void) {
    Game g = revealed(2, 2);
    g.correct = 2, g.correct_guessers = 1, g.score0 = 6, g.score1 = 3;
    g.phase = 3, g.seconds = 0, g.winners = 1;
    return g;
}
Game host_draws(int32_t points) {
    Game g = drawing(0, points);
    g.artist = 0;
    return g;
}

void write_game(const Game &g) {
    sketch_guess_phase = g.phase;
    sketch_guess_seed = 9;
    sketch_guess_active_mask = 7;
    sketch_guess_active_count = 3;
    for (int32_t s = 0; s < 8; ++s) {
        sketch_guess_active[s] = s < 3 ? 1 : 0;
        sketch_guess_guess[s] = -1;
        sketch_guess_scores[s] = 0;
    }
    sketch_guess_round_index = g.round;
    sketch_guess_artist_seat = g.artist;
    sketch_guess_group = g.group;
    sketch_guess_correct_choice = g.correct;
    sketch_guess_remaining_seconds = g.seconds;
    sketch_guess_guess[0] = g.own_guess;
    sketch_guess_guessed_mask = g.guessed_mask;
    sketch_guess_guessed_count = g.guessed_mask != 0 ? 1 : 0;
    sketch_guess_correct_guessers_mask = g.correct_guessers;
    sketch_guess_scores[0] = g.score0;
    sketch_guess_scores[1] = g.score1;
    sketch_guess_winners_mask = g.winners;
    sketch_guess_point_count = g.points;
    // A stroke along row 5 from column 3, a new stroke every fourth point;
    // the round's number moves it down so rounds are told apart.
    for (int32_t k = 0; k < 78; ++k) {
        bool used = k < g.points;
        sketch_guess_point_coord[k] = used ? 32 * (5 + g.round) + 3 + k : 0;
        sketch_guess_point_start[k] = used && k % 4 == 0 ? 1 : 0;
    }
}

// A hash that changes with every field written above.
int32_t hash_of(const Game &g) {
    return g.phase * 1000003 + g.round * 10007 + g.seconds * 101 + g.own_guess * 11 + g.points * 7 + g.score0 * 3 +
           g.winners + 17;
}

class SketchGuessPresent : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        sketch_present_reset(0);
    }

    // The tick's end: stage the scene for seat 0 and take it.
    int32_t take(const Game &g, int32_t reduced = 0) {
        write_game(g);
        if (sketch_scene_stage(0, 0) == 0) return -1;
        sketch_present_set_reduced_motion(reduced);
        sketch_scene_to_present();
        return sketch_present_apply(++revision_, hash_of(g));
    }
    static void ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) sketch_present_tick();
    }
    // The stages shown tick by tick until the presentation rests.
    static std::vector<int32_t> play(int32_t limit = 100) {
        std::vector<int32_t> seen;
        for (int32_t i = 0; i < limit; ++i) {
            sketch_present_tick();
            if (seen.empty() || seen.back() != sketch_present_stage) seen.push_back(sketch_present_stage);
            if (sketch_present_stage == kSketchStageIdle || sketch_present_stage == kSketchStageGameOver) break;
        }
        return seen;
    }

    int32_t revision_ = 0;
};

// Every way a view is taken: the views taken before (played out to rest),
// the new view, the stage it starts and the shown phase, word and host's
// guess right after it, then the stages it plays and the shown phase and
// word at rest.
TEST_F(SketchGuessPresent, ApplyPaths) {
    struct Case {
        const char *name;
        std::vector<Game> before;
        Game view;
        int32_t stage, phase, word;
        std::vector<int32_t> plays;
        int32_t rest_phase, rest_word;
    };
    const Case cases[] = {
        {"first view, drawing", {}, drawing(), kSketchStageIdle, 1, -1, {0}, 1, -1},
        {"first view, revealed", {}, revealed(-1), kSketchStageReveal, 2, 2, {4, 5, 0}, 2, 2},
        {"first view, finished", {}, finished(), kSketchStageGameOver, 3, 2, {8}, 3, 2},
        {"reveal, host right", {guessed(2)}, revealed(2), kSketchStageRight, 1, -1, {3, 4, 5, 0}, 2, 2},
        {"reveal, host wrong", {guessed(4)}, revealed(4), kSketchStageWrong, 1, -1, {2, 4, 5, 0}, 2, 2},
        {"reveal, no guess", {drawing()}, revealed(-1), kSketchStageReveal, 2, 2, {4, 5, 0}, 2, 2},
        {"reveal, host draws", {host_draws(3)}, [] { Game g = revealed(-1); g.artist = 0; return g; }(),
         kSketchStageReveal, 2, 2, {4, 5, 0}, 2, 2},
        {"guess recorded", {drawing(0, 4)}, guessed(3), kSketchStageWrong, 1, -1, {2, 0}, 1, -1},
        {"new round", {revealed(-1)}, drawing(1), kSketchStageNewRound, 2, 2, {6, 7, 0}, 1, -1},
        {"new game", {finished()}, drawing(), kSketchStageNewGame, 1, -1, {9, 10, 0}, 1, -1},
        {"finish while idle", {revealed(-1)}, finished(), kSketchStageReveal, 2, 2, {4, 5, 8}, 3, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sketch_present_reset(0);
        revision_ = 0;
        for (const Game &g : c.before) {
            ASSERT_EQ(take(g), 1);
            play();
        }
        ASSERT_EQ(take(c.view), 1);
        EXPECT_EQ(sketch_present_stage, c.stage);
        EXPECT_EQ(sketch_present_phase, c.phase);
        EXPECT_EQ(sketch_present_correct_choice, c.word);
        EXPECT_EQ(play(), c.plays);
        EXPECT_EQ(sketch_present_phase, c.rest_phase);
        EXPECT_EQ(sketch_present_correct_choice, c.rest_word);
        EXPECT_EQ(sketch_present_own_guess, c.view.own_guess);
        EXPECT_EQ(sketch_present_scores[0], c.view.score0);
    }
}

// A wrong guess is followed by the word at once, and a reveal plays once:
// the later seconds of the same reveal (a view each) start nothing again,
// so neither "Got it!" nor the word comes back.
TEST_F(SketchGuessPresent, EachRevealPlaysOnceRightOrWrong) {
    for (int32_t guess : {4, 2}) {
        SCOPED_TRACE(guess);
        sketch_present_reset(0);
        revision_ = 0;
        take(guessed(guess));
        play();
        take(revealed(guess));
        std::vector<int32_t> plays = play();
        EXPECT_EQ(plays.back(), kSketchStageIdle);
        EXPECT_EQ(std::count(plays.begin(), plays.end(), kSketchStageReveal), 1);
        EXPECT_EQ(sketch_present_phase, 2);
        EXPECT_EQ(sketch_present_correct_choice, 2);
        for (int32_t seconds : {2, 1}) {
            Game later = revealed(guess);
            later.seconds = seconds;
            ASSERT_EQ(take(later), 1);
            EXPECT_EQ(sketch_present_stage, kSketchStageIdle) << seconds;
            EXPECT_EQ(sketch_present_seconds, seconds);
        }
    }
}

// Views of the new round that come during its transition neither swap the
// word group under the old word nor draw the new strokes under it.
TEST_F(SketchGuessPresent, TheNewRoundWaitsForItsTransition) {
    take(revealed(-1));
    play();
    ASSERT_EQ(take(drawing(1, 2)), 1);
    ASSERT_EQ(sketch_present_stage, kSketchStageNewRound);
    ASSERT_EQ(take(drawing(1, 9)), 1);
    EXPECT_EQ(sketch_present_stage, kSketchStageNewRound);
    EXPECT_EQ(sketch_present_group, 0);  // the revealed word's own group
    EXPECT_EQ(sketch_present_correct_choice, 2);
    EXPECT_EQ(sketch_present_point_count, 4);  // and its drawing
    EXPECT_EQ(sketch_present_point_coord[0], 32 * 5 + 3);
    play();
    EXPECT_EQ(sketch_present_group, 1);
    EXPECT_EQ(sketch_present_phase, 1);
    EXPECT_EQ(sketch_present_point_count, 9);
    EXPECT_EQ(sketch_present_point_coord[0], 32 * 6 + 3);
}

// The game finishing while the word (4) or the count-up (5) plays waits for
// the count-up to end, then ends in the game-over stage with everything
// shown.
TEST_F(SketchGuessPresent, FinishDuringRevealOrCountUpEndsInGameOver) {
    for (int32_t wait : {0, 12}) {
        SCOPED_TRACE(wait);
        sketch_present_reset(0);
        take(drawing(2));
        play();
        Game reveal = revealed(-1, 2);
        reveal.correct = 2;
        ASSERT_EQ(take(reveal), 1);
        ticks(wait + 3);
        ASSERT_EQ(sketch_present_stage, wait == 0 ? kSketchStageReveal : kSketchStageCountUp);
        ASSERT_EQ(take(finished()), 1);
        EXPECT_EQ(sketch_present_stage, wait == 0 ? kSketchStageReveal : kSketchStageCountUp);
        EXPECT_EQ(sketch_present_terminal_pending, 1);
        std::vector<int32_t> rest = play();
        EXPECT_EQ(rest.back(), kSketchStageGameOver);
        EXPECT_EQ(sketch_present_phase, 3);
        EXPECT_EQ(sketch_present_winners, 1);
        EXPECT_EQ(sketch_present_scores[0], 6);
        EXPECT_EQ(sketch_present_stage_ticks, 0);
        ticks(5);
        EXPECT_EQ(sketch_present_stage, kSketchStageGameOver);  // stays
    }
}

// The scores close a growing share of the gap each tick and reach the
// target when the count-up ends; with reduced motion in its one tick.
TEST_F(SketchGuessPresent, ScoresCountUp) {
    take(guessed(2));
    play();
    take(revealed(2));
    ticks(24);  // stages 3 and 4
    ASSERT_EQ(sketch_present_stage, kSketchStageCountUp);
    EXPECT_EQ(sketch_present_scores[0], 0);
    ticks(1);
    EXPECT_EQ(sketch_present_score_progress, 83);
    ticks(5);
    EXPECT_GT(sketch_present_scores[0], 0);
    ticks(6);
    EXPECT_EQ(sketch_present_stage, kSketchStageIdle);
    EXPECT_EQ(sketch_present_scores[0], 2);
    EXPECT_EQ(sketch_present_scores[1], 1);

    sketch_present_reset(1);
    revision_ = 0;
    take(drawing(), 1);
    take(revealed(-1), 1);
    Game right = revealed(-1);
    right.score0 = 4, right.seconds = 2;
    ASSERT_EQ(take(right, 1), 1);
    EXPECT_EQ(sketch_present_stage_ticks, 1);
    EXPECT_EQ(play(), (std::vector<int32_t>{5, 0}));
    EXPECT_EQ(sketch_present_scores[0], 4);
}

// An unchanged hash only moves the revision; an older or equal revision,
// a staged phase outside 1..3 and a seat that does not play change nothing.
TEST_F(SketchGuessPresent, UnchangedOrStaleViewsAreIgnored) {
    ASSERT_EQ(take(drawing(0, 2)), 1);
    write_game(drawing(0, 5));
    sketch_scene_stage(0, 0);
    sketch_scene_to_present();
    EXPECT_EQ(sketch_present_apply(revision_ + 3, hash_of(drawing(0, 2))), 0);
    EXPECT_EQ(sketch_present_last_revision, revision_ + 3);
    EXPECT_EQ(sketch_present_point_count, 2);
    EXPECT_EQ(sketch_present_apply(revision_ + 3, 1), 0);  // not newer
    EXPECT_EQ(sketch_present_apply(revision_ + 2, 1), 0);
    EXPECT_EQ(sketch_present_point_count, 2);
    EXPECT_EQ(sketch_present_apply(revision_ + 4, 1), 1);
    EXPECT_EQ(sketch_present_point_count, 5);

    sketch_present_staged_phase = 0;
    EXPECT_EQ(sketch_present_apply(revision_ + 9, 2), 0);
    write_game(drawing());
    EXPECT_EQ(sketch_scene_stage(3, 0), 0);  // seat 3 does not play
    EXPECT_EQ(sketch_scene_viewer, -1);
    EXPECT_EQ(sketch_scene_ready, 0);
}

// Strokes of the current round appear in the scene in the same tick as
// their view, stroke starts included; at a new round the old drawing stays
// until the transition's sync clears it.
TEST_F(SketchGuessPresent, StrokesShowInTheSameTick) {
    take(drawing(0, 3));
    for (int32_t points : {5, 9}) {
        ASSERT_EQ(take(drawing(0, points)), 1);
        EXPECT_EQ(sketch_present_stage, kSketchStageIdle);
        ASSERT_EQ(sketch_scene_from_present(0), 1);
        EXPECT_EQ(sketch_scene_point_count, points);
        EXPECT_EQ(sketch_scene_point_coord[points - 1], 32 * 5 + 3 + points - 1);
        EXPECT_EQ(sketch_scene_point_start[4], 1);
        EXPECT_EQ(sketch_scene_point_start[3], 0);
    }
    take(revealed(-1));
    play();
    ASSERT_EQ(take(drawing(1, 2)), 1);
    EXPECT_EQ(sketch_present_stage, kSketchStageNewRound);
    EXPECT_EQ(sketch_present_point_count, 4);  // the revealed round's drawing
    EXPECT_EQ(sketch_present_point_coord[0], 32 * 5 + 3);
    EXPECT_EQ(sketch_present_group, 0);  // with its own group's words
    play();
    EXPECT_EQ(sketch_present_point_count, 2);
    EXPECT_EQ(sketch_present_point_coord[0], 32 * 6 + 3);
    EXPECT_EQ(sketch_present_group, 1);
    EXPECT_EQ(sketch_present_round, 2);
}

// The host's pick: checking until its answer, then, accepted, the guess
// recorded in the same tick's view plays stage 2 with the pick kept; a
// refusal clears it at once. A second pick while one is pending, a pick in
// the game-over stage and a repeated answer are refused.
TEST_F(SketchGuessPresent, HostPickIsCheckedThenRecorded) {
    take(drawing(0, 4));
    EXPECT_EQ(sketch_present_submit_choice(6, 10), 0);
    EXPECT_EQ(sketch_present_submit_choice(1, -1), 0);
    ASSERT_EQ(sketch_present_submit_choice(3, 10), 1);
    EXPECT_EQ(sketch_present_stage, kSketchStageChecking);
    EXPECT_EQ(sketch_present_submit_choice(4, 11), 0);
    EXPECT_EQ(sketch_present_ack(10, 1), 1);
    EXPECT_EQ(sketch_present_ack(10, 1), 0);
    EXPECT_EQ(sketch_present_pending_acknowledged, 1);
    ASSERT_EQ(take(guessed(3)), 1);
    EXPECT_EQ(sketch_present_stage, kSketchStageWrong);
    EXPECT_EQ(sketch_present_pending_choice, 3);
    EXPECT_EQ(sketch_present_pending_sequence, -1);
    ticks(12);
    EXPECT_EQ(sketch_present_stage, kSketchStageIdle);
    EXPECT_EQ(sketch_present_pending_choice, -1);

    // Refused: cleared at once.
    sketch_present_reset(0);
    take(drawing(0, 4));
    ASSERT_EQ(sketch_present_submit_choice(1, 20), 1);
    EXPECT_EQ(sketch_present_ack(20, 0), 1);
    EXPECT_EQ(sketch_present_pending_choice, -1);
    EXPECT_EQ(sketch_present_stage, kSketchStageIdle);

    // Unanswered: the check waits a tick at a time.
    ASSERT_EQ(sketch_present_submit_choice(1, 21), 1);
    ticks(40);
    EXPECT_EQ(sketch_present_stage, kSketchStageChecking);
    EXPECT_EQ(sketch_present_pending_ticks, 40);
    sketch_present_ack(21, 1);
    ticks(1);
    EXPECT_EQ(sketch_present_stage, kSketchStageIdle);

    sketch_present_reset(0);
    take(finished());
    EXPECT_EQ(sketch_present_submit_choice(1, 30), 0);
}

// A reset forgets the game: nothing to draw until the next view, which is
// taken as a first view.
TEST_F(SketchGuessPresent, ResetMidGameTakesTheNextViewAsTheFirst) {
    take(guessed(2));
    take(revealed(2));
    sketch_present_reset(0);
    EXPECT_EQ(sketch_present_has_identity, 0);
    EXPECT_EQ(sketch_present_last_revision, -1);
    EXPECT_EQ(sketch_present_viewer, -1);
    EXPECT_EQ(sketch_present_scores[0], 0);
    EXPECT_EQ(sketch_scene_from_present(0), 0);
    revision_ = 0;
    ASSERT_EQ(take(drawing(1, 1)), 1);
    EXPECT_EQ(sketch_present_stage, kSketchStageIdle);
    EXPECT_EQ(sketch_present_round, 2);
    EXPECT_EQ(sketch_present_point_count, 1);
}

// Leaving a game for the lobby (practice starts its games that way too)
// forgets the sketch presentation, so the next game's first view is not
// taken as a change of the old one.
TEST_F(SketchGuessPresent, ReturningToTheLobbyResetsThePresentation) {
    open_test_room(2);
    app::lobby = 2;
    app::game_started = 1;
    take(host_draws(6));
    ASSERT_EQ(sketch_present_has_identity, 1);
    app_return_to_lobby();
    ASSERT_EQ(app::last_result, 0);
    EXPECT_EQ(sketch_present_has_identity, 0);
    EXPECT_EQ(sketch_present_last_revision, -1);
    EXPECT_EQ(sketch_present_point_count, 0);
    EXPECT_EQ(sketch_present_correct_choice, -1);
    EXPECT_EQ(sketch_scene_from_present(0), 0);
}

}  // namespace
}  // namespace guest_test
