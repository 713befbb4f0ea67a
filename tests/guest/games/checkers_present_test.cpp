// Checkers' presentation timeline, tick by tick: which moves it takes and
// queues, the stages each kind of move plays through at normal and reduced
// motion, the board as shown along the way, the end of a game held back until
// its move has played, a new game, and an overflowing queue.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/board/checkers.h"
#include "guest/games/board/checkers_screen.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace board_games;

// A move as the game's event fields carry it.
struct Move {
    int32_t from, to, captured, before, after, post;
};

// The packed post-move state.
constexpr int32_t post(int32_t forced, int32_t seat, int32_t phase, int32_t winner) {
    return (forced + 1) + 33 * seat + 66 * phase + 264 * (winner + 1);
}

// Stage and the number of consecutive frames it was shown in.
using Timeline = std::vector<std::pair<int32_t, int32_t>>;

class CheckersPresent : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        checkers_present_reset();
        set_out();
    }
    // Both sides' twelve men, no move made.
    void set_out() {
        for (int32_t square = 0; square < kCheckersSquares; ++square) {
            board_[square] = square < 12 ? 3 : square >= 20 ? 1 : 0;
        }
        sequence_ = 0;
    }
    // Stages the board and offers the identity with the move's fields.
    int32_t offer(int32_t revision, int32_t sequence, int32_t reset, const Move &m, int32_t reduced = 0) {
        for (int32_t square = 0; square < kCheckersSquares; ++square) {
            checkers_present_set_staged_square(square, board_[square]);
        }
        return checkers_present_ingest_event(revision, sequence, reset, m.from, m.to, m.captured, m.before, m.after,
                                             m.post, reduced);
    }
    // The authoritative game applies a move: the board changes and the
    // sequence and revision go up.
    Move apply(Move m) {
        board_[m.from] = 0;
        if (m.captured >= 0) board_[m.captured % 32] = 0;
        board_[m.to] = m.after;
        sequence_ += 1;
        revision_ += 1;
        return m;
    }
    int32_t offer_latest(const Move &m, int32_t reduced = 0) { return offer(revision_, sequence_, 1, m, reduced); }
    // The first identity of the game (reset 1), taken as a snap.
    void start(int32_t reduced = 0) {
        ASSERT_EQ(offer(revision_, 0, 1, {-1, -1, -1, 0, 0, 0}, reduced), 1);
        ASSERT_EQ(checkers_present_stage, 0);
    }
    // A fresh presentation that takes the set-out board, then the move, with
    // the scene of the game after it (viewer 0, nothing selected).
    void take_first_move(const Move &m, int32_t phase, int32_t current, int32_t winner) {
        checkers_present_reset();
        set_out();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_EQ(offer_latest(apply(m)), 1);
        checkers_scene_set(phase, current, winner, -1, 0, -1, 0);
        checkers_scene_rematch_flags(0, 1);
    }
    // The stages as each frame shows them, ticking until the animation ends.
    static Timeline play(int32_t limit = 200) {
        Timeline seen;
        for (int32_t frame = 0; frame < limit && checkers_present_stage != 0; ++frame) {
            if (!seen.empty() && seen.back().first == checkers_present_stage) {
                seen.back().second += 1;
            } else {
                seen.emplace_back(checkers_present_stage, 1);
            }
            checkers_present_tick();
        }
        return seen;
    }
    static std::vector<int32_t> shown() {
        return std::vector<int32_t>(checkers_present_board, checkers_present_board + kCheckersSquares);
    }
    std::vector<int32_t> authoritative() const { return std::vector<int32_t>(board_, board_ + kCheckersSquares); }

    int32_t board_[kCheckersSquares] = {};
    int32_t sequence_ = 0;
    int32_t revision_ = 4;
};

// Side 0's man steps 21 -> 17; side 1's answers 9 -> 13.
constexpr Move kStep0 = {21, 17, -1, 1, 1, post(-1, 1, 1, -1)};
constexpr Move kStep1 = {9, 13, -1, 3, 3, post(-1, 0, 1, -1)};

