/*
 * Input batch: the decoded content of an RTC1 payload, at most 16 realtime
 * inputs in payload order, each identity at most once.
 */
#ifndef TALVEX_REALTIME_INPUT_BATCH_H
#define TALVEX_REALTIME_INPUT_BATCH_H

#include "realtime/realtime_input.h"
#include "realtime/realtime_session.h"
#include "realtime/schedule_outcome.h"

#include <array>
#include <cstddef>

namespace talvex::realtime {

inline constexpr size_t kMaxBatchInputs = 16;

struct InputBatch {
    std::array<RealtimeInput, kMaxBatchInputs> inputs{};
    size_t count = 0;
};

enum class BatchInsertResult {
    added,
    invalid,     /* seat 8 or more, epoch 0 or sequence 0 */
    duplicate,   /* the identity is already in the batch with the same content */
    conflicting, /* the identity is already in the batch with other content */
    full,        /* the batch already holds 16 inputs */
};

BatchInsertResult batch_insert(InputBatch &batch, const RealtimeInput &input);

/* Schedules every input in batch order, also after one has been refused;
 * outcomes[i] receives the outcome of input i. */
void schedule_batch(Session &session, const InputBatch &batch, std::array<ScheduleOutcome, kMaxBatchInputs> &outcomes);

}  // namespace talvex::realtime

#endif
