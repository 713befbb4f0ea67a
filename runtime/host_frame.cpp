// The host frame, written in full before every tick, and the window request
// the guest writes back.
#include <SDL3/SDL.h>

#include <cstring>

#include "runtime/gfx/display_metrics.h"
#include "runtime/gfx/presentation_state.h"
#include "runtime/gfx/window_presentation.h"
#include "runtime/guest_functions.h"
#include "runtime/host_frame_flags.h"
#include "runtime/input.h"
#include "runtime/state_key.h"
#include "runtime/window_request_flags.h"

namespace {

constexpr int32_t kHostFrameVersion = 4;

// Counter ticks as microseconds without overflowing: the counter may be
// nanoseconds since boot, which times a million passes 64 bits in hours.
uint64_t counter_to_micros(uint64_t counter, uint64_t frequency) {
    if (frequency == 0) return 0;
    // Whole seconds and the remainder are scaled apart. At 1,000,000,000 ticks a second,
    // 2,500,000,000 ticks give 2 * 1,000,000 + 500,000,000 * 1,000,000 / 1,000,000,000 =
    // 2,500,000. The remainder is below the frequency, which keeps its product small.
    return counter / frequency * 1000000u + counter % frequency * 1000000u / frequency;
}

// The recording clock: presented frames at the recording frame rate.
int32_t recording_micros(void) {
    const PresentationState &p = presentation();
    if (p.recording.fps == 0) return 0;
    // Frame 90 at 60 fps is 1,500,000 microseconds, however long the frames took to draw. Past
    // INT32_MAX, about 35 minutes, the clock holds its last value.
    uint64_t micros = p.presented_frames * 1000000u / p.recording.fps;
    return micros > INT32_MAX ? INT32_MAX : static_cast<int32_t>(micros);
}

// Lane 0 is milliseconds and lane 19 microseconds. While recording both come from the frame count,
// so a recorded run does not depend on real time; live, they come from two separate SDL clocks.
void write_time(int32_t *lanes) {
    if (presentation().recording.on) {
        lanes[0] = recording_micros() / 1000;
        lanes[19] = recording_micros();
        return;
    }
    lanes[0] = static_cast<int32_t>(static_cast<uint32_t>(SDL_GetTicks()));
    uint64_t micros = counter_to_micros(SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency());
    // Only the low 32 bits are kept, so this lane wraps about every 71 minutes and can be
    // negative; an elapsed time needs unsigned subtraction.
    lanes[19] = static_cast<int32_t>(static_cast<uint32_t>(micros));
}

void write_window(int32_t *lanes) {
    PresentationState &p = presentation();
    const InputState &in = input_state();
    bool focused = p.window != nullptr && (SDL_GetWindowFlags(p.window) & SDL_WINDOW_INPUT_FOCUS);
    // Taken and cleared together, so one resize shows in a single frame, in lane 11 and in the
    // flags lane alike.
    bool resized = p.resized;
    p.resized = false;
    lanes[9] = in.quit ? 1 : 0;
    lanes[11] = resized ? 1 : 0;
    lanes[12] = p.available_width;
    lanes[13] = p.available_height;
    lanes[14] = kHostFrameVersion;
    // A focused window that was just resized gives 2 + 8 = 10. The minimized bit also needs a
    // window, while lane 18 reports the state without one.
    lanes[15] = (in.quit ? host_frame_flags::kQuitRequested : 0) | (focused ? host_frame_flags::kFocused : 0) |
                (p.window != nullptr && in.minimized ? host_frame_flags::kMinimized : 0) |
                (resized ? host_frame_flags::kResized : 0) |
                (in.join_card_opening ? host_frame_flags::kJoinCardOpening : 0);
    lanes[16] = 0;
    lanes[17] = focused ? 1 : 0;
    lanes[18] = in.minimized ? 1 : 0;
    lanes[22] = p.metrics.native_width;
    lanes[23] = p.metrics.native_height;
    lanes[24] = p.metrics.drawable_width;
    lanes[25] = p.metrics.drawable_height;
    lanes[30] = p.display_generation;
    lanes[31] = p.density_generation;
}

// Each key as it stands after this frame's events (the keyboard state when
// none came), with the presses since earlier frames shown in their order.
void write_keys(int32_t *lanes) {
    // The keys start at lane 32 and the pointers at 544, which leaves room for 512 key states.
    input_take_key_lanes(lanes + 32);
}

void write_pointers(int32_t *lanes, float *floats) {
    const InputState &in = input_state();
    // Each slot takes four integer lanes and six floats: slot 2 fills lanes 552 to 555 and floats
    // 12 to 17. The display floats start at 48, so more than eight slots would run into them.
    for (int32_t p = 0; p < kPointerSlots; ++p) {
        const PointerSlot &slot = in.pointers[p];
        lanes[544 + 4 * p] = slot.id;
        lanes[545 + 4 * p] = slot.is_down;
        lanes[546 + 4 * p] = slot.went_down;
        lanes[547 + 4 * p] = slot.went_up;
        float *f = floats + 6 * p;
        f[0] = slot.x;
        f[1] = slot.y;
        f[2] = slot.dx;
        f[3] = slot.dy;
        f[4] = slot.x_normalized;
        f[5] = slot.y_normalized;
    }
    lanes[7] = in.pointer_count;
    lanes[8] = in.dropped_pointer_count;
}

void write_display_floats(float *floats) {
    const PresentationState &p = presentation();
    const PresentationMetrics &m = p.metrics;
    floats[48] = m.content_scale;
    floats[49] = m.raster_scale;
    floats[50] = static_cast<float>(m.logical_width);
    floats[51] = static_cast<float>(m.logical_height);
    floats[52] = m.safe.x;
    floats[53] = m.safe.y;
    floats[54] = m.safe.w;
    floats[55] = m.safe.h;
    floats[56] = static_cast<float>(p.available_width);
    floats[57] = static_cast<float>(p.available_height);
}

}  // namespace

