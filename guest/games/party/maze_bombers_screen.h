// Maze bombers' host screen, internal to its files: the packed words of the
// view as the screen reads them, the animation lengths, the scene's setters,
// the presentation's drawing queries and the screen's geometry.
#pragma once

#include <cstdint>

#include "guest/games/party/maze_bombers.h"

namespace party_games {

inline constexpr int32_t kMazeGameId = 3;

// A player word: x + 16 y + 256 alive + 512 active + 1024 facing + 4096
// moving. Words are never negative; a negative one reads as nobody.
int32_t maze_player_x_of(int32_t word);
int32_t maze_player_y_of(int32_t word);
int32_t maze_player_alive_of(int32_t word);
int32_t maze_player_active_of(int32_t word);
int32_t maze_player_facing_of(int32_t word);
int32_t maze_player_moving_of(int32_t word);

// A bomb word: owner + 8 x + 64 y + 512 fuse stage + 4096 live. A slot never
// used holds owner -1 and nothing else, the word -1, which is not a live
// bomb: live means a non-negative word with the 4096 bit set.
int32_t maze_bomb_live_of(int32_t word);
int32_t maze_bomb_owner_of(int32_t word);
int32_t maze_bomb_x_of(int32_t word);
int32_t maze_bomb_y_of(int32_t word);
int32_t maze_bomb_stage_of(int32_t word);

// Animation lengths in ticks, shortened with reduced motion.
int32_t maze_present_walk_ticks(void);
int32_t maze_present_hit_duration(void);
int32_t maze_present_fade_duration(void);
int32_t maze_present_plant_duration(void);
int32_t maze_present_blast_duration(void);
int32_t maze_present_winner_duration(void);
int32_t maze_present_new_game_duration(void);

// The scene's setters, each also staging what the presentation compares;
// an index out of range is ignored.
void maze_scene_set_fields(int32_t phase, int32_t next_turn, int32_t last_turn, int32_t seed, int32_t active_mask,
                           int32_t winner_mask, int32_t desync);
void maze_scene_set_viewer(int32_t seat);
void maze_scene_set_flags(int32_t waiting, int32_t ready, int32_t can_rematch);
void maze_scene_set_pressed(int32_t direction, int32_t bomb);
void maze_scene_set_row(int32_t row, int32_t crates, int32_t flames);
void maze_scene_set_player(int32_t seat, int32_t word);
void maze_scene_set_bomb(int32_t slot, int32_t word);

// The drawing's queries of the presentation.
int32_t maze_present_shown_flames(int32_t row);
// The player's cell in cells, between two cells while it walks.
float maze_present_draw_x(int32_t seat);
float maze_present_draw_y(int32_t seat);
// Characters in the players atlas: a row each, in the colours of seats 0..7.
inline constexpr int32_t kMazeCharacters = 8;
// The character a player is drawn as, a row of the players atlas: the one of
// the seat it sits in, wearing the colour the room and its phone name it by.
int32_t maze_character_of(int32_t player);
// Cell of the players atlas: the player's character row, facing and walk
// frame.
int32_t maze_present_player_frame(int32_t seat);
// 3 at rest; 0, 1, 2 through a pop: small, large, normal.
int32_t maze_present_plant_stage(int32_t slot);
int32_t maze_present_reset_stage(void);

// The floor cell of an open cell, 0..2, for any seed.
int32_t maze_floor_cell(int32_t x, int32_t y, int32_t seed);
// The flame piece of a burning cell from its burning neighbours.
int32_t maze_flame_cell_frame(int32_t x, int32_t y);

// Geometry on the design canvas.
inline constexpr float kMazeBoardLeft = 532.0f;
inline constexpr float kMazeBoardTop = 140.0f;
inline constexpr float kMazeCell = 104.0f;
inline constexpr float kMazeDpadX = 72.0f;
inline constexpr float kMazeDpadY = 512.0f;
inline constexpr float kMazeDpadSize = 336.0f;
inline constexpr float kMazeBombX = 1635.0f;
inline constexpr float kMazeBombY = 598.0f;
inline constexpr float kMazeBombSize = 250.0f;

}  // namespace party_games
