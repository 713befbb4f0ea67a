// Process entry of the game program: hands the command line and the linked
// guest program to the runtime.
#define SDL_MAIN_HANDLED
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#include "guest/app/guest_entries.h"
#include "guest/snapshot/state_snapshot.h"
#include "runtime/replay/replay_session.h"
#include "runtime/runtime_main.h"

int main(int argc, char **argv) {
    SDL_SetMainReady();
    const runtime_guest_program guest = {
        {guest_entry_register, guest_entry_main, guest_entry_tick, guest_entry_render},
        &packaged_identity,
        &packaged_state_descriptor,
        snapshot_size_thunk,
        snapshot_write_thunk,
        snapshot_restore_thunk,
    };
    return process_exit_status(runtime_main(argc, argv, &guest));
}
