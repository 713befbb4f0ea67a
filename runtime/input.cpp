// The event pump: once per frame it drains SDL's queue into pointer slots,
// key overrides and the quit flag. SDL turns SIGINT and SIGTERM into its
// quit event, so a signal stops the loop like closing the window. Escape is
// a key like any other in a live run, where the guest's screens give it its
// meaning (close a dialog, offer to leave a game); only a replay, whose
// guest sees recorded input and never this key, stops on it.
#include "runtime/input.h"

#include <cstring>

#include "runtime/gfx/display_metrics.h"
#include "runtime/gfx/perf_overlay.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/renderer_lifecycle.h"

namespace {

InputState g_input;
InputDevices g_devices = {SDL_GetMouseState, SDL_GetKeyboardState};

void request_quit(const char *reason) {
    SDL_Log("Talvex quit requested: %s", reason);
    g_input.quit = true;
}

void reset_slots(void) {
    memset(g_input.pointers, 0, sizeof g_input.pointers);
    for (int32_t p = 1; p < kPointerSlots; ++p) g_input.pointers[p].id = p;
    memset(g_input.fingers, 0, sizeof g_input.fingers);
    memset(g_input.key_override, -1, sizeof g_input.key_override);
    key_press_order_reset(g_input.key_presses);
}

// Start of a pump: the per-frame fields return to 0; positions and is_down
// stay.
void begin_pump(void) {
    for (int32_t p = 0; p < kPointerSlots; ++p) {
        PointerSlot &slot = g_input.pointers[p];
        g_input.previous_x[p] = slot.x;
        g_input.previous_y[p] = slot.y;
        slot.id = p;
        slot.went_down = slot.went_up = 0;
        slot.dx = slot.dy = 0;
    }
    g_input.dropped_pointer_count = 0;
    g_input.mouse_pressed = false;
    memset(g_input.key_override, -1, sizeof g_input.key_override);
}

// A window or normalised touch position in logical units; (0, 0) while the
// viewport is empty.
void to_logical(float wx, float wy, float *x, float *y) {
    const PresentationMetrics &m = presentation().metrics;
    const FloatRect &v = m.native_viewport;
    if (v.w <= 0 || v.h <= 0) {
        *x = *y = 0;
        return;
    }
    *x = (wx - v.x) * static_cast<float>(m.logical_width) / v.w;
    *y = (wy - v.y) * static_cast<float>(m.logical_height) / v.h;
}

void set_touch_position(int32_t slot, const SDL_TouchFingerEvent &finger) {
    const PresentationMetrics &m = presentation().metrics;
    float x = 0, y = 0;
    to_logical(static_cast<float>(m.native_width) * finger.x, static_cast<float>(m.native_height) * finger.y, &x, &y);
    pointer_set_position(slot, x, y);
}

void finger_down(const SDL_TouchFingerEvent &finger) {
    int32_t entry = finger_slot_of(finger.fingerID);
    if (entry < 0) {
        for (int32_t e = 0; e < kFingerEntries && entry < 0; ++e) {
            if (!g_input.fingers[e].in_use) entry = e;
        }
        if (entry < 0) {
            g_input.dropped_pointer_count += 1;
            return;
        }
        g_input.fingers[entry] = {1, finger.fingerID};
    }
    PointerSlot &slot = g_input.pointers[entry + 1];
    slot.is_down = 1;
    slot.went_down = 1;
    set_touch_position(entry + 1, finger);
}

void finger_up(const SDL_TouchFingerEvent &finger) {
    int32_t entry = finger_slot_of(finger.fingerID);
    if (entry < 0) return;
    g_input.fingers[entry].in_use = 0;
    PointerSlot &slot = g_input.pointers[entry + 1];
    slot.is_down = 0;
    slot.went_up = 1;
    set_touch_position(entry + 1, finger);
}

// F1 pressed again while it was down at the end of the last frame is the
// window system giving the keyboard back after the join card (it replays
// the keys held): no new press, for the card nor for the guest.
bool replayed_join_key(const SDL_KeyboardEvent &key) {
    return key.scancode == SDL_SCANCODE_F1 && g_input.join_key_down_before;
}

// A key-down that is no autorepeat. Keys typed back to back reach here as
// presses too: x11_key_releases.h keeps the X11 driver from taking a quick
// release and press of one key for its autorepeat.
bool new_press(const SDL_KeyboardEvent &key) {
    return !key.repeat;
}

void key_down(const SDL_KeyboardEvent &key) {
    const bool pressed = new_press(key);
    if (key.scancode < kKeyStates) g_input.key_override[key.scancode] = 1;
    if (key.scancode == SDL_SCANCODE_F1 && pressed) g_input.join_card_key_seen = true;
    if (pressed && !replayed_join_key(key)) key_press_order_push(g_input.key_presses, key.scancode);
    // A replay run stops on Escape's first event; F3 is the developer's
    // overlay. F1 waits for its turn among the presses (the host frame).
    if (key.key == SDLK_ESCAPE && g_input.escape_quits) request_quit("Escape key");
    if (key.key == SDLK_F3 && !key.repeat) perf_overlay_toggle();
}

void refresh_metrics(void) {
    display_metrics_update();
    display_safe_area_refresh();
}

void mouse_down(const SDL_MouseButtonEvent &button) {
    g_input.pointers[0].went_down = 1;
    if (g_input.mouse_pressed) return;
    g_input.mouse_pressed = true;
    g_input.press_wx = button.x;
    g_input.press_wy = button.y;
}

void handle_event(const SDL_Event &event) {
    switch (event.type) {
        case SDL_EVENT_QUIT:
            request_quit("SDL_EVENT_QUIT");
            break;
        case SDL_EVENT_WILL_ENTER_BACKGROUND:
            renderer_enter_background();
            break;
        case SDL_EVENT_DID_ENTER_FOREGROUND:
            renderer_enter_foreground();
            break;
        case SDL_EVENT_WINDOW_RESIZED:
        case SDL_EVENT_WINDOW_PIXEL_SIZE_CHANGED:
        case SDL_EVENT_WINDOW_DISPLAY_SCALE_CHANGED:
        case SDL_EVENT_WINDOW_SAFE_AREA_CHANGED:
            refresh_metrics();
            break;
        case SDL_EVENT_WINDOW_MINIMIZED:
            g_input.minimized = true;
            break;
        case SDL_EVENT_WINDOW_RESTORED:
            g_input.minimized = false;
            refresh_metrics();
            break;
        case SDL_EVENT_KEY_DOWN:
            key_down(event.key);
            break;
        case SDL_EVENT_KEY_UP:
            if (event.key.scancode < kKeyStates) g_input.key_override[event.key.scancode] = 0;
            break;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
            if (event.button.button == SDL_BUTTON_LEFT) mouse_down(event.button);
            break;
        case SDL_EVENT_MOUSE_BUTTON_UP:
            if (event.button.button == SDL_BUTTON_LEFT) g_input.pointers[0].went_up = 1;
            break;
        case SDL_EVENT_FINGER_DOWN:
            finger_down(event.tfinger);
            break;
        case SDL_EVENT_FINGER_UP:
            finger_up(event.tfinger);
            break;
        case SDL_EVENT_FINGER_MOTION: {
            int32_t entry = finger_slot_of(event.tfinger.fingerID);
            if (entry >= 0) set_touch_position(entry + 1, event.tfinger);
            break;
        }
        case SDL_EVENT_RENDER_TARGETS_RESET:
            renderer_reset(false);
            break;
        case SDL_EVENT_RENDER_DEVICE_RESET:
            renderer_reset(true);
            break;
        default:
            break;  // motion is read from the mouse state; cancelled touches stay down
    }
}

// In the frame of a press the mouse stands where the button went down, so a
// stroke drawn fast keeps its first point; the next frame has it where it
// has moved to since.
void read_mouse(void) {
    float wx = 0, wy = 0;
    SDL_MouseButtonFlags buttons = g_devices.mouse_state(&wx, &wy);
    if (g_input.mouse_pressed) {
        wx = g_input.press_wx;
        wy = g_input.press_wy;
    }
    float x = 0, y = 0;
    to_logical(wx, wy, &x, &y);
    pointer_set_position(0, x, y);
    g_input.pointers[0].is_down = (buttons & SDL_BUTTON_LMASK) ? 1 : 0;
}

void finish_pump(void) {
    for (int32_t p = 0; p < kPointerSlots; ++p) {
        PointerSlot &slot = g_input.pointers[p];
        slot.dx = slot.x - g_input.previous_x[p];
        slot.dy = slot.y - g_input.previous_y[p];
    }
    g_input.pointer_count = 1;
    for (int32_t p = 1; p < kPointerSlots; ++p) {
        const PointerSlot &slot = g_input.pointers[p];
        if (g_input.fingers[p - 1].in_use || slot.went_down || slot.went_up) g_input.pointer_count = p + 1;
    }
}

}  // namespace

