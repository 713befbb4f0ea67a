/*
 * What scheduling one realtime input gave. Each outcome has a rank, used to
 * pick the one outcome a whole payload reports (the highest wins; no two
 * ranks are equal), and the result value the C interface returns for it.
 */
#ifndef TALVEX_REALTIME_SCHEDULE_OUTCOME_H
#define TALVEX_REALTIME_SCHEDULE_OUTCOME_H

#include <cstdint>

namespace talvex::realtime {

enum class ScheduleOutcome {
    scheduled,              /* in a slot, sequence not below the seat's highest scheduled */
    scheduled_out_of_order, /* in a slot, sequence below the seat's highest scheduled */
    seat_disconnected,      /* the seat is not connected */
    duplicate,              /* an identical input is already pending */
    stale,                  /* wrong epoch, or sequence already applied */
    conflict,               /* identity already known with other content */
    late,                   /* tick below current tick + input lead */
    too_far_ahead,          /* tick above current tick + 240 */
    resync_needed,          /* the session needs a snapshot or a session event */
    invalid,                /* bad seat, epoch 0 or sequence 0 */
    schedule_full,          /* all slots occupied */
};

int outcome_rank(ScheduleOutcome outcome);
int32_t outcome_result(ScheduleOutcome outcome);

/* The outcome of higher rank of the two. */
ScheduleOutcome worse_outcome(ScheduleOutcome a, ScheduleOutcome b);

}  // namespace talvex::realtime

#endif