TEST_F(CheckersPresent, TheFirstIdentitySnapsAndStaleOnesChangeNothing) {
    board_[17] = 1, board_[21] = 0;
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(shown(), authoritative());
    // Bad squares and codes are not staged.
    checkers_present_set_staged_square(32, 1);
    checkers_present_set_staged_square(-1, 1);
    checkers_present_set_staged_square(17, 5);
    checkers_present_set_staged_square(18, -1);
    EXPECT_EQ(checkers_present_staged_board[17], 1);
    EXPECT_EQ(checkers_present_staged_board[18], 0);

    revision_ = 10;
    ASSERT_EQ(offer(10, 3, 2, kStep0), 1);  // a new game, reset 2, at move 3
    checkers_present_stage = 0;
    struct Stale {
        const char *name;
        int32_t revision, sequence, reset;
    };
    const Stale stale[] = {
        {"older revision", 9, 4, 2},
        {"older reset identity", 11, 9, 1},
        {"same move again", 11, 3, 2},
        {"earlier move", 11, 2, 2},
    };
    for (const Stale &s : stale) {
        EXPECT_EQ(offer(s.revision, s.sequence, s.reset, kStep1), 0) << s.name;
        EXPECT_EQ(checkers_present_stage, 0) << s.name;
        EXPECT_EQ(checkers_present_queue_count, 0) << s.name;
        EXPECT_EQ(checkers_present_last_revision, 10) << s.name;
    }
    // The same revision with a later move is newer.
    EXPECT_EQ(offer(10, 4, 2, kStep1), 1);
    EXPECT_EQ(checkers_present_stage, kCheckersStageSlide);

    // A reset forgets the identity, so a new session's low revisions count.
    checkers_present_reset();
    EXPECT_EQ(checkers_present_has_identity, 0);
    EXPECT_EQ(offer(1, 0, 1, kStep0), 1);
    EXPECT_EQ(checkers_present_stage, 0);
}

// The screen keeps pace: a move that arrives while another plays hurries
// the one playing to its reduced-motion stages, then plays in full.
TEST_F(CheckersPresent, AMoveArrivingWhileAnotherPlaysHurriesIt) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(offer_latest(apply(kStep0)), 1);
    EXPECT_EQ(checkers_present_stage, kCheckersStageSlide);
    EXPECT_EQ(checkers_present_ticks, 1);
    // Rewound: the piece is still on its origin until the slide ends.
    EXPECT_EQ(checkers_present_board[21], 1);
    EXPECT_EQ(checkers_present_board[17], 0);

    checkers_present_tick();
    ASSERT_EQ(offer_latest(apply(kStep1)), 1);
    EXPECT_EQ(checkers_present_queue_count, 1);
    EXPECT_EQ(checkers_present_from, 21);  // the first move plays on

    // The first's slide, past its reduced length of 2, ends at the next
    // tick and its settle takes 1; the second then plays in full.
    EXPECT_EQ(play(), (Timeline{{1, 1}, {5, 1}, {1, 10}, {5, 4}}));
    EXPECT_EQ(checkers_present_from, 9);
    EXPECT_EQ(checkers_present_queue_count, 0);
    EXPECT_EQ(shown(), authoritative());
}

// Of the moves waiting behind the one playing only the newest is animated:
// the older ones are past and the board shows them at once.
TEST_F(CheckersPresent, OfTheMovesWaitingOnlyTheNewestPlays) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(offer_latest(apply(kStep0)), 1);
    ASSERT_EQ(offer_latest(apply(kStep1)), 1);
    const Move last = apply({17, 14, -1, 1, 1, post(-1, 1, 1, -1)});
    ASSERT_EQ(offer_latest(last), 1);
    EXPECT_EQ(checkers_present_queue_count, 2);
    EXPECT_EQ(play(), (Timeline{{1, 2}, {5, 1}, {1, 10}, {5, 4}}));
    EXPECT_EQ(shown(), authoritative());
    EXPECT_EQ(checkers_present_from, 17);
    EXPECT_EQ(checkers_present_to, 14);
}

TEST_F(CheckersPresent, OnlyTheLatestMoveOfATickIsQueued) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::vector<int32_t> before = shown();
    apply(kStep0);
    Move latest = apply(kStep1);
    ASSERT_EQ(offer_latest(latest), 1);
    EXPECT_EQ(checkers_present_queue_count, 0);
    EXPECT_EQ(play(), (Timeline{{1, 10}, {5, 4}}));
    // The earlier move never shows until the next snap.
    std::vector<int32_t> expected = before;
    expected[9] = 0, expected[13] = 3;
    EXPECT_EQ(shown(), expected);
    EXPECT_NE(shown(), authoritative());
    EXPECT_EQ(offer_latest(latest), 0);  // the same identity next tick

    // A new game snaps to the authoritative board.
    board_[20] = 0;
    ASSERT_EQ(offer(revision_ + 1, 0, 2, {-1, -1, -1, 0, 0, 0}), 1);
    EXPECT_EQ(shown(), authoritative());
}

struct StageCase {
    const char *name;
    Move move;
    Timeline normal, reduced;
};

