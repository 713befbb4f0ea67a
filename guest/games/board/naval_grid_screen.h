// What naval grid's host screen shares between its presentation, scene,
// renderer and hit tests: the stages a shot plays through, the places of
// both boards and the Fire control on
// the design canvas, and the operations the screen's files call in each
// other.
#pragma once

#include <cstdint>

namespace board_games {

// Stages of `naval_present_stage`.
enum NavalStage : int32_t {
    kNavalStageIdle = 0,
    kNavalStageAim = 1,      // the host picked a cell
    kNavalStageFiring = 2,   // the host pressed Fire
    kNavalStageWaiting = 3,  // until the shot comes back as an event; not timed
    kNavalStageFlight = 4,   // the marker flies to the cell
    kNavalStageImpact = 5,
    kNavalStageMiss = 6,
    kNavalStageHit = 7,
    kNavalStageSunk = 8,  // a ship sunk, or the winning shot
    kNavalStageSettle = 9,
    kNavalStageSettleEnd = 10,
    kNavalStageGameOver = 11,  // held until the next game
    kNavalStageNewGame = 12,
};

// The sea to fire at: its card, and the 10 x 10 cells 16 inside it.
inline constexpr float kNavalBoardX = 634.0f, kNavalBoardY = 138.0f, kNavalBoardSide = 732.0f;
inline constexpr float kNavalBoardLeft = 650.0f, kNavalBoardTop = 154.0f, kNavalCell = 70.0f;
// The host's own sea at the top of the left panel, cells 12 inside it.
inline constexpr float kNavalOwnX = 68.0f, kNavalOwnY = 236.0f, kNavalOwnSide = 344.0f;
inline constexpr float kNavalOwnLeft = 80.0f, kNavalOwnTop = 248.0f, kNavalOwnCell = 32.0f;
// A landed marker's side, centred in its cell, on each sea.
inline constexpr float kNavalSeaMarker = 58.0f, kNavalOwnMarker = 28.0f;
// The Fire control: the lowest 150 of the right panel.
inline constexpr float kNavalFireX = 1588.0f, kNavalFireY = 698.0f, kNavalFireW = 344.0f, kNavalFireH = 150.0f;

// Presentation (naval_grid_present.cpp).
// Ticks a stage lasts under the reduced-motion flag of the last event.
int32_t naval_stage_length(int32_t stage);
// Takes the game as it stands after a shot or a new start: 1 taken, 0 not.
// Arguments: session revision, game number, shot count, the last shot's
// shooter, target and outcome, phase (1 or 2), the seat to fire, the winner,
// seat 0's and seat 1's fleet cells not yet hit, the reduced-motion flag.
int32_t naval_present_take_event(int32_t revision, int32_t game_number, int32_t shot_count, int32_t shooter,
                                 int32_t target, int32_t outcome, int32_t phase, int32_t current, int32_t winner,
                                 int32_t seat0_remaining, int32_t seat1_remaining, int32_t reduced_motion);
// Aims at the cell (stage 1): 0 for a cell outside the sea or while a shot
// is pending.
int32_t naval_present_aim(int32_t cell);
// The flying marker's way to its cell, 0 to 1; 1 outside the flight.
float naval_flight_progress(void);
// Column and row of the presentation's aimed cell, -1 when none.
int32_t naval_selected_column(void);
int32_t naval_selected_row(void);
// The tick's feed taken from a seat's view words (`count` of them, 0 when
// there is no game): the presentation takes the event when it is new.
void naval_present_take_view(const int32_t *words, int32_t count, int32_t revision, int32_t reduced_motion);

// Scene (naval_grid_scene.cpp).
// The viewer's boards and counts from a seat's view words (0 words: no
// game), the ship on each of the viewer's own cells from `ship_ids` (100
// cells, the viewer's sea); the result is whether the picked cell is still
// selectable (it is dropped when not).
int32_t naval_scene_load_words(const int32_t *words, int32_t count, const int32_t *ship_ids, int32_t viewer,
                               int32_t can_rematch);
// 1 when the viewer may pick the cell: a game is on, it is the viewer's
// turn and the viewer has not fired there.
int32_t naval_cell_selectable(int32_t cell);
// Loads the screen's five atlases, once.
void naval_load_art(void);

}  // namespace board_games
