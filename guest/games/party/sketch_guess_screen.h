// What sketch guess's host screen shares between its presentation, scene,
// renderer and hit tests: the presentation's stages, the staged copy's
// setters, and where the drawing grid, the word rows and the left panel's
// boxes lie on the 2000 x 900 design canvas.
#pragma once

#include <cstdint>

#include "guest/games/party/sketch_guess.h"

namespace party_games {

inline constexpr int32_t kSketchSeats = 8;

// The drawing grid's cells are 27 units square.
inline constexpr float kSketchCell = 27.0f;

// Stages of `sketch_present_stage`.
enum SketchStage : int32_t {
    kSketchStageIdle = 0,
    kSketchStageChecking = 1,     // the host's pick waits for its answer
    kSketchStageWrong = 2,        // the host's guess is not right (or, still drawing, locked in)
    kSketchStageRight = 3,        // the host's guess is right
    kSketchStageReveal = 4,       // the word is revealed
    kSketchStageCountUp = 5,      // the scores count up
    kSketchStageNewRound = 6,     // a new round begins
    kSketchStageRoundSettle = 7,  // the new round settles
    kSketchStageGameOver = 8,     // no ticks
    kSketchStageNewGame = 9,      // a new game after a finished one
    kSketchStageGameSettle = 10,
};

// Presentation (sketch_guess_present.cpp).
// Ticks a timed stage lasts: 12, or 1 with reduced motion.
int32_t sketch_present_stage_duration(void);
// 1 when the layer has taken a view and shows a seat.
int32_t sketch_present_is_viewer(void);
void sketch_present_stage_fields(int32_t phase, int32_t viewer, int32_t active_mask, int32_t active_count,
                                 int32_t round, int32_t total_rounds, int32_t artist, int32_t group,
                                 int32_t correct_choice, int32_t seconds, int32_t guessed_mask, int32_t guessed_count,
                                 int32_t own_guess, int32_t point_count, int32_t winners, int32_t correct_guessers);
// Both ignore an index out of range.
void sketch_present_set_staged_score(int32_t seat, int32_t value);
void sketch_present_set_staged_point(int32_t index, int32_t coord, int32_t start);

// Scene (sketch_guess_scene.cpp): the record to its idle values.
void sketch_scene_reset(void);
// 1 when seat 0..7 is set in a non-negative mask.
int32_t sketch_scene_mask_has_seat(int32_t mask, int32_t seat);

// Layout (sketch_guess_input.cpp): each leaves its rectangle in the kit's
// current layout rectangle.
void sketch_layout_canvas(void);
void sketch_layout_choice_row(int32_t n);
float sketch_canvas_left(void);
float sketch_canvas_top(void);
float sketch_canvas_width(void);
float sketch_canvas_side(void);
// Centre of cell 0..767 in design units.
float sketch_cell_centre_x(int32_t cell);
float sketch_cell_centre_y(int32_t cell);

}  // namespace party_games
