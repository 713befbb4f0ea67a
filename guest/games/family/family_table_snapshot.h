// The shared-table games' snapshot record, as the session's snapshot code
// clears it.
#pragma once

namespace family_games {

// The snapshot record (word count, visible hash, ack, simulation value, game
// id, viewer seat, revision) and its 64 words to 0.
void family_table_clear_snapshot(void);

}  // namespace family_games
