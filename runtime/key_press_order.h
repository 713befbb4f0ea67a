// The order of key presses across host frames. The guest learns of a press
// only as a key lane that goes from up to down, and its screens act on one
// new key a frame and take a key again only after a frame with it up. So
// presses that came faster than frames (several within one) are queued in
// the order typed and shown one a frame: a press shows its key down for a
// frame even when it was released within it, and the frame after a key
// goes up shows no new press. Keys held without a queued press show as
// held, so a held key (a walk, a throttle) stays down while other keys are
// pressed, and acts once however long it is held.
#pragma once

#include <cstdint>

inline constexpr int32_t kKeyCodes = 512;
// Presses waiting for their frame; more are dropped.
inline constexpr int32_t kQueuedKeyPresses = 32;

struct KeyPressOrder {
    int16_t queued[kQueuedKeyPresses];  // scancodes, the oldest first
    int32_t queued_count;
    int8_t shown[kKeyCodes];  // each key's lane in the last host frame
};

// Nothing queued, every key shown up.
void key_press_order_reset(KeyPressOrder &order);

// Queues a press (a key-down that is not a repeat); false when the scancode
// is out of range or the queue is full.
bool key_press_order_push(KeyPressOrder &order, int32_t scancode);

// This frame's lanes from each key's held state (1 down), written to
// `lanes`; the scancode of the press shown in this frame, or -1.
int32_t key_press_order_frame(KeyPressOrder &order, const bool held[kKeyCodes], int32_t lanes[kKeyCodes]);
