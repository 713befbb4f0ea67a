// The host's pointer on the design canvas and the tag of its pending action.
#include "guest/app/app_input.h"
#include "guest/core/host_frame.h"
#include "guest/core/ui/design_canvas.h"
#include "guest/guest_state.h"

DesignPoint app_pointer_design(int32_t slot) {
    return {ui_screen_to_design_x(host_frame_pointer_x(slot)), ui_screen_to_design_y(host_frame_pointer_y(slot))};
}

bool app_pointer_pressed(void) {
    return host_frame_pointer_count() >= 1 && host_frame_pointer_pressed(0) != 0;
}

bool app_pointer_released(void) {
    return host_frame_pointer_count() >= 1 && host_frame_pointer_released(0) != 0;
}

int32_t app_local_sequence_tag(void) {
    return session::seats::last_processed_sequence[0] + 1;
}
