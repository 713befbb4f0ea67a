/*
 * Schedule outcomes: their ranks, their result values and the worse of two
 * (schedule_outcome.h).
 */
#include "realtime/schedule_outcome.h"

#include <cstdlib>

namespace talvex::realtime {

namespace {

// The two numbers are independent scales: the rank orders outcomes inside the library, while the
// result is what the C interface returns.
struct OutcomeInfo {
    int rank;
    int32_t result;
};

// Ranks go up in tens, which leaves room to place a new outcome between two others. A new rank
// must differ from the existing ones.
OutcomeInfo outcome_info(ScheduleOutcome outcome) {
    switch (outcome) {
        case ScheduleOutcome::scheduled:
            return {0, 0};
        // Shares result 0 with scheduled, so only the rank tells the two apart.
        case ScheduleOutcome::scheduled_out_of_order:
            return {10, 0};
        case ScheduleOutcome::duplicate:
            return {20, 1};
        case ScheduleOutcome::too_far_ahead:
            return {30, -9};
        case ScheduleOutcome::late:
            return {40, -8};
        case ScheduleOutcome::stale:
            return {50, -7};
        case ScheduleOutcome::seat_disconnected:
            return {60, -4};
        case ScheduleOutcome::invalid:
            return {70, -1};
        case ScheduleOutcome::schedule_full:
            return {80, -10};
        case ScheduleOutcome::conflict:
            return {90, -6};
        case ScheduleOutcome::resync_needed:
            return {100, -5};
    }
    std::abort(); /* not an outcome: memory was corrupted */
}

}  // namespace

int outcome_rank(ScheduleOutcome outcome) {
    return outcome_info(outcome).rank;
}

int32_t outcome_result(ScheduleOutcome outcome) {
    return outcome_info(outcome).result;
}

// Compares ranks, not results: late (40, -8) against too_far_ahead (30, -9) gives late, although
// -9 is the lower result. Equal ranks mean the same outcome, so returning a loses nothing.
ScheduleOutcome worse_outcome(ScheduleOutcome a, ScheduleOutcome b) {
    return outcome_rank(b) > outcome_rank(a) ? b : a;
}

}  // namespace talvex::realtime