InputState &input_state(void) {
    return g_input;
}

void input_set_devices(const InputDevices *devices) {
    g_devices.mouse_state = devices != nullptr && devices->mouse_state ? devices->mouse_state : SDL_GetMouseState;
    g_devices.keyboard_state =
        devices != nullptr && devices->keyboard_state ? devices->keyboard_state : SDL_GetKeyboardState;
}

void runtime_pump_events(void) {
    if (presentation().window == nullptr) return;
    display_metrics_update();
    begin_pump();
    display_safe_area_refresh();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event);
    read_mouse();
    finish_pump();
}

void runtime_pump_once(void) {
    if (g_input.pumped) return;
    runtime_pump_events();
    g_input.pumped = true;
}

int32_t runtime_quit_requested(void) {
    runtime_pump_once();
    return g_input.quit ? 1 : 0;
}

void input_set_quit_flag(void) {
    g_input.quit = true;
}

void input_set_escape_quits(bool quits) {
    g_input.escape_quits = quits;
}

void runtime_clear_pump_mark(void) {
    g_input.pumped = false;
}

void input_reset(bool minimized) {
    reset_slots();
    memset(g_input.previous_x, 0, sizeof g_input.previous_x);
    memset(g_input.previous_y, 0, sizeof g_input.previous_y);
    g_input.pointer_count = 0;
    g_input.dropped_pointer_count = 0;
    g_input.quit = false;
    g_input.escape_quits = false;
    g_input.pumped = false;
    g_input.minimized = minimized;
    g_input.join_card_opening = false;
}

