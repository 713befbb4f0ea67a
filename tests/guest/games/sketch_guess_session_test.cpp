// Sketch guess in a real session: its row of the game contract starts it,
// routes the stroke point (kind 10) and the guess (kind 11), sends each seat
// its view with its hash, reads the artist as the seat to move, and the
// session's clock step drives it to its end, where the end-of-game flow
// ranks the seats on their scores over as many rounds as seats. The practice
// bot is tested here too, on the practice session it plays in: its
// templates, how it draws them step by step, and its guesses.
#include <gtest/gtest.h>

#include <vector>

#include "games/practice_game_fixture.h"
#include "guest/app/app_tick_steps.h"
#include "guest/games/party/sketch_guess.h"
#include "guest/guest_state.h"
#include "guest/shell/app_selected_game.h"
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

constexpr int32_t kSketchGuess = 7;
constexpr int32_t kHostSeat = 0;
constexpr int32_t kBotSeat = 1;
constexpr int32_t kRevealTicks = 180;
constexpr int32_t kDrawTicks = 1200;

// Practice's first round, seed 794: the host draws "Fish" (group 0,
// choice 2), then the bot draws "Bicycle" (group 1, choice 5).
class SketchGuessSession : public PracticeGameTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(practise(kSketchGuess));
        ASSERT_EQ(sketch_guess_phase, 1);
    }
    static int32_t bot_sequence(void) { return session::seats::last_processed_sequence[kBotSeat]; }
    // The host's guess ends round 1 and its reveal runs out: the bot draws.
    static void to_the_bots_round(void) {
        ASSERT_EQ(shell::session_seat_sketch_point(kHostSeat, 100, 1), 0);
        ASSERT_EQ(shell::session_seat_sketch_guess(kBotSeat, 0), 0);
        ASSERT_EQ(shell::session_sketch_clock_step(kRevealTicks), 1);
        ASSERT_EQ(sketch_guess_artist_seat, kBotSeat);
    }
    // Puts (x, y) cells down as the round's drawing, the first a stroke start.
    static void drawn(const std::vector<std::pair<int32_t, int32_t>> &cells) {
        sketch_guess_point_count = 0;
        for (const auto &[x, y] : cells) {
            ASSERT_EQ(sketch_guess_apply_point(sketch_guess_artist_seat, x + 32 * y, sketch_guess_point_count == 0), 0);
        }
    }
};

TEST_F(SketchGuessSession, TheRowStartsAndRoutesBothMoves) {
    EXPECT_EQ(sketch_guess_seed, 794);
    EXPECT_EQ(sketch_guess_active_mask, 3);
    EXPECT_EQ(sketch_guess_artist_seat, kHostSeat);
    EXPECT_EQ(sketch_guess_correct_choice, 2);
    const shell::GameContractRow *row = shell::game_contract_row(kSketchGuess);
    EXPECT_EQ(row->words, sketch_guess_snapshot_words);
    EXPECT_EQ(row->words_capacity, 64);
    EXPECT_NE(shell::game_contract_move(row, 10), nullptr);
    EXPECT_NE(shell::game_contract_move(row, 11), nullptr);
    EXPECT_EQ(shell::game_contract_move(row, 9), nullptr);
    // The artist is the seat to move while it draws.
    EXPECT_EQ(app_current_turn_seat(), kHostSeat);

    int32_t revision = session::revision;
    EXPECT_EQ(shell::session_seat_sketch_point(kHostSeat, 390, 1), 0);
    EXPECT_EQ(shell::session_seat_sketch_point(kBotSeat, 391, 0), 4);
    EXPECT_EQ(shell::session_seat_sketch_guess(kHostSeat, 2), 4);
    EXPECT_EQ(session::revision, revision + 3);
    EXPECT_EQ(sketch_guess_point_count, 1);
    EXPECT_EQ(sketch_guess_point_start[0], 1);
    // A guess with a second argument is refused before the game sees it.
    EXPECT_EQ(shell::session_apply_command(kBotSeat, 11, 2, 1, 3, 2, 0, session::session_epoch), 8);
    EXPECT_EQ(sketch_guess_guessed_mask, 0);
    EXPECT_EQ(shell::session_seat_sketch_guess(kBotSeat, 2), 0);
    EXPECT_EQ(sketch_guess_phase, 2);
    // The turn follows the round on screen, which shows the reveal once the
    // tick's feed has taken it.
    tick_feed_presentations();
    EXPECT_EQ(app_current_turn_seat(), -1);
}

// The room's dispatch builds the seat's view and hashes it through the row;
// only the artist sees the word while it draws.
TEST_F(SketchGuessSession, EachSeatIsSentItsOwnView) {
    ASSERT_EQ(shell::session_seat_sketch_point(kHostSeat, 390, 1), 0);
    for (int32_t seat : {0, 1}) {
        ASSERT_EQ(shell::snapshot_build_for_game(seat, session::revision, kSketchGuess), 64) << seat;
        EXPECT_EQ(private_snapshot::words[2], seat);
        EXPECT_EQ(private_snapshot::words[9], seat == kHostSeat ? 2 : -1);
        EXPECT_EQ(private_snapshot::words[25], 390 + 1024);
        sketch_guess_build_snapshot(seat);
        EXPECT_EQ(private_snapshot::state_hash, sketch_guess_snapshot_hash(seat, session::revision));
    }
    EXPECT_EQ(shell::snapshot_build_for_game(2, session::revision, kSketchGuess), 0);
}

