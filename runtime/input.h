// Input: the once-per-frame event pump, pointer slots (mouse and up to seven
// touches), key states, the quit flag, the host frame the guest reads before
// each tick, and the window request it writes.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

#include "runtime/key_press_order.h"

inline constexpr int32_t kPointerSlots = 8;
inline constexpr int32_t kFingerEntries = 7;
inline constexpr int32_t kKeyStates = kKeyCodes;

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
    int8_t key_override[kKeyStates];     // -1 no event this pump, 0 released, 1 pressed
    KeyPressOrder key_presses;           // presses (not repeats) in the order typed, one a host frame
    bool mouse_pressed;                  // the left button went down this pump, at:
    float press_wx, press_wy;            // its first press's window position
    bool quit;
    bool escape_quits;  // a replay run: Escape sets the quit flag
    bool minimized;
    uint32_t tick;  // never reset
    bool pumped;    // this frame's events were taken
    bool request_seen;
    int32_t request_seq;
    bool join_card_requested;   // a window request asked for the join card
    bool join_card_key_event;   // F1's press was shown in this frame's keys
    bool join_card_key_seen;    // F1's press event came since the last frame
    bool join_key_down_before;  // F1 was down at the end of the last frame
    bool join_card_opening;     // the frames until the card opens say so to the guest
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

// This host frame's key lanes, given each key as held now: the presses
// since earlier frames one a frame in the order typed (key_press_order.h),
// every other key as held. F1's press, when its turn comes, asks for the
// join card.
void input_take_key_states(const bool held[kKeyStates], int32_t lanes[kKeyStates]);

// Each key as it stands after this frame's events (the keyboard state when
// none came) through input_take_key_states, into 512 lanes. A replay run,
// whose guest reads recorded lanes, takes them too, so that F1 still
// opens the join card in its turn.
void input_take_key_lanes(int32_t *key_lanes);

// Writes every host-frame lane (pumping first when needed). Nothing when
// either buffer is missing.
void host_frame_write(int32_t *host_i32, float *host_f32);

// Acts on the guest's window request when its sequence number changed.
void runtime_apply_window_request(void);
// Whether a press of F1 or a window request asked for the join card since
// the last call; the frame loop opens the card after the frame.
bool runtime_take_join_card_request(void);
// The join card is about to open (true) or has closed (false). While it is
// about to open every host frame says so in its flags lane, so the guest
// tells the room's phones before the card blocks the loop.
void runtime_announce_join_card(bool opening);
// True once after F1's press was shown in a frame's keys since the last
// call, in its place among the other presses.
bool runtime_take_join_card_key_event(void);
// True once after F1's press event came since the last call (whether or not
// its turn came yet).
bool runtime_take_join_card_key_seen(void);
// Whether F1 was down at the end of the frame: a press event in the next
// frame while it was is the keyboard given back to the window, no press.
void input_note_join_key_down(bool down);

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
