// The runtime's one instance of state, shared by initialisation, the frame
// and shut-down. All zero before runtime_init and after runtime_shutdown.
#pragma once

#include <cstdint>

#include "runtime/replay/replay_session.h"
#include "runtime/runtime.h"

struct RuntimeState {
    bool initialized;
    runtime_entries entries;

    ReplaySession replay;
    bool replay_active;
    uint64_t expected_tick;
    ReplayReceipt live_receipt;
    ReplayReceipt final_receipt;

    int32_t last_entry;
    int32_t last_entry_code;
};

extern RuntimeState g_runtime;

// Copies the session's receipt into the live and the final receipt.
void runtime_refresh_receipts(void);

// Ends a loaded replay: refresh the receipts, destroy the session.
void runtime_end_replay(void);