void input_take_key_lanes(int32_t *key_lanes) {
    int count = 0;
    const bool *keyboard = input_keyboard_state(&count);
    const InputState &in = input_state();
    bool held[kKeyStates];
    for (int32_t s = 0; s < kKeyStates; ++s) {
        int8_t override_state = in.key_override[s];
        // An override of 0 or 1 comes from this frame's events and wins; the pump resets it to -1,
        // which falls back to the keyboard state. The test against count keeps the read inside
        // SDL's array.
        held[s] = override_state == 0 || override_state == 1 ? override_state == 1
                                                             : keyboard != nullptr && s < count && keyboard[s];
    }
    input_take_key_states(held, key_lanes);
}

// The buffers must hold 768 integers and 64 floats. Pumping comes first so that the lanes show
// this frame's input; it does nothing if the quit check already pumped since the mark was cleared.
// Zeroing then gives lanes that no writer fills a defined 0.
void host_frame_write(int32_t *host_i32, float *host_f32) {
    if (host_i32 == nullptr || host_f32 == nullptr) return;
    runtime_pump_once();
    memset(host_i32, 0, 768 * sizeof(int32_t));
    memset(host_f32, 0, 64 * sizeof(float));
    write_time(host_i32);
    write_window(host_i32);
    write_keys(host_i32);
    write_pointers(host_i32, host_f32);
    write_display_floats(host_f32);
    InputState &in = input_state();
    host_i32[10] = static_cast<int32_t>(in.tick);
    in.tick += 1;
}

bool runtime_take_join_card_request(void) {
    InputState &in = input_state();
    bool requested = in.join_card_requested;
    in.join_card_requested = false;
    return requested;
}

// Unlike the requests taken here, this state is not cleared by reading: each frame carries the
// flag until it is set to false or the input is reset.
void runtime_announce_join_card(bool opening) {
    input_state().join_card_opening = opening;
}

// Set when F1's turn comes among the ordered presses, so it can follow the key event by some
// frames.
bool runtime_take_join_card_key_event(void) {
    InputState &in = input_state();
    bool pressed = in.join_card_key_event;
    in.join_card_key_event = false;
    return pressed;
}

// Set as soon as the pump meets a non-repeat F1 key-down, even one that replayed_join_key keeps
// out of the press order.
bool runtime_take_join_card_key_seen(void) {
    InputState &in = input_state();
    bool seen = in.join_card_key_seen;
    in.join_card_key_seen = false;
    return seen;
}

void runtime_apply_window_request(void) {
    int32_t seq = aot_i32_get(talvex::fnv1a("host_req_seq"));
    int32_t flags = aot_i32_get(talvex::fnv1a("host_req_flags"));
    int32_t w = aot_i32_get(talvex::fnv1a("host_req_window_w_px"));
    int32_t h = aot_i32_get(talvex::fnv1a("host_req_window_h_px"));
    InputState &in = input_state();
    // The first call only records the number it finds. If that is 5, nothing is applied until the
    // guest writes another value, and then any difference counts, not just an increase.
    if (!in.request_seen) {
        in.request_seen = true;
        in.request_seq = seq;
        return;
    }
    if (seq == in.request_seq) return;
    in.request_seq = seq;
    // Stands apart from the chain below, so one request can ask for the join card and a window
    // change.
    if (flags & window_request::kJoinCard) in.join_card_requested = true;

    PresentationState &p = presentation();
    // Only one mode is applied per request; with several bits set, windowed wins, then fullscreen,
    // maximized and logical size. While recording, the fullscreen state is left alone and only the
    // metrics are refreshed.
    if (flags & window_request::kWindowed) {
        if (p.window != nullptr && !p.recording.on) {
            if (SDL_SetWindowFullscreen(p.window, false)) {
                display_metrics_update();
                SDL_Log("Talvex window presentation: mode=%s", "windowed");
            }
        } else if (p.window != nullptr) {
            display_metrics_update();
        }
        present_windowed(w, h);
    } else if (flags & window_request::kFullscreen) {
        if (p.window == nullptr) return;
        if (p.recording.on) {
            display_metrics_update();
        } else if (SDL_SetWindowFullscreen(p.window, true)) {
            display_metrics_update();
            SDL_Log("Talvex window presentation: mode=%s", "fullscreen");
        }
    } else if (flags & window_request::kMaximized) {
        // Without a positive width and height the logical size stays as it is, but the window is
        // still maximized.
        if (w > 0 && h > 0) {
            p.logical_width = w;
            p.logical_height = h;
            p.resized = true;
        }
        present_maximized();
    } else if (flags & window_request::kLogicalSize) {
        if (w > 0 && h > 0) {
            p.logical_width = w;
            p.logical_height = h;
            // Reported to the guest by the next host frame, which clears it.
            p.resized = true;
            display_metrics_update();
        }
    }
}
