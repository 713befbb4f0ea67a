// What the shell states about a game id for the registry, the catalog and
// the pregame card: rules version, host seat label and whether the game's
// catalog entry is complete enough to be offered.
#pragma once

#include <cstdint>

namespace shell {

// 1 for game ids 0..9, 2 for 10, else 0.
int32_t game_default_rules_version(int32_t game_id);
// "HOST SEAT 0" for the room games 1..10, "UNAVAILABLE" otherwise.
uint32_t host_seat_label_key(int32_t game_id);
// 1 when the game is a room game whose catalog texts, player range and play
// times are all set; the pregame offers a game only then.
int32_t catalog_entry_complete(int32_t game_id);

}  // namespace shell
