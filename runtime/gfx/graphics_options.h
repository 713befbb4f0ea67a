// The graphics options read from the environment at every start-up.
#pragma once

#include <cstdint>

#include "runtime/gfx/presentation_state.h"

// Set, and not exactly the text "0".
bool option_on(const char *name);

// Set to exactly the text "0".
bool option_off(const char *name);

// A whole base-10 integer above 0, or 0.
int64_t positive_integer(const char *text);

// Recording presentation when TALVEX_RECORDING_PRESENTATION is on and the
// width, height and frame rate are each a whole integer above 0.
RecordingPresentation read_recording_presentation(void);
