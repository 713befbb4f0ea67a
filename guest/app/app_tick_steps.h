// The steps of a tick, in the files that hold them; app_tick.cpp runs them
// in order.
#pragma once

#include <cstdint>

// 1 while the game runs: started and selected.
bool tick_game_runs(int32_t game_id);
// 1 while the game runs and the session is neither paused nor ended.
bool tick_game_runs_unpaused(int32_t game_id);

// Every presentation layer advances (tick_presentations.cpp).
void tick_advance_presentations(void);
// The running game's session clocks.
void tick_session_clocks(void);
// The checkers, sketch guess and caption party presentation feeds.
void tick_feed_presentations(void);

// The routes: 1 when the tick ends (tick_routes.cpp). `route_before` is the
// route as it stood before the entry input.
bool tick_route_closings(int32_t route_before);
bool tick_local_routes(void);
void tick_serve_route(void);
void tick_broadcast(bool read_status);

// The application screen (tick_lobby_state.cpp).
void tick_lobby_state(void);
// The lockstep inputs of the action games (tick_lockstep.cpp).
void tick_lockstep_inputs(void);
