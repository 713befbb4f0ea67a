// The host lobby behind route 1: the invite screen that shows how phones
// join, a guide picture that follows the lobby's state, and the seats taken.
// It watches the connected seats, holds "A friend joined!" for 18 ticks
// before the catalog, covers a friend dropping out and a room server that is
// not available (at most two retries through the recovery flow), and the
// host cancelling (a 12-tick hold before the room is torn down). Route 2's
// join help screen has no state and is drawn here too.
//
// Phases (host_lobby_state.phase): 0 closed, 1 waiting for friends, 2 help
// shown, 3 a friend joined (hold), 4 ready for the catalog, 5 a friend
// dropped out, 6 invite unavailable, 7 cancelled (hold).
#pragma once

#include <cstdint>

namespace shell {

// Resets the recovery flow, then every lobby field (phase 0).
void host_lobby_reset(void);
// A fresh invite: reset, phase 1, guide picture 0, invite on show.
void host_lobby_open_invite(void);

// A seat count clamped to 0..8.
int32_t clamp_seat_count(int32_t n);
// Follows the connected seats; the event: 0 none, 1 first friend joined,
// 2 friend dropped out.
int32_t host_lobby_track_seats(int32_t connected_count);
// One tick of the live lobby: tracking and the presentation holds; the
// hold ticks left.
int32_t host_lobby_advance(int32_t connected_count);
// Opens or closes the help text (not in phases 3, 6, 7): the new state of
// help_open, 0 when refused.
int32_t host_lobby_toggle_help(void);
// Starts a retry from phase 5 or 6: 1 started, 0 refused.
int32_t host_lobby_retry_invite(void);
// 1 when a retry could start now (the failure's phase, a retry left, the
// recovery flow offering one); the invite card draws "Try again" only then.
int32_t host_lobby_can_retry(void);
// 1 while a retry started from the card waits for its outcome.
int32_t host_lobby_retrying(void);
// The phase the invite card shows: while a retry waits, the failure it
// retries (5 for a friend, 6 for the invite), so the card keeps saying what
// is being tried; otherwise the phase itself.
int32_t host_lobby_card_phase(void);
// Resolves a pending retry whose wait is over: 1 resolved, else 0.
int32_t host_lobby_retry(int32_t network_status, int32_t connected_count);
// The room server is not available: phase 6 (1), or 0 when nothing changed.
int32_t host_lobby_retry_tick(void);
// The host cancels: phase 7 and its 12-tick hold (1), 0 when already there.
int32_t host_lobby_cancel(void);

// The guide picture's state 0..6: 1 set, 0 refused.
int32_t host_lobby_set_visual(int32_t state);
int32_t host_lobby_visual_state(void);
int32_t host_lobby_phase(void);
int32_t host_lobby_last_event(void);
int32_t host_lobby_active_count(void);
// 1 while phase 3 or 7 holds its presentation on screen.
int32_t host_lobby_presenting(void);
// 1 once the cancelled hold has run out.
int32_t host_lobby_hold_done(void);
// 1 when the room may play and the lobby has handed over to the catalog.
int32_t host_lobby_ready_for_catalog(int32_t connected_count);
// The invite card's footer button under the point: 1 the left (cancel);
// the right one 3 (retry) in phases 5 and 6, nothing (0) while a retry
// waits, else 2 (help); 0 neither.
int32_t host_lobby_hit_card_buttons(float design_x, float design_y);

// The sprite of the guide picture for the current phase and state.
int32_t host_lobby_guide_sprite(void);
void host_lobby_draw_guide(void);
// The "Invite friends" screen and the "Join a game" screen.
void shell_draw_entry_screen(void);
// 1 when (x, y) is on the invite screen's button that opens the join card.
int32_t host_lobby_hit_invite_link(float x, float y);
void entry_join_screen_draw(void);

}  // namespace shell
