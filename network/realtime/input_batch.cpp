/*
 * Input batches: adding an input to a batch and scheduling a whole batch
 * (input_batch.h).
 */
#include "realtime/input_batch.h"

namespace talvex::realtime {

// Identity is compared before capacity, so a repeat offered to a batch that already holds 16
// inputs still returns duplicate or conflicting, not full; schedule_batch then hands the stored
// inputs to schedule_input in the order they were added.
BatchInsertResult batch_insert(InputBatch &batch, const RealtimeInput &input) {
    if (input.seat >= kSeatCapacity || input.epoch == 0 || input.sequence == 0) return BatchInsertResult::invalid;
    for (size_t i = 0; i < batch.count; ++i) {
        if (batch.inputs[i].identity() == input.identity())
            return batch.inputs[i] == input ? BatchInsertResult::duplicate : BatchInsertResult::conflicting;
    }
    if (batch.count >= kMaxBatchInputs) return BatchInsertResult::full;
    batch.inputs[batch.count++] = input;
    return BatchInsertResult::added;
}

void schedule_batch(Session &session, const InputBatch &batch, std::array<ScheduleOutcome, kMaxBatchInputs> &outcomes) {
    // Elements of outcomes from batch.count on keep their earlier values.
    for (size_t i = 0; i < batch.count && i < kMaxBatchInputs; ++i)
        outcomes[i] = schedule_input(session, batch.inputs[i]);
}

}  // namespace talvex::realtime
