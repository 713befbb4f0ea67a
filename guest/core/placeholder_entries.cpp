// PLACEHOLDER: the guest's entries until the guest core is built. Main asks
// for the 2000 x 900 window, tick does nothing, and render writes an empty,
// complete frame with a clear colour. Listed in PLACEHOLDERS.md.
#include "guest/core/guest_entries.h"

#include "guest/core/registration.h"
#include "guest/guest_state.h"

namespace {

constexpr int32_t kCommandMagic = 0x47584631;
constexpr int32_t kCommandVersion = 8;
constexpr int32_t kFlagClearColour = 1;
constexpr int32_t kFlagComplete = 2;

// Header words the frame reset rewrites: 0-9, 22-25 and 27-30.
void reset_header(void) {
    for (int word = 0; word <= 30; ++word) {
        bool runtime_word = (word >= 10 && word <= 21) || word == 26;
        if (!runtime_word) gfx_cmd_i32[word] = 0;
    }
    gfx_cmd_i32[0] = kCommandMagic;
    gfx_cmd_i32[1] = kCommandVersion;
}

}  // namespace

int32_t guest_entry_register(void) {
    return aot_register_guest_state();
}

int32_t guest_entry_main(void) {
    host_req_seq += 1;
    host_req_flags = 1;
    host_req_window_w_px = 2000;
    host_req_window_h_px = 900;
    return 0;
}

int32_t guest_entry_tick(void) {
    return 0;
}

int32_t guest_entry_render(void) {
    reset_header();
    gfx_cmd_f32[0] = 0.25f;
    gfx_cmd_f32[1] = 0.5f;
    gfx_cmd_f32[2] = 0.75f;
    gfx_cmd_f32[3] = 1.0f;
    gfx_cmd_i32[2] = kFlagClearColour | kFlagComplete;
    return 0;
}
