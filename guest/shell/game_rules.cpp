// PLACEHOLDER: stands in for the shell's rules versions until the real code
// lands. It records its call and gives the versions the room games start
// with, so the registry the program starts with holds the room games.
#include "guest/shell/game_rules.h"

#include "guest/placeholders/call_record.h"

namespace shell {

// PLACEHOLDER
int32_t game_default_rules_version(int32_t game_id) {
    placeholder_record("game_default_rules_version", game_id);
    if (game_id >= 0 && game_id <= 9) return 1;
    return game_id == 10 ? 2 : 0;
}

}  // namespace shell