// Jumps: 9 -> 0 over 5 crowns side 0's man; 22 -> 13 over 17 and on to
// 4 over 8 is a double jump.
const StageCase kStageCases[] = {
    {"step", kStep0, {{1, 10}, {5, 4}}, {{1, 2}, {5, 1}}},
    {"step that crowns", {4, 0, -1, 1, 2, post(-1, 1, 1, -1)}, {{1, 10}, {3, 6}, {5, 4}}, {{1, 2}, {3, 1}, {5, 1}}},
    {"jump", {22, 13, 17 + 32 * 3, 1, 1, post(-1, 1, 1, -1)}, {{1, 10}, {2, 5}, {5, 4}}, {{1, 2}, {2, 1}, {5, 1}}},
    {"jump that must go on",
     {22, 13, 17 + 32 * 3, 1, 1, post(13, 0, 1, -1)},
     {{1, 10}, {2, 5}, {4, 5}},
     {{1, 2}, {2, 1}, {4, 1}}},
    {"jump that crowns",
     {9, 0, 5 + 32 * 3, 1, 2, post(-1, 1, 1, -1)},
     {{1, 10}, {2, 5}, {3, 6}, {5, 4}},
     {{1, 2}, {2, 1}, {3, 1}, {5, 1}}},
    {"winning jump",
     {22, 13, 17 + 32 * 4, 1, 1, post(-1, 1, 2, 0)},
     {{1, 10}, {2, 5}, {5, 4}, {6, 12}},
     {{1, 2}, {2, 1}, {5, 1}, {6, 1}}},
    {"king's step that draws",
     {21, 17, -1, 2, 2, post(-1, 1, 3, -1)},
     {{1, 10}, {5, 4}, {6, 12}},
     {{1, 2}, {5, 1}, {6, 1}}},
};

TEST_F(CheckersPresent, EachKindOfMovePlaysItsStages) {
    for (const StageCase &c : kStageCases) {
        for (int32_t reduced : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (reduced != 0 ? ", reduced motion" : ""));
            checkers_present_reset();
            set_out();
            board_[c.move.from] = c.move.before;
            if (c.move.captured >= 0) board_[c.move.captured % 32] = c.move.captured / 32;
            board_[c.move.to] = 0;
            ASSERT_NO_FATAL_FAILURE(start(reduced));
            ASSERT_EQ(offer_latest(apply(c.move), reduced), 1);
            EXPECT_EQ(play(), reduced != 0 ? c.reduced : c.normal);
            EXPECT_EQ(shown(), authoritative());
        }
    }
}

TEST_F(CheckersPresent, TheBoardTakesEachPartOfACrowningJumpInItsStage) {
    const Move jump = {9, 0, 5 + 32 * 3, 1, 2, post(-1, 1, 1, -1)};
    board_[0] = 0, board_[5] = 3, board_[9] = 1;
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(offer_latest(apply(jump)), 1);
    auto at = [](int32_t a, int32_t b, int32_t c) {
        return std::vector<int32_t>{checkers_present_board[9], checkers_present_board[5], checkers_present_board[0]} ==
               std::vector<int32_t>{a, b, c};
    };
    EXPECT_TRUE(at(1, 3, 0));                // rewound for the slide
    EXPECT_EQ(checkers_shown_square(9), 0);  // its origin shows empty while it slides
    for (int i = 0; i < 10; ++i) checkers_present_tick();
    EXPECT_EQ(checkers_present_stage, kCheckersStageFade);
    EXPECT_TRUE(at(0, 3, 1));  // landed, the jumped man still there, faded
    for (int i = 0; i < 5; ++i) checkers_present_tick();
    EXPECT_EQ(checkers_present_stage, kCheckersStageCrown);
    EXPECT_TRUE(at(0, 0, 1));
    for (int i = 0; i < 6; ++i) checkers_present_tick();
    EXPECT_EQ(checkers_present_stage, kCheckersStageSettle);
    EXPECT_TRUE(at(0, 0, 2));
}

