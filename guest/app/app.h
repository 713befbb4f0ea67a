// The bodies of the guest's main, tick and render entries.
#pragma once

#include <cstdint>

// Once at start-up: asks for the 2000 x 900 window, resets every game's
// presentation, the shell and the application state, opens a session with
// the host at seat 0 and reads the room server's status and port. 0.
int32_t app_main(void);

// One tick of the 60 Hz loop. 0.
int32_t app_tick(void);

// Draws the current screen into an open frame. 0.
int32_t app_render(void);
