// Moving the host between the entry, lobby, catalog and demo screens.
#pragma once

#include <cstdint>

// Deselects the game (or ends the quick demo) and, when that was accepted,
// resets every game's host state and shows the catalog (the entry screen
// after the demo).
void app_return_to_lobby(void);
// No chess square selected or pending, no promotion pending.
void app_clear_chess_selection(void);
void app_back_to_catalog(void);
// The host lobby's retry; its result.
int32_t app_enter_host_retry(void);
void app_open_host_invite(void);
void app_start_solo_demo(void);
// One tick of the host lobby while no game runs.
void app_host_lobby_step(void);
// A fresh room once the host lobby's retry hold has finished.
void app_reset_room_after_hold(void);
