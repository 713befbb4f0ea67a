// PLACEHOLDER: overhead rally's practice bot stands in here until its game
// lands. It records its call and does nothing: input 0.
#include "guest/shell/practice_bots.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
int32_t practice_rally_bot_input(int32_t seat) {
    return placeholder_record("practice_rally_bot_input", seat);
}

}  // namespace shell
