// The window request: four guest scalars the runtime reads after main and
// before every tick, acting on them when host_req_seq has changed.
#pragma once

#include <cstdint>

// Asks for a window of w x h pixels. The title key is not carried: the
// runtime sets the window title itself. Always 1.
int32_t request_window(int32_t w, int32_t h, uint32_t title_key);

// Writes the request (flags 1: windowed at the requested size) and moves
// host_req_seq on by one, which is what the runtime watches.
void window_request_write(int32_t w, int32_t h);

// Asks the runtime for the join card, whose first button copies the private
// join link (F1 opens it too); moves host_req_seq on by one.
void window_request_join_card(void);
