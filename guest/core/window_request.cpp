// The writer of the window request.
#include "guest/core/window_request.h"

#include "guest/guest_state.h"
#include "runtime/window_request_flags.h"

// Each request sets its fields and then moves host_req_seq on, so asking for the same size again
// still counts as new.
int32_t request_window(int32_t w, int32_t h, uint32_t) {
    window_request_write(w, h);
    return 1;
}

void window_request_write(int32_t w, int32_t h) {
    host_req_flags = window_request::kWindowed;
    host_req_window_w_px = w;
    host_req_window_h_px = h;
    // Unsigned addition lets the counter wrap past INT32_MAX without signed overflow.
    host_req_seq = static_cast<int32_t>(static_cast<uint32_t>(host_req_seq) + 1u);
}

void window_request_join_card(void) {
    host_req_flags = window_request::kJoinCard;
    host_req_seq = static_cast<int32_t>(static_cast<uint32_t>(host_req_seq) + 1u);
}
