// PLACEHOLDER: stands in for the pregame card's start check until the card
// lands. It records its call and returns the answer a test set for it,
// else 0 (not allowed).
#include "guest/shell/pregame_start_check.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
int32_t pregame_start_allowed(int32_t mask, int32_t count) {
    return placeholder_record("pregame_start_allowed", mask, count);
}

}  // namespace shell
