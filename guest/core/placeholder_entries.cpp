// PLACEHOLDER: the guest's entries until the guest core is built. Main asks
// for the 2000 x 900 window; the first tick loads the kit's body font and
// backdrop art as the kit will; render writes a complete frame with a clear
// colour, the backdrop (once loaded) and one line of text. Listed in
// PLACEHOLDERS.md.
#include "guest/core/guest_entries.h"

#include <cstring>

#include "guest/core/guest_text.h"
#include "guest/core/registration.h"
#include "guest/guest_state.h"
#include "runtime/guest_fonts.h"
#include "runtime/guest_sprites.h"
#include "runtime/state_key.h"

namespace {

constexpr int32_t kCommandMagic = 0x47584631;
constexpr int32_t kCommandVersion = 8;
constexpr int32_t kFlagClearColour = 1;
constexpr int32_t kFlagComplete = 2;
constexpr char kTitle[] = "Quilby & Derariv";

bool g_resources_loaded;

// Header words the frame reset rewrites: 0-9, 22-25 and 27-30.
void reset_header(void) {
    for (int word = 0; word <= 30; ++word) {
        bool runtime_word = (word >= 10 && word <= 21) || word == 26;
        if (!runtime_word) gfx_cmd_i32[word] = 0;
    }
    gfx_cmd_i32[0] = kCommandMagic;
    gfx_cmd_i32[1] = kCommandVersion;
}

// One sprite run of one instance: the backdrop over the whole canvas.
void add_backdrop(int32_t handle) {
    int32_t *run = gfx_cmd_i32 + 18464;
    run[0] = 0, run[1] = 1, run[2] = -1;
    for (int word = 3; word < 8; ++word) run[word] = 0;
    int32_t *instance = gfx_cmd_i32 + 32;
    instance[0] = handle, instance[1] = -1, instance[2] = 0;
    const float geometry[13] = {0, 0, 2000, 900, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    for (int i = 0; i < 13; ++i) gfx_cmd_f32[80004 + i] = geometry[i];
    gfx_cmd_i32[4] = 1;   // instances
    gfx_cmd_i32[29] = 1;  // runs
}

// One text span in the body font at (100, 100), white.
void add_title(void) {
    const int32_t length = static_cast<int32_t>(sizeof kTitle) - 1;
    memcpy(gfx_cmd_u8, kTitle, sizeof kTitle);
    int32_t *span = gfx_cmd_i32 + 12320;
    span[0] = kit::fonts::body, span[1] = 0, span[2] = length;
    const float place[6] = {100, 100, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) gfx_cmd_f32[133252 + i] = place[i];
    gfx_cmd_i32[7] = 1;           // texts
    gfx_cmd_i32[9] = length + 1;  // bytes, with the zero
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
    if (g_resources_loaded) return 0;
    g_resources_loaded = true;
    kit::fonts::body = guest_load_font(guest::text_key("../assets/fonts/VarelaRound-Regular.ttf"), 38);
    guest_load_sprite(talvex::fnv1a("kit.art.backdrop"), -1, 0,
                      guest::text_key("assets/art/canonical/ui/kit/backdrop.svg"), 2000, 900);
    return 0;
}

int32_t guest_entry_render(void) {
    reset_header();
    gfx_cmd_f32[0] = 0.25f;
    gfx_cmd_f32[1] = 0.5f;
    gfx_cmd_f32[2] = 0.75f;
    gfx_cmd_f32[3] = 1.0f;
    gfx_cmd_i32[2] = kFlagClearColour | kFlagComplete;
    if (kit::art::backdrop::sprite_ref != 0) add_backdrop(kit::art::backdrop::sprite_ref);
    add_title();
    return 0;
}
