// Input: the once-per-frame event pump, the quit flag, the host frame the
// guest reads before each tick, and the window request it writes.
#pragma once

#include <cstdint>

// Drains SDL's event queue into the input state.
void runtime_pump_events(void);

// Pumps when this frame has not pumped yet; returns the quit flag.
int32_t runtime_quit_requested(void);

// Writes every host-frame lane (pumping first when needed). Nothing when
// either buffer is missing.
void host_frame_write(int32_t *host_i32, float *host_f32);

// Acts on the guest's window request when its sequence number changed.
void runtime_apply_window_request(void);

// Ends the frame for the pump: the next frame pumps again.
void runtime_clear_pump_mark(void);

// Back to the start values: quit flag and pump mark clear (graphics start-up).
void input_reset(void);
