// Solo practice: one person against a bot on this computer, in a local-only
// session with the host at seat 0 and the bot at seat 1. The bot plays
// through the same seat submitters and session checks as any seat; this
// owns practice's entry and exit, its rounds and seeds, and the bots' clocks.
#pragma once

#include <cstdint>

namespace shell {

// Route 4 opened: practice mode on, the practice session open, the catalog.
void practice_enter(void);
// A local-only session with the host and bot seats, round 0, clocks reset.
void practice_open_session(void);
// Selects the game for the host's seat and starts the next round with seed
// round x 17 + 777: the session result, 8 when not practising or the game
// is not a room game.
int32_t practice_start_round(int32_t game_id);
// Leaves practice for the home screen: 1 when a route was open.
int32_t practice_exit(void);
// Practice off and a network session with the host seat only.
void practice_close_session(void);
void practice_reset_timers(void);
void practice_reset_party(void);
void practice_reset_action(void);
// The bots' clock, once per tick while a practice round runs: the action
// bots every 6th call, the board and party bots every 30th.
void practice_tick(void);
// The action-game bots' 6-tick step: the last submit result, 0 when none.
int32_t practice_action_step(void);
// One move of the board-game bot whose turn it is.
void practice_board_bot_step(void);

}  // namespace shell
