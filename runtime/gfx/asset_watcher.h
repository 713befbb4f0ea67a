// The asset watcher: an optional thread that waits for changes under the
// asset root and raises one flag, which the game thread takes at the
// renderer's frame begin (hot_reload.h). The thread never touches sprites,
// the renderer or SDL.
//
// On when TALVEX_GFX_WATCH_ASSETS begins with 1; when that is unset or
// empty, when TALVEX_DEV begins with 1; off otherwise. Read once per process.
#pragma once

#include <cstdint>

// The switch rule for the two variables' texts (null = unset).
bool asset_watch_switch(const char *watch_assets, const char *dev);

// The switch, read from the environment on the first call.
bool gfx_asset_watch_enabled(void);

// Starts the watcher on the asset root when the switch is on and none runs.
// A failure is silent: the program runs without hot reload.
void gfx_start_asset_watcher(void);

// Stops the watcher: signals it and waits at most 5 s for its thread. A
// thread that has not ended by then is left running on its own, with its
// descriptors still open, and the stop returns.
void gfx_stop_asset_watcher(void);

// Starts a watcher on `root` and every folder below it (symbolic links are
// not followed), whatever the switch says. True when one runs afterwards.
bool asset_watcher_start(const char *root);

// Takes the change flag: true when something changed since the last take.
bool asset_watcher_take_change(void);

// Watcher threads not yet ended, including any left running by a stop.
int32_t asset_watcher_threads_alive(void);

// Called on the watcher thread after each batch of notifications, before
// the flag is raised (tests use it to hold the thread); null for none.
void asset_watcher_set_batch_hook(void (*hook)(void));
