// Chess's presentation, tick by tick: which positions it takes, how each
// ply is played (slide, capture, promotion, check, settle, game over), what
// snaps, and the scene staged from it: the turn and check shown while a
// move plays, the end held back until it has played, and the move hints.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/guest_core_fixture.h"
#include "guest/games/board/chess.h"
#include "guest/guest_state.h"

namespace guest_test {
namespace {

using namespace board_games;

// Piece codes.
constexpr int32_t kWPawn = 1, kWKnight = 2, kWRook = 4, kWQueen = 5, kWKing = 6;
constexpr int32_t kBPawn = 7, kBKnight = 8, kBRook = 10, kBKing = 12;

constexpr int32_t sq(const char *name) {
    return (name[1] - '1') * 8 + (name[0] - 'a');
}

using Pieces = std::initializer_list<std::pair<const char *, int32_t>>;

void place(Pieces pieces) {
    for (const auto &[name, code] : pieces) chess_board[sq(name)] = code;
}

// The two kings and the pieces, pushed as the position the game started
// from (the first push snaps to it).
void start_with(Pieces pieces) {
    place({{"e1", kWKing}, {"e8", kBKing}});
    place(pieces);
    chess_push_present();
}

// A move on the game's board as the rules record it, one ply and one
// revision on, the other side to move; the caller removes an en-passant
// victim or moves a castling rook itself.
void move(const char *from, const char *to, int32_t promotion = 0) {
    int32_t code = chess_board[sq(from)];
    chess_board[sq(from)] = 0;
    if (promotion > 0) code = promotion + 1 + (code > 6 ? 6 : 0);
    chess_board[sq(to)] = code;
    chess_last_from = sq(from);
    chess_last_to = sq(to);
    chess_last_promotion = promotion;
    chess_en_passant_square = -1;
    chess_ply_count += 1;
    chess_current_seat = 1 - chess_current_seat;
    session::revision += 1;
}

// The game ended by the last move: won by the mover, or drawn.
void ended(int32_t phase) {
    chess_phase = phase;
    chess_winner_seat = phase == 2 ? 1 - chess_current_seat : -1;
}

// What chess_push_present offers, with the presentation's answer: the
// game's board staged, then its identity, last move and status.
int32_t offer(void) {
    for (int32_t square = 0; square < 64; ++square) chess_present_staged_board[square] = chess_board[square];
    return chess_present_update(session::revision, chess_ply_count, chess_phase, chess_current_seat,
                                chess_winner_seat, chess_last_from, chess_last_to, chess_last_promotion,
                                chess_en_passant_square, chess_in_check, game_shell_state::reduced_motion);
}

// A stage and the ticks it lasted.
using StageRun = std::pair<int32_t, int32_t>;

// Ticks until the presentation idles: the stages it went through, each
// with the ticks it lasted.
std::vector<StageRun> play_out() {
    std::vector<StageRun> runs;
    for (int n = 0; n < 1000 && chess_present_stage != 0; ++n) {
        if (runs.empty() || runs.back().first != chess_present_stage) runs.push_back({chess_present_stage, 0});
        runs.back().second += 1;
        chess_present_tick();
    }
    return runs;
}

// Ticks until the stage begins; false when it does not within 100 ticks.
bool tick_to_stage(int32_t stage) {
    for (int n = 0; n < 100; ++n) {
        if (chess_present_stage == stage) return true;
        chess_present_tick();
    }
    return false;
}

bool shown_equals_staged() {
    for (int32_t square = 0; square < 64; ++square) {
        if (chess_present_board[square] != chess_present_staged_board[square]) return false;
    }
    return true;
}

class ChessPresent : public GuestCoreTest {
protected:
    void SetUp() override {
        GuestCoreTest::SetUp();
        fresh_game();
    }
    // A game in play at its first ply, white to move, on an empty board.
    static void fresh_game(void) {
        chess_present_reset();
        for (int32_t &code : chess_board) code = 0;
        chess_phase = 1;
        chess_current_seat = 0;
        chess_winner_seat = -1;
        chess_ply_count = 0;
        chess_last_from = chess_last_to = -1;
        chess_last_promotion = 0;
        chess_en_passant_square = -1;
        chess_in_check = 0;
        session::revision = 1;
        game_shell_state::reduced_motion = 0;
        app::game_started = 1;
        app::chess_selected_from = -1;
        app::chess_pending_promotion = 0;
    }
};

struct TimelineCase {
    const char *name;
    void (*play)();
    std::vector<StageRun> normal, reduced;
};

TEST_F(ChessPresent, EachKindOfMovePlaysItsStages) {
    const TimelineCase cases[] = {
        {"a quiet move slides and settles",
         [] {
             start_with({{"g1", kWKnight}});
             move("g1", "f3");
         },
         {{1, 10}, {5, 4}},
         {{1, 2}, {5, 1}}},
        {"a capture that promotes slides, fades out, fades in, settles",
         [] {
             start_with({{"b7", kWPawn}, {"a8", kBRook}});
             move("b7", "a8", 4);
         },
         {{1, 10}, {2, 5}, {3, 6}, {5, 4}},
         {{1, 2}, {2, 1}, {3, 2}, {5, 1}}},
        {"a check is shown, then the move settles",
         [] {
             start_with({{"a1", kWRook}});
             move("a1", "a8");
             chess_in_check = 1;
         },
         {{1, 10}, {4, 7}, {5, 4}},
         {{1, 2}, {4, 1}, {5, 1}}},
        {"a mate shows check, then goes straight to game over",
         [] {
             start_with({{"a1", kWRook}, {"h7", kWQueen}});
             move("a1", "a8");
             chess_in_check = 1;
             ended(2);
         },
         {{1, 10}, {4, 7}, {6, 14}},
         {{1, 2}, {4, 1}, {6, 1}}},
        {"a stalemating move settles, then shows game over",
         [] {
             start_with({{"a1", kWRook}});
             move("a1", "a7");
             ended(3);
         },
         {{1, 10}, {5, 4}, {6, 14}},
         {{1, 2}, {5, 1}, {6, 1}}},
    };
    for (const TimelineCase &c : cases) {
        for (int32_t reduced : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.name << (reduced != 0 ? ", reduced motion" : ""));
            SetUp();
            game_shell_state::reduced_motion = reduced;
            c.play();
            // The push of the host's own move starts the slide in the same tick.
            chess_push_present();
            EXPECT_EQ(chess_present_stage, 1);
            EXPECT_EQ(chess_present_ticks, 1);
            EXPECT_EQ(play_out(), reduced != 0 ? c.reduced : c.normal);
            EXPECT_TRUE(shown_equals_staged());
            EXPECT_EQ(chess_present_from, -1);
        }
    }
}

TEST_F(ChessPresent, TheShownBoardFollowsACaptureThatPromotes) {
    start_with({{"b7", kWPawn}, {"a8", kBRook}});
    move("b7", "a8", 4);
    chess_push_present();
    // The slide: the pawn leaves b7 (drawn by the animation), the rook waits.
    EXPECT_EQ(chess_present_square_piece(sq("b7")), 0);
    EXPECT_EQ(chess_present_board[sq("b7")], kWPawn);
    EXPECT_EQ(chess_present_square_piece(sq("a8")), kBRook);
    EXPECT_EQ(chess_present_piece_before, kWPawn);
    EXPECT_EQ(chess_present_piece_after, kWQueen);
    EXPECT_EQ(chess_present_captured_square, sq("a8"));
    EXPECT_EQ(chess_present_captured_piece, kBRook);
    EXPECT_FLOAT_EQ(chess_present_move_progress(), 0.1f);
    EXPECT_EQ(chess_present_capture_alpha(), 0);
    for (int n = 0; n < 9; ++n) chess_present_tick();
    EXPECT_FLOAT_EQ(chess_present_move_progress(), 1.0f);
    // The fade-out: the pawn stands on a8 and the rook fades over it.
    ASSERT_TRUE(tick_to_stage(2));
    EXPECT_EQ(chess_present_square_piece(sq("a8")), kWPawn);
    EXPECT_EQ(chess_present_square_piece(sq("b7")), 0);
    EXPECT_EQ(chess_present_capture_alpha(), 255 - 51);
    chess_present_tick();
    EXPECT_EQ(chess_present_capture_alpha(), 255 - 102);
    // The fade-in: the queen replaces the pawn when it ends.
    ASSERT_TRUE(tick_to_stage(3));
    EXPECT_EQ(chess_present_square_piece(sq("a8")), kWPawn);
    ASSERT_TRUE(tick_to_stage(5));
    EXPECT_EQ(chess_present_square_piece(sq("a8")), kWQueen);
    EXPECT_EQ(chess_present_capture_alpha(), 0);
}

TEST_F(ChessPresent, CastlingSlidesKingAndRookTogether) {
    start_with({{"h1", kWRook}});
    move("e1", "g1");
    chess_board[sq("h1")] = 0;
    chess_board[sq("f1")] = kWRook;
    chess_push_present();
    ASSERT_EQ(chess_present_stage, 1);
    EXPECT_EQ(chess_present_rook_from, sq("h1"));
    EXPECT_EQ(chess_present_rook_to, sq("f1"));
    EXPECT_EQ(chess_present_rook_piece, kWRook);
    for (const char *empty : {"e1", "h1", "f1", "g1"}) EXPECT_EQ(chess_present_square_piece(sq(empty)), 0) << empty;
    ASSERT_TRUE(tick_to_stage(5));
    EXPECT_EQ(chess_present_square_piece(sq("g1")), kWKing);
    EXPECT_EQ(chess_present_square_piece(sq("f1")), kWRook);
    EXPECT_EQ(chess_present_square_piece(sq("h1")), 0);

    // A king's two-file step without its rook arriving cannot be explained.
    SetUp();
    start_with({{"h1", kWRook}});
    move("e1", "g1");
    EXPECT_EQ(offer(), 0);
    EXPECT_EQ(chess_present_stage, 0);
    EXPECT_TRUE(shown_equals_staged());
}

TEST_F(ChessPresent, EnPassantTheVictimStaysForTheSlideThenFades) {
    start_with({{"e5", kWPawn}, {"d7", kBPawn}});
    chess_current_seat = 1;
    move("d7", "d5");
    chess_en_passant_square = sq("d6");
    chess_push_present();
    play_out();
    move("e5", "d6");
    chess_board[sq("d5")] = 0;
    chess_push_present();
    ASSERT_EQ(chess_present_stage, 1);
    EXPECT_EQ(chess_present_captured_square, sq("d5"));
    EXPECT_EQ(chess_present_captured_piece, kBPawn);
    EXPECT_EQ(chess_present_square_piece(sq("d5")), kBPawn);  // still there while the pawn slides
    ASSERT_TRUE(tick_to_stage(2));
    EXPECT_EQ(chess_present_square_piece(sq("d5")), 0);  // gone from the board, drawn fading
    EXPECT_EQ(chess_present_square_piece(sq("d6")), kWPawn);
    EXPECT_EQ(chess_present_capture_alpha(), 204);

    // An en-passant square with no enemy pawn behind it (a knight stands
    // there): the step cannot be explained, and snaps.
    SetUp();
    chess_en_passant_square = sq("d6");
    start_with({{"e5", kWPawn}, {"d5", kBKnight}});
    move("e5", "d6");
    chess_board[sq("d5")] = 0;
    EXPECT_EQ(offer(), 0);
    EXPECT_EQ(chess_present_stage, 0);
    EXPECT_TRUE(shown_equals_staged());
}

TEST_F(ChessPresent, WhatIsTakenWhatIsRefusedAndWhatSnaps) {
    start_with({{"g1", kWKnight}, {"b8", kBKnight}});
    EXPECT_EQ(chess_present_has_identity, 1);
    EXPECT_EQ(chess_present_stage, 0);  // the first position is shown at once
    EXPECT_TRUE(shown_equals_staged());
    EXPECT_EQ(chess_present_last_revision, 1);

    // Malformed and stale updates change nothing.
    struct Bad {
        const char *name;
        int32_t revision, ply, phase, turn, winner, check;
    };
    const Bad bad[] = {
        {"negative revision", -1, 1, 1, 1, -1, 0}, {"negative ply", 5, -1, 1, 1, -1, 0},
        {"phase 4", 5, 1, 4, 1, -1, 0},            {"turn 2", 5, 1, 1, 2, -1, 0},
        {"winner 2", 5, 1, 1, 1, 2, 0},            {"check 2", 5, 1, 1, 1, -1, 2},
        {"the revision already taken", 1, 1, 1, 1, -1, 0},
    };
    for (const Bad &b : bad) {
        EXPECT_EQ(chess_present_update(b.revision, b.ply, b.phase, b.turn, b.winner, sq("g1"), sq("f3"), 0, -1,
                                       b.check, 0),
                  0)
            << b.name;
        EXPECT_EQ(chess_present_last_revision, 1) << b.name;
    }

    // A newer revision with the same ply (another seat's command) moves nothing.
    session::revision = 4;
    chess_push_present();
    EXPECT_EQ(chess_present_last_revision, 4);
    EXPECT_EQ(chess_present_stage, 0);

    // Two plies between two pushes snap without animation.
    move("g1", "f3");
    move("b8", "c6");
    EXPECT_EQ(offer(), 0);
    EXPECT_EQ(chess_present_stage, 0);
    EXPECT_TRUE(shown_equals_staged());
    EXPECT_EQ(chess_present_last_ply, 2);

    // A ply whose board does not follow from the last (a piece from nowhere).
    move("f3", "g5");
    chess_board[sq("a1")] = kWRook;
    EXPECT_EQ(offer(), 1);
    EXPECT_EQ(chess_present_stage, 1);  // the knight's move itself is explained by its squares
    move("c6", "d4");
    chess_board[sq("c6")] = kBPawn;  // and this one left a piece behind: not a move
    EXPECT_EQ(offer(), 0);
    EXPECT_EQ(chess_present_stage, 0);
    EXPECT_EQ(chess_present_queue_count, 0);
    EXPECT_TRUE(shown_equals_staged());
}

// Ply p of a rook shuffle: white a1-a2-a1.., black h8-h7-h8.., white first.
void shuffle(int32_t ply) {
    static const char *white[2] = {"a1", "a2"}, *black[2] = {"h8", "h7"};
    const char **rook = ply % 2 == 1 ? white : black;
    int32_t k = (ply - 1) / 2;
    move(rook[k % 2], rook[1 - k % 2]);
}

// The screen keeps pace: moves waiting behind the one playing hurry it to
// its reduced-motion stages, and then only the newest of them plays, the
// older ones shown at once; a ninth waiting move still snaps.
TEST_F(ChessPresent, WaitingMovesHurryThePlayingOneAndOnlyTheNewestPlays) {
    start_with({{"a1", kWRook}, {"h8", kBRook}});
    // The first move plays at once, eight more wait.
    for (int32_t ply = 1; ply <= 9; ++ply) {
        shuffle(ply);
        EXPECT_EQ(offer(), 1) << ply;
    }
    EXPECT_EQ(chess_present_stage, 1);
    EXPECT_EQ(chess_present_from, sq("a1"));
    EXPECT_EQ(chess_present_queue_count, 8);
    // The slide takes 2 ticks, the settle 1; then the ninth ply, a1-a2,
    // slides from the board the eighth left.
    std::vector<StageRun> hurried;
    for (int n = 0; n < 3; ++n) {
        if (hurried.empty() || hurried.back().first != chess_present_stage) {
            hurried.push_back({chess_present_stage, 0});
        }
        hurried.back().second += 1;
        chess_present_tick();
    }
    EXPECT_EQ(hurried, (std::vector<StageRun>{{1, 2}, {5, 1}}));
    EXPECT_EQ(chess_present_stage, 1);
    EXPECT_EQ(chess_present_from, sq("a1"));
    EXPECT_EQ(chess_present_to, sq("a2"));
    EXPECT_EQ(chess_present_queue_count, 0);
    EXPECT_EQ(chess_present_board[sq("a1")], kWRook);
    EXPECT_EQ(chess_present_board[sq("h8")], kBRook);
    EXPECT_EQ(play_out(), (std::vector<StageRun>{{1, 10}, {5, 4}}));
    EXPECT_TRUE(shown_equals_staged());

    // One plays, eight wait: one more ply finds the queue full and snaps.
    for (int32_t ply = 10; ply <= 18; ++ply) {
        shuffle(ply);
        EXPECT_EQ(offer(), 1) << ply;
    }
    EXPECT_EQ(chess_present_queue_count, 8);
    shuffle(19);
    EXPECT_EQ(offer(), 0);
    EXPECT_EQ(chess_present_queue_count, 0);
    EXPECT_EQ(chess_present_stage, 0);
    EXPECT_TRUE(shown_equals_staged());
    EXPECT_EQ(chess_present_last_ply, 19);
}

TEST_F(ChessPresent, ANewGameIsShownAtOnceThenIdles) {
    start_with({{"a1", kWRook}});
    move("a1", "a5");
    chess_push_present();
    play_out();
    // A rematch: the board starts over at ply 0 with a newer revision.
    for (int32_t &code : chess_board) code = 0;
    place({{"e1", kWKing}, {"e8", kBKing}, {"h1", kWRook}});
    chess_ply_count = 0;
    chess_last_from = chess_last_to = -1;
    chess_current_seat = 0;
    session::revision += 3;
    chess_push_present();
    EXPECT_TRUE(shown_equals_staged());
    EXPECT_EQ(play_out(), (std::vector<StageRun>{{7, 8}}));
    EXPECT_EQ(chess_present_square_piece(sq("h1")), kWRook);

    // A game that ended and is started again (phase 1 after 2) is new too.
    ended(2);
    session::revision += 1;
    chess_push_present();
    chess_phase = 1;
    session::revision += 1;
    chess_push_present();
    EXPECT_EQ(chess_present_stage, 7);
}

// The scene while a mating move plays. The friend's mate shows the friend
// to move and the game in play with no winner until it shows its check,
// which ends the game on the screen; the host's own mate shows the end
// from its first frame. Check shows from stage 4 on.
TEST_F(ChessPresent, TheSceneShowsTheEndOnceTheMateShowsOrAtOnceForTheHostsOwn) {
    struct Expect {
        int32_t stage, phase, turn, winner, check, banner_turn;
    };
    struct Case {
        const char *name;
        int32_t mover;
        std::vector<std::pair<const char *, int32_t>> pieces;
        const char *from, *to;
        std::vector<Expect> expected;
    };
    const Case cases[] = {
        {"the friend mates",
         1,
         {{"a8", kBRook}, {"h2", kBKnight}},
         "a8",
         "a1",
         {{1, 1, 1, -1, 0, 1}, {4, 2, 1, 1, 1, -1}, {6, 2, 0, 1, 1, -1}}},
        {"the host mates",
         0,
         {{"a1", kWRook}, {"h7", kWQueen}},
         "a1",
         "a8",
         {{1, 2, 1, 0, 0, -1}, {4, 2, 1, 0, 1, -1}, {6, 2, 1, 0, 1, -1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh_game();
        chess_current_seat = c.mover;
        for (const auto &[name, code] : c.pieces) chess_board[sq(name)] = code;
        start_with({});
        move(c.from, c.to);
        chess_in_check = 1;
        ended(2);
        chess_push_present();
        for (const Expect &e : c.expected) {
            ASSERT_TRUE(tick_to_stage(e.stage)) << e.stage;
            chess_scene_stage();
            EXPECT_EQ(chess_scene_phase, e.phase) << e.stage;
            EXPECT_EQ(chess_scene_turn, e.turn) << e.stage;
            EXPECT_EQ(chess_scene_winner, e.winner) << e.stage;
            EXPECT_EQ(chess_scene_check, e.check) << e.stage;
            EXPECT_EQ(chess_shown_turn_seat(), e.banner_turn) << e.stage;
        }
        play_out();
        chess_scene_stage();
        EXPECT_EQ(chess_scene_phase, 2);
        EXPECT_EQ(chess_scene_turn, 1 - c.mover);
    }
}

// The host's own move shows the friend's turn as soon as it starts to
// play, the friend's own move the friend's until it has played.
// The friend answers while the host's move still plays: the last move
// marked is the one playing until the answer plays in its turn.
TEST_F(ChessPresent, TheLastMoveMarkedIsTheOnePlaying) {
    start_with({{"a2", kWPawn}, {"h7", kBPawn}});
    move("a2", "a3");
    chess_push_present();
    move("h7", "h6");
    chess_push_present();
    ASSERT_EQ(chess_present_stage, 1);
    chess_scene_stage();
    EXPECT_EQ(chess_scene_last_from, sq("a2"));
    EXPECT_EQ(chess_scene_last_to, sq("a3"));
    ASSERT_TRUE(tick_to_stage(5));
    ASSERT_TRUE(tick_to_stage(1));
    chess_scene_stage();
    EXPECT_EQ(chess_scene_last_from, sq("h7"));
    EXPECT_EQ(chess_scene_last_to, sq("h6"));
    play_out();
    chess_scene_stage();
    EXPECT_EQ(chess_scene_last_from, sq("h7"));
}

TEST_F(ChessPresent, AMovePlayingShowsTheTurnTheHostMayTake) {
    struct Ply {
        const char *from, *to;
        int32_t shown_while_playing, shown_after;
    };
    start_with({{"a2", kWPawn}, {"h7", kBPawn}});
    for (const Ply &ply : {Ply{"a2", "a3", 1, 1}, Ply{"h7", "h6", 1, 0}}) {
        SCOPED_TRACE(ply.from);
        move(ply.from, ply.to);
        chess_push_present();
        ASSERT_EQ(chess_present_stage, 1);
        EXPECT_EQ(chess_shown_turn_seat(), ply.shown_while_playing);
        play_out();
        EXPECT_EQ(chess_shown_turn_seat(), ply.shown_after);
    }
}

TEST_F(ChessPresent, TheSceneTakesTheHeaderLastMoveAndSelection) {
    start_with({{"a1", kWRook}});
    move("a1", "a8");
    chess_push_present();
    play_out();
    // The header, last move, selection and flags come from the game and
    // the host's latches.
    chess_halfmove_clock = 7;
    chess_fullmove_number = 12;
    chess_castling_rights = 5;
    app::chess_selected_from = sq("e1");
    app::chess_pending_promotion = 1;
    app::game_started = 0;
    chess_scene_stage();
    EXPECT_EQ(chess_scene_halfmove, 7);
    EXPECT_EQ(chess_scene_fullmove, 12);
    EXPECT_EQ(chess_scene_castling, 5);
    EXPECT_EQ(chess_scene_last_from, sq("a1"));
    EXPECT_EQ(chess_scene_last_to, sq("a8"));
    EXPECT_EQ(chess_scene_selected, sq("e1"));
    EXPECT_EQ(chess_scene_pending_promotion, 1);
    EXPECT_EQ(chess_scene_viewer, 0);
    EXPECT_EQ(chess_scene_ready, 0);
    EXPECT_EQ(chess_scene_board[sq("a8")], kWRook);
}

// A legal move's hint: 2 for a capture, 1 for a quiet move. The en-passant
// square is empty, so only a pawn's diagonal step onto it captures; any
// other piece landing there makes a quiet move.
TEST_F(ChessPresent, TheHintCueOfALegalMove) {
    place({{"e5", kWPawn}, {"d5", kBPawn}, {"b5", kWKnight}, {"c8", kBKnight}, {"d1", kWQueen}});
    chess_en_passant_square = sq("d6");
    struct Case {
        const char *from, *to;
        int32_t cue;
    };
    const Case cases[] = {
        {"e5", "d6", 2},  // en passant
        {"b5", "d6", 1},  // a knight onto the en-passant square
        {"e5", "e6", 1},  // a quiet pawn step
        {"b5", "c7", 1},  // a quiet knight move
        {"d1", "d5", 2},  // a capture
        {"b5", "d4", 1},
    };
    for (const Case &c : cases) EXPECT_EQ(chess_move_hint_cue(sq(c.from), sq(c.to)), c.cue) << c.from << c.to;
    EXPECT_EQ(chess_move_hint_cue(-1, 3), 0);
    EXPECT_EQ(chess_move_hint_cue(3, 64), 0);

    // Staging clears the cues of the last frame.
    chess_scene_cues[sq("e6")] = 1;
    chess_scene_stage();
    EXPECT_EQ(chess_scene_cues[sq("e6")], 0);
}

}  // namespace
}  // namespace guest_test
