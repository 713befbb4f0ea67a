// The host lobby and the join screen: the operations the guest's entries call,
// for now placeholders (see PLACEHOLDERS.md).
#pragma once

#include <cstdint>

namespace shell {

void host_lobby_reset(void);
// 1 while the host lobby holds its presentation on screen.
int32_t host_lobby_presenting(void);
void shell_draw_entry_screen(void);
void entry_join_screen_draw(void);

// Non-zero when the host lobby entered its retry hold.
int32_t host_lobby_cancel(void);
// Resets the host lobby and shows the invite card.
void host_lobby_open_invite(void);
// Drives the retry of a failed room open.
void host_lobby_retry_tick(void);
// Runs the host lobby's transitions and presentation hold for one tick.
void host_lobby_advance(int32_t connected_count);
// The host lobby's last event (1: the room opened for play).
int32_t host_lobby_last_event(void);
// 1 when the retry hold has finished.
int32_t host_lobby_hold_done(void);
// The invite card's footer button under the point (1..3), else 0.
int32_t host_lobby_hit_card_buttons(float design_x, float design_y);
// Shows or hides the invite card's help.
void host_lobby_toggle_help(void);
// Retries the room's invite.
void host_lobby_retry_invite(void);
// The host lobby's phase (7: the retry hold).
int32_t host_lobby_phase(void);
// Retries opening the room when needed.
void host_lobby_retry(int32_t network_status, int32_t connected_count);
// 1 when the lobby may move on to the catalog.
int32_t host_lobby_ready_for_catalog(int32_t connected_count);
}  // namespace shell
