// The whole run of the game program: configuration, start-up, the frame
// loop, the end-of-run reports, shut-down and the exit value.
#pragma once

#include <cstdint>

#include "runtime/replay/replay_session.h"
#include "runtime/runtime.h"
#include "runtime/state_descriptor.h"

// What the runtime needs of the guest program it runs.
struct runtime_guest_program {
    runtime_entries entries;
    const PackagedIdentity *identity;
    const StateDescriptor *descriptor;
    int32_t (*snapshot_size)(void *context);
    int32_t (*snapshot_write)(void *context, uint8_t *buffer, int32_t capacity);
    int32_t (*snapshot_restore)(void *context, const uint8_t *buffer, int32_t length);
};

// Runs the program; returns the exit value (a failed guest entry's code, 0
// for a normal stop, else a negative status).
int32_t runtime_main(int argc, char **argv, const runtime_guest_program *guest);

// The process exit status for an exit value. The system keeps only the low
// 8 bits, so a non-zero value whose low byte is 0 becomes 1 rather than
// reading as success.
int process_exit_status(int32_t exit_value);
