// Opening a fresh session on this computer, for solo practice and the quick
// demo: the network session is forgotten first, so no phone stays bound to a
// seat of the new session, and every game's presentation starts over, so
// that none holds a revision of the old session and refuses the new one's
// lower revisions.
#pragma once

#include <cstdint>

namespace shell {

// Every game's presentation layer back to its start.
void reset_game_presentations(void);
// The network session reset, a new session and every presentation reset.
void session_open_fresh(void);

}  // namespace shell
