// PLACEHOLDER: stands in for sketch guess until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/party/sketch_guess.h"

#include "guest/placeholders/call_record.h"

namespace party_games {

// PLACEHOLDER
int32_t sketch_guess_state_hash(void) {
    return placeholder_record("sketch_guess_state_hash");
}

}  // namespace party_games
