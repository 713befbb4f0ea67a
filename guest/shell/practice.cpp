// PLACEHOLDER: stands in for solo practice until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/shell/practice.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
int32_t practice_start_round(int32_t game_id) {
    return placeholder_record("practice_start_round", game_id);
}

// PLACEHOLDER
void practice_enter(void) {
    placeholder_record("practice_enter");
}

// PLACEHOLDER
void practice_exit(void) {
    placeholder_record("practice_exit");
}

// PLACEHOLDER
void practice_tick(void) {
    placeholder_record("practice_tick");
}

}  // namespace shell
