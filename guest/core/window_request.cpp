// The writer of the window request.
#include "guest/core/window_request.h"

#include "guest/guest_state.h"

namespace {

constexpr int32_t kWindowedAtSize = 1;

}  // namespace

int32_t request_window(int32_t w, int32_t h, uint32_t) {
    window_request_write(w, h);
    return 1;
}

void window_request_write(int32_t w, int32_t h) {
    host_req_flags = kWindowedAtSize;
    host_req_window_w_px = w;
    host_req_window_h_px = h;
    host_req_seq = static_cast<int32_t>(static_cast<uint32_t>(host_req_seq) + 1u);
}
