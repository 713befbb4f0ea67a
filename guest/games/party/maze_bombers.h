// Maze bombers (game id 3): its rules and seat view, and the operations of
// its screen the guest's entries call.
#pragma once

#include <cstdint>

namespace party_games {

// --- Rules (maze_bombers_rules.cpp) and seat view (maze_bombers_snapshot.cpp).
// A 9 x 7 arena for two to four seats played in lockstep turns: every seat's
// input for a turn goes through the shell's lockstep ring, and the committed
// input drives one simulation step every 6 ticks on the host. Cells are
// (x, y), x 0..8, y 0..6; a row mask has bit x for column x.
inline constexpr int32_t kMazeColumns = 9;
inline constexpr int32_t kMazeRows = 7;
inline constexpr int32_t kMazeSeats = 4;
inline constexpr int32_t kMazeBombSlots = 4;
inline constexpr int32_t kMazeViewWords = 56;
// Where the view's parts lie among its words (the builder and the host's
// screen read them from here).
inline constexpr int32_t kMazeViewPhase = 1;
inline constexpr int32_t kMazeViewCrates = 8;
inline constexpr int32_t kMazeViewPlayers = 15;
inline constexpr int32_t kMazeViewBombs = 31;
inline constexpr int32_t kMazeViewFlames = 47;
inline constexpr int32_t kMazeViewRingHash = 54;
// The players whose phones dropped: bits 0..3 gone past their reconnect
// grace, bits 8..11 reconnecting within it.
inline constexpr int32_t kMazeViewAway = 55;
// Input bits: direction 0 none, 1 up, 2 right, 3 down, 4 left; + 8 a bomb.
inline constexpr int32_t kMazeBombBit = 8;
// Steps from planting to blast, counting the planting step.
inline constexpr int32_t kMazeFuse = 18;
// Ticks per simulation step.
inline constexpr int32_t kMazeStepTicks = 6;

// Every field to its idle value: phase 0, no crates, every bomb slot free
// with owner -1, the view empty.
void maze_reset(void);
// 1 started, 0 refused (seed below 1, count outside 2..4 or a mask other
// than seats 0 .. count - 1). Lays out the crates from the seed and begins
// the lockstep ring at its epoch with delay 2, turns 0 and 1 committed empty.
int32_t maze_start(int32_t seed, int32_t active_mask, int32_t active_count);
// Command 6: the seat's input for a lockstep turn. 0 accepted (or the same
// input again), 5 a seat that does not play, 7 the ring refused the turn,
// 8 no game running or an invalid input. Commits what is complete.
int32_t maze_apply_lockstep_input(int32_t epoch, int32_t turn, int32_t seat, int32_t input);
// Once per tick: 1 while the game runs (a simulation step every 6th call),
// else 0.
int32_t maze_step(void);
// Commits up to two complete turns; a bomb is queued on its bit's rising edge.
void maze_commit_turns(void);

// Queries (the practice bot reads them too).
int32_t maze_is_block(int32_t x, int32_t y);
int32_t maze_crate_at(int32_t x, int32_t y);
// Index of a live bomb on the cell, else -1.
int32_t maze_bomb_at(int32_t x, int32_t y);
// 1 when the seat may enter the cell now: no block, crate, live bomb or
// other living player on it.
int32_t maze_can_move(int32_t x, int32_t y, int32_t seat);
// 1 when a flame lies on the cell or a live bomb's blast would reach it
// (with `imminent_only`, only bombs whose fuse is below 4).
int32_t maze_blast_reaches(int32_t x, int32_t y, int32_t imminent_only);
// 1 when a bomb at (bomb_x, bomb_y) would send a flame onto (x, y); blocks
// and crates stop a direction, bombs in the path do not. The direction
// steps are maze_dir_dx and maze_dir_dy (integer_helpers.h).
int32_t maze_in_blast(int32_t x, int32_t y, int32_t bomb_x, int32_t bomb_y);
int32_t maze_spawn_x(int32_t seat);
int32_t maze_spawn_y(int32_t seat);
// Packed words shared with the views: player = x + 16 y + 256 alive +
// 512 active + 1024 facing + 4096 moving; bomb = owner + 8 x + 64 y +
// 512 stage + 4096 live, stage 1..7 by the fuse while live.
int32_t maze_player_word(int32_t seat);
// The view's away word (kMazeViewAway), from the room's seats.
int32_t maze_away_word(void);
int32_t maze_bomb_word(int32_t slot);
int32_t maze_fuse_stage(int32_t fuse);

// Fills the 56 view words of a playing seat (the same for every seat): 56,
// or 0 for any other seat.
int32_t maze_build_snapshot(int32_t seat);
// h = revision x 37 + seat x 41 + 31, then h x 43 + word over the view just
// built; 0 for a seat with no view.
int32_t maze_snapshot_hash(int32_t seat, int32_t revision);
// --- end of the rules

// --- The host's screen: presentation, scene, drawing and input
// (maze_bombers_present.cpp, _scene, _render, _input).

// The presentation back to no view taken, every animation idle.
void maze_present_reset(void);
// Rebuilds the scene and the presentation's staged words from seat 0's view.
void maze_refresh_host_view(void);
// Draws the screen from the scene and presentation; the font is not used.
void maze_render(int32_t font);
// D-pad direction 1..4 under the design point, else 0.
int32_t maze_dpad_hit_test(float design_x, float design_y);
// Advances the presentation's animations by one tick.
void maze_present_tick(void);
// 1 when no walk, hit, fade, plant, blast, winner or new-game timer runs.
int32_t maze_present_settled(void);
// The hash of the scene's game fields.
int32_t maze_scene_hash(void);
// Takes the staged view for a newer session revision: 1 taken, 0 not newer.
int32_t maze_present_apply(int32_t revision, int32_t scene_hash, int32_t reduced_motion);

}  // namespace party_games
