// The recorded input lanes as the load checks them: the starting value of
// every observed lane (`initial_input`) and the segments of lane changes
// (`segments`). Each check returns 1, or 0 after recording its failure.
//
// Segment k covers the ticks after the previous segment's end: `tick_gap`
// ticks that keep every lane, then `run_ticks` ticks from whose first tick
// on its changes hold. The first segment starts at tick 1 with no gap, the
// last ends at `total_ticks`, and every change alters its lane.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/replay/replay_session.h"

// Allocates both baselines and fills them with the starting values; needs
// the lane counts the compatibility check stored.
int32_t replay_check_initial_input(ReplaySession *session, const cJSON *initial_input);

// Checks every segment against `total_ticks`, applying each one's changes
// to the baselines as it goes, so that redundant changes are found; on
// success the baselines hold the values after the last segment.
int32_t replay_check_segments(ReplaySession *session, const cJSON *segments);

// One change list (`member` "i32_changes" or "f32_changes") of segment
// `segment_number`, applied to the baseline of its kind.
int32_t replay_check_segment_changes(ReplaySession *session, const cJSON *segment, const char *member,
                                     int32_t lane_count, int32_t *i32_baseline, uint32_t *f32_baseline, bool is_f32,
                                     size_t segment_number);

// Puts the starting values of `initial_input` back into both baselines.
void replay_reset_baselines(ReplaySession *session);

// Moves the segment cursor on to the segment that covers `tick` and, at the
// first tick of its run, writes its changes into the baselines once. The
// load has checked the segments, so they are read without further checks.
// 1, or 0 after recording that no segment covers the tick.
int32_t replay_apply_segment_for_tick(ReplaySession *session, uint64_t tick);
