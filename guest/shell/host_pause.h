// The host's pause. While the host has a dialog of the in-game shell open
// over a game in play ("How to play", "Leave this game?"), or the runtime's
// join card is about to open (it blocks the frame loop while it is open),
// the session is paused: every game's clock and simulation step, the
// practice and quick-demo bots and every seat's commands (lockstep inputs
// among them) wait, and the game goes on where it stood once the host is
// back. At the results nothing is paused: the end-of-game flow's questions
// stay open to the phones.
//
// The phones are told through the header of every envelope the room sends a
// seat (envelope_set_identity): their pages say that the host paused the
// game and hold their controls meanwhile.
#pragma once

#include <cstdint>

namespace shell {

// 1 while the host's dialog or the join card pauses the game in play.
int32_t host_pause_wanted(void);
// Brings session.paused into line with host_pause_wanted.
void host_pause_follow(void);
// Pauses (1) or resumes (0) the session. On a change every seat is sent its
// view again at the next broadcast, carrying the pause.
void host_pause_set(int32_t paused);

}  // namespace shell
