// The feeds that hand sketch guess's and caption party's state to their
// presentations: stage the scene for a viewer and, when something was
// staged, apply it at the session's revision. 0 when nothing was staged.
// Steps of the tick (tick_presentations.cpp), so they sit with the tick.
#pragma once

#include <cstdint>

int32_t sketch_present_feed(int32_t viewer, int32_t mode, int32_t revision, int32_t state_hash, int32_t reduced_motion);
int32_t caption_present_sync(int32_t viewer, int32_t mode, int32_t revision, int32_t state_hash,
                             int32_t reduced_motion);
