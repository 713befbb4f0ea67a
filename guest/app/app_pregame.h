// The application's way to clear the pregame card (the shell owns its
// state).
#pragma once

void app_reset_pregame(void);
