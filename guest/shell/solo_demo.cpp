// PLACEHOLDER: stands in for the quick demo until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/shell/solo_demo.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
void solo_demo_stop(void) {
    placeholder_record("solo_demo_stop");
}

// PLACEHOLDER
int32_t solo_demo_is_active(void) {
    return placeholder_record("solo_demo_is_active");
}

// PLACEHOLDER
int32_t solo_demo_end(void) {
    return placeholder_record("solo_demo_end");
}

// PLACEHOLDER
int32_t solo_demo_start(void) {
    return placeholder_record("solo_demo_start");
}

// PLACEHOLDER
int32_t solo_demo_restart(void) {
    return placeholder_record("solo_demo_restart");
}

// PLACEHOLDER
void solo_demo_bot_step(void) {
    placeholder_record("solo_demo_bot_step");
}

}  // namespace shell
