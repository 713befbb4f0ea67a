// The calls the lower floors make upwards, set before the guest's first
// entry: the kit asks which dropped seats a game still waits for and has the
// rally build its track art (kit_hooks.h). The tables are set while the
// program's objects are initialised, so every entry and every test finds
// them in place.
#include "guest/core/kit_hooks.h"
#include "guest/games/party/overhead_rally.h"
#include "guest/stage/seats.h"

namespace {

constexpr KitHooks kKitHooks = {shell::session_seat_waited_for, party_games::rally_scene_build_track_art};

bool install(void) {
    kit_hooks_use(&kKitHooks);
    return true;
}

[[maybe_unused]] const bool g_installed = install();

}  // namespace
