// The dispatch table of the shared-table frame: one row per game id 21..30
// saying how the frame starts, feeds, views and resets that game. The frame
// looks a game up here and calls through its row; it never switches on the
// game id per call.
#pragma once

#include <cstdint>

namespace family_games {

struct FamilyGameRow {
    int32_t game_id;
    // (seed, mask, count, epoch) → 1 started, 0 refused.
    int32_t (*start)(int32_t seed, int32_t mask, int32_t count, int32_t epoch);
    // (seat, ordinal, first, second) → the game's result code; the ordinal is
    // the seat's next gameplay ordinal.
    int32_t (*action)(int32_t seat, int32_t ordinal, int32_t first, int32_t second);
    // (viewer) → the view's word count, 0 when the game refuses the viewer.
    int32_t (*view)(int32_t viewer);
    // State key of the game's view array, copied with field key 0.
    uint32_t view_key;
    // The word count the frame requires of the view.
    int32_t words;
    // The game's global that becomes the snapshot's simulation value.
    const int32_t *progress_value;
    void (*reset)(void);
};

inline constexpr int32_t kFamilyFirstGame = 21;
inline constexpr int32_t kFamilyLastGame = 30;
inline constexpr int32_t kFamilyGameCount = kFamilyLastGame - kFamilyFirstGame + 1;

// The row of a game id 21..30, else nullptr.
const FamilyGameRow *family_table_row(int32_t game_id);

// The column words of the game's row; 0 for any other id.
int32_t family_table_expected_word_count(int32_t game_id);
// The current value of the game's progress global; 0 for any other id.
int32_t family_table_progress_value(int32_t game_id);

}  // namespace family_games
