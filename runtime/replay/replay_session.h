// The replay session the runtime drives when a replay file was given: load
// and judge the portable replay document, restore its initial state, feed
// each tick's recorded input lanes and verify the recorded state hashes,
// keeping a receipt of the last operation's outcome.
//
// One session, on the game thread only; nothing is locked or reentrant.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/replay/replay_identity.h"
#include "runtime/state_descriptor.h"

struct cJSON;

// Replay status codes: what every operation the runtime calls returns.
enum : int32_t {
    REPLAY_COMPLETE = 1,         // the final state matched
    REPLAY_OK = 0,               // go on
    REPLAY_UNSERVED = -1,        // missing argument or wrong session state
    REPLAY_MALFORMED = -2,       // the document breaks a rule
    REPLAY_BOUND = -3,           // a bound exceeded or memory exhausted
    REPLAY_DUPLICATE = -4,       // an object has a member twice
    REPLAY_UNKNOWN = -5,         // an object has a member its format lacks
    REPLAY_INCOMPATIBLE = -6,    // recorded by another build
    REPLAY_NO_SNAPSHOT = -7,     // state snapshot operations missing
    REPLAY_STATE_MISMATCH = -8,  // a state image or value does not match
    REPLAY_DIVERGED = -9,        // the live state parted from the recording
    REPLAY_TICK_SEQUENCE = -10,  // a tick out of sequence
};

// The outcome of the last replay operation.
struct ReplayReceipt {
    int32_t status;           // replay status code
    uint64_t tick;            // tick of the last successful per-tick step
    uint64_t interval_start;  // after a divergence: first tick of the span
    uint8_t verified;         // 1 when the state at `tick` matched a hash
    uint8_t completed;        // 1 when the final state matched
    char code[32];            // code word, at most 31 characters
    char diagnostic[513];     // message, at most 512 characters
};

// The state snapshot operations, each handed `context` first.
struct ReplaySnapshotAbi {
    void *context;
    int32_t (*size)(void *context);
    int32_t (*write)(void *context, uint8_t *buffer, int32_t length);
    int32_t (*restore)(void *context, const uint8_t *buffer, int32_t length);
};

struct ReplaySession {
    cJSON *document;        // owned: the parsed replay
    const cJSON *segments;  // borrowed members of `document`
    const cJSON *checkpoints;
    const cJSON *initial_state;
    const cJSON *initial_input;
    uint64_t total_ticks;        // 1 to 1,000,000
    uint64_t next_tick;          // the tick whose input comes next
    uint64_t segment_base_tick;  // last tick before the current segment
    uint64_t segment_index;      // the current segment
    uint64_t checkpoint_index;   // the next checkpoint to match
    // The elements at segment_index and checkpoint_index (null past the
    // last), so that each tick steps along the lists instead of walking
    // them from their heads.
    const cJSON *segment_cursor;
    const cJSON *checkpoint_cursor;
    uint64_t verified_tick;   // last tick whose state matched
    uint8_t segment_applied;  // the current segment is in the baselines
    uint8_t completed;        // the final state matched
    uint8_t started;          // the initial state is in place and proved
    uint32_t host_i32_count;  // the recording's host frame dimensions
    uint32_t host_f32_count;
    int32_t *i32_baseline;        // owned: current value per i32 lane
    uint32_t *f32_baseline;       // owned: current bit pattern per f32 lane
    uint64_t observed_i32_count;  // entries of i32_baseline
    uint64_t observed_f32_count;  // entries of f32_baseline
    PackagedIdentity identity;    // copy; its lanes stay borrowed
    StateDescriptor descriptor;   // copy; its entries stay borrowed
    ReplaySnapshotAbi snapshot;
    ReplayReceipt receipt;
};

// Sets every field to zero, the receipt included. For a session that holds
// nothing: never used, or destroyed. Nothing when `session` is null.
void replay_init(ReplaySession *session);

// Parses and checks the document against the identity and the descriptor.
// 0 loaded; -1 with nothing touched for a null argument or a length outside
// 1 to 268,435,456; otherwise the refusal's status, also in the receipt, with
// the session holding nothing. The bytes are only read during the call.
int32_t replay_load(ReplaySession *session, const uint8_t *bytes, uint64_t length, const PackagedIdentity *identity,
                    const StateDescriptor *descriptor);

// The session's receipt, or null without a session.
const ReplayReceipt *replay_receipt_of(const ReplaySession *session);

// Releases the document and both baselines, then zeroes the whole session.
void replay_destroy(ReplaySession *session);

// Keeps `snapshot` in the session (it may be the session's own field) and
// replaces the guest state with the recorded initial state, proved by its
// hash before and after the restore. 0 started; -1 with nothing recorded
// for a null argument or a session without a document; else the failure's
// status, also in the receipt.
int32_t replay_start(ReplaySession *session, const ReplaySnapshotAbi *snapshot);

// Writes the recorded lanes of `tick` (the tick after the last one fed, from
// 1) into the host frame: every word 0 but the observed lanes, an f32 lane
// copied as its 32-bit pattern. 0 on success; -1 for a null argument or,
// recorded, a session not started or other host dimensions; -10 out of
// sequence. A failure writes nothing.
int32_t replay_input_for_tick(ReplaySession *session, uint64_t tick, int32_t *host_i32, size_t i32_count,
                              float *host_f32, size_t f32_count);

// Checks the live state after the tick entry of `tick` (the tick just fed)
// against the hash due then: the final state at the last tick, a checkpoint
// on every multiple of 256, none otherwise. 0 go on; 1 the final state
// matched; -1 unserved (nothing recorded); -9 diverged; -3, -7, -8, -10
// other failures.
int32_t replay_verify_tick(ReplaySession *session, uint64_t tick);
