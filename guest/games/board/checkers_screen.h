// What checkers' host screen shows, shared by its presentation, scene,
// renderer and hit test: the animation stages, the move's packed post-move
// state, the values the scene shows while a move plays, and the board's
// place on the design canvas.
#pragma once

#include <cstdint>

namespace board_games {

// Animation stages of `checkers_present_stage`.
enum CheckersStage : int32_t {
    kCheckersStageIdle = 0,
    kCheckersStageSlide = 1,     // the piece slides from its square to the target
    kCheckersStageFade = 2,      // the jumped piece is shown faded
    kCheckersStageCrown = 3,     // the piece turns into a king
    kCheckersStagePause = 4,     // pause before the same piece jumps again
    kCheckersStageSettle = 5,    // settle after the move
    kCheckersStageGameOver = 6,  // game-over pause
    kCheckersStageNewGame = 7,   // new game shown
};

// Status card cases.
enum CheckersStatus : int32_t {
    kCheckersStatusWaiting = 0,
    kCheckersStatusYourMove = 1,
    kCheckersStatusTheirMove = 2,
    kCheckersStatusLost = 3,
    kCheckersStatusWon = 4,
    kCheckersStatusDrawn = 5,
};

// The forced piece (-1 none), the phase and the seat to move of a move's
// packed post-move state, (forced + 1) + 33 seat + 66 phase + 264 (winner + 1).
int32_t checkers_post_forced_piece(int32_t post);
int32_t checkers_post_phase(int32_t post);
int32_t checkers_post_seat(int32_t post);
// Ticks a stage lasts under the reduced-motion flag last taken.
int32_t checkers_stage_length(int32_t stage);

// Values shown (checkers_scene.cpp): the scene's own until the presentation
// has taken a state, then as the move playing allows.
int32_t checkers_shown_square(int32_t square);
// The board as shown, the sliding piece still on its origin.
int32_t checkers_shown_board_square(int32_t square);
int32_t checkers_shown_mover(void);
int32_t checkers_shown_forced(void);
int32_t checkers_shown_phase(void);
int32_t checkers_status_case(void);
// Pieces of a seat on the shown board.
int32_t checkers_shown_piece_count(int32_t seat);

// The board's card (736 x 736, centred in the main game column) as the
// layout rectangle, and the top-left corner of its 8 x 8 squares, 16 inside.
void checkers_layout_board(void);
float checkers_squares_left(void);
float checkers_squares_top(void);

}  // namespace board_games
