// Maze bombers' presentation on the host: takes seat 0's view for each newer
// session revision, compares it with the view shown before and starts the
// short animations the change calls for (a walk of one cell, a hit and its
// fade-out, a bomb's plant, a blast, the game's end and a new game); the
// drawing reads the shown words and the animation counters through the
// queries at the end.
#include "guest/games/party/maze_bombers.h"
#include "guest/games/party/maze_bombers_screen.h"
#include "guest/guest_state.h"
#include "guest/stage/game_players.h"

namespace party_games {

namespace {

// Two copies of the view are kept, staged and shown. maze_present_apply compares them while the
// old one is still shown, lets the differences start counters, and only then copies staged over
// shown, so the staged words must be filled before it is called. maze_present_tick moves the
// counters on, and the queries turn them into positions, frames and stages. A counter is 0 when
// idle and 1 when its animation starts. Lengths are looked up at every use, so a change of the
// reduced-motion flag also affects animations already running.
int32_t by_motion(int32_t normal, int32_t reduced) {
    return maze_present_reduced_motion != 0 ? reduced : normal;
}

int32_t abs_i32(int32_t v) {
    return v < 0 ? -v : v;
}

// A counter above 0 moves on one tick and drops back to 0 past its length;
// 1 when it did so.
bool advance(int32_t &counter, int32_t duration) {
    if (counter <= 0) return false;
    counter += 1;
    // With a length of 6 the counter shows 1 to 6 and the sixth call returns it to 0. The test is
    // for greater than, so a counter already beyond a newly shortened length ends on its next
    // tick.
    if (counter <= duration) return false;
    counter = 0;
    return true;
}

// The first view after a reset is shown as it is: no animation.
void take_first_view(int32_t seat) {
    // The previous cell is set to the current one, so there is no distance to walk.
    int32_t word = maze_present_staged_players[seat];
    maze_present_facing[seat] = maze_player_facing_of(word);
    maze_present_previous_x[seat] = maze_player_x_of(word);
    maze_present_previous_y[seat] = maze_player_y_of(word);
    maze_present_move_ticks[seat] = 0;
}

// Needs the old words still in maze_present_players, so it must run before show_staged. The player
// either stays on its cell, walks to a neighbouring one or jumps.
void compare_player(int32_t seat, bool contiguous) {
    int32_t before = maze_present_players[seat], after = maze_present_staged_players[seat];
    bool same_flags = maze_player_active_of(before) == maze_player_active_of(after) &&
                      maze_player_alive_of(before) == maze_player_alive_of(after);
    maze_present_facing[seat] = maze_player_facing_of(after);
    int32_t x0 = maze_player_x_of(before), y0 = maze_player_y_of(before);
    int32_t x1 = maze_player_x_of(after), y1 = maze_player_y_of(after);
    if (x0 == x1 && y0 == y1) {
        // Standing still ends a walk; a walk still on its way goes on.
        if (!same_flags || maze_player_moving_of(after) == 0) {
            maze_present_previous_x[seat] = x1, maze_present_previous_y[seat] = y1;
            maze_present_move_ticks[seat] = 0;
        }
    } else {
        // From (3,2) to (4,2) the distance is 1 and the player walks; to (4,3) it is 2 and the
        // player jumps. A change of the active or alive flag also rules out a walk.
        bool walks = contiguous && same_flags && abs_i32(x1 - x0) + abs_i32(y1 - y0) == 1 &&
                     maze_player_active_of(before) != 0 && maze_player_alive_of(before) != 0 &&
                     maze_player_moving_of(after) != 0;
        if (walks) {
            maze_present_previous_x[seat] = x0, maze_present_previous_y[seat] = y0;
            maze_present_move_ticks[seat] = 1;
            maze_present_step[seat] = 1 - maze_present_step[seat];
        } else {
            maze_present_previous_x[seat] = x1, maze_present_previous_y[seat] = y1;
            maze_present_move_ticks[seat] = 0;
        }
    }
    // The hit starts now and the fade waits at 0 until maze_present_tick sees the hit end.
    // Stopping the walk puts the player on its final cell at once.
    if (maze_player_alive_of(before) != 0 && maze_player_alive_of(after) == 0) {
        maze_present_move_ticks[seat] = 0;
        maze_present_hit_ticks[seat] = 1;
        maze_present_eliminate_ticks[seat] = 0;
    }
}

void start_new_game(void) {
    maze_present_reset_ticks = 1;
    maze_present_winner_ticks = 0;
    maze_present_blast_ticks = 0;
    for (int32_t row = 0; row < kMazeRows; ++row) maze_present_blast_rows[row] = 0;
    for (int32_t i = 0; i < kMazeSeats; ++i) {
        maze_present_move_ticks[i] = 0;
        maze_present_hit_ticks[i] = 0;
        maze_present_eliminate_ticks[i] = 0;
        maze_present_plant_ticks[i] = 0;
    }
}

// The new-game check comes last, so that it wipes whatever the comparisons above it have just
// started from the old board.
void compare_views(bool contiguous, int32_t shown_phase) {
    for (int32_t seat = 0; seat < kMazeSeats; ++seat) compare_player(seat, contiguous);
    for (int32_t slot = 0; slot < kMazeBombSlots; ++slot) {
        int32_t after = maze_present_staged_bombs[slot];
        if (maze_bomb_live_of(maze_present_bombs[slot]) == 0 && maze_bomb_live_of(after) != 0) {
            maze_present_plant_ticks[slot] = 1;
            maze_present_plant_owner[slot] = maze_bomb_owner_of(after);
        }
    }
    bool blast = false;
    for (int32_t row = 0; row < kMazeRows; ++row) {
        int32_t staged = maze_present_staged_flames[row];
        // A row going from 0 to 28 starts a blast, and so does 28 to 4; 28 to 28 or 28 to 0 does
        // not.
        if (staged != 0 && staged != maze_present_flames[row]) blast = true;
    }
    if (blast) {
        maze_present_blast_ticks = 1;
        // The rows are copied so that the blast can be drawn for its full length, even after later
        // views have dropped the flames.
        for (int32_t row = 0; row < kMazeRows; ++row) maze_present_blast_rows[row] = maze_present_staged_flames[row];
    }
    if (shown_phase != 2 && maze_present_staged_phase == 2) maze_present_winner_ticks = 1;
    if (shown_phase == 2 && maze_present_staged_phase == 1) start_new_game();
}

void show_staged(void) {
    maze_present_phase = maze_present_staged_phase;
    maze_present_winner_mask = maze_present_staged_winner_mask;
    for (int32_t row = 0; row < kMazeRows; ++row) maze_present_flames[row] = maze_present_staged_flames[row];
    for (int32_t i = 0; i < kMazeSeats; ++i) {
        maze_present_players[i] = maze_present_staged_players[i];
        // Bombs share the loop over seats, which relies on kMazeBombSlots and kMazeSeats both
        // being 4.
        maze_present_bombs[i] = maze_present_staged_bombs[i];
    }
}

// 0 while 3t <= D, 2 once 3t > 2D, else 1: small, large, then normal.
int32_t pop_stage(int32_t t, int32_t duration) {
    // 3 means no pop is running. With a length of 18, ticks 1 to 6 give 0, 7 to 12 give 1 and 13
    // to 18 give 2.
    if (t <= 0) return 3;
    if (3 * t <= duration) return 0;
    if (3 * t > 2 * duration) return 2;
    return 1;
}

float walk_position(int32_t seat, int32_t cell, int32_t previous) {
    int32_t t = maze_present_move_ticks[seat], duration = maze_present_walk_ticks();
    // A length of 1 would make the division below one by zero.
    if (t <= 0 || duration <= 1) return static_cast<float>(cell);
    // The first tick lies on the old cell and the last on the new one. Walking from 3 to 4 in 6
    // ticks, tick 3 gives 2/5, so 3.4; when the counter then falls to 0 the player is already at
    // 4.
    float progress = static_cast<float>(t - 1) / static_cast<float>(duration - 1);
    return static_cast<float>(previous) + static_cast<float>(cell - previous) * progress;
}

bool seat_in_range(int32_t seat) {
    return seat >= 0 && seat < kMazeSeats;
}

}  // namespace

// The normal length equals kMazeStepTicks, so one walk fills the time of one simulation step.
int32_t maze_present_walk_ticks(void) {
    return by_motion(6, 3);
}
// The fade follows the hit, so an elimination takes 10 + 24 = 34 ticks, or 4 + 8 = 12 with reduced
// motion.
int32_t maze_present_hit_duration(void) {
    return by_motion(10, 4);
}
int32_t maze_present_fade_duration(void) {
    return by_motion(24, 8);
}
int32_t maze_present_plant_duration(void) {
    return by_motion(18, 6);
}
int32_t maze_present_blast_duration(void) {
    return by_motion(24, 8);
}
int32_t maze_present_winner_duration(void) {
    return by_motion(24, 8);
}
int32_t maze_present_new_game_duration(void) {
    return by_motion(12, 4);
}

void maze_present_reset(void) {
    maze_present_staged_phase = 0, maze_present_phase = 0;
    maze_present_staged_winner_mask = 0, maze_present_winner_mask = 0;
    maze_present_last_revision = -1;
    maze_present_last_hash = 0;
    // This flag, not the revision of -1, is what lets the next maze_present_apply take any
    // revision and show it without animation.
    maze_present_has_identity = 0;
    maze_present_reduced_motion = 0;
    maze_present_blast_ticks = 0;
    maze_present_winner_ticks = 0;
    maze_present_reset_ticks = 0;
    for (int32_t row = 0; row < kMazeRows; ++row) {
        maze_present_staged_flames[row] = 0;
        maze_present_flames[row] = 0;
        maze_present_blast_rows[row] = 0;
    }
    for (int32_t i = 0; i < kMazeSeats; ++i) {
        maze_present_staged_players[i] = 0, maze_present_players[i] = 0;
        maze_present_facing[i] = 2;
        maze_present_previous_x[i] = 0, maze_present_previous_y[i] = 0;
        maze_present_move_ticks[i] = 0;
        maze_present_step[i] = 0;
        maze_present_hit_ticks[i] = 0;
        maze_present_eliminate_ticks[i] = 0;
        maze_present_staged_bombs[i] = 0, maze_present_bombs[i] = 0;
        maze_present_plant_ticks[i] = 0;
        maze_present_plant_owner[i] = -1;
    }
}

int32_t maze_present_apply(int32_t revision, int32_t scene_hash, int32_t reduced_motion) {
    bool had_identity = maze_present_has_identity != 0;
    // An equal or older revision changes nothing, so applying the same state twice cannot restart
    // an animation.
    if (had_identity && revision <= maze_present_last_revision) return 0;
    // Only the very next revision animates a walk: a skipped one may hide
    // more than one step.
    bool contiguous = had_identity && revision == maze_present_last_revision + 1;
    int32_t shown_phase = maze_present_phase;
    maze_present_last_revision = revision;
    maze_present_last_hash = scene_hash;
    maze_present_has_identity = 1;
    maze_present_reduced_motion = reduced_motion != 0 ? 1 : 0;
    // Must come before show_staged, which overwrites the old words the comparison reads.
    if (had_identity) compare_views(contiguous, shown_phase);
    show_staged();
    if (!had_identity) {
        for (int32_t seat = 0; seat < kMazeSeats; ++seat) take_first_view(seat);
    }
    return 1;
}

void maze_present_tick(void) {
    int32_t walk = maze_present_walk_ticks(), hit = maze_present_hit_duration(), fade = maze_present_fade_duration();
    for (int32_t i = 0; i < kMazeSeats; ++i) {
        advance(maze_present_move_ticks[i], walk);
        if (maze_present_hit_ticks[i] > 0) {
            // The fade begins in the same call that ends the hit, so maze_present_settled sees no
            // idle gap between them. The fade itself first advances on the next tick.
            if (advance(maze_present_hit_ticks[i], hit)) maze_present_eliminate_ticks[i] = 1;
        } else {
            advance(maze_present_eliminate_ticks[i], fade);
        }
        advance(maze_present_plant_ticks[i], maze_present_plant_duration());
    }
    if (advance(maze_present_blast_ticks, maze_present_blast_duration())) {
        for (int32_t row = 0; row < kMazeRows; ++row) maze_present_blast_rows[row] = 0;
    }
    advance(maze_present_winner_ticks, maze_present_winner_duration());
    advance(maze_present_reset_ticks, maze_present_new_game_duration());
}

int32_t maze_present_settled(void) {
    for (int32_t i = 0; i < kMazeSeats; ++i) {
        if (maze_present_move_ticks[i] != 0 || maze_present_hit_ticks[i] != 0 || maze_present_eliminate_ticks[i] != 0 ||
            maze_present_plant_ticks[i] != 0) {
            return 0;
        }
    }
    bool board_timers =
        maze_present_blast_ticks != 0 || maze_present_winner_ticks != 0 || maze_present_reset_ticks != 0;
    return board_timers ? 0 : 1;
}

int32_t maze_present_shown_flames(int32_t row) {
    if (row < 0 || row >= kMazeRows) return 0;
    // Before the first view is taken the staged rows are shown. After that a running blast takes
    // precedence over the flames of the current view.
    if (maze_present_has_identity == 0) return maze_present_staged_flames[row];
    if (maze_present_blast_ticks > 0) return maze_present_blast_rows[row];
    return maze_present_flames[row];
}

// The result is in cells, with a fraction during a walk, so the drawing still has to scale it. A
// seat out of range gives 0.
float maze_present_draw_x(int32_t seat) {
    if (!seat_in_range(seat)) return 0.0f;
    return walk_position(seat, maze_player_x_of(maze_present_players[seat]), maze_present_previous_x[seat]);
}

float maze_present_draw_y(int32_t seat) {
    if (!seat_in_range(seat)) return 0.0f;
    return walk_position(seat, maze_player_y_of(maze_present_players[seat]), maze_present_previous_y[seat]);
}

int32_t maze_character_of(int32_t player) {
    if (!seat_in_range(player)) return 0;
    int32_t seat = shell::game_seat_of_player(player);
    // A seat number without a character of its own falls back to the player's index.
    return seat >= 0 && seat < kMazeCharacters ? seat : player;
}

int32_t maze_present_player_frame(int32_t seat) {
    if (!seat_in_range(seat)) return 0;
    int32_t t = maze_present_move_ticks[seat], frame = 0;
    // A walk of 6 ticks shows frames 0, 1, 0, 2, 0, 0; with reduced motion the frame stays 0.
    if (maze_present_reduced_motion == 0) frame = t == 2 ? 1 : t == 4 ? 2 : 0;
    // Each character takes 12 frames, three per facing: character 1 with facing 2 and frame 1 is
    // 12 + 6 + 1 = 19.
    return maze_character_of(seat) * 12 + maze_present_facing[seat] * 3 + frame;
}

// A slot out of range answers 3, the same as a bomb whose pop is over.
int32_t maze_present_plant_stage(int32_t slot) {
    if (slot < 0 || slot >= kMazeBombSlots) return 3;
    return pop_stage(maze_present_plant_ticks[slot], maze_present_plant_duration());
}

int32_t maze_present_reset_stage(void) {
    return pop_stage(maze_present_reset_ticks, maze_present_new_game_duration());
}

}  // namespace party_games