// Only changes raise the revision; the step that ends the second reveal
// finishes the game and opens the flow with both seats ranked over two
// rounds.
TEST_F(SketchGuessSession, TheClockStepPlaysToTheEnd) {
    int32_t revision = session::revision;
    EXPECT_EQ(shell::session_sketch_clock_step(59), 0);
    EXPECT_EQ(shell::session_sketch_clock_step(1), 1);
    EXPECT_EQ(session::revision, revision + 1);
    session::paused = 1;
    EXPECT_EQ(shell::session_sketch_clock_step(600), 0);
    session::paused = 0;
    EXPECT_EQ(sketch_guess_remaining_seconds, 19);

    ASSERT_EQ(shell::session_seat_sketch_guess(kBotSeat, 2), 0);  // right: 2 and 1
    ASSERT_EQ(shell::session_sketch_clock_step(kRevealTicks), 1);
    ASSERT_EQ(shell::session_sketch_clock_step(kDrawTicks), 1);  // nobody guesses round 2
    ASSERT_EQ(shell::terminal_flow_is_open(), 0);
    ASSERT_EQ(shell::session_sketch_clock_step(kRevealTicks), 1);
    EXPECT_EQ(sketch_guess_phase, 3);
    ASSERT_EQ(shell::terminal_flow_is_open(), 1);
    EXPECT_EQ(terminal_flow::game_id, kSketchGuess);
    EXPECT_EQ(terminal_flow::winner_mask, 0b10);
    EXPECT_EQ(terminal_flow::result_kind, 6);
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::scores, terminal_flow::scores + 2), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(std::vector<int32_t>(terminal_flow::ranks, terminal_flow::ranks + 2), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(terminal_flow::round_index, 2);
    EXPECT_EQ(terminal_flow::round_total, 2);
    EXPECT_EQ(shell::session_sketch_clock_step(600), 0);
}

// Every template as the game's word table orders them, with its points and
// strokes.
TEST_F(SketchGuessSession, PartyBotSketchTemplates) {
    struct Counted {
        const char *word;
        int32_t points, strokes;
    } const counted[2][6] = {
        {{"Cat", 22, 6}, {"Dog", 25, 5}, {"Fish", 15, 3}, {"Bird", 21, 5}, {"Rabbit", 21, 4}, {"Turtle", 24, 5}},
        {{"House", 17, 4}, {"Tree", 14, 1}, {"Boat", 13, 3}, {"Rocket", 22, 5}, {"Pizza", 23, 5}, {"Bicycle", 26, 6}},
    };
    for (int32_t group = 0; group < 2; ++group) {
        for (int32_t choice = 0; choice < 6; ++choice) {
            const Counted &c = counted[group][choice];
            SCOPED_TRACE(c.word);
            shell::practice_load_party_templates(group, choice);
            EXPECT_EQ(practice_party_template_count, c.points);
            int32_t strokes = 0;
            for (int32_t k = 0; k < practice_party_template_count; ++k) {
                strokes += practice_party_template_start[k];
                EXPECT_GE(practice_party_template_coord[k], 0);
                EXPECT_LT(practice_party_template_coord[k], kSketchCells);
            }
            EXPECT_EQ(strokes, c.strokes);
            EXPECT_EQ(practice_party_template_start[0], 1);
        }
    }
    shell::practice_load_party_templates(1, 2);
    EXPECT_EQ(practice_party_template_coord[0], 4 + 32 * 15);  // Boat starts at (4, 15)
    for (auto [group, choice] : {std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, 6}, std::pair{1, -1}}) {
        shell::practice_load_party_templates(group, choice);
        EXPECT_EQ(practice_party_template_count, 0);
    }
    // The loader never holds more than 78 points.
    for (int32_t k = 0; k < 100; ++k) shell::practice_add_template_point(k % 32, 3, 0);
    EXPECT_EQ(practice_party_template_count, kSketchMaxPoints);
    EXPECT_EQ(practice_party_template_coord[77], 77 % 32 + 96);
}

// As the artist the bot draws its word from where the drawing stands, up
// to four points a step: Bicycle's 26 in seven steps, the last of two.
TEST_F(SketchGuessSession, PartyBotSketchDrawsFourPointsAStep) {
    ASSERT_NO_FATAL_FAILURE(to_the_bots_round());
    ASSERT_EQ(sketch_guess_group, 1);
    ASSERT_EQ(sketch_guess_correct_choice, 5);
    std::vector<int32_t> steps;
    for (int32_t step = 0; step < 9; ++step) {
        int32_t before = sketch_guess_point_count;
        shell::practice_party_bot_step();
        steps.push_back(sketch_guess_point_count - before);
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{4, 4, 4, 4, 4, 4, 2, 0, 0}));
    shell::practice_load_party_templates(1, 5);
    EXPECT_EQ(std::vector<int32_t>(sketch_guess_point_coord, sketch_guess_point_coord + 26),
              std::vector<int32_t>(practice_party_template_coord, practice_party_template_coord + 26));
    for (int32_t k = 0; k < 26; ++k) EXPECT_EQ(sketch_guess_point_start[k], practice_party_template_start[k]) << k;
    EXPECT_EQ(sketch_guess_guessed_mask, 0);  // the artist never guesses
}

