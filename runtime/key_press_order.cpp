#include "runtime/key_press_order.h"

#include <cstring>

namespace {

bool queued(const KeyPressOrder &order, int32_t scancode) {
    for (int32_t n = 0; n < order.queued_count; ++n) {
        if (order.queued[n] == scancode) return true;
    }
    return false;
}

int32_t pop_oldest(KeyPressOrder &order) {
    int32_t scancode = order.queued[0];
    order.queued_count -= 1;
    memmove(order.queued, order.queued + 1, static_cast<size_t>(order.queued_count) * sizeof order.queued[0]);
    return scancode;
}

}  // namespace

void key_press_order_reset(KeyPressOrder &order) {
    memset(&order, 0, sizeof order);
}

bool key_press_order_push(KeyPressOrder &order, int32_t scancode) {
    if (scancode < 0 || scancode >= kKeyCodes || order.queued_count >= kQueuedKeyPresses) return false;
    order.queued[order.queued_count++] = static_cast<int16_t>(scancode);
    return true;
}

// A key with a press still queued shows up until that press's frame, so
// that the press is a new one to the guest and keeps its place in the
// order. A press shows only in a frame where no key goes up: the guest's
// screens need a frame with a key released before they take it again.
int32_t key_press_order_frame(KeyPressOrder &order, const bool held[kKeyCodes], int32_t lanes[kKeyCodes]) {
    bool a_key_goes_up = false;
    for (int32_t s = 0; s < kKeyCodes; ++s) {
        lanes[s] = held[s] && !queued(order, s) ? 1 : 0;
        if (order.shown[s] != 0 && lanes[s] == 0) a_key_goes_up = true;
    }
    int32_t pressed = -1;
    if (order.queued_count > 0 && !a_key_goes_up) {
        pressed = pop_oldest(order);
        lanes[pressed] = 1;
    }
    for (int32_t s = 0; s < kKeyCodes; ++s) order.shown[s] = static_cast<int8_t>(lanes[s]);
    return pressed;
}
