// The family snapshot: one seat's view of the active shared-table game,
// wrapped with its visible hash for the session to send to that seat.
#pragma once

#include <cstdint>

namespace family_games {

// Builds the family snapshot for one seat: its word count, or 0 with the
// record all zero when no view was built.
int32_t family_table_build_snapshot(int32_t game_id, int32_t viewer_seat, int32_t revision);
// The snapshot record (word count, visible hash, ack, simulation value, game
// id, viewer seat, revision) and its 64 words to 0.
void family_table_clear_snapshot(void);

// The snapshot's helpers.

// Copies `count` (1..64) words of the view array under `key` (field key 0)
// into the family snapshot words by the key store: false, with nothing
// written, for any other count or an index at or past the array's
// `.max_length`, which only a restored image can shrink.
bool family_table_copy_snapshot_words(uint32_t key, int32_t count);
// The visible hash of the current family snapshot words.
int32_t family_table_visible_hash(int32_t game_id, int32_t viewer_seat, int32_t revision);

}  // namespace family_games
