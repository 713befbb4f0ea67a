// The practice bots, called by the practice clocks: the board games' in
// practice_board_bots.cpp, the party games' in practice_party_bots.cpp and
// practice_sketch_bot.cpp, the action games' in practice_maze_bot.cpp and
// practice_rally_bot.cpp.
#pragma once

#include <cstdint>

namespace shell {

// Whether the session is paused or ended: no bot acts then
// (practice_clock.cpp).
bool practice_session_halted(void);

void practice_checkers_bot_move(int32_t seat);
void practice_chess_bot_move(int32_t seat);
// The chess bot's move for the seat without submitting it: 1 with the from
// square and the argument (to + 64 x promotion) set, 0 when it has none.
int32_t practice_chess_bot_choice(int32_t seat, int32_t *from, int32_t *arg);
// The naval cell the seat fires at next, -1 when it has fired at every cell.
int32_t practice_naval_bot_target(int32_t seat);
// The party games' bots (go fish, word match, sketch guess, caption party):
// one step of the selected game's bot at seat 1 (practice_party_bots.cpp).
void practice_party_bot_step(void);
// Go fish's bot: asks the host for the first rank it holds, round-robin from
// the rank after its last ask.
void practice_go_fish_bot_step(void);
// Sketch guess's bot (practice_sketch_bot.cpp): as the artist, seat 1
// sends up to four points of the round's word's template a step; as a
// guesser, once at most 5 seconds remain and two points are drawn, it picks
// the nearest template. Nothing while the session is paused or ended.
void practice_sketch_bot_step(void);
// Clears the loaded template and loads the one of (group, choice); a group
// or choice without a template leaves it empty.
void practice_load_party_templates(int32_t group, int32_t choice);
// Adds cell x + 32 y to the loaded template while it holds fewer than 78.
void practice_add_template_point(int32_t x, int32_t y, int32_t start);
// The choice 0..5 whose template of the round's group lies nearest to the
// drawn points: the least sum over the points of the squared distance to
// the template's nearest point (2000 when it has none); the lowest choice
// wins a tie.
int32_t practice_sketch_bot_guess(void);
// Word match's bot (practice_party_bots.cpp): seat 1 picks slot
// (prompt + round) mod 6 once per round; nothing while the session is
// paused or ended.
void practice_word_match_bot_step(void);
// Caption party's bot (practice_party_bots.cpp): seat 1 submits hand
// position prompt mod 4, then votes for the first caption that is not its
// card; once per phase, nothing while the session is paused or ended.
void practice_caption_bot_step(void);
// Maze bombers' bot (practice_maze_bot.cpp): the seat's input, 0..4 a
// direction or 8 a bomb.
int32_t practice_maze_bot_input(int32_t seat);
// Overhead rally's bot (practice_rally_bot.cpp): the seat's car follows the
// twelve waypoints round the track, steering the short way to the best of
// the 32 headings and braking when three or more steps off. Input 0..6.
int32_t practice_rally_bot_input(int32_t seat);
// The x of rally waypoint n (790 for any n outside 0..10).
int32_t practice_rally_waypoint_x(int32_t n);

}  // namespace shell
