// PLACEHOLDER: stands in for the pregame card until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/shell/pregame.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
void pregame_draw(void) {
    placeholder_record("pregame_draw");
}

// PLACEHOLDER
void pregame_reset(void) {
    placeholder_record("pregame_reset");
}

}  // namespace shell
