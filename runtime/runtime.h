// The runtime's spine: the start-up configuration, the guest's entry table,
// initialisation, one frame of the loop, and shut-down. Everything here runs
// on the game thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/replay/replay_session.h"
#include "runtime/state_descriptor.h"

// Read once by runtime_init. The replay fields are all empty without a replay.
struct runtime_config {
    int32_t logical_width;   // > 0
    int32_t logical_height;  // > 0
    const char *title;
    const uint8_t *replay_bytes;  // borrowed: runtime_main frees them after shut-down
    size_t replay_length;
    const PackagedIdentity *identity;
    const StateDescriptor *descriptor;
    void *snapshot_context;
    int32_t (*snapshot_size)(void *context);
    int32_t (*snapshot_write)(void *context, uint8_t *buffer, int32_t capacity);
    int32_t (*snapshot_restore)(void *context, const uint8_t *buffer, int32_t length);
};

// The guest's four entries. For main, tick and render 0 means go on; any
// other value stops the run and becomes the exit value.
struct runtime_entries {
    int32_t (*register_globals)(void);
    int32_t (*main)(void);
    int32_t (*tick)(void);
    int32_t (*render)(void);
};

// Which guest entry ran last.
enum : int32_t {
    RUNTIME_ENTRY_NONE = 0,
    RUNTIME_ENTRY_MAIN = 1,
    RUNTIME_ENTRY_TICK = 2,
    RUNTIME_ENTRY_RENDER = 3,
};

// 0 ready; 1 the main entry asked to stop (still initialized); -1 bad
// configuration, replay refused, bindings incomplete, room server or host
// buffers failed, replay start failed; -3 already initialized; -4 graphics
// start-up failed.
int32_t runtime_init(const runtime_config *config, const runtime_entries *entries);

// One frame: 0 go on, 1 stop normally, -1 replay input or verification
// failed, -2 not initialized, -5 the replay diverged.
int32_t runtime_frame(void);

// The same frame without drawing it: the guest ticks and renders, and its
// draw commands are left unshown (the hurried ticks of test_hurry.h).
int32_t runtime_frame_undrawn(void);

// Tears everything down; nothing when not initialized.
void runtime_shutdown(void);

int32_t runtime_last_entry(void);
int32_t runtime_last_entry_code(void);

// The live receipt while a replay runs, else the one kept when it ended.
const ReplayReceipt *runtime_replay_receipt(void);
