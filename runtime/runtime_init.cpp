// Bringing the runtime up and tearing it down again, in the one order both
// directions share: replay, key store, graphics, guest registration, room
// server, host buffers, guest main.
#include <cstdio>
#include <cstring>

#include "runtime/gfx/graphics.h"
#include "runtime/host_buffers.h"
#include "runtime/input.h"
#include "runtime/key_store.h"
#include "runtime/net_bridge.h"
#include "runtime/runtime.h"
#include "runtime/runtime_state.h"
#include "runtime/start_error.h"

// Fills and empties g_runtime, the state runtime_frame works on in between. runtime_init checks
// its arguments, loads a replay if one is given, then starts the parts in turn; once graphics is
// up, a failed step goes through an undo function that takes down what was started. When the
// guest's main asks to stop, the result is 1 and everything stays up until runtime_shutdown. The
// final receipt outlives teardown, so a replay's outcome can still be read.
RuntimeState g_runtime;

void runtime_refresh_receipts(void) {
    const ReplayReceipt *receipt = replay_receipt_of(&g_runtime.replay);
    if (receipt == nullptr) return;
    g_runtime.live_receipt = *receipt;
    g_runtime.final_receipt = *receipt;
}

// The receipts are copied before the session is destroyed, since they are read from it. Clearing
// replay_active makes a second call do nothing.
void runtime_end_replay(void) {
    if (!g_runtime.replay_active) return;
    runtime_refresh_receipts();
    replay_destroy(&g_runtime.replay);
    g_runtime.replay_active = false;
}

namespace {

// All four entries are required because they are later called with no null check.
bool config_is_usable(const runtime_config *config, const runtime_entries *entries) {
    if (config == nullptr || entries == nullptr) return false;
    if (config->logical_width <= 0 || config->logical_height <= 0) return false;
    return entries->register_globals != nullptr && entries->main != nullptr && entries->tick != nullptr &&
           entries->render != nullptr;
}

// Loads the replay document when there is one. 0 on success or without a
// replay, -1 otherwise (the receipt of a refused document is kept).
int32_t load_replay(const runtime_config *config) {
    // Null bytes with length 0 mean no replay; null bytes with length 12, say, are refused.
    if (config->replay_bytes == nullptr) return config->replay_length == 0 ? 0 : -1;
    if (config->replay_length == 0 || config->identity == nullptr || config->descriptor == nullptr ||
        config->snapshot_size == nullptr || config->snapshot_write == nullptr || config->snapshot_restore == nullptr) {
        return -1;
    }
    replay_init(&g_runtime.replay);
    if (replay_load(&g_runtime.replay, config->replay_bytes, config->replay_length, config->identity,
                    config->descriptor) != 0) {
        const ReplayReceipt *receipt = replay_receipt_of(&g_runtime.replay);
        if (receipt != nullptr) g_runtime.final_receipt = *receipt;
        replay_destroy(&g_runtime.replay);
        return -1;
    }
    g_runtime.replay_active = true;
    memset(&g_runtime.live_receipt, 0, sizeof g_runtime.live_receipt);
    // Ticks count from 1 and the frame adds one after each verified tick, so after three it
    // expects tick 4.
    g_runtime.expected_tick = 1;
    // The session keeps the snapshot operations; the start hands it its own.
    g_runtime.replay.snapshot = {config->snapshot_context, config->snapshot_size, config->snapshot_write,
                                 config->snapshot_restore};
    return 0;
}

// Clears the state but keeps the final receipt, which outlives the run.
void clear_runtime_state(void) {
    // The receipt lies inside g_runtime, so it is set aside while the whole struct is zeroed.
    ReplayReceipt kept = g_runtime.final_receipt;
    memset(&g_runtime, 0, sizeof g_runtime);
    g_runtime.final_receipt = kept;
}

int32_t undo_after_graphics(void) {
    runtime_end_replay();
    gfx_shutdown();
    aot_reset();
    clear_runtime_state();
    return -1;
}

// Differs from undo_after_graphics only in stopping the room server, before graphics goes down.
int32_t undo_after_room_server(void) {
    runtime_end_replay();
    runtime_net_stop();
    gfx_shutdown();
    aot_reset();
    clear_runtime_state();
    return -1;
}

void run_main_entry(void) {
    runtime_apply_window_request();
    g_runtime.last_entry = RUNTIME_ENTRY_MAIN;
    g_runtime.last_entry_code = g_runtime.entries.main();
    runtime_apply_window_request();
}

}  // namespace

int32_t runtime_init(const runtime_config *config, const runtime_entries *entries) {
    if (g_runtime.initialized) return -3;
    if (!config_is_usable(config, entries)) return -1;
    // Reached only once the checks above pass, so a call refused by them leaves the previous run's
    // receipt readable.
    memset(&g_runtime.final_receipt, 0, sizeof g_runtime.final_receipt);
    if (load_replay(config) != 0) return -1;

    aot_reset();
    if (!gfx_init(config->logical_width, config->logical_height, config->title)) {
        runtime_end_replay();
        return -4;
    }
    g_runtime.entries = *entries;
    // Set before the remaining steps; the undo functions reset it to false by clearing the state.
    g_runtime.initialized = true;
    input_set_escape_quits(g_runtime.replay_active);

    g_runtime.entries.register_globals();
    if (!aot_bindings_complete()) {
        fputs("Talvex mobile runtime could not bind all guest globals\n", stderr);
        return undo_after_graphics();
    }
    if (runtime_net_start() < 0) {
        // Reported before the undo, because the error box needs the window that graphics still
        // holds.
        runtime_report_start_error(runtime_net_start_failure());
        return undo_after_graphics();
    }
    if (!runtime_bind_host_buffers()) return undo_after_room_server();

    run_main_entry();
    if (g_runtime.last_entry_code != 0) {
        fprintf(stderr, "Talvex mobile main entry requested stop with code %d\n", g_runtime.last_entry_code);
        return 1;
    }
    if (!g_runtime.replay_active) return 0;
    // The recording starts only after main has returned 0.
    int32_t started = replay_start(&g_runtime.replay, &g_runtime.replay.snapshot);
    runtime_refresh_receipts();
    return started == 0 ? 0 : undo_after_room_server();
}

void runtime_shutdown(void) {
    if (!g_runtime.initialized) return;
    runtime_end_replay();
    runtime_net_stop();
    gfx_shutdown();
    aot_reset();
    clear_runtime_state();
}

// Back to 0 after runtime_shutdown, so runtime_main reads it and the code first.
int32_t runtime_last_entry(void) {
    return g_runtime.last_entry;
}

int32_t runtime_last_entry_code(void) {
    return g_runtime.last_entry_code;
}

// Points into g_runtime: shut-down zeroes the live receipt behind a pointer taken during a replay.
const ReplayReceipt *runtime_replay_receipt(void) {
    return g_runtime.replay_active ? &g_runtime.live_receipt : &g_runtime.final_receipt;
}
