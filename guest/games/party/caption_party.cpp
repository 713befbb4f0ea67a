// PLACEHOLDER: stands in for caption party's state hash until the real code
// lands. It records its call and returns the answer a test set for it, else
// 0.
#include "guest/games/party/caption_party.h"

#include "guest/placeholders/call_record.h"

namespace party_games {

// PLACEHOLDER
int32_t caption_party_state_hash(void) {
    return placeholder_record("caption_party_state_hash");
}

}  // namespace party_games