// Tree (14 points) takes four steps of 4, 4, 4 and 2; a step while the
// session is paused sends nothing, and a drawing already begun goes on from
// where it stands.
TEST_F(SketchGuessSession, PartyBotSketchTreeInFourSteps) {
    ASSERT_NO_FATAL_FAILURE(to_the_bots_round());
    sketch_guess_correct_choice = 1;  // Tree
    session::paused = 1;
    shell::practice_party_bot_step();
    session::paused = 0;
    EXPECT_EQ(sketch_guess_point_count, 0);
    std::vector<int32_t> steps;
    for (int32_t step = 0; step < 5; ++step) {
        int32_t before = sketch_guess_point_count;
        shell::practice_party_bot_step();
        steps.push_back(sketch_guess_point_count - before);
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{4, 4, 4, 2, 0}));
    EXPECT_EQ(sketch_guess_point_coord[13], 14 + 32 * 21);
}

// The nearest template of the round's group, by the drawn points alone.
TEST_F(SketchGuessSession, PartyBotSketchGuessesTheNearestTemplate) {
    std::vector<std::pair<int32_t, int32_t>> row_12;
    for (int32_t x = 4; x <= 28; ++x) row_12.emplace_back(x, 12);
    struct Guess {
        const char *what;
        int32_t group;
        std::vector<std::pair<int32_t, int32_t>> cells;
        int32_t choice;
    } const cases[] = {
        {"Tree's first two points", 1, {{14, 21}, {14, 14}}, 1},
        {"(16, 16) and (16, 20) in the animals", 0, {{16, 16}, {16, 20}}, 1},
        {"House's first four points", 1, {{5, 11}, {16, 3}, {27, 11}, {5, 11}}, 0},
        {"row 12, x 4 to 28, in the animals", 0, row_12, 3},
        {"a group without templates: the first choice", 2, {{16, 16}, {16, 20}}, 0},
    };
    for (const Guess &c : cases) {
        SCOPED_TRACE(c.what);
        sketch_guess_group = c.group;
        ASSERT_NO_FATAL_FAILURE(drawn(c.cells));
        EXPECT_EQ(shell::practice_sketch_bot_guess(), c.choice);
    }
    // Each whole template is nearest to itself.
    for (int32_t group = 0; group < 2; ++group) {
        for (int32_t choice = 0; choice < 6; ++choice) {
            shell::practice_load_party_templates(group, choice);
            std::vector<std::pair<int32_t, int32_t>> cells;
            for (int32_t k = 0; k < practice_party_template_count; ++k) {
                cells.emplace_back(practice_party_template_coord[k] % 32, practice_party_template_coord[k] / 32);
            }
            sketch_guess_group = group;
            ASSERT_NO_FATAL_FAILURE(drawn(cells));
            EXPECT_EQ(shell::practice_sketch_bot_guess(), choice) << group << " " << choice;
        }
    }
}

// The host draws Fish: the bot waits for the last five seconds and for two
// points, guesses once, and guesses Fish.
TEST_F(SketchGuessSession, PartyBotSketchGuessesInTheLastFiveSeconds) {
    ASSERT_EQ(shell::session_seat_sketch_point(kHostSeat, 6 + 32 * 12, 1), 0);
    ASSERT_EQ(shell::session_sketch_clock_step(15 * 60), 1);
    ASSERT_EQ(sketch_guess_remaining_seconds, 5);
    const int32_t sequence = bot_sequence();
    shell::practice_party_bot_step();  // one point only
    EXPECT_EQ(bot_sequence(), sequence);
    ASSERT_EQ(shell::session_seat_sketch_point(kHostSeat, 11 + 32 * 7, 0), 0);
    sketch_guess_remaining_seconds = 6;
    shell::practice_party_bot_step();  // more than five seconds left
    EXPECT_EQ(bot_sequence(), sequence);
    sketch_guess_remaining_seconds = 5;
    ASSERT_EQ(shell::session_seat_sketch_point(kHostSeat, 20 + 32 * 7, 0), 0);
    shell::practice_party_bot_step();
    shell::practice_party_bot_step();
    // One guess, which reveals the round: the bot guessed right.
    EXPECT_EQ(bot_sequence(), sequence + 1);
    EXPECT_EQ(sketch_guess_phase, 2);
    EXPECT_EQ(sketch_guess_guess[kBotSeat], 2);
    EXPECT_EQ(sketch_guess_correct_guessers_mask, 0b10);
}

}  // namespace
}  // namespace guest_test
