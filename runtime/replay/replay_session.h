// The replay session the runtime drives when a replay file was given: load
// the document, restore its initial state, feed each tick's recorded input
// lanes and verify the checkpoints, keeping a receipt of how far it got.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/state_descriptor.h"

// What the last replay operation found.
struct replay_receipt {
    int32_t status;           // 0 running, 1 final state verified, negative after a failure
    uint64_t tick;            // the tick it speaks of
    uint64_t interval_start;  // first tick of the checkpoint interval
    uint8_t verified;         // 1 after a tick whose checkpoint hash matched
    uint8_t completed;        // 1 once the final state was verified
    char code[32];            // e.g. "replay_complete"; empty after a plain tick
    char diagnostic[513];     // empty after a plain tick
};

// The state snapshot functions, handed to the replay with an opaque context.
struct replay_snapshot_ops {
    void *context;
    int32_t (*size)(void *context);
    int32_t (*write)(void *context, uint8_t *buffer, int32_t capacity);
    int32_t (*restore)(void *context, const uint8_t *buffer, int32_t length);
};

// The packaged identity: which host-frame lanes the program observes. The
// runtime only passes its address on.
struct replay_identity {
    const char *program;
};

struct replay_session {
    const uint8_t *document;  // borrowed; the caller keeps it until destroy
    size_t document_length;
    uint64_t next_tick;
    replay_snapshot_ops ops;
    replay_receipt receipt;
};

// The identity compiled into this program.
extern const replay_identity packaged_replay_identity;

void replay_init(replay_session *session);
int32_t replay_load(replay_session *session, const uint8_t *bytes, size_t length, const replay_identity *identity,
                    const StateDescriptor *descriptor);
const replay_receipt *replay_receipt_of(const replay_session *session);
void replay_destroy(replay_session *session);
int32_t replay_start(replay_session *session, const replay_snapshot_ops *ops);
int32_t replay_input_for_tick(replay_session *session, uint64_t tick, int32_t *host_i32, int32_t i32_count,
                              float *host_f32, int32_t f32_count);
int32_t replay_verify_tick(replay_session *session, uint64_t tick);
