// The guest program's four entries, which the runtime calls through its
// entry table.
#include "guest/app/guest_entries.h"

#include "guest/app/app.h"
#include "guest/app/registration.h"
#include "guest/core/gfx/command_writer.h"

int32_t guest_entry_register(void) {
    return aot_register_guest_state();
}

int32_t guest_entry_main(void) {
    return app_main();
}

int32_t guest_entry_tick(void) {
    return app_tick();
}

// A frame around the current screen; frame end decides what the runtime
// gets: 0 for a frame it may draw, or the screen's result.
int32_t guest_entry_render(void) {
    gfx_frame_begin();
    int32_t result = app_render();
    return gfx_frame_end(result);
}
