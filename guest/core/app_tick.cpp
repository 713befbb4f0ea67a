// The tick entry's body, for now the first steps of a tick only: it
// refreshes the host-frame copy, counts itself and loads the main resources
// once the display has a size. The full order of a tick (presentations,
// network, input, the application screen) arrives with the shell it drives.
#include "guest/core/app.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/kit_resources.h"
#include "guest/guest_state.h"

// PLACEHOLDER
int32_t app_tick(void) {
    host_frame_read();
    app::ticks = static_cast<int32_t>(static_cast<uint32_t>(app::ticks) + 1u);
    app_load_main_resources();
    return 0;
}
