// Game clock steps: a running party or action game advances by time, and
// every change counts as a session revision. Each runs only while its game
// is selected and the session is neither paused nor ended (else 0); a
// non-zero result means something changed.
#pragma once

#include <cstdint>

namespace shell {

// Word match's round clock (game 6) by this many ticks.
int32_t session_word_clock_step(int32_t ticks);
// Sketch guess's round clock (game 7).
int32_t session_sketch_clock_step(int32_t ticks);
// Caption party's round clock (game 8).
int32_t session_caption_clock_step(int32_t ticks);
// One maze bombers simulation step (game 3).
int32_t session_maze_step(void);
// One overhead rally simulation step (game 10).
int32_t session_rally_step(void);

}  // namespace shell
