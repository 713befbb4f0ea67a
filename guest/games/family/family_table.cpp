// PLACEHOLDER: stands in for the shared-table games until the real code
// lands. It records its call.
#include "guest/games/family/family_table.h"

#include "guest/placeholders/call_record.h"

namespace family_games {

// PLACEHOLDER
void family_table_reset_all(void) {
    placeholder_record("family_table_reset_all");
}

}  // namespace family_games