void pointer_set_position(int32_t slot, float x, float y) {
    if (slot < 0 || slot >= kPointerSlots) return;
    const PresentationState &p = presentation();
    PointerSlot &s = g_input.pointers[slot];
    s.x = x < 0 ? 0 : (x < static_cast<float>(p.logical_width) ? x : static_cast<float>(p.logical_width));
    s.y = y < 0 ? 0 : (y < static_cast<float>(p.logical_height) ? y : static_cast<float>(p.logical_height));
    if (p.pointer_rect_w > 0 && p.pointer_rect_h > 0) {
        float nx = (s.x - static_cast<float>(p.pointer_rect_x)) / static_cast<float>(p.pointer_rect_w);
        float ny = (s.y - static_cast<float>(p.pointer_rect_y)) / static_cast<float>(p.pointer_rect_h);
        s.x_normalized = nx < 0 ? 0 : (nx > 1 ? 1 : nx);
        s.y_normalized = ny < 0 ? 0 : (ny > 1 ? 1 : ny);
    } else {
        s.x_normalized = s.y_normalized = 0;
    }
}

int32_t finger_slot_of(SDL_FingerID id) {
    for (int32_t e = 0; e < kFingerEntries; ++e) {
        if (g_input.fingers[e].in_use && g_input.fingers[e].finger_id == id) return e;
    }
    return -1;
}

void input_take_key_states(const bool held[kKeyStates], int32_t lanes[kKeyStates]) {
    int32_t pressed = key_press_order_frame(g_input.key_presses, held, lanes);
    if (pressed == SDL_SCANCODE_F1) g_input.join_card_key_event = true;
}

void input_note_join_key_down(bool down) {
    g_input.join_key_down_before = down;
}

const bool *input_keyboard_state(int *count) {
    return g_devices.keyboard_state(count);
}