// The game is already won when its last move arrives. The friend's move
// keeps the in-play values until it has played, and "Game over" shows from
// the game-over pause on; the viewer's own winning move shows the end at
// once, with no turn of either seat while it plays.
TEST_F(CheckersPresent, TheEndOfAGameShowsOnceItsMoveHasPlayedUnlessTheViewerMadeIt) {
    struct Frame {
        int32_t stage, phase, mover, status;
    };
    struct Case {
        const char *name;
        Move win;
        int32_t current_after, winner;
        std::vector<Frame> expected;
    };
    const Case cases[] = {
        {"the friend's winning jump",
         {9, 16, 13 + 32 * 1, 3, 3, post(-1, 0, 2, 1)},
         0,
         1,
         {
             {1, 1, 1, kCheckersStatusTheirMove},  // the winning piece slides
             {2, 1, 1, kCheckersStatusTheirMove},  // the jumped piece fades
             {5, 1, 1, kCheckersStatusTheirMove},  // settle: still the winner's move, no one else's turn
             {6, 2, 0, kCheckersStatusLost},
             {0, 2, 0, kCheckersStatusLost},
         }},
        {"the viewer's winning jump",
         {22, 13, 17 + 32 * 4, 1, 1, post(-1, 1, 2, 0)},
         1,
         0,
         {
             {1, 2, 1, kCheckersStatusWon},
             {2, 2, 1, kCheckersStatusWon},
             {5, 2, 1, kCheckersStatusWon},
             {6, 2, 1, kCheckersStatusWon},
             {0, 2, 1, kCheckersStatusWon},
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(take_first_move(c.win, 2, c.current_after, c.winner));
        std::vector<Frame> frames;
        for (int32_t frame = 0; frame < 40 && checkers_present_stage != 0; ++frame) {
            Frame f = {checkers_present_stage, checkers_shown_phase(), checkers_shown_mover(), checkers_status_case()};
            if (frames.empty() || frames.back().stage != f.stage) frames.push_back(f);
            checkers_present_tick();
        }
        frames.push_back({0, checkers_shown_phase(), checkers_shown_mover(), checkers_status_case()});
        ASSERT_EQ(frames.size(), c.expected.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame &e = c.expected[i];
            EXPECT_EQ((std::vector<int32_t>{frames[i].stage, frames[i].phase, frames[i].mover, frames[i].status}),
                      (std::vector<int32_t>{e.stage, e.phase, e.mover, e.status}))
                << i;
        }
    }
}

// The viewer's own step shows the friend to move as it plays; a jump that
// must go on keeps the viewer to move. The friend's step shows the friend
// until it has played.
TEST_F(CheckersPresent, AMovePlayingShowsTheTurnTheViewerMayTake) {
    struct Case {
        const char *name;
        Move move;
        int32_t current_after, mover_while_playing;
    };
    const Case cases[] = {
        {"the viewer's step", kStep0, 1, 1},
        {"the viewer's jump that goes on", {26, 17, 22 + 32 * 3, 1, 1, post(17, 0, 1, -1)}, 0, 0},
        {"the friend's step", kStep1, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(take_first_move(c.move, 1, c.current_after, -1));
        ASSERT_EQ(checkers_present_stage, kCheckersStageSlide);
        EXPECT_EQ(checkers_shown_mover(), c.mover_while_playing);
        EXPECT_EQ(checkers_shown_turn_seat(), c.mover_while_playing);
        play();
        EXPECT_EQ(checkers_shown_mover(), c.current_after);
    }
}

TEST_F(CheckersPresent, ANewResetIdentityShowsTheNewGameAtOnce) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_EQ(offer_latest(apply(kStep0)), 1);
    ASSERT_EQ(offer_latest(apply(kStep1)), 1);
    EXPECT_EQ(checkers_present_queue_count, 1);
    for (int32_t square = 0; square < kCheckersSquares; ++square) board_[square] = square < 12 ? 3 : 0;
    ASSERT_EQ(offer(revision_ + 1, 0, 2, {-1, -1, -1, 0, 0, 0}), 1);
    EXPECT_EQ(checkers_present_stage, kCheckersStageNewGame);
    EXPECT_EQ(checkers_present_ticks, 1);
    EXPECT_EQ(checkers_present_queue_count, 0);
    EXPECT_EQ(shown(), authoritative());
    // A move of the new game waits for the new-game stage, which it hurries.
    board_[11] = 0, board_[15] = 3;
    ASSERT_EQ(offer(revision_ + 2, 1, 2, {11, 15, -1, 3, 3, post(-1, 0, 1, -1)}), 1);
    EXPECT_EQ(play(), (Timeline{{7, 1}, {1, 10}, {5, 4}}));
    EXPECT_EQ(shown(), authoritative());
}

TEST_F(CheckersPresent, ANinthQueuedMoveShowsTheGameAsItStands) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Men of both sides shuffle on; the first plays, eight wait.
    Move m = kStep0;
    for (int32_t n = 0; n < 9; ++n) {
        ASSERT_EQ(offer_latest(apply(m)), 1) << n;
        std::swap(m.from, m.to);
    }
    EXPECT_EQ(checkers_present_queue_count, 8);
    EXPECT_EQ(checkers_present_stage, kCheckersStageSlide);
    EXPECT_EQ(offer_latest(apply(m)), 0);
    EXPECT_EQ(checkers_present_stage, 0);
    EXPECT_EQ(checkers_present_ticks, 0);
    EXPECT_EQ(checkers_present_queue_count, 0);
    EXPECT_EQ(shown(), authoritative());
    EXPECT_EQ(checkers_present_last_sequence, sequence_);  // the identity was taken
    // The next move animates again.
    std::swap(m.from, m.to);
    EXPECT_EQ(offer_latest(apply(m)), 1);
    EXPECT_EQ(checkers_present_stage, kCheckersStageSlide);
}

}  // namespace
}  // namespace guest_test
