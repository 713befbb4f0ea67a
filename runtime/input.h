// Input: the once-per-frame event pump, pointer slots (mouse and up to seven
// touches), key states, the quit flag, the host frame the guest reads before
// each tick, and the window request it writes.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

inline constexpr int32_t kPointerSlots = 8;
inline constexpr int32_t kFingerEntries = 7;
inline constexpr int32_t kKeyStates = 512;
// Presses of one key kept for the frames to come when several came in one
// frame; more are dropped.
inline constexpr uint8_t kKeyPressesKept = 8;

struct PointerSlot {
    int32_t id;  // 0 for the mouse, the slot number for a touch slot
    int32_t is_down;
    int32_t went_down;  // this frame
    int32_t went_up;    // this frame
    float x, y;         // logical units
    float dx, dy;       // since the previous pump
    float x_normalized, y_normalized;
};

struct FingerEntry {
    int32_t in_use;
    SDL_FingerID finger_id;
};

struct InputState {
    PointerSlot pointers[kPointerSlots];
    float previous_x[kPointerSlots], previous_y[kPointerSlots];
    FingerEntry fingers[kFingerEntries];  // entry i serves slot i + 1
    int32_t pointer_count;
    int32_t dropped_pointer_count;
    int8_t key_override[kKeyStates];  // -1 no event this pump, 0 released, 1 pressed
    uint8_t key_presses[kKeyStates];  // presses (not repeats) no host frame has shown yet
    int8_t key_shown[kKeyStates];     // each key's state in the last host frame
    bool mouse_pressed;               // the left button went down this pump, at:
    float press_wx, press_wy;         // its first press's window position
    bool quit;
    bool escape_quits;  // a replay run: Escape sets the quit flag
    bool minimized;
    uint32_t tick;  // never reset
    bool pumped;    // this frame's events were taken
    bool request_seen;
    int32_t request_seq;
    bool join_card_requested;  // a window request asked for the join card
    bool join_card_key_event;  // F1 was pressed since the last frame (a press event)
};

InputState &input_state(void);

// The device state the pump reads besides events; replaceable in tests.
struct InputDevices {
    SDL_MouseButtonFlags (*mouse_state)(float *x, float *y);
    const bool *(*keyboard_state)(int *count);
};
void input_set_devices(const InputDevices *devices);  // null restores SDL's

// SDL's current keyboard state through the device seam.
const bool *input_keyboard_state(int *count);

// Drains SDL's event queue into the input state (nothing without a window).
void runtime_pump_events(void);

// Pumps when this frame has not pumped yet, then marks the frame pumped.
void runtime_pump_once(void);

// Pumps when needed; returns the quit flag.
int32_t runtime_quit_requested(void);

// A key's state for this host frame, given whether it is held now. A press
// since the last frame shows as down for this frame even when the key was
// released again within it, so no tap is lost between two frames; when the
// key showed down in the last frame, this frame shows it up first, so that
// every press is a new press to the guest. Otherwise the key as held.
int32_t input_take_key_state(int32_t scancode, bool held);

// Writes every host-frame lane (pumping first when needed). Nothing when
// either buffer is missing.
void host_frame_write(int32_t *host_i32, float *host_f32);

// Acts on the guest's window request when its sequence number changed.
void runtime_apply_window_request(void);
// Whether a press of F1 or a window request asked for the join card since
// the last call; the frame loop opens the card after the frame.
bool runtime_take_join_card_request(void);
// True once after F1's press event since the last call.
bool runtime_take_join_card_key_event(void);

// Sets the quit flag (exit after a screenshot); the next frame stops.
void input_set_quit_flag(void);

// Whether Escape sets the quit flag (a replay run) or only reaches the
// guest as a key (a live run, the start value).
void input_set_escape_quits(bool quits);

// Ends the frame for the pump: the next frame pumps again.
void runtime_clear_pump_mark(void);

// Back to the start values (graphics start-up): slots, fingers and keys
// (with their unshown presses) cleared, quit flag, Escape's quitting and
// pump mark clear, the minimised flag as given.
void input_reset(bool minimized);

// A pointer position in logical units, clamped to the logical size, with
// its normalised form. Slots above 7 are ignored.
void pointer_set_position(int32_t slot, float x, float y);

// The finger entry (0 to 6) holding an SDL finger id, or -1.
int32_t finger_slot_of(SDL_FingerID id);
