// The application as the session's floor sees it: the screens of app.lobby,
// the result codes the application writes besides the session's own, and the
// two calls the pregame and practice make into the application (start a
// game, back to the lobby), as a table of calls the application sets
// (guest/app/floor_hooks.cpp fills it before the guest's first entry). Until
// a table is set the two calls do nothing. The table is wiring, not state:
// it is the same after every restore.
#pragma once

#include <cstdint>

// Result codes the application writes besides the session's own.
inline constexpr int32_t kResultCannotStart = 8;
inline constexpr int32_t kResultReturnRefused = 12;

// Screens of app.lobby.
inline constexpr int32_t kScreenLobby = 0;
inline constexpr int32_t kScreenCatalog = 1;
inline constexpr int32_t kScreenPlaying = 2;
inline constexpr int32_t kScreenResults = 3;
inline constexpr int32_t kScreenRecovery = 4;

namespace shell {

struct AppCalls {
    // Starts game 1..10 for the host seat (app_start.h).
    void (*start_game)(int32_t game_id);
    // Deselects the game and shows the catalog (app_navigation.h).
    void (*return_to_lobby)(void);
};

// Routes the calls through `calls`; nullptr puts the defaults back.
void app_calls_use(const AppCalls *calls);
// The calls in use.
const AppCalls &app_calls(void);

}  // namespace shell
