// PLACEHOLDER: the practice bots of the action games stand in here until
// their games land. Each records its call and does nothing: input 0.
#include "guest/shell/practice_bots.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
int32_t practice_maze_bot_input(int32_t seat) {
    return placeholder_record("practice_maze_bot_input", seat);
}

// PLACEHOLDER
int32_t practice_rally_bot_input(int32_t seat) {
    return placeholder_record("practice_rally_bot_input", seat);
}

}  // namespace shell
