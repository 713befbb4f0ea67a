// The shared-table games: the operation the guest core calls, for now a
// placeholder (see PLACEHOLDERS.md).
#pragma once

namespace family_games {

// Resets all ten shared-table games and the table state.
void family_table_reset_all(void);

}  // namespace family_games
