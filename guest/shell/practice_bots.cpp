// PLACEHOLDER: the practice bots of sketch guess and maze bombers stand in
// here until their games land. Each records its
// call and does nothing: no move, input 0.
#include "guest/shell/practice_bots.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER: the party bot dispatch's step for sketch guess, recorded
// under the dispatch's name.
void practice_party_bot_stand_in(void) {
    placeholder_record("practice_party_bot_step");
}

// PLACEHOLDER
int32_t practice_maze_bot_input(int32_t seat) {
    return placeholder_record("practice_maze_bot_input", seat);
}

}  // namespace shell
