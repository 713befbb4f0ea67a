// Naval grid (game id 5): the authoritative game in the `naval_*` globals
// and the 56 snapshot words each seat may see; the operations of its screen
// the guest's entries call.
//
// Two seats, 0 and 1, each with a hidden fleet of ships 4, 3, 3 and 2 long on
// a 10 x 10 sea. Cell = column + 10 * row (column 0..9 shown as A..J, row
// 0..9 shown as 1..10); a row mask has bit x set for column x. Command
// results are the session's result codes.
#pragma once

#include <cstdint>

namespace board_games {

inline constexpr int32_t kNavalSide = 10;  // cells along each side of a sea
inline constexpr int32_t kNavalCells = kNavalSide * kNavalSide;
inline constexpr int32_t kNavalShips = 4;
inline constexpr int32_t kNavalFleetCells = 12;
inline constexpr int32_t kNavalSnapshotWords = 56;
inline constexpr int32_t kNavalLayoutVersion = 3;

// Outcomes of a shot, as the game records its last one.
enum NavalOutcome : int32_t {
    kNavalOutcomeNone = 0,
    kNavalOutcomeMiss = 1,
    kNavalOutcomeHit = 2,
    kNavalOutcomeSunk = 3,
    kNavalOutcomeWon = 4,
};

// The words of a seat's view (kNavalSnapshotWords of them).
enum NavalViewWord : int32_t {
    kNavalViewPhase = 0,           // 1 playing, 2 finished
    kNavalViewLayout = 1,          // kNavalLayoutVersion
    kNavalViewSeat = 2,            // the viewer
    kNavalViewCurrent = 3,         // the seat to fire
    kNavalViewWinner = 4,          // -1 before the end
    kNavalViewOwnRemaining = 5,    // the viewer's fleet cells not yet hit
    kNavalViewEnemyRemaining = 6,  // the opponent's
    kNavalViewFleetCells = 7,      // kNavalFleetCells
    kNavalViewOwnRows = 8,         // ten row masks each, row 0 first
    kNavalViewReceivedRows = 18,   // the opponent's shots at the viewer's sea
    kNavalViewTargetRows = 28,     // the viewer's shots
    kNavalViewHitRows = 38,        // the viewer's shots that hit
    kNavalViewOwnSunk = 48,        // sunk masks, bit i for ship i
    kNavalViewEnemySunk = 49,
    kNavalViewLayoutAgain = 50,  // kNavalLayoutVersion once more
    kNavalViewGameNumber = 51,
    kNavalViewShotCount = 52,
    kNavalViewLastShooter = 53,
    kNavalViewLastTarget = 54,
    kNavalViewLastOutcome = 55,
};

// Rules (naval_grid_rules.cpp).
// Clears the game to its not-started state; the game number stays.
void naval_reset(void);
// Places both fleets from the seed: 1 started, 0 refused (and nothing
// changed) unless the mask is 3, the count 2 and the seed at least 1.
int32_t naval_start(int32_t seed, int32_t active_mask, int32_t active_count);
// The seat fires at the cell: 12 game over, 7 not playing or a cell fired at
// before, 9 not the seat's turn, 11 a cell outside 0..99, else 0.
int32_t naval_fire(int32_t seat, int32_t cell);
// The next number of the game's generator, 0..2,147,483,646.
int32_t naval_random(void);
void naval_place_fleet(int32_t seat);
// Orientation 1 horizontal (cells to the right), 0 vertical (cells below).
int32_t naval_ship_fits(int32_t seat, int32_t column, int32_t row, int32_t length, int32_t orientation);
void naval_place_ship(int32_t seat, int32_t column, int32_t row, int32_t length, int32_t orientation, int32_t ship);
// 1 when the seat's fleet has a ship on the cell; 0 for a seat outside 0..1
// or a cell outside 0..99.
int32_t naval_has_ship(int32_t seat, int32_t cell);
int32_t naval_cell_index(int32_t column, int32_t row);
// 2^n for n in 0..30, else 0.
int32_t naval_bit(int32_t n);
// Bit `column` of a row mask.
int32_t naval_row_has(int32_t mask, int32_t column);

// Snapshot (naval_grid_snapshot.cpp).
// Fills the 56 words seat 0 or 1 may see (its own fleet, never the other's);
// 0, with every word cleared, for another seat or while no game exists.
int32_t naval_view_for_seat(int32_t seat);
// h = revision * 31 + seat * 37 + 19, then h * 43 + word over the 56 words;
// 0 when the seat has no words.
int32_t naval_snapshot_hash(int32_t seat, int32_t revision);
void naval_clear_snapshot(void);

// Presentation, scene and screen (naval_grid_present, _scene, _render,
// _input; shared layout in naval_grid_screen.h).
// Clears the presentation: no shot playing or pending, no event taken.
void naval_present_reset(void);
// Loads the viewer's boards and counts from the viewer's view into the
// scene; results is 1 while the room shows the results. Returns whether the
// picked cell is still selectable (it is dropped when not).
int32_t naval_scene_load_view(int32_t viewer, int32_t results);
// Draws the naval screen from the scene and the presentation.
void naval_render(int32_t font);

// Target cell under the point, or -1.
int32_t naval_hit_board(float design_x, float design_y);
// Picks the cell and aims at it when the host may fire there: 1 picked.
int32_t naval_select_cell(int32_t cell);
// 1 when the point is on the Fire control while a selectable cell is picked
// and no shot is pending.
int32_t naval_hit_pending_cell(float design_x, float design_y);
// Shows the host's shot at the cell pending, expecting the game's shot count
// to reach `sequence`: 1 shown, 0 refused (a bad cell or sequence, or a
// shot already pending).
int32_t naval_present_submit_cell(int32_t cell, int32_t sequence);
// The session's answer to the pending shot of that sequence: a refused shot
// (accepted 0) is no longer pending and leaves the firing stages.
void naval_present_ack(int32_t sequence, int32_t accepted);
// 1 while the host's shot has been fired and has not started playing: on
// its way to the game, or taken by it and queued behind other shots.
int32_t naval_present_host_shot_waiting(void);
// Advances the naval presentation stage.
void naval_present_step(void);
// 1 when no shot is flying, landing or queued: the presentation idles, or
// its game-over stage has run its length and is held.
int32_t naval_present_settled(void);
// One tick of naval grid (acts only while it runs).
void naval_tick(void);
// Naval grid has no exit control of its own during practice: always 0.
int32_t naval_practice_exit_hit(void);
}  // namespace board_games
