// PLACEHOLDER: stands in for overhead rally until the real code lands. Each
// function records its call and arguments and returns the answer a test set
// for it, else 0.
#include "guest/games/party/overhead_rally.h"

#include "guest/placeholders/call_record.h"

namespace party_games {

// PLACEHOLDER
int32_t rally_turn_rounded(void) {
    return placeholder_record("rally_turn_rounded");
}

}  // namespace party_games
